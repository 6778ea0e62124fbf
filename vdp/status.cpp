// The VDP's timing state as the scheduler hands it over line by line: blanking flags, V- and
// H-interrupt requests and their entry into the 68000, and the HV counter. The VDP has no clock
// of its own; every change here is a call from the scheduler or from the 68000's SR writes.
#include "m68k/m68k.h"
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

constexpr uint8_t reg0HIntEnable = 0x10;
constexpr uint8_t reg1VIntEnable = 0x20;
constexpr uint16_t srMask = 0x0700;
constexpr uint16_t srMaskVInt = 0x0600;  // level 6
constexpr uint16_t srMaskHInt = 0x0400;  // level 4
constexpr int vectorVInt = 30;
constexpr int vectorHInt = 28;

}  // namespace

void vdpVBlankStart()
{
    vdpVBlank = 1;
    if (vdpRegs[1] & reg1VIntEnable) {
        vdpVIntPending = 1;
        vdpCheckVInt();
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
    if (vdpRegs[0] & reg0HIntEnable) {
        vdpHIntPending = 1;
        vdpCheckHInt();
    }
}

void vdpCheckVInt()
{
    if (vdpVIntPending && (m68kSr & srMask) < srMaskVInt) {
        vdpVIntOccurred = 1;
        vdpVIntPending = 0;
        m68kException(vectorVInt);
    }
}

void vdpCheckHInt()
{
    if (vdpHIntPending && (m68kSr & srMask) < srMaskHInt) {
        vdpHIntPending = 0;
        m68kException(vectorHInt);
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
    return static_cast<uint8_t>(m68kGetHCounter());
}

uint16_t vdpReadHv()
{
    return static_cast<uint16_t>((vdpHv & 0xFF00) | (m68kGetHCounter() & 0xFF));
}

void vdpSetSpriteOverflow()
{
    vdpSpriteOverflow = 1;
}

void vdpClearSpriteOverflow()
{
    vdpSpriteOverflow = 0;
}
