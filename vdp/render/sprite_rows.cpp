// Sprite cell-row routines: one 8-pixel row of one sprite cell at the state's cursors, whole or
// clipped at the picture's left or right edge, under the normal or the shadow/highlight rule,
// through the kernel that both sprite renderers use (sprite_rows.h).
#include "vdp/render/sprite_rows.h"

template <class D, class Rule>
void drawSpriteCellRow(uint32_t word, uint32_t row, int first, int last)
{
    RendererState& s = D::state();
    word &= 0xFFFF;
    row &= 7;
    if (first <= last) {
        // Display column `first` moves to the top nibble; the columns after `last` are masked off.
        const int drawn = last - first + 1;
        const uint32_t bits = (spriteRowBits(word, row) << (4 * first)) & (~0u << (4 * (8 - drawn)));
        if (bits != 0)
            drawSpriteBits<D, Rule>(s.pixelCursor, s.tagCursor, bits, spriteCellContext<D>(s, word), drawn == 8);
        s.pixelCursor += static_cast<size_t>(drawn) * D::bytesPerPixel;
        s.tagCursor += drawn;
    }
}

#define VDP_SPRITE_ROW_INSTANCES(D)                                                   \
    template void drawSpriteCellRow<D, RuleSprite>(uint32_t, uint32_t, int, int);       \
    template void drawSpriteCellRow<D, RuleSpriteShadow>(uint32_t, uint32_t, int, int);
VDP_SPRITE_ROW_INSTANCES(Depth16)
VDP_SPRITE_ROW_INSTANCES(Depth24)
VDP_SPRITE_ROW_INSTANCES(Depth32)

namespace {

// fine is (x & 7) - 8 of the clipped cell, -7 .. -1: a left-clipped row shows its pixels -fine .. 7,
// a right-clipped one its pixels 0 .. -fine - 1.
int visibleFrom(int16_t fine) { return fine < -8 ? 8 : fine > 0 ? 0 : -fine; }

}  // namespace

#define VDP_SPRITE_ROW_ROUTINES(S, D)                                                           \
    void vdpDrawSpriteRow##S(uint32_t word, uint32_t row)                                       \
    {                                                                                           \
        drawSpriteCellRow<D, RuleSprite>(word, row, 0, 7);                                      \
    }                                                                                           \
    void vdpDrawSpriteRowClipLeft##S(uint32_t word, uint32_t row, int16_t fine)                 \
    {                                                                                           \
        drawSpriteCellRow<D, RuleSprite>(word, row, visibleFrom(fine), 7);                      \
    }                                                                                           \
    void vdpDrawSpriteRowClipRight##S(uint32_t word, uint32_t row, int16_t fine)                \
    {                                                                                           \
        drawSpriteCellRow<D, RuleSprite>(word, row, 0, visibleFrom(fine) - 1);                  \
    }                                                                                           \
    void vdpDrawSpriteRowShadow##S(uint32_t word, uint32_t row)                                 \
    {                                                                                           \
        drawSpriteCellRow<D, RuleSpriteShadow>(word, row, 0, 7);                                \
    }                                                                                           \
    void vdpDrawSpriteRowShadowClipLeft##S(uint32_t word, uint32_t row, int16_t fine)           \
    {                                                                                           \
        drawSpriteCellRow<D, RuleSpriteShadow>(word, row, visibleFrom(fine), 7);                \
    }                                                                                           \
    void vdpDrawSpriteRowShadowClipRight##S(uint32_t word, uint32_t row, int16_t fine)          \
    {                                                                                           \
        drawSpriteCellRow<D, RuleSpriteShadow>(word, row, 0, visibleFrom(fine) - 1);            \
    }

VDP_SPRITE_ROW_ROUTINES(16, Depth16)
VDP_SPRITE_ROW_ROUTINES(24, Depth24)
VDP_SPRITE_ROW_ROUTINES(32, Depth32)
