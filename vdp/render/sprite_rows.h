// The sprite cell-row kernel that both sprite renderers and the row routines draw through: one
// 8-pixel row of a sprite cell held as a word of eight colour nibbles, display column 0 in the
// top nibble, flipped and clipped by shifting the word, drawn under the layer's rule. Internal
// to vdp/render.
#pragma once
#include <bit>
#include <cstring>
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

// The eight tags under a whole row, column 0 in the lowest byte.
inline uint64_t rowTags(const uint8_t* tag)
{
    uint64_t tags;
    std::memcpy(&tags, tag, sizeof tags);
    return tags;
}

constexpr uint64_t everyTagByte = 0x0101010101010101ull;

// True when all eight tags are below `priority` (1 or 2): tags are 0-3, so for 1 all eight bytes
// are 0 and for 2 none has a bit above bit 0.
inline bool tagsBelow(uint64_t tags, uint8_t priority)
{
    return (tags & (priority == 2 ? 0xFE * everyTagByte : ~0ull)) == 0;
}

// True when all eight tags are at least `least` (1-3): for 1 no byte is 0 (a byte's top bit
// survives the borrow only where the byte was 0), for 2 and 3 every byte holds its bits.
inline bool tagsAtLeast(uint64_t tags, uint8_t least)
{
    if (least == 1) return ((tags - everyTagByte) & ~tags & 0x80 * everyTagByte) == 0;
    const uint64_t bits = least * everyTagByte;
    return (tags & bits) == bits;
}

// True when none of the eight nibbles is 0 (the same borrow test on nibbles).
inline bool allNibblesSet(uint32_t bits)
{
    return ((bits - 0x11111111u) & ~bits & 0x88888888u) == 0;
}

// The shadow (bits 0) or highlight operator on eight pixels in a row. With 32-bit pixels the row
// is taken as one array so that the compiler can work on several pixels at once.
template <class D>
inline void shadowRow8(uint8_t* pixel, uint32_t mask, uint32_t bits)
{
    if constexpr (D::bytesPerPixel == 4) {
        uint32_t p[8];
        std::memcpy(p, pixel, sizeof p);
        for (uint32_t& v : p) v = ((v >> 1) & mask) | bits;
        std::memcpy(pixel, p, sizeof p);
    } else {
        for (int e = 0; e < 8; ++e) D::shadow(pixel + e * D::bytesPerPixel, mask, bits);
    }
}

// A row over tags that are all below the sprite's priority: under every sprite rule each opaque
// pixel is then drawn (or, with Operators, shadowed or highlighted by palette 3 colours 15 and
// 14) and its tag claimed, so the tag tests drop out. A row without a transparent pixel claims
// its eight tags in one store, and a row of one colour (a shadow or highlight bar, a solid
// fill) does the one operation eight times without taking the row apart.
template <class D, bool Operators>
inline void drawWinningSpriteBits(uint8_t* pixel, uint8_t* tag, uint32_t bits, const PixelContext& ctx)
{
    auto put = [&](int e, uint32_t c) {
        uint8_t* p = pixel + e * D::bytesPerPixel;
        if (Operators && c == RuleSpriteShadow::shadowColor)
            D::shadow(p, ctx.shadowMask, 0);
        else if (Operators && c == RuleSpriteShadow::highlightColor)
            D::shadow(p, ctx.shadowMask, ctx.highlightBits);
        else
            storeColor<D>(p, ctx, c);
    };
    const uint32_t first = bits & 15;
    if (bits == first * 0x11111111u) {  // bits is not 0, so neither is first
        if (Operators && first == RuleSpriteShadow::shadowColor)
            shadowRow8<D>(pixel, ctx.shadowMask, 0);
        else if (Operators && first == RuleSpriteShadow::highlightColor)
            shadowRow8<D>(pixel, ctx.shadowMask, ctx.highlightBits);
        else
            for (int e = 0; e < 8; ++e) storeColor<D>(pixel + e * D::bytesPerPixel, ctx, first);
        std::memset(tag, ctx.layerTag, 8);
        return;
    }
    if (allNibblesSet(bits)) {
        for (int e = 0; e < 8; ++e) put(e, (bits >> (28 - 4 * e)) & 15);
        std::memset(tag, ctx.layerTag, 8);
        return;
    }
    for (int e = 0; e < 8; ++e) {
        const uint32_t c = (bits >> (28 - 4 * e)) & 15;
        if (c != 0) {
            put(e, c);
            tag[e] = ctx.layerTag;
        }
    }
}

// Draws the opaque nibbles of `bits` at pixel and tag onwards, nibble e (from the top) at column e;
// transparent columns are not touched. `whole`: all eight columns lie on the line, so its eight
// tags may be read at once.
template <class D, class Rule>
inline void drawSpriteBits(uint8_t* pixel, uint8_t* tag, uint32_t bits, const PixelContext& ctx, bool whole)
{
    constexpr bool shadowRule = std::is_same_v<Rule, RuleSpriteShadow>;
    const bool operators = shadowRule && ctx.paletteIndex == RuleSpriteShadow::operatorPalette;
    if (whole) {
        const uint64_t tags = rowTags(tag);
        if (tagsBelow(tags, ctx.spritePriority)) {
            if (operators)
                drawWinningSpriteBits<D, true>(pixel, tag, bits, ctx);
            else
                drawWinningSpriteBits<D, false>(pixel, tag, bits, ctx);
            return;
        }
        // Where every tag already beats the sprite (shadow rule) or is already a sprite's (normal
        // rule), no pixel of the row changes.
        if (tagsAtLeast(tags, shadowRule ? ctx.spritePriority : ctx.layerTag)) return;
    }
    if constexpr (shadowRule) {
        if (!operators) {
            drawSpriteBits<D, RuleSpriteShadowPlain>(pixel, tag, bits, ctx, false);
            return;
        }
    }
    const uint32_t first = bits & 15;
    if (first != 0 && bits == first * 0x11111111u) {
        // One colour over mixed tags: the colour's tests come out of the loop.
        for (int e = 0; e < 8; ++e) Rule::template put<D>(pixel + e * D::bytesPerPixel, tag + e, ctx, first);
        return;
    }
    // Fixed bounds: the loop unrolls into constant shifts.
    for (int e = 0; e < 8; ++e) {
        const uint32_t c = (bits >> (28 - 4 * e)) & 15;
        if (c != 0) Rule::template put<D>(pixel + e * D::bytesPerPixel, tag + e, ctx, c);
    }
}

constexpr uint32_t entryPaletteBits = 0x6000;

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

// The pattern row at `address` in `memory` (VRAM), pixel column 0 in the top nibble; the address
// wraps at 64 KB and is taken down to its row's start.
inline uint32_t patternRowFrom(const uint8_t* memory, uint32_t address)
{
    // The four bytes taken big-endian: one load and a byte swap on the hosts we build for.
    uint32_t row;
    std::memcpy(&row, memory + (address & vramAddressMask & ~3u), sizeof row);
    if constexpr (std::endian::native == std::endian::little) row = __builtin_bswap32(row);
    return row;
}

// The row's pattern bits with display column 0 in the top nibble: the word's pattern row `row`
// (0-7, counted before the vertical flip), read backwards under the horizontal flip.
inline uint32_t spriteRowBits(uint32_t word, uint32_t row)
{
    const uint32_t line = (word & entryVFlip) ? 7 - row : row;
    const uint32_t bits = patternRow(word * patternBytes + patternRowBytes * line);
    return (word & entryHFlip) ? reverseNibbles(bits) : bits;
}

// The row bits of a cell row (display column 0 in the top nibble) whose left edge lies at
// display column x (-7 .. w - 1) of a line w pixels wide, drawn from linePixels and lineTags, that
// line's column 0: columns outside the line are shifted or masked out of the row first.
template <class D, class Rule>
inline void drawClippedSpriteBits(const PixelContext& ctx, uint8_t* linePixels, uint8_t* lineTags, int w, int x,
                                  uint32_t bits)
{
    bool whole = true;
    if (x < 0) {
        bits <<= 4 * -x;
        x = 0;
        whole = false;
    } else if (x > w - 8) {
        bits &= ~0u << (4 * (x + 8 - w));
        whole = false;
    }
    if (bits == 0) return;  // nothing of the row on the line
    drawSpriteBits<D, Rule>(linePixels + static_cast<size_t>(x) * D::bytesPerPixel, lineTags + x, bits, ctx, whole);
}

// One cell row of the sprite cell `word` whose left edge lies at display column x (-7 .. w - 1)
// of a line w pixels wide; linePixels and lineTags are that line's column 0. ctx is the sprite's
// context, built for a word of the sprite (its attribute word) whose palette the cells share
// unless the pattern number carried into the palette bits.
template <class D, class Rule>
inline void drawSpriteCell(const RendererState& s, const PixelContext& ctx, uint32_t ctxWord, uint8_t* linePixels,
                           uint8_t* lineTags, int w, int x, uint32_t word, uint32_t row)
{
    word &= 0xFFFF;
    const uint32_t bits = spriteRowBits(word, row);
    if (bits == 0) return;  // a transparent row
    if (((word ^ ctxWord) & entryPaletteBits) != 0)
        drawClippedSpriteBits<D, Rule>(spriteCellContext<D>(s, word), linePixels, lineTags, w, x, bits);
    else
        drawClippedSpriteBits<D, Rule>(ctx, linePixels, lineTags, w, x, bits);
}

// Places one cell row whose left edge lies at SAT column cx on display line sy: cells wholly
// outside the picture (width w) are skipped, cells across an edge clipped to it.
template <class D, class Rule>
inline void placeSpriteRow(RendererState& s, int xOffset, int w, int cx, int sy, uint32_t word,
                           uint32_t row)
{
    if (cx <= spriteCoordinateOffset - 8 || cx >= w + spriteCoordinateOffset) return;
    word &= 0xFFFF;
    drawSpriteCell<D, Rule>(s, spriteCellContext<D>(s, word), word, surfaceAt<D>(s, xOffset, 0, sy),
                            tagAt(xOffset, 0, sy), w, cx - spriteCoordinateOffset, word, row);
}

// --- the line renderer's entries (sprite_list.cpp fills them, sprites_line.cpp draws them) ---------

// A listed sprite in the form the line renderer draws it from: the fields that stay the same on
// every line the sprite crosses, derived from its SAT entry once per parse of the table and copied
// into a line's list beside the entry's own fields (vdpSpriteScan.lineSprite*) whenever those are.
struct SpriteLineEntry {
    uint16_t columnAddress;  // VRAM address of pattern row 0 of the leftmost column's top
                             // cell; the vertical flip is taken per line
    uint16_t columnStep;     // from one column's patterns to the next on screen, modulo 64 KB
    int16_t left;            // display column of the sprite's left edge
    int16_t top;             // display line of its top row
    uint8_t widthCells;      // 1-4
    uint8_t heightRows;      // 8-32
    uint8_t paletteIndex;    // 0-3
    uint8_t priority;        // spritePriorityOf the attribute
    uint16_t attr;           // the attribute word
    uint8_t flags;           // spriteLine* bits
};
constexpr uint8_t spriteLineHFlip = 1;
constexpr uint8_t spriteLineVFlip = 2;
// The cells' pattern numbers run past 0x7FF into the flag bits: each cell takes its flips and
// palette from its own word, drawn through drawSpriteCell.
constexpr uint8_t spriteLineOwnWords = 4;

// The entry as the line renderer draws it, from the SAT entry's fields.
inline SpriteLineEntry spriteLineEntry(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t attr)
{
    const uint32_t widthCells = (width & 3u) + 1;
    const uint32_t heightCells = (height & 3u) + 1;
    SpriteLineEntry e{};
    // Both kept modulo 64 KB: the reads wrap there.
    e.columnAddress = static_cast<uint16_t>(spriteFirstColumnWord(attr, widthCells, heightCells) * patternBytes);
    e.columnStep = static_cast<uint16_t>(((attr & entryHFlip) ? 0u - heightCells : heightCells) * patternBytes);
    e.left = static_cast<int16_t>(static_cast<int>(x) - spriteCoordinateOffset);
    e.top = static_cast<int16_t>(static_cast<int>(y) - spriteCoordinateOffset);
    e.widthCells = static_cast<uint8_t>(widthCells);
    e.heightRows = static_cast<uint8_t>(8 * heightCells);
    e.paletteIndex = static_cast<uint8_t>(entryPalette(attr));
    e.priority = spritePriorityOf(attr);
    e.attr = static_cast<uint16_t>(attr);
    const bool ownWords = (attr & entryPatternMask) + widthCells * heightCells - 1 > entryPatternMask;
    e.flags = static_cast<uint8_t>(((attr & entryHFlip) ? spriteLineHFlip : 0) |
                                   ((attr & entryVFlip) ? spriteLineVFlip : 0) | (ownWords ? spriteLineOwnWords : 0));
    return e;
}

// The lists of the line scan in that form: entry k of line l is lineSprite*[l][k] of vdpSpriteScan.
extern SpriteLineEntry vdpSpriteLineEntries[spriteScanLines][spriteEntriesH40];
