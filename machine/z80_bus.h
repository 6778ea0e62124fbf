// The Z80 bus-request and reset registers, the Z80's line slice, and the state behind the Z80's
// view of the board. The Z80 side of the bus (z80BusRead, z80BusReadSynced, z80BusWrite, the
// z80BusRequest line and the timer hand-over z80SyncTimers) is the face z80/z80.h declares; it is
// defined here, the one decoder of the Z80's address space.
#pragma once
#include <cstdint>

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

// The Z80's share of a line: it runs for the cycles, which reach the YM2612's timers through
// z80SyncTimers; while the 68000 holds its bus nothing runs and the timers advance by the cycles.
void z80RunSlice(int32_t cycles);
