// VDP entry points that are not built yet: the smallest behaviour that lets the machine run.
#include "vdp/vdp.h"

uint8_t vdpRegs[vdpRegCount];

void vdpReset() {}
uint16_t vdpReadData() { return 0; }
void vdpWriteData(uint32_t) {}
void vdpWriteDataByte(uint32_t) {}
uint16_t vdpReadStatus() { return 0; }
uint8_t vdpReadStatusHigh() { return 0; }
uint8_t vdpReadStatusLow() { return 0; }
void vdpWriteCtrl(uint32_t) {}
uint8_t vdpReadVCounter() { return 0; }
uint16_t vdpReadHv() { return 0; }
uint8_t vdpGetReg(int index) { return index >= 0 && index < vdpRegCount ? vdpRegs[index] : 0; }
void vdpVBlankStart() {}
void vdpVBlankEnd() {}
void vdpHBlankStart() {}
void vdpHBlankEnd() {}
void vdpRequestHInt() {}
void vdpSetLine(int) {}
void vdpSetHv(uint32_t) {}
void vdpCheckVInt() {}
void vdpCheckHInt() {}
void vdpLatchLineRegs(int) {}
void vdpLatchLineScroll(int) {}
void vdpLatchLineCram(int) {}
