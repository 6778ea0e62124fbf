// The Z80 bus-request and reset registers, and the Z80's view of the 68000 bus.
#pragma once
#include <cstdint>

extern uint32_t z80BusRequest;   // 1 while the 68000 holds the Z80's bus
extern uint32_t z80BankBase;
extern uint32_t z80BankBitCount;

uint8_t z80BusReqReadByte();
uint16_t z80BusReqReadWord();
void z80BusReqWriteByte(uint32_t value);
void z80BusReqWriteWord(uint32_t value);
void z80ResetWriteByte(uint32_t value);
void z80ResetWriteWord(uint32_t value);
uint8_t z80BusRead(uint16_t address);
void z80BusWrite(uint16_t address, uint8_t value);
