// The YM2612 as the CPUs see it: two banks, each an address latch and a data port, and the
// status byte. Every data write changes the chip state at once; frequency and operator changes
// mark their channel, which the synthesis brings up to date before it makes the next samples.
#include "sound/gym_log.h"
#include "sound/sound.h"
#include "sound/ym2612.h"

Ym2612State ym2612State;
Ym2612Channel ym2612Channels[6];
uint32_t ym2612AddrLatch[2];
uint8_t ym2612Regs[2][256];
uint32_t ym2612Ch3Inc[3];
uint8_t ym2612Ch3Latch[3];
uint8_t ym2612Ch3KeyCode[3];
uint8_t ym2612DacQueue[65536];
uint32_t ym2612DacCount;

const uint32_t ym2612MulTable[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
const uint8_t ym2612KeyCodeTable[16] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3};
const uint32_t ym2612SustainTable[16] = {
    0x10000000, 0x10800000, 0x11000000, 0x11800000, 0x12000000, 0x12800000, 0x13000000, 0x13800000,
    0x14000000, 0x14800000, 0x15000000, 0x15800000, 0x16000000, 0x16800000, 0x17000000, 0x1F800000,
};

namespace {

constexpr uint32_t dacRegister = 0x2A;
constexpr uint32_t modeResetFlagA = 0x10;
constexpr uint32_t modeResetFlagB = 0x20;
constexpr uint32_t timerAStep = 72;
constexpr uint32_t timerBStep = 1152;
constexpr uint8_t gymRecordBank0 = 0x01;

inline void markChannel(Ym2612Channel& ch) { ch.op[0].phaseInc = ym2612RefreshMark; }

// Fnum and block from a frequency-low write and its latched high byte: the base increment and
// the key code that detune and key scaling work from.
inline uint32_t frequencyInc(uint32_t fnum, uint32_t block)
{
    return ym2612IncTable[fnum] >> (7 - block);
}
inline uint8_t frequencyKeyCode(uint32_t fnum, uint32_t block)
{
    return static_cast<uint8_t>((block << 2) | ym2612KeyCodeTable[fnum >> 7]);
}

inline const uint32_t* rateRow(const uint32_t* rates, uint32_t rate)
{
    return rate == 0 ? ym2612ZeroRates : rates + 2 * rate;
}

void writeGlobal(uint32_t reg, uint32_t value)
{
    Ym2612State& chip = ym2612State;
    switch (reg) {
    case 0x24:
        chip.NA = ((value << 2) | (chip.NA & 3)) & 0x3FF;
        chip.periodA = (1024 - chip.NA) * timerAStep;
        break;
    case 0x25:
        chip.NA = (chip.NA & 0x3FC) | (value & 3);
        chip.periodA = (1024 - chip.NA) * timerAStep;
        break;
    case 0x26:
        chip.NB = value & 0xFF;
        chip.periodB = (256 - chip.NB) * timerBStep;
        break;
    case 0x27:
        chip.mode = value;
        if (value & modeResetFlagB) chip.status &= static_cast<uint8_t>(~2u);
        if (value & modeResetFlagA) chip.status &= static_cast<uint8_t>(~1u);
        break;
    case 0x28: {
        const uint32_t field = value & 7;
        if (field == 2 && (chip.mode & ym2612ModeCsm)) break;
        if (field == 3 || field == 7) break;
        const int channel = static_cast<int>(field < 4 ? field : field - 1);
        // Bits 4-7 key S1, S2, S3 and S4.
        for (int bit = 0; bit < 4; ++bit) {
            if (value & (0x10u << bit)) ym2612KeyOn(channel, YM2612_SLOT_RECORDS[bit]);
            else ym2612KeyOff(channel, YM2612_SLOT_RECORDS[bit]);
        }
        break;
    }
    case dacRegister:
        ym2612DacQueue[ym2612DacCount & ym2612DacQueueMask] = static_cast<uint8_t>(value);
        ym2612DacCount += 1;
        break;
    case 0x2B:
        chip.dacEnable = value;
        break;
    default:
        break;  // no LFO, no test registers
    }
}

void writeOperator(Ym2612Channel& ch, int channel, int record, uint32_t reg, uint32_t value)
{
    Ym2612Operator& op = ch.op[record];
    Ym2612State& chip = ym2612State;
    switch (reg & 0xF0) {
    case 0x30:
        op.mul = ym2612MulTable[value & 15];
        op.detuneRow = chip.detune[(value >> 4) & 7];
        markChannel(ch);
        break;
    case 0x40:
        // The level is heard from the next sample the chip computes, in every mode: a fade or a
        // level change of a held note needs no other write to the channel.
        op.totalLevel = ((value & 0x7F) * 129) >> 2;
        op.attenuation = op.totalLevel;
        break;
    case 0x50:
        op.keyScaleShift = static_cast<uint8_t>(3 - ((value >> 6) & 3));
        op.attackRow = rateRow(chip.attackRates, value & 31);
        op.attackInc = op.attackRow[op.keyScale];
        if (op.envState == ym2612EnvStateAttack) op.envInc = op.attackInc;
        markChannel(ch);
        break;
    case 0x60:
        op.decayRow = rateRow(chip.decayRates, value & 31);
        op.decayInc = op.decayRow[op.keyScale];
        if (op.envState == ym2612EnvStateDecay) op.envInc = op.decayInc;
        break;
    case 0x70:
        op.sustainRow = rateRow(chip.decayRates, value & 31);
        op.sustainInc = op.sustainRow[op.keyScale];
        if (op.envState == ym2612EnvStateSustain) op.envInc = op.sustainInc;
        break;
    case 0x80:
        op.sustainLevel = ym2612SustainTable[(value >> 4) & 15];
        op.releaseRow = chip.decayRates + 4 * (value & 15) + 2;
        op.releaseInc = op.releaseRow[op.keyScale];
        if (op.envState == ym2612EnvStateRelease) op.envInc = op.releaseInc;
        break;
    case 0x90:
        op.ssgEg = value & 15;
        break;
    default:
        break;
    }
}

void writeChannel(Ym2612Channel& ch, int channel, uint32_t reg, uint32_t value)
{
    switch (reg & 0xFC) {
    case 0xA0:
        ch.fnum = ((ch.blockLatch & 7u) << 8) + value;
        ch.block = ch.blockLatch >> 3;
        ch.keyCode = frequencyKeyCode(ch.fnum, ch.block);
        ch.baseInc = frequencyInc(ch.fnum, ch.block);
        markChannel(ch);
        break;
    case 0xA4:
        ch.blockLatch = static_cast<uint8_t>(value & 0x3F);
        break;
    case 0xA8: {
        const uint32_t slot = reg & 3;
        const uint32_t fnum = ((ym2612Ch3Latch[slot] & 7u) << 8) + value;
        const uint32_t block = ym2612Ch3Latch[slot] >> 3;
        ym2612Ch3KeyCode[slot] = frequencyKeyCode(fnum, block);
        ym2612Ch3Inc[slot] = frequencyInc(fnum, block);
        markChannel(ym2612Channels[ym2612CsmChannel]);
        break;
    }
    case 0xAC:
        ym2612Ch3Latch[reg & 3] = static_cast<uint8_t>(value & 0x3F);
        break;
    case 0xB0:
        ym2612SetAlgorithm(channel, value);
        break;
    case 0xB4:
        switch ((value >> 6) & 3) {
        case 1: ch.panAcc = &soundMixRight; break;
        case 2: ch.panAcc = &soundMixLeft; break;
        case 3: ch.panAcc = &soundMixCentre; break;
        default: ch.panAcc = &soundMixMuted; break;  // 00: neither side, as programs mute channels
        }
        break;
    default:
        break;  // B8-BF: nothing
    }
}

}  // namespace

uint8_t ym2612ReadStatus() { return ym2612State.status; }

uint8_t ym2612Read68k(uint32_t) { return ym2612ReadStatus(); }

uint8_t ym2612ReadZ80(uint32_t) { return ym2612ReadStatus(); }

void ym2612Write68k(uint32_t address, uint32_t value)
{
    const uint32_t v = value & 0xFF;
    switch (address & 3) {
    case 0: ym2612LatchAddress0(v); break;
    case 1: ym2612WriteData0(v); break;
    case 2: ym2612LatchAddress1(v); break;
    default: ym2612WriteData1(v); break;
    }
}

void ym2612WriteZ80(uint32_t address, uint32_t value) { ym2612Write68k(address, value); }

void ym2612LatchAddress0(uint32_t value) { ym2612AddrLatch[0] = value & 0xFF; }
void ym2612LatchAddress1(uint32_t value) { ym2612AddrLatch[1] = value & 0xFF; }

namespace {
inline bool isChannel3Slot(uint32_t reg)
{
    return reg >= 0xA8 && reg <= 0xAE && (reg & 3) != 3;
}

void writeData(int bank, uint32_t value)
{
    const uint32_t reg = ym2612AddrLatch[bank];
    const uint8_t v = static_cast<uint8_t>(value);
    if (gymLogging && (reg != dacRegister || gymLogPcm)) {
        const uint8_t record[3] = {static_cast<uint8_t>(gymRecordBank0 + bank),
                                   static_cast<uint8_t>(reg), v};
        gymLogAppend(record, 3);
    }
    ym2612Regs[bank][reg] = v;
    // Channel 3's extra frequencies are one set of registers that either bank reaches: the image
    // of both banks keeps the last value, so that replaying the image leaves them as they were.
    if (isChannel3Slot(reg)) ym2612Regs[bank ^ 1][reg] = v;
    ym2612WriteRegister(bank, v);
}
}  // namespace

void ym2612WriteData0(uint32_t value) { writeData(0, value & 0xFF); }
void ym2612WriteData1(uint32_t value) { writeData(1, value & 0xFF); }

void ym2612WriteRegister(int bank, uint32_t value)
{
    const uint32_t reg = ym2612AddrLatch[bank] & 0xFF;
    if (reg < 0x30) {
        if (bank == 0) writeGlobal(reg, value);
        return;
    }
    if (reg >= 0xC0 || (reg & 3) == 3) return;
    const int channel = static_cast<int>(reg & 3) + 3 * bank;
    Ym2612Channel& ch = ym2612Channels[channel];
    if (reg < 0xA0) writeOperator(ch, channel, static_cast<int>((reg >> 2) & 3), reg, value);
    else writeChannel(ch, channel, reg, value);
}

void ym2612KeyOn(int channel, int record)
{
    Ym2612Channel& ch = ym2612Channels[channel];
    Ym2612Operator& op = ch.op[record];
    if (op.envState > ym2612EnvStateRelease) return;  // still sounding
    op.phase = 0;
    if (record == 0) ch.feedbackMemory = 0;
    op.envCounter = ym2612EnvAttackStart;
    op.envInc = op.attackInc;
    op.envTarget = ym2612EnvDecayStart;
    if ((op.ssgEg & 8) && op.attackRow == ym2612ZeroRates) {
        op.envState = ym2612EnvStateHeld;
        op.envInc = 0;
    } else {
        op.envState = ym2612EnvStateAttack;
    }
}

void ym2612KeyOff(int channel, int record)
{
    Ym2612Operator& op = ym2612Channels[channel].op[record];
    if (op.envState <= ym2612EnvStateRelease) return;
    op.envState = ym2612EnvStateRelease;
    // Leaving the attack: continue from the same loudness on the linear segment.
    if ((op.envCounter & ym2612EnvDecayStart) == 0)
        op.envCounter = (ym2612EnvCurve[op.envCounter >> 16] + 4096) << 16;
    op.envTarget = ym2612EnvReleaseEnd;
    op.envInc = op.releaseInc;
}

void ym2612SetAlgorithm(int channel, uint32_t value)
{
    Ym2612Channel& ch = ym2612Channels[channel];
    int32_t* const m0 = &ym2612ModIn[0];
    int32_t* const m1 = &ym2612ModIn[1];
    int32_t* const m2 = &ym2612ModIn[2];
    int32_t* const acc = &ym2612ChannelAcc;
    // Destinations of records 0 (S1), 2 (S2) and 1 (S3); record 3 (S4) always goes to the output.
    int32_t* const routes[8][3] = {
        {m0, m1, m2},       {m1, m1, m2},     {m2, m1, m2},   {m0, m2, m2},
        {m0, acc, m2},      {nullptr, acc, acc}, {m0, acc, acc}, {acc, acc, acc},
    };
    ch.algorithm = value & 7;
    for (int i = 0; i < 3; ++i) ch.out[i] = routes[ch.algorithm][i];
    const uint32_t fb = (value >> 3) & 7;
    ch.feedbackMemory = 0;
    ch.feedbackShift = static_cast<uint8_t>(fb == 0 ? 0 : 8 - fb);
}
