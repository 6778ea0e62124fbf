// Per-line snapshots of the registers, the scroll memory and the colour memory. The scheduler
// decides which slot is filled when; the renderer draws the frame from them afterwards.
#include <cstring>

#include "vdp/vdp.h"

LineRegs vdpLineRegs[vdpLineSlots];

static_assert(displayVsramSize == vdpLineSlots * displayVsramSlotSize);
static_assert(displayHScrollRamSize == vdpLineSlots * displayHScrollRamSlotSize);
static_assert(displayCramSize == vdpLineSlots * displayCramSlotSize);
static_assert(displayVsramSlotSize == vsramSize && displayCramSlotSize == cramSize);

uint32_t vdpLineLatchStale = 1;

namespace {

bool slotInRange(int line)
{
    return line >= 0 && line < vdpLineSlots;
}

// The states of registers, VSRAM and CRAM that vdpLatchLine has seen, numbered from 1 (a new
// number whenever vdpLineLatchStale was set), and the number each slot was filled from; 0 marks
// a slot that holds no known state. 64 bits: the numbers never wrap.
uint64_t latchState = 1;
uint64_t slotState[vdpLineSlots];

}  // namespace

void vdpForgetLineLatches()
{
    std::memset(slotState, 0, sizeof slotState);
    vdpLineLatchStale = 1;
}

void vdpLatchLine(int line)
{
    if (!slotInRange(line)) return;
    const uint32_t n = static_cast<uint32_t>(line);
    if (vdpLineLatchStale != 0) {
        ++latchState;
        vdpLineLatchStale = 0;
    }
    if (slotState[n] != latchState) {
        LineRegs& slot = vdpLineRegs[n];
        std::memcpy(slot.regs, vdpRegs, vdpRegCount);
        std::memset(slot.regs + vdpRegCount, 0, sizeof slot.regs - vdpRegCount);
        if (displayVsram) std::memcpy(displayVsram + n * displayVsramSlotSize, vsram, displayVsramSlotSize);
        if (displayCram) std::memcpy(displayCram + n * displayCramSlotSize, cram, displayCramSlotSize);
        slotState[n] = latchState;
    }
    // The H-scroll entry lies in VRAM, whose writes are not counted here: it is always copied.
    if (displayHScrollRam && vram) {
        const uint32_t base = vdpHScrollTableBase(vdpRegs);
        std::memcpy(displayHScrollRam + n * displayHScrollRamSlotSize, vram + base, displayHScrollRamSlotSize);
    }
}

void vdpLatchLineRegs(int line)
{
    if (!slotInRange(line)) return;
    LineRegs& slot = vdpLineRegs[line];
    std::memcpy(slot.regs, vdpRegs, vdpRegCount);
    std::memset(slot.regs + vdpRegCount, 0, sizeof slot.regs - vdpRegCount);
    slotState[line] = 0;  // the slot now holds one part of a state: vdpLatchLine fills it again
}

void vdpLatchLineScroll(int line)
{
    if (!slotInRange(line)) return;
    const uint32_t n = static_cast<uint32_t>(line);
    slotState[n] = 0;
    if (displayVsram) std::memcpy(displayVsram + n * displayVsramSlotSize, vsram, displayVsramSlotSize);
    if (displayHScrollRam && vram) {
        const uint32_t base = vdpHScrollTableBase(vdpRegs);
        std::memcpy(displayHScrollRam + n * displayHScrollRamSlotSize, vram + base, displayHScrollRamSlotSize);
    }
}

void vdpLatchLineCram(int line)
{
    if (!slotInRange(line) || !displayCram) return;
    slotState[line] = 0;
    std::memcpy(displayCram + static_cast<uint32_t>(line) * displayCramSlotSize, cram, displayCramSlotSize);
}

uint8_t vdpGetLineReg(int index, int line)
{
    if (index < 0 || index >= vdpRegCount || !slotInRange(line)) return 0;
    return vdpLineRegs[line].regs[index];
}
