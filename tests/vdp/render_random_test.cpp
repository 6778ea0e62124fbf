// Random registers, memories and snapshots rendered in every depth and mode: nothing may be read
// or written outside VRAM, the snapshots, drawBuffer or the surface (the sanitizer build checks the
// machine's buffers, the guard bytes check the surface).
#include "tests/vdp/render_fixture.h"

namespace {

TEST_F(RenderTest, RandomStatesStayInsideEveryBuffer)
{
    std::mt19937 rng(0x3D0);
    auto fill = [&](uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(rng());
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        fill(vram, vramSize);
        fill(displayVsram, displayVsramSize);
        fill(displayHScrollRam, displayHScrollRamSize);
        fill(displayCram, displayCramSize);
        fill(reinterpret_cast<uint8_t*>(vdpLineRegs), sizeof vdpLineRegs);
        // Mostly the display on, so that the layers are really drawn.
        if (rng() % 4 != 0)
            for (auto& slot : vdpLineRegs) slot.regs[1] |= 0x40;
        vdpSpriteOverEmulation = rng() & 1;
        const uint32_t depth = ALL_DEPTHS[rng() % 3];
        const uint32_t lineMode = rng() & 1;
        const uint32_t mask = (rng() % 4 == 0) ? rng() : allLayers;
        MemorySurface s;
        render(s, depth, mask, lineMode, rng() & 1);
        for (size_t i = 0; i < drawBufferSize; ++i) ASSERT_LE(drawBuffer[i], 3) << i;
    }
}

}  // namespace
