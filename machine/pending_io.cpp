// I/O area, Z80 bus side and backup RAM entry points that are not built yet.
#include "machine/backup_ram.h"
#include "machine/io.h"
#include "machine/z80_bus.h"

// Gives the memory map and the machine lifecycle their I/O, Z80 bus and backup RAM calls with
// empty bodies: reads return 0 and writes are dropped.
uint8_t ioRegs[32];
uint32_t ioCountry = 0;
PadState padState[2];
void ioReset() {}
uint8_t ioReadByte(uint32_t) { return 0; }
void padWriteData(int, uint32_t) {}
void padWriteCtrl1(uint32_t) {}
void padWriteCtrl2(uint32_t) {}
void padCheckTimeout(int) {}
void ioPollInput() {}
void applyIniKeyMaps() {}
void storeIniKeyMaps() {}

uint32_t z80BusRequest = 0;
uint32_t z80BankBase = 0;
uint32_t z80BankBitCount = 0;
// A 68000 loop that waits for bit 0 of 0xA11100 to clear ends at its first read.
uint8_t z80BusReqReadByte() { return 0; }
uint16_t z80BusReqReadWord() { return 0; }
void z80BusReqWriteByte(uint32_t) {}
void z80BusReqWriteWord(uint32_t) {}
void z80ResetWriteByte(uint32_t) {}
void z80ResetWriteWord(uint32_t) {}
uint8_t z80BusRead(uint16_t) { return 0; }
void z80BusWrite(uint16_t, uint8_t) {}

// 0 means no window: windowAccepts then refuses all 68000 writes below 0xA00000.
uint32_t backUpStart = 0;
uint32_t backUpEnd = 0;
uint32_t backUpMapped = 0;
uint32_t backUpOverlapsRom = 0;
void copyWindowToBackUpMemTmp() {}
// Returning 0 sends startMachine on to loadBackUpMemAlt with 0, then 1; it ignores the last
// result, so the start still succeeds.
int loadBackUpMem(const char*) { return 0; }
int loadBackUpMemAlt(const char*, int) { return 0; }
int saveBackUpMem(const char*) { return 0; }
void backUpMemOn() {}
void backUpMemOff() {}
