// VDP entry points that are not built yet: the smallest behaviour that lets the machine run.
#include "vdp/vdp.h"

// Keeps the VDP's state in zero-initialised globals and answers its port, timing and latch calls
// without acting on them: writes and events are dropped, data, status and counter reads give 0.
// Only the two register getters look at the state, and no function here changes it.
uint8_t vdpRegs[vdpRegCount];
uint32_t vdpCommandPending;
uint16_t vdpCommandWord;
uint8_t vdpCode;
uint16_t vdpAddress;
uint8_t vdpWriteMode;
uint8_t vdpReadMode;
uint32_t vdpFillPending;
uint32_t vdpVBlank, vdpHBlank, vdpVIntOccurred, vdpSpriteOverflow, vdpVIntPending, vdpHIntPending;
uint16_t vdpLine;
LineRegs vdpLineRegs[vdpLineSlots];

void vdpReset() {}
uint16_t vdpReadData() { return 0; }
void vdpWriteData(uint16_t) {}
void vdpWriteDataByte(uint8_t) {}
// The flags above are neither reported nor cleared by a status read.
uint16_t vdpReadStatus() { return 0; }
uint8_t vdpReadStatusHigh() { return 0; }
uint8_t vdpReadStatusLow() { return 0; }
void vdpWriteCtrl(uint16_t) {}
uint8_t vdpReadVCounter() { return 0; }
uint8_t vdpReadHCounter() { return 0; }
uint16_t vdpReadHv() { return 0; }
// The range test runs before the array access: 24 is the last valid index, and -1 or 25 gives 0.
uint8_t vdpGetReg(int index) { return index >= 0 && index < vdpRegCount ? vdpRegs[index] : 0; }
void vdpVBlankStart() {}
void vdpVBlankEnd() {}
void vdpHBlankStart() {}
void vdpHBlankEnd() {}
void vdpRequestHInt() {}
void vdpSetLine(uint16_t) {}
void vdpSetHv(uint16_t) {}
void vdpCheckVInt() {}
void vdpCheckHInt() {}
void vdpSetSpriteOverflow() {}
void vdpClearSpriteOverflow() {}
void vdpLatchLineRegs(int) {}
void vdpLatchLineScroll(int) {}
void vdpLatchLineCram(int) {}
// Index and line are both checked before the slot is touched, so either one out of range gives 0.
uint8_t vdpGetLineReg(int index, int line) {
    return index >= 0 && index < vdpRegCount && line >= 0 && line < vdpLineSlots ? vdpLineRegs[line].regs[index] : 0;
}
