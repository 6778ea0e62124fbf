// Per-line snapshots of the registers, the scroll memory and the colour memory. The scheduler
// decides which slot is filled when; the renderer draws the frame from them afterwards.
#include <cstring>

#include "vdp/vdp.h"

LineRegs vdpLineRegs[vdpLineSlots];

static_assert(displayVsramSize == vdpLineSlots * displayVsramSlotSize);
static_assert(displayHScrollRamSize == vdpLineSlots * displayHScrollRamSlotSize);
static_assert(displayCramSize == vdpLineSlots * displayCramSlotSize);
static_assert(displayVsramSlotSize == vsramSize && displayCramSlotSize == cramSize);

namespace {

bool slotInRange(int line)
{
    return line >= 0 && line < vdpLineSlots;
}

}  // namespace

void vdpLatchLineRegs(int line)
{
    if (!slotInRange(line)) return;
    LineRegs& slot = vdpLineRegs[line];
    std::memcpy(slot.regs, vdpRegs, vdpRegCount);
    std::memset(slot.regs + vdpRegCount, 0, sizeof slot.regs - vdpRegCount);
}

void vdpLatchLineScroll(int line)
{
    if (!slotInRange(line)) return;
    const uint32_t n = static_cast<uint32_t>(line);
    if (displayVsram) std::memcpy(displayVsram + n * displayVsramSlotSize, vsram, displayVsramSlotSize);
    if (displayHScrollRam && vram) {
        const uint32_t base = vdpHScrollTableBase(vdpRegs);
        std::memcpy(displayHScrollRam + n * displayHScrollRamSlotSize, vram + base, displayHScrollRamSlotSize);
    }
}

void vdpLatchLineCram(int line)
{
    if (!slotInRange(line) || !displayCram) return;
    std::memcpy(displayCram + static_cast<uint32_t>(line) * displayCramSlotSize, cram, displayCramSlotSize);
}

uint8_t vdpGetLineReg(int index, int line)
{
    if (index < 0 || index >= vdpRegCount || !slotInRange(line)) return 0;
    return vdpLineRegs[line].regs[index];
}
