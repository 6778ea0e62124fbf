// Random registers, memories, snapshots and sprite tables rendered in every depth and mode:
// nothing may be read or written outside VRAM, the snapshots, drawBuffer, the renderer's state or
// the surface (the sanitizer build checks the machine's buffers, the guard bytes the surface).
#include "tests/vdp/render_fixture.h"
#include "vdp/render/sprite_rows.h"

namespace {

TEST_F(RenderTest, RandomStatesStayInsideEveryBuffer)
{
    std::mt19937 rng(0x3D0);
    auto fill = [&](void* p, size_t n) {
        auto* b = static_cast<uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(rng());
    };
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        fill(vram, vramSize);
        fill(displayVsram, displayVsramSize);
        fill(displayHScrollRam, displayHScrollRamSize);
        fill(displayCram, displayCramSize);
        fill(vdpLineRegs, sizeof vdpLineRegs);
        // Mostly the display on, so that the layers are really drawn.
        if (rng() % 4 != 0)
            for (auto& slot : vdpLineRegs) slot.regs[1] |= 0x40;
        vdpSpriteOverEmulation = rng() & 1;
        const uint32_t depth = ALL_DEPTHS[rng() % 3];
        const uint32_t lineMode = rng() & 1;
        const uint32_t mask = (rng() % 4 == 0) ? rng() : allLayers;

        if (round % 8 == 7) {
            // Whatever the sprite fields hold (a list of an earlier frame, say), drawing stays inside.
            fill(vdpSpriteScan.satCopy, sizeof vdpSpriteScan.satCopy);
            fill(vdpSpriteScan.spriteOrder, sizeof vdpSpriteScan.spriteOrder);
            fill(vdpSpriteScan.spriteMaskTop, sizeof vdpSpriteScan.spriteMaskTop);
            fill(vdpSpriteScan.spriteMaskBottom, sizeof vdpSpriteScan.spriteMaskBottom);
            fill(vdpSpriteScan.spriteMaskCount, sizeof vdpSpriteScan.spriteMaskCount);
            fill(vdpSpriteScan.lineSpriteCount, sizeof vdpSpriteScan.lineSpriteCount);
            fill(vdpSpriteScan.lineSpriteX, sizeof vdpSpriteScan.lineSpriteX);
            fill(vdpSpriteScan.lineSpriteY, sizeof vdpSpriteScan.lineSpriteY);
            fill(vdpSpriteScan.lineSpriteWidth, sizeof vdpSpriteScan.lineSpriteWidth);
            fill(vdpSpriteScan.lineSpriteHeight, sizeof vdpSpriteScan.lineSpriteHeight);
            fill(vdpSpriteScan.lineSpriteAttr, sizeof vdpSpriteScan.lineSpriteAttr);
            fill(vdpSpriteLineEntries, sizeof vdpSpriteLineEntries);
            vdpSpriteScan.frameSpriteCount = rng();
            vdpSpriteScan.spriteOrderStart = static_cast<uint16_t>(rng());
        } else if (lineMode) {
            for (uint32_t line = 0; line < 225; ++line) {
                fill(vdpRegs, vdpRegCount);
                if (depth == 16) vdpScanLineSprites16(line);
                if (depth == 24) vdpScanLineSprites24(line);
                if (depth == 32) vdpScanLineSprites32(line);
            }
        } else {
            if (depth == 16) vdpBuildSpriteList16();
            if (depth == 24) vdpBuildSpriteList24();
            if (depth == 32) vdpBuildSpriteList32();
        }
        MemorySurface s;
        render(s, depth, mask, lineMode, rng() & 1);
        for (size_t i = 0; i < drawBufferSize; ++i) ASSERT_LE(drawBuffer[i], 3) << i;
    }
}

}  // namespace
