// The video display processor: ports, commands, DMA, status, interrupts, counters and the
// per-line latches that the renderer reads.
#pragma once
#include <cstdint>

constexpr int vdpRegCount = 25;
extern uint8_t vdpRegs[vdpRegCount];

void vdpReset();
// Ports as the 68000 memory map reaches them.
uint16_t vdpReadData();
void vdpWriteData(uint32_t value);
void vdpWriteDataByte(uint32_t value);
uint16_t vdpReadStatus();
uint8_t vdpReadStatusHigh();
uint8_t vdpReadStatusLow();
void vdpWriteCtrl(uint32_t value);
uint8_t vdpReadVCounter();
uint16_t vdpReadHv();
uint8_t vdpGetReg(int index);

// Line events driven by the scheduler.
void vdpVBlankStart();
void vdpVBlankEnd();
void vdpHBlankStart();
void vdpHBlankEnd();
void vdpRequestHInt();
void vdpSetLine(int line);
void vdpSetHv(uint32_t hv);
void vdpCheckVInt();
void vdpCheckHInt();
void vdpLatchLineRegs(int line);
void vdpLatchLineScroll(int line);
void vdpLatchLineCram(int line);
void vdpScanLineSprites(int line);
void vdpBuildSpriteList();
