// Frame-mode sprite renderer: every sprite of the list built before line 0, in chain order,
// drawn cell row by cell row against the tags the planes and the window left.
#include "vdp/render/render_depth.h"

namespace {

template <class D, class Rule>
void drawSpritesFrame(int16_t xOffset)
{
    RendererState& s = D::state();
    if ((lineReg(1, 0) & 0x40) == 0) return;
    s.layerTag = tagFrameSprite;
    s.paletteBase = 0;
    xOffset = xOffset != 0 ? h32PictureOffset : 0;
    const int w = xOffset != 0 ? 256 : 320;
    const uint32_t yMask = (lineReg(16, 0) & 0x30) == 0x30 ? 0x3FF : 0x1FF;
    const bool limitCells = vdpSpriteOverEmulation != 0;
    // A paused program renders the same list again: the budget starts afresh every render.
    if (limitCells) std::memset(s.lineCellCount, 0, sizeof s.lineCellCount);

    const uint32_t count = s.frameSpriteCount < spriteEntriesH40 ? s.frameSpriteCount : spriteEntriesH40;
    for (uint32_t i = s.spriteOrderStart; i < count; ++i) {
        const uint32_t entry = s.spriteOrder[i];
        if (entry >= spriteEntriesH40) continue;
        const uint8_t* e = s.satCopy + entry * satEntryBytes;
        const int y = static_cast<int>((static_cast<uint32_t>(e[0]) << 8 | e[1]) & yMask);
        const uint32_t width = ((e[2] >> 2) & 3) + 1;
        const uint32_t height = (e[2] & 3) + 1;
        const uint32_t attr = static_cast<uint32_t>(e[4]) << 8 | e[5];
        const int x = (e[6] & 1) << 8 | e[7];
        s.spritePriority = (attr & entryPriority) ? 2 : 1;
        const bool hflip = (attr & entryHFlip) != 0;
        const bool vflip = (attr & entryVFlip) != 0;
        const uint32_t masks = s.spriteMaskCount[i] < spriteEntriesH40 ? s.spriteMaskCount[i] : spriteEntriesH40;

        uint32_t columnWord = attr;
        if (hflip) columnWord += height * (width - 1);
        if (vflip) columnWord += height - 1;
        for (uint32_t c = 0; c < width; ++c) {
            const int cx = x + 8 * static_cast<int>(c);
            uint32_t word = columnWord;
            for (uint32_t r = 0; r < height; ++r) {
                for (uint32_t p = 0; p < 8; ++p) {
                    const int sy = y - spriteCoordinateOffset + static_cast<int>(8 * r + p);
                    bool masked = false;
                    for (uint32_t m = 0; m < masks && !masked; ++m)
                        masked = sy + spriteCoordinateOffset >= s.spriteMaskTop[m] &&
                                 sy + spriteCoordinateOffset <= s.spriteMaskBottom[m];
                    if (masked || sy < 0 || sy >= pictureLines) continue;
                    if (limitCells) {
                        if (s.lineCellCount[sy] >= s.lineCellLimit) {
                            vdpSetSpriteOverflow();
                            continue;
                        }
                        ++s.lineCellCount[sy];
                    }
                    placeSpriteRow<D, Rule>(s, xOffset, w, cx, sy, word, p);
                }
                word = (vflip ? word - 1 : word + 1) & 0xFFFF;
            }
            columnWord = (hflip ? columnWord - height : columnWord + height) & 0xFFFF;
        }
    }
}

}  // namespace

#define VDP_SPRITE_FRAME_ROUTINES(S, D)                                                   \
    void vdpDrawSpritesFrameNormal##S(int16_t xOffset, int32_t)                           \
    {                                                                                     \
        drawSpritesFrame<D, RuleSprite>(xOffset);                                         \
    }                                                                                     \
    void vdpDrawSpritesFrameShadow##S(int16_t xOffset, int32_t)                           \
    {                                                                                     \
        drawSpritesFrame<D, RuleSpriteShadow>(xOffset);                                   \
    }                                                                                     \
    void vdpDrawSpritesFrame##S(int16_t xOffset, int32_t unused)                          \
    {                                                                                     \
        if (lineReg(12, 0) & 0x08)                                                        \
            vdpDrawSpritesFrameShadow##S(xOffset, unused);                                \
        else                                                                              \
            vdpDrawSpritesFrameNormal##S(xOffset, unused);                                \
    }

VDP_SPRITE_FRAME_ROUTINES(16, Depth16)
VDP_SPRITE_FRAME_ROUTINES(24, Depth24)
VDP_SPRITE_FRAME_ROUTINES(32, Depth32)
