// The sprite cell-row kernel that both sprite renderers and the row routines draw through: one
// 8-pixel row of a sprite cell held as a word of eight colour nibbles, display column 0 in the
// top nibble, flipped and clipped by shifting the word, drawn under the layer's rule. Internal
// to vdp/render.
#pragma once
#include <type_traits>

#include "vdp/render/render_depth.h"

// The eight nibbles in the opposite order: a horizontally flipped row read left to right.
inline uint32_t reverseNibbles(uint32_t bits)
{
    bits = bits >> 16 | bits << 16;
    bits = (bits >> 8 & 0x00FF00FFu) | (bits & 0x00FF00FFu) << 8;
    return (bits >> 4 & 0x0F0F0F0Fu) | (bits & 0x0F0F0F0Fu) << 4;
}

// Outside the operator palette the shadow/highlight sprite rule only draws: that rule without
// its colour tests, for the rows of the other three palettes.
struct RuleSpriteShadowPlain {
    template <class D>
    static void put(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
    {
        if (ctx.spritePriority <= *tag) return;
        storeColor<D>(pixel, ctx, c);
        *tag = ctx.layerTag;
    }
};

// Draws the opaque nibbles of `bits` at pixel and tag onwards, nibble e (from the top) at column e;
// transparent columns are not touched.
template <class D, class Rule>
inline void drawSpriteBits(uint8_t* pixel, uint8_t* tag, uint32_t bits, const PixelContext& ctx)
{
    if constexpr (std::is_same_v<Rule, RuleSpriteShadow>) {
        if (ctx.paletteIndex != RuleSpriteShadow::operatorPalette) {
            drawSpriteBits<D, RuleSpriteShadowPlain>(pixel, tag, bits, ctx);
            return;
        }
    }
    // Fixed bounds: the loop unrolls into constant shifts.
    for (int e = 0; e < 8; ++e) {
        const uint32_t c = (bits >> (28 - 4 * e)) & 15;
        if (c != 0) Rule::template put<D>(pixel + e * D::bytesPerPixel, tag + e, ctx, c);
    }
}

// The pixel context of a sprite cell: its word's palette on the state's current line, the
// sprite's priority and the state's shadow/highlight operators.
template <class D>
inline PixelContext spriteCellContext(const RendererState& s, uint32_t word)
{
    PixelContext ctx = planeContext<D>(s, word);
    ctx.spritePriority = s.spritePriority;
    ctx.shadowMask = s.shadowMask;
    ctx.highlightBits = s.highlightBits;
    return ctx;
}

// The row's pattern bits with display column 0 in the top nibble: the word's pattern row `row`
// (0-7, counted before the vertical flip), read backwards under the horizontal flip.
inline uint32_t spriteRowBits(uint32_t word, uint32_t row)
{
    const uint32_t line = (word & entryVFlip) ? 7 - row : row;
    const uint32_t bits = patternRow(word * patternBytes + patternRowBytes * line);
    return (word & entryHFlip) ? reverseNibbles(bits) : bits;
}

// One cell row of the sprite cell `word` whose left edge lies at display column x (-7 .. w - 1)
// of a line w pixels wide; linePixels and lineTags are that line's column 0. Columns outside the
// line are shifted or masked out of the row before it is drawn.
template <class D, class Rule>
inline void drawSpriteCell(const RendererState& s, uint8_t* linePixels, uint8_t* lineTags, int w, int x,
                           uint32_t word, uint32_t row)
{
    word &= 0xFFFF;
    uint32_t bits = spriteRowBits(word, row);
    if (x < 0) {
        bits <<= 4 * -x;
        x = 0;
    } else if (x > w - 8) {
        bits &= ~0u << (4 * (x + 8 - w));
    }
    if (bits == 0) return;  // a transparent row, or nothing of it on the line
    drawSpriteBits<D, Rule>(linePixels + static_cast<size_t>(x) * D::bytesPerPixel, lineTags + x, bits,
                            spriteCellContext<D>(s, word));
}

// Places one cell row whose left edge lies at SAT column cx on display line sy: cells wholly
// outside the picture (width w) are skipped, cells across an edge clipped to it.
template <class D, class Rule>
inline void placeSpriteRow(RendererState& s, int xOffset, int w, int cx, int sy, uint32_t word,
                           uint32_t row)
{
    if (cx <= spriteCoordinateOffset - 8 || cx >= w + spriteCoordinateOffset) return;
    drawSpriteCell<D, Rule>(s, surfaceAt<D>(s, xOffset, 0, sy), tagAt(xOffset, 0, sy), w,
                            cx - spriteCoordinateOffset, word, row);
}
