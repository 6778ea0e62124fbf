// The YM2612 timers, which count in units of 1/3,800,000 s and advance by the Z80 cycles run,
// the CSM key-on that timer A's overflow drives, and the register image kept across a restart
// of sound output.
#include "sound/ym2612.h"

namespace {

constexpr int64_t timerClock = 3800000;      // YM2612_TIMER_CLOCK: timer units per second
constexpr int64_t z80CyclesPerSecond = 3489840;  // 222 cycles x 262 lines x 60 frames
constexpr uint32_t modeRunA = 0x01;
constexpr uint32_t modeRunB = 0x02;
constexpr uint32_t modeFlagA = 0x04;
constexpr uint32_t modeFlagB = 0x08;
constexpr uint8_t statusA = 0x01;
constexpr uint8_t statusB = 0x02;

}  // namespace

void ym2612AdvanceTimers(int32_t z80Cycles)
{
    Ym2612State& chip = ym2612State;
    // Stopped timers keep their counts: with neither running there is nothing to convert.
    if (z80Cycles <= 0 || (chip.mode & (modeRunA | modeRunB)) == 0) return;
    // The remainder of the conversion is dropped on every call.
    const uint32_t units = static_cast<uint32_t>(z80Cycles * timerClock / z80CyclesPerSecond);
    if (chip.mode & modeRunB) {
        chip.countB += units;
        if (chip.countB > chip.periodB) {
            if (chip.mode & modeFlagB) chip.status |= statusB;
            chip.countB = 0;
        }
    }
    if (chip.mode & modeRunA) {
        chip.countA += units;
        if (chip.countA > chip.periodA) {
            if (chip.mode & modeFlagA) {
                chip.status |= statusA;
                ym2612CsmKeyOn();
            }
            chip.countA = 0;
        }
    }
}

void ym2612CsmKeyOn()
{
    if ((ym2612State.mode & ym2612ModeCsm) == 0) return;
    Ym2612Channel& ch = ym2612Channels[ym2612CsmChannel];
    for (int record : YM2612_SLOT_RECORDS) ym2612KeyOff(ym2612CsmChannel, record);
    for (Ym2612Operator& op : ch.op) op.attenuation = op.totalLevel;
    for (int record : YM2612_SLOT_RECORDS) ym2612KeyOn(ym2612CsmChannel, record);
}

void ym2612SaveRegisters(uint8_t* buffer)
{
    for (int bank = 0; bank < 2; ++bank)
        for (int reg = 0; reg < 256; ++reg) buffer[256 * bank + reg] = ym2612Regs[bank][reg];
}

void ym2612RestoreRegisters(const uint8_t* buffer)
{
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t reg = ym2612ReplayOrder(i);
        ym2612LatchAddress0(reg);
        ym2612WriteData0(buffer[reg]);
    }
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t reg = ym2612ReplayOrder(i);
        ym2612LatchAddress1(reg);
        ym2612WriteData1(buffer[256 + reg]);
    }
}
