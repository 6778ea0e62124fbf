// Line-mode sprite renderer: the sprites listed for each display line during emulation, drawn
// with that line's display switch and colours.
#include "vdp/render/sprite_rows.h"

namespace {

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
        for (uint32_t k = 0; k < listed; ++k) {
            const int x = vdpSpriteScan.lineSpriteX[line][k];
            const uint32_t width = (vdpSpriteScan.lineSpriteWidth[line][k] & 3u) + 1;
            const uint32_t height = (vdpSpriteScan.lineSpriteHeight[line][k] & 3u) + 1;
            const uint32_t attr = vdpSpriteScan.lineSpriteAttr[line][k];
            // The sprite's row on this line; a list entry always crosses its line.
            const int row = line + spriteCoordinateOffset - static_cast<int>(vdpSpriteScan.lineSpriteY[line][k]);
            if (row < 0 || row >= static_cast<int>(8 * height)) continue;
            // What spriteCellContext gives for the attribute word, from the values held above.
            ctx.paletteIndex = entryPalette(attr);
            ctx.palette = lineColors + ctx.paletteIndex * 16 * D::entryBytes;
            ctx.spritePriority = spritePriorityOf(attr);
            const uint32_t cellRow = static_cast<uint32_t>(row) >> 3;
            const uint32_t pixelRow = static_cast<uint32_t>(row) & 7;

            uint32_t word = spriteFirstColumnWord(attr, width, height) +
                            ((attr & entryVFlip) ? height - 1 - cellRow : cellRow);
            int cellX = x - spriteCoordinateOffset;
            if ((attr & entryPatternMask) + width * height - 1 > entryPatternMask) {
                // The pattern numbers of the cells run past 0x7FF into the flip and palette bits:
                // each cell takes its flips and palette from its own word, through the state.
                s.spritePriority = ctx.spritePriority;
                for (uint32_t c = 0; c < width; ++c, cellX += 8, word = nextSpriteColumnWord(word, attr, height)) {
                    if (limitCells && !takeSpriteCell(line)) continue;
                    // Cells wholly off the line are skipped, cells across an edge clipped to it.
                    if (cellX <= -8 || cellX >= w) continue;
                    drawSpriteCell<D, Rule>(s, ctx, attr, linePixels, lineTags, w, cellX, word, pixelRow);
                }
                continue;
            }
            // Every cell shares the attribute's flips and palette: the cells' pattern rows lie a
            // column's worth of patterns apart (backwards under the horizontal flip).
            const bool hflip = (attr & entryHFlip) != 0;
            const uint32_t patternLine = (attr & entryVFlip) ? 7 - pixelRow : pixelRow;
            uint32_t address = word * patternBytes + patternRowBytes * patternLine;
            const uint32_t step = (hflip ? 0u - height : height) * patternBytes;
            if (!limitCells && cellX >= 0 && cellX + 8 * static_cast<int>(width) <= w) {
                // The usual sprite, wholly on the line with no cell budget to spend: whole rows.
                uint8_t* pixel = linePixels + static_cast<size_t>(cellX) * D::bytesPerPixel;
                uint8_t* tag = lineTags + cellX;
                for (uint32_t c = 0; c < width; ++c, pixel += 8 * D::bytesPerPixel, tag += 8, address += step) {
                    uint32_t bits = patternRowFrom(vramBytes, address);
                    if (bits == 0) continue;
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
