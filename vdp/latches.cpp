// Per-line snapshots of the registers, the scroll memory and the colour memory. The scheduler
// decides which slot is filled when; the renderer draws the frame from them afterwards.
#include <cstring>

#include "vdp/vdp.h"

LineRegs vdpLineRegs[vdpLineSlots];

static_assert(displayVsramSize == vdpLineSlots * displayVsramSlotSize);
static_assert(displayHScrollRamSize == vdpLineSlots * displayHScrollRamSlotSize);
static_assert(displayCramSize == vdpLineSlots * displayCramSlotSize);
static_assert(displayVsramSlotSize == vsramSize && displayCramSlotSize == cramSize);

uint32_t vdpLineLatchStale = vdpLatchAll;

namespace {

bool slotInRange(int line)
{
    return line >= 0 && line < vdpLineSlots;
}

// The states of the registers, of VSRAM and of CRAM that vdpLatchLine has seen, each numbered
// from 1 (a new number whenever its bit of vdpLineLatchStale was set), and the numbers each slot
// was filled from; 0 marks a slot part that holds no known state. 64 bits: the numbers never wrap.
struct LatchStates {
    uint64_t regs, vsram, cram;
};
LatchStates latchState = {1, 1, 1};
LatchStates slotState[vdpLineSlots];
// Moves on with every write or forgetting of a CRAM slot (vdpCramSlotWrites).
uint64_t cramSlotWrites = 0;

}  // namespace

void vdpForgetLineLatches()
{
    std::memset(slotState, 0, sizeof slotState);
    vdpLineLatchStale = vdpLatchAll;
    ++cramSlotWrites;
}

void vdpLatchLine(int line)
{
    if (!slotInRange(line)) return;
    const uint32_t n = static_cast<uint32_t>(line);
    if (const uint32_t changed = vdpLineLatchStale; changed != 0) {
        if (changed & vdpLatchRegs) ++latchState.regs;
        if (changed & vdpLatchVsram) ++latchState.vsram;
        if (changed & vdpLatchCram) ++latchState.cram;
        vdpLineLatchStale = 0;
    }
    LatchStates& held = slotState[n];
    if (held.regs != latchState.regs) {
        LineRegs& slot = vdpLineRegs[n];
        std::memcpy(slot.regs, vdpRegs, vdpRegCount);
        std::memset(slot.regs + vdpRegCount, 0, sizeof slot.regs - vdpRegCount);
        held.regs = latchState.regs;
    }
    if (held.vsram != latchState.vsram && displayVsram) {
        std::memcpy(displayVsram + n * displayVsramSlotSize, vsram, displayVsramSlotSize);
        held.vsram = latchState.vsram;
    }
    if (held.cram != latchState.cram && displayCram) {
        std::memcpy(displayCram + n * displayCramSlotSize, cram, displayCramSlotSize);
        held.cram = latchState.cram;
        ++cramSlotWrites;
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
    slotState[line].regs = 0;  // filled here: vdpLatchLine fills it again
}

void vdpLatchLineScroll(int line)
{
    if (!slotInRange(line)) return;
    const uint32_t n = static_cast<uint32_t>(line);
    slotState[n].vsram = 0;
    if (displayVsram) std::memcpy(displayVsram + n * displayVsramSlotSize, vsram, displayVsramSlotSize);
    if (displayHScrollRam && vram) {
        const uint32_t base = vdpHScrollTableBase(vdpRegs);
        std::memcpy(displayHScrollRam + n * displayHScrollRamSlotSize, vram + base, displayHScrollRamSlotSize);
    }
}

void vdpLatchLineCram(int line)
{
    if (!slotInRange(line) || !displayCram) return;
    slotState[line].cram = 0;
    std::memcpy(displayCram + static_cast<uint32_t>(line) * displayCramSlotSize, cram, displayCramSlotSize);
    ++cramSlotWrites;
}

uint64_t vdpLatchedCramState(int line)
{
    return slotInRange(line) ? slotState[line].cram : 0;
}

uint64_t vdpCramSlotWrites()
{
    return cramSlotWrites;
}

uint8_t vdpGetLineReg(int index, int line)
{
    if (index < 0 || index >= vdpRegCount || !slotInRange(line)) return 0;
    return vdpLineRegs[line].regs[index];
}
