// Line-mode sprite renderer: the sprites listed for each display line during emulation, drawn
// with that line's display switch and colours.
#include "vdp/render/sprite_rows.h"

namespace {

// What the opaque pixels of a one-colour cell row do where they win: draw the colour, or shadow
// or highlight what lies below.
enum class SolidOp { Store, Shadow, Highlight };

template <class D, SolidOp Op, bool ShadowRule>
void drawSolidRow8(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
{
    // A local copy of the colour: pixel stores may alias the colour table.
    uint8_t colour[D::entryBytes];
    std::memcpy(colour, ctx.palette + c * D::entryBytes, D::entryBytes);
    auto put = [&](uint8_t* p) {
        if constexpr (Op == SolidOp::Shadow)
            D::shadow(p, ctx.shadowMask, 0);
        else if constexpr (Op == SolidOp::Highlight)
            D::shadow(p, ctx.shadowMask, ctx.highlightBits);
        else
            D::store(p, colour);
    };
    const uint8_t priority = ctx.spritePriority;
    const uint8_t layer = ctx.layerTag;
    // The least tag that the sprite claims nothing over: its priority under the shadow rule,
    // the layer's own tag under the normal rule.
    const uint8_t keep = ShadowRule ? priority : layer;
    const uint64_t tags = rowTags(tag);
    if (tagsBelow(tags, priority)) {
        if constexpr (Op == SolidOp::Store)
            for (int e = 0; e < 8; ++e) put(pixel + e * D::bytesPerPixel);
        else
            shadowRow8<D>(pixel, ctx.shadowMask, Op == SolidOp::Shadow ? 0 : ctx.highlightBits);
        std::memset(tag, layer, 8);
        return;
    }
    if (tagsAtLeast(tags, keep)) return;
    for (int e = 0; e < 8; ++e) {
        const uint8_t t = tag[e];
        if (t < priority) put(pixel + e * D::bytesPerPixel);
        if (t < keep) tag[e] = layer;
    }
}

// One cell row of one colour c (1-15) wholly on the line: a piece of a shadow or highlight bar,
// of a solid block. The colour's tests are taken once for the row and the eight tags decide it at
// once where they agree, under the same rules as drawSpriteBits.
template <class D, class Rule>
inline void drawSolidSpriteCell(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
{
    constexpr bool shadowRule = std::is_same_v<Rule, RuleSpriteShadow>;
    const bool operators = shadowRule && ctx.paletteIndex == RuleSpriteShadow::operatorPalette;
    if (operators && c == RuleSpriteShadow::shadowColor)
        drawSolidRow8<D, SolidOp::Shadow, shadowRule>(pixel, tag, ctx, c);
    else if (operators && c == RuleSpriteShadow::highlightColor)
        drawSolidRow8<D, SolidOp::Highlight, shadowRule>(pixel, tag, ctx, c);
    else
        drawSolidRow8<D, SolidOp::Store, shadowRule>(pixel, tag, ctx, c);
}

template <class D, class Rule>
void drawSpritesLine(int16_t xOffset)
{
    RendererState& s = D::state();
    const bool hintOn = lineHIntOn(0);
    if (!hintOn && !lineDisplayOn(0)) return;
    s.layerTag = tagLineSprite;
    xOffset = xOffset != 0 ? h32PictureOffset : 0;
    const int w = xOffset != 0 ? 256 : 320;
    const bool limitCells = vdpSpriteOverEmulation != 0;
    if (limitCells) std::memset(vdpSpriteScan.lineCellCount, 0, sizeof vdpSpriteScan.lineCellCount);
    vdpClearSpriteOverflow();
    vdpSpriteScan.lineCellLimit = static_cast<uint16_t>(lineIsH40(0) ? 40 : 32);

    // Pixel stores may alias any global, so the VRAM pointer and the parts of the sprites' pixel
    // context that stay the same for the whole picture are held here.
    const uint8_t* const vramBytes = vram;
    PixelContext pictureCtx{};
    pictureCtx.layerTag = s.layerTag;
    pictureCtx.shadowMask = s.shadowMask;
    pictureCtx.highlightBits = s.highlightBits;
    // The sprites' context: the picture's part as above, the palette and priority set per sprite.
    PixelContext ctx = pictureCtx;
    const uint32_t shadowMask = s.shadowMask;
    const uint32_t highlightBits = s.highlightBits;
    constexpr bool shadowRule = std::is_same_v<Rule, RuleSpriteShadow>;
    for (int line = 0; line < pictureLines; ++line) {
        if (hintOn) {
            if (!lineDisplayOn(line)) continue;
            s.paletteBase = static_cast<uint32_t>(line) * colorTableLineEntries;
        } else {
            s.paletteBase = 0;
        }
        const uint32_t listed = vdpSpriteScan.lineSpriteCount[line] < spriteEntriesH40 ? vdpSpriteScan.lineSpriteCount[line] : spriteEntriesH40;
        if (listed == 0) continue;
        const uint8_t* const lineColors = s.colorTable + static_cast<size_t>(s.paletteBase) * D::entryBytes;
        uint8_t* const linePixels = surfaceAt<D>(s, xOffset, 0, line);
        uint8_t* const lineTags = tagAt(xOffset, 0, line);
        const SpriteLineEntry* const entries = vdpSpriteLineEntries[line];
        for (uint32_t k = 0; k < listed; ++k) {
            const SpriteLineEntry& e = entries[k];
            // The sprite's row on this line; a list entry always crosses its line.
            const uint32_t row = static_cast<uint32_t>(line - e.top);
            if (row >= e.heightRows) continue;
            const uint32_t width = e.widthCells;
            // Only the parse fills the entries, but the palette is still taken to its range so
            // that no entry can reach past the colours; the cells are kept on the line below.
            ctx.paletteIndex = e.paletteIndex & 3u;
            ctx.palette = lineColors + ctx.paletteIndex * 16 * D::entryBytes;
            ctx.spritePriority = e.priority;
            int cellX = e.left;
            if (e.flags & spriteLineOwnWords) {
                // The pattern numbers of the cells run past 0x7FF into the flip and palette bits:
                // each cell takes its flips and palette from its own word, through the state.
                const uint32_t attr = e.attr;
                const uint32_t height = e.heightRows / 8u;
                const uint32_t cellRow = row >> 3;
                uint32_t word = spriteFirstColumnWord(attr, width, height) +
                                ((attr & entryVFlip) ? height - 1 - cellRow : cellRow);
                s.spritePriority = ctx.spritePriority;
                for (uint32_t c = 0; c < width; ++c, cellX += 8, word = nextSpriteColumnWord(word, attr, height)) {
                    if (limitCells && !takeSpriteCell(line)) continue;
                    // Cells wholly off the line are skipped, cells across an edge clipped to it.
                    if (cellX <= -8 || cellX >= w) continue;
                    drawSpriteCell<D, Rule>(s, ctx, attr, linePixels, lineTags, w, cellX, word, row & 7);
                }
                continue;
            }
            // Every cell shares the attribute's flips and palette: the cells' pattern rows lie a
            // column's worth of patterns apart (backwards under the horizontal flip), and the
            // vertical flip reads the sprite's rows from the bottom.
            const bool hflip = (e.flags & spriteLineHFlip) != 0;
            const uint32_t flipped = (e.flags & spriteLineVFlip) ? e.heightRows - 1 - row : row;
            uint32_t address = e.columnAddress + (flipped >> 3) * patternBytes + (flipped & 7) * patternRowBytes;
            const uint32_t step = e.columnStep;  // the reads wrap at 64 KB, so modulo 64 KB will do
            if (!limitCells && cellX >= 0 && cellX + 8 * static_cast<int>(width) <= w) {
                // The usual sprite, wholly on the line with no cell budget to spend: whole rows.
                uint8_t* pixel = linePixels + static_cast<size_t>(cellX) * D::bytesPerPixel;
                uint8_t* tag = lineTags + cellX;
                // The sprite's values in locals: the pixel and tag stores may alias anything
                // in memory, ctx included, and would make the loop read it again every cell.
                const uint8_t priority = e.priority;
                const uint8_t* const palette = ctx.palette;
                const bool operators = shadowRule && e.paletteIndex == RuleSpriteShadow::operatorPalette;
                for (uint32_t c = 0; c < width; ++c, pixel += 8 * D::bytesPerPixel, tag += 8, address += step) {
                    // The row's bytes as they lie in VRAM: a row of one colour is one in any
                    // byte order, so it is recognised before the bytes are put in display order.
                    uint32_t stored;
                    std::memcpy(&stored, vramBytes + (address & vramAddressMask & ~3u), sizeof stored);
                    if (stored == 0) continue;
                    const uint32_t colour = stored & 15;
                    if (stored == colour * 0x11111111u) {
                        // One colour (under either flip) over tags that all lose to the sprite:
                        // eight pixels drawn, shadowed or highlighted, and claimed, at once.
                        if (tagsBelow(rowTags(tag), priority)) {
                            if (operators && colour == RuleSpriteShadow::shadowColor)
                                shadowRow8<D>(pixel, shadowMask, 0);
                            else if (operators && colour == RuleSpriteShadow::highlightColor)
                                shadowRow8<D>(pixel, shadowMask, highlightBits);
                            else
                                fillPixels8<D>(pixel, palette + colour * D::entryBytes);
                            std::memset(tag, tagLineSprite, 8);
                            continue;
                        }
                        drawSolidSpriteCell<D, Rule>(pixel, tag, ctx, colour);
                        continue;
                    }
                    uint32_t bits = patternRowFrom(vramBytes, address);
                    if (hflip) bits = reverseNibbles(bits);
                    drawSpriteBits<D, Rule>(pixel, tag, bits, ctx, true);
                }
                continue;
            }
            for (uint32_t c = 0; c < width; ++c, cellX += 8, address += step) {
                if (limitCells && !takeSpriteCell(line)) continue;
                if (cellX <= -8 || cellX >= w) continue;
                uint32_t bits = patternRowFrom(vramBytes, address);
                if (bits == 0) continue;
                if (hflip) bits = reverseNibbles(bits);
                drawClippedSpriteBits<D, Rule>(ctx, linePixels, lineTags, w, cellX, bits);
            }
        }
    }
}

}  // namespace

#define VDP_SPRITE_LINE_ROUTINES(S, D)                                                    \
    void vdpDrawSpritesLineNormal##S(int16_t xOffset, int32_t)                            \
    {                                                                                     \
        drawSpritesLine<D, RuleSprite>(xOffset);                                          \
    }                                                                                     \
    void vdpDrawSpritesLineShadow##S(int16_t xOffset, int32_t)                            \
    {                                                                                     \
        drawSpritesLine<D, RuleSpriteShadow>(xOffset);                                    \
    }                                                                                     \
    void vdpDrawSpritesLine##S(int16_t xOffset, int32_t unused)                           \
    {                                                                                     \
        if (spriteShadowMode())                                                           \
            vdpDrawSpritesLineShadow##S(xOffset, unused);                                 \
        else                                                                              \
            vdpDrawSpritesLineNormal##S(xOffset, unused);                                 \
    }

VDP_SPRITE_LINE_ROUTINES(16, Depth16)
VDP_SPRITE_LINE_ROUTINES(24, Depth24)
VDP_SPRITE_LINE_ROUTINES(32, Depth32)
