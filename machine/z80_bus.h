// The Z80 bus-request and reset registers, and the Z80's view of the 68000 bus.
#pragma once
#include <cstdint>

extern uint32_t z80BusRequest;    // 1 while the 68000 holds the Z80's bus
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

// Z80 side: its RAM, the YM2612, the bank register, the PSG and the bank window.
uint8_t z80BusRead(uint16_t address);
void z80BusWrite(uint16_t address, uint8_t value);
