// The Z80 bus-request and reset registers, the Z80's line slice with its timer hand-over, and the
// state behind the Z80's view of the board. The Z80 side of the bus (z80BusRead, z80BusReadSynced,
// z80BusWrite, the z80BusRequest line and z80SyncTimers) is the face that z80/z80.h declares;
// z80_bus.cpp defines it and is the one decoder of the Z80's address space.
#pragma once
#include <cstdint>

#include "sound/ym2612.h"
#include "z80/z80.h"

extern uint32_t z80BankBase;      // 68000 address of the Z80's 32 KB window, bits 15-23 only
extern uint32_t z80BankShift;     // the bank value being shifted in
extern uint16_t z80BankBitCount;  // writes so far in the current group of nine
extern uint32_t z80ResetAsserted; // 1 after a write of 0 to A11200 until the release; machine starts and resets set it

// 68000 side: A11100 (bus request) and A11200 (reset).
uint8_t z80BusReqReadByte();
uint16_t z80BusReqReadWord();
void z80BusReqWriteByte(uint32_t value);
void z80BusReqWriteWord(uint32_t value);
void z80ResetWriteByte(uint32_t value);
void z80ResetWriteWord(uint32_t value);

// The hand-over behind z80SyncTimers: the YM2612's timers advance by the cycles the Z80 ran since
// the last one. The remainder of each hand-over's conversion to timer units is dropped, so the
// points at which it happens (status byte reads, accepted interrupts, the end of each run) shape
// the timers' course.
inline void z80HandOverCycles()
{
    z80SettleCycles();
    ym2612AdvanceTimers(static_cast<int32_t>(z80CyclesSinceSync));
    z80CyclesSinceSync = 0;
}

// The Z80 runs only while the 68000 neither holds its bus nor holds its reset line. A Z80 in
// reset executes nothing, touches no bus and takes no interrupt; the release starts it afresh.
inline bool z80Running()
{
    return (z80BusRequest | z80ResetAsserted) == 0;
}

// The Z80's share of a line: it runs for the cycles and hands them to the YM2612's timers; while
// the 68000 holds its bus or its reset line nothing runs and the timers advance by the cycles
// alone. Inline, as the scheduler calls it on every line.
inline void z80RunSlice(int32_t cycles)
{
    if (z80Running()) {
        z80Run(cycles);
        z80HandOverCycles();
    } else {
        ym2612AdvanceTimers(cycles);
    }
}
