// One NTSC frame as 263 lines: 38 lines of vertical blanking, each one 68000 slice, then 225
// active lines, each two fixed H-blank slices and the active-display slice. Around the slices the
// VDP's line and HV counters, blanking flags and H-interrupt counter move, the Z80 gets its
// cycles, and on a shown frame the per-line VDP state is latched for the renderer.
#include "machine/scheduler.h"

#include <algorithm>
#include <cstdint>

#include "m68k/m68k.h"
#include "machine/io.h"
#include "machine/line_timing.h"
#include "machine/machine.h"
#include "machine/z80_bus.h"
#include "vdp/vdp.h"
#include "z80/z80.h"

namespace {

constexpr int vBlankCountedLines = 32;  // V counter 0xE0..0xFF; the last six V-blank lines read 0
constexpr int firstVBlankV = 224;
constexpr uint8_t z80VBlankData = 0x38;
constexpr int padPorts = 2;
constexpr int64_t totalCyclesWrap = 0x40000000;

// A DMA debt can make the carry very negative; the part ends long before such a debt is paid, so
// holding the budget at this floor changes nothing but keeps the sums inside 32 bits.
constexpr int64_t budgetFloor = -0x40000000;

int32_t sliceBudget(int64_t cycles)
{
    return static_cast<int32_t>(std::max(cycles, budgetFloor));
}

void runZ80Slice()
{
    z80RunSlice(z80LineCycles);
}

// Both pad ports time out alike, at the end of every line as well as at their reads and writes.
void checkPadTimeouts()
{
    for (int port = 0; port < padPorts; ++port) padCheckTimeout(port);
}

void setVCounter(int v)
{
    vdpSetLine(static_cast<uint16_t>(v));
    vdpSetHv(static_cast<uint16_t>((v & 0xFF) << 8));
}

enum class LatchMode { none, line, frame };

// The active part of a frame; the three public loops differ only in what they latch and in the
// interlace form of the V counter, which the frame-mode loop does not use.
template <LatchMode mode>
int runActivePart(bool draw)
{
    const int32_t firstSlice = static_cast<int32_t>(hBlankFirstCycles);
    const int32_t secondSlice = static_cast<int32_t>(hBlankCycles - hBlankFirstCycles);
    const int64_t activeSlice = activeLineCycles;

    if (mode == LatchMode::frame && draw) {
        vdpLatchLineRegs(0);
        vdpLatchLineScroll(0);
        vdpLatchLineCram(0);
        vdpBuildSpriteList();
    }
    int counter = vdpGetReg(vdpRegHIntCounter) & 0xFF;
    int64_t carry = 0;
    for (int line = 0; line < activeLines; ++line) {
        vdpHBlankStart();
        if (line >= 1) {
            int v = line - 1;
            if (mode != LatchMode::frame && vdpInterlaced(vdpRegs))
                v = (v & 0xFE) | (frameCount & 1);
            vdpSetLine(static_cast<uint16_t>(line - 1));
            vdpSetHv(static_cast<uint16_t>((v & 0xFF) << 8));
        }
        if (counter == 0) vdpRequestHInt();
        --counter;
        const int32_t o1 = m68kExecute(firstSlice);
        if (counter < 0) counter = vdpGetReg(vdpRegHIntCounter) & 0xFF;
        if constexpr (mode == LatchMode::line) {
            vdpLatchLine(line);
            vdpScanLineSprites(line);
        } else if constexpr (mode == LatchMode::frame) {
            if (draw && line >= 1) vdpLatchLineRegs(line - 1);
        }
        const int32_t o2 = m68kExecute(secondSlice);
        vdpHBlankEnd();
        setVCounter(line);
        carry = m68kExecute(sliceBudget(activeSlice + carry + o1 + o2));
        runZ80Slice();
        checkPadTimeouts();
    }
    ++frameCount;
    return 0;
}

}  // namespace

int runVBlankLines()
{
    // The cycle clock of earlier frames stays below 2^30; a frame full of DMA charges can add
    // more than that at once, so the sum is formed wide and reduced until it fits.
    int64_t total = static_cast<int64_t>(m68kTotalCycles) + m68kFrameCycles;
    while (total > totalCyclesWrap) total -= totalCyclesWrap;
    m68kTotalCycles = static_cast<int32_t>(total);
    m68kFrameCycles = 0;

    vdpVBlankStart();
    if (z80Running()) z80Interrupt(z80VBlankData);
    int64_t carry = 0;
    for (int i = 0; i < vBlankLines; ++i) {
        setVCounter(i < vBlankCountedLines ? firstVBlankV + i : 0);
        carry = m68kExecute(sliceBudget(static_cast<int64_t>(lineCycles) + carry));
        runZ80Slice();
        checkPadTimeouts();
    }
    vdpVBlankEnd();
    return 0;
}

int runActiveLines()
{
    return runActivePart<LatchMode::none>(false);
}

int runActiveLinesLineMode()
{
    return runActivePart<LatchMode::line>(true);
}

int runActiveLinesFrameMode(int drawFlag)
{
    return runActivePart<LatchMode::frame>(drawFlag != 0);
}
