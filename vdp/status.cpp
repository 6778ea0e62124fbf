// The VDP's timing state as the scheduler hands it over line by line: blanking flags, the V- and
// H-interrupt requests as one level on the 68000's interrupt lines with their acknowledge, and
// the HV counter. The VDP has no clock of its own: every change here is a call from the
// scheduler or from the 68000's side, and the H counter is read from the 68000's slice clock.
#include "vdp/vdp.h"

uint32_t vdpVBlank;
uint32_t vdpHBlank;
uint32_t vdpVIntOccurred;
uint32_t vdpSpriteOverflow;
uint32_t vdpVIntPending;
uint32_t vdpHIntPending;
uint16_t vdpHv;
uint16_t vdpLine;

namespace {

constexpr uint32_t levelVInt = 6;
constexpr uint32_t levelHInt = 4;

// The H position within a 68000 slice, in 1/4096 of an H counter step per 68000 cycle. The
// 68000's cycles move it at the H40 step in both widths; a DMA stall moves it at the step of the
// width set, kept as the difference from the H40 step for the slice in which it was charged.
constexpr uint32_t hPosStep32 = 1083;
constexpr uint32_t hPosStep40 = 1354;
constexpr uint32_t hPosShift = 12;
uint32_t hPosDmaAdjust;
uint32_t hPosDmaSlice;

}  // namespace

uint32_t vdpInterruptLevel()
{
    if (vdpVIntPending) return levelVInt;
    return vdpHIntPending ? levelHInt : 0;
}

void vdpAcknowledgeInterrupt(uint32_t level)
{
    if (level == levelVInt) {
        vdpVIntOccurred = 1;
        vdpVIntPending = 0;
    } else if (level == levelHInt) {
        vdpHIntPending = 0;
    }
}

void vdpAddDmaHPosition(uint32_t cycles, uint32_t h40)
{
    const uint32_t slice = vdpCpuSliceNumber();
    if (slice != hPosDmaSlice) {
        hPosDmaSlice = slice;
        hPosDmaAdjust = 0;
    }
    if (!h40) hPosDmaAdjust += cycles * hPosStep32 - cycles * hPosStep40;
}

uint32_t vdpGetHCounter()
{
    uint32_t position = vdpCpuSliceCycles() * hPosStep40;
    if (hPosDmaSlice == vdpCpuSliceNumber()) position += hPosDmaAdjust;
    return position >> hPosShift;
}

void vdpVBlankStart()
{
    vdpVBlank = 1;
    if (vdpVIntEnabled(vdpRegs)) {
        vdpVIntPending = 1;
        vdpRaiseCpuInterrupt();
    }
}

// A V-interrupt still pending stays pending into the active part.
void vdpVBlankEnd()
{
    vdpVBlank = 0;
    vdpVIntOccurred = 0;
}

void vdpHBlankStart()
{
    vdpHBlank = 1;
}

void vdpHBlankEnd()
{
    vdpHBlank = 0;
}

// The enable bit is tested only here: a request made while it is clear is lost.
void vdpRequestHInt()
{
    if (vdpHIntEnabled(vdpRegs)) {
        vdpHIntPending = 1;
        vdpRaiseCpuInterrupt();
    }
}

void vdpSetLine(uint16_t line)
{
    vdpLine = line;
}

void vdpSetHv(uint16_t hv)
{
    vdpHv = hv;
}

uint8_t vdpReadVCounter()
{
    return static_cast<uint8_t>(vdpHv >> 8);
}

uint8_t vdpReadHCounter()
{
    return static_cast<uint8_t>(vdpGetHCounter());
}

uint16_t vdpReadHv()
{
    return static_cast<uint16_t>((vdpHv & 0xFF00) | (vdpGetHCounter() & 0xFF));
}

void vdpSetSpriteOverflow()
{
    vdpSpriteOverflow = 1;
}

void vdpClearSpriteOverflow()
{
    vdpSpriteOverflow = 0;
}
