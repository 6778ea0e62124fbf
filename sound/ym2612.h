// The YM2612 FM synthesiser: its state, the two CPUs' ports, the register decoder, the tables the
// synthesis runs from, the timers and the register save used across a restart of sound output.
#pragma once
#include <cstdint>

// Envelope positions: 2^28 steps per segment, bits 16 and up index ym2612EnvCurve.
constexpr uint32_t ym2612EnvAttackStart = 0x00000000;
constexpr uint32_t ym2612EnvDecayStart = 0x10000000;
constexpr uint32_t ym2612EnvReleaseEnd = 0x20000000;
constexpr uint32_t ym2612EnvOff = 0x30000000;
constexpr uint32_t ym2612EnvOffTarget = 0x30000001;
// Total attenuation (envelope plus level) at which an operator is silent.
constexpr uint32_t ym2612Silence = 4095;
// Operator record 0's phase increment while its channel waits for a refresh.
constexpr uint32_t ym2612RefreshMark = 0xFFFFFFFF;
// Register 0x27 bit 7: CSM mode, in which timer A keys channel 3 (index 2) on and off.
constexpr uint32_t ym2612ModeCsm = 0x80;
constexpr int ym2612CsmChannel = 2;
// The DAC byte queue holds 65,536 bytes; its indices wrap.
constexpr uint32_t ym2612DacQueueMask = 0xFFFF;
// The operator records of slots S1, S2, S3 and S4 (the records are in register order S1, S3, S2,
// S4): the order of key on/off bits 4-7 and of every per-slot walk over a channel.
constexpr int YM2612_SLOT_RECORDS[4] = {0, 2, 1, 3};

enum Ym2612EnvState : uint32_t {
    ym2612EnvStateOff = 0,
    ym2612EnvStateRelease = 1,
    ym2612EnvStateSustain = 2,
    ym2612EnvStateDecay = 3,
    ym2612EnvStateAttack = 4,
    ym2612EnvStateHeld = 7,  // SSG-EG key on with attack rate 0: parked at the attack's start
};

struct Ym2612State {
    uint32_t freqBase;  // 7.6 MHz x 4096 / 36 per output sample
    uint8_t status;     // bit 0 timer A overflowed, bit 1 timer B overflowed
    uint32_t mode;      // register 0x27
    uint32_t NA;        // timer A value, 10 bits
    uint32_t countA;    // in timer units of 1/3,800,000 s
    uint32_t NB;        // timer B value, 8 bits
    uint32_t countB;
    uint32_t dacEnable;  // register 0x2B
    uint32_t periodA;    // (1024 - NA) x 72 timer units
    uint32_t periodB;    // (256 - NB) x 1152 timer units
    int32_t detune[8][32];
    uint32_t attackRates[94];
    uint32_t decayRates[94];
};

struct Ym2612Operator {
    uint32_t phase;     // one sine period is 2^26
    uint32_t phaseInc;  // record 0: ym2612RefreshMark while the channel waits for a refresh
    uint32_t envCounter;
    uint32_t envInc;
    uint32_t envTarget;
    uint32_t envState;  // Ym2612EnvState
    uint32_t attackInc;
    uint32_t decayInc;
    uint32_t sustainInc;
    uint32_t releaseInc;
    const int32_t* detuneRow;
    uint32_t totalLevel;   // 0..4095 envelope units
    uint32_t attenuation;  // totalLevel as of the channel's last refresh
    uint8_t keyScaleShift;
    const uint32_t* attackRow;
    const uint32_t* decayRow;
    const uint32_t* sustainRow;
    const uint32_t* releaseRow;
    uint32_t sustainLevel;
    uint32_t ssgEg;
    uint8_t keyScale;
    uint32_t mul;  // 2 x MUL, MUL 0 counting as one half
};

struct Ym2612Channel {
    Ym2612Operator op[4];  // register order: S1 (+0), S3 (+4), S2 (+8), S4 (+12)
    uint8_t feedbackShift;  // 8 - FB, 0 without feedback
    uint32_t algorithm;
    int32_t* out[3];  // where records 0, 2 and 1 send their output; out[0] null: all of ym2612ModIn
    uint32_t fnum;
    uint32_t block;
    uint32_t baseInc;
    uint8_t blockLatch;  // register 0xA4-0xA6, used by the next 0xA0-0xA2 write
    uint8_t keyCode;
    int32_t feedbackMemory;
    int32_t* panAcc;
};

extern Ym2612State ym2612State;
extern Ym2612Channel ym2612Channels[6];
extern uint32_t ym2612AddrLatch[2];
extern uint8_t ym2612Regs[2][256];
extern uint32_t ym2612Ch3Inc[3];
extern uint8_t ym2612Ch3Latch[3];
extern uint8_t ym2612Ch3KeyCode[3];
extern uint8_t ym2612DacQueue[65536];
extern uint32_t ym2612DacCount;
// The DAC bytes of a frame are stepped through evenly over its samples, across both pieces of a
// frame that wraps the ring: read index, error term and the frame's sample count.
extern uint32_t ym2612DacReadIndex;
extern int64_t ym2612DacError;
extern uint32_t ym2612DacFrameSamples;

// Per-sample work state of the channel being computed: the modulation inputs of records 2, 1
// and 3, and the channel's output.
extern int32_t ym2612ModIn[3];
extern int32_t ym2612ChannelAcc;

// Generated and fixed tables.
extern int32_t* ym2612LinTable;            // 32768 entries, allocated once
extern const int32_t* ym2612SineTable[2048];
extern uint32_t ym2612EnvCurve[12289];
extern uint32_t ym2612IncTable[2048];
extern const uint32_t ym2612ZeroRates[32];
extern const int8_t ym2612DetuneSource[4][32];
extern const uint32_t ym2612MulTable[16];
extern const uint8_t ym2612KeyCodeTable[16];
extern const uint32_t ym2612SustainTable[16];
extern uint8_t ym2612TablesBuilt;

// Ports of the two CPUs (the value is a byte in the low bits).
uint8_t ym2612Read68k(uint32_t address);                // A04000-A04003: the status
void ym2612Write68k(uint32_t address, uint32_t value);  // A04000-A04003
uint8_t ym2612ReadZ80(uint32_t address);                // Z80 4000-4003: the status
void ym2612WriteZ80(uint32_t address, uint32_t value);  // Z80 4000-4003
uint8_t ym2612ReadStatus();
void ym2612LatchAddress0(uint32_t value);
void ym2612LatchAddress1(uint32_t value);
void ym2612WriteData0(uint32_t value);
void ym2612WriteData1(uint32_t value);

// The decoder and the operations it shares with the CSM key-on.
void ym2612WriteRegister(int bank, uint32_t value);
void ym2612KeyOn(int channel, int record);
void ym2612KeyOff(int channel, int record);
void ym2612SetAlgorithm(int channel, uint32_t value);

// Tables and reset.
int ym2612BuildTables();  // 1 when the rate-independent tables exist
void ym2612BuildRateTables();
void ym2612ClearState(Ym2612State* chip, Ym2612Channel* channels, int count);
void ym2612Reset();

// Synthesis (the mixers live with the sample generation).
void ym2612RefreshChannel(Ym2612Channel* channel);
void ym2612RefreshOperator(Ym2612Operator* op, uint32_t baseInc, uint32_t keyCode);
uint32_t ym2612EnvelopeStep(Ym2612Operator* op);
int32_t ym2612ChannelOutput(Ym2612Channel* channel);
void ym2612DacBeginFrame(uint32_t frameSamples);

// Timers, CSM and the register image.
void ym2612AdvanceTimers(int32_t z80Cycles);
void ym2612CsmKeyOn();
void ym2612SaveRegisters(uint8_t* buffer);           // 512 bytes: bank 0, then bank 1
void ym2612RestoreRegisters(const uint8_t* buffer);  // written back through the ports

// The order in which the reset and the restore write a bank's registers: ascending, except that
// each frequency high byte (A4-A7, AC-AF) goes before its low byte (A0-A3, A8-AB), the write that
// applies it, so that a note keeps its pitch.
constexpr uint32_t ym2612ReplayOrder(uint32_t i) { return (i >= 0xA0 && i <= 0xAF) ? i ^ 4 : i; }
