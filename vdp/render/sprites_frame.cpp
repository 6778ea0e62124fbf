// Frame-mode sprite renderer: every sprite of the list built before line 0, in chain order,
// drawn cell row by cell row against the tags the planes and the window left.
#include "vdp/render/sprite_rows.h"

namespace {

// Columns run left to right on screen, cells top to bottom, and each of a cell's eight rows is
// placed separately, since masking and the cell budget are decided per display line.
template <class D, class Rule>
void drawSpritesFrame(int16_t xOffset)
{
    RendererState& s = D::state();
    if (!lineDisplayOn(0)) return;
    s.layerTag = tagFrameSprite;
    s.paletteBase = 0;
    // The argument serves only as a flag: any nonzero value selects the 256-pixel picture and its
    // fixed offset.
    xOffset = xOffset != 0 ? h32PictureOffset : 0;
    const int w = xOffset != 0 ? 256 : 320;
    const uint32_t yMask = spriteYMask(vdpPlaneSize(lineRegs(0)));
    const bool limitCells = vdpSpriteOverEmulation != 0;
    // A paused program renders the same list again: the budget starts afresh every render.
    if (limitCells) std::memset(vdpSpriteScan.lineCellCount, 0, sizeof vdpSpriteScan.lineCellCount);

    const uint32_t count = vdpSpriteScan.frameSpriteCount < spriteEntriesH40 ? vdpSpriteScan.frameSpriteCount : spriteEntriesH40;
    for (uint32_t i = vdpSpriteScan.spriteOrderStart; i < count; ++i) {
        const uint32_t entry = vdpSpriteScan.spriteOrder[i];
        if (entry >= spriteEntriesH40) continue;
        const SatEntry e = readSatEntry(vdpSpriteScan.satCopy + entry * satEntryBytes, yMask);
        // The size fields hold cells less one, so 0-3 becomes 1-4.
        const uint32_t width = e.width + 1;
        const uint32_t height = e.height + 1;
        s.spritePriority = spritePriorityOf(e.attr);
        const bool vflip = (e.attr & entryVFlip) != 0;
        // Indexed by chain position i, not by SAT entry: a sprite is hidden only by the ranges
        // counted for its own place in the chain.
        const uint32_t masks = vdpSpriteScan.spriteMaskCount[i] < spriteEntriesH40 ? vdpSpriteScan.spriteMaskCount[i] : spriteEntriesH40;
        // The masking ranges found up to this sprite in the chain hide its rows on their lines.
        auto masked = [&](uint32_t satLine) {
            // Both bounds are inclusive and in SAT lines, so satLine is tested before the
            // coordinate offset comes off.
            for (uint32_t m = 0; m < masks; ++m)
                if (satLine >= vdpSpriteScan.spriteMaskTop[m] && satLine <= vdpSpriteScan.spriteMaskBottom[m]) return true;
            return false;
        };

        // Under the vertical flip a column starts at its bottom cell and steps back: with height 3
        // the words are n+2, n+1, n. Row p goes down unflipped, as spriteRowBits turns it into 7 -
        // p itself.
        uint32_t columnWord = spriteFirstColumnWord(e.attr, width, height) + (vflip ? height - 1 : 0);
        for (uint32_t c = 0; c < width; ++c, columnWord = nextSpriteColumnWord(columnWord, e.attr, height)) {
            const int cx = static_cast<int>(e.x) + 8 * static_cast<int>(c);
            uint32_t word = columnWord;
            for (uint32_t r = 0; r < height; ++r, word = (vflip ? word - 1 : word + 1) & 0xFFFF) {
                for (uint32_t p = 0; p < 8; ++p) {
                    const uint32_t satLine = e.y + 8 * r + p;
                    const int sy = static_cast<int>(satLine) - spriteCoordinateOffset;
                    if (masked(satLine) || sy < 0 || sy >= pictureLines) continue;
                    // Hidden rows and rows off the picture have already been skipped and cost
                    // nothing, but a cell beyond the left or right edge still spends budget, as
                    // placeSpriteRow rejects it only afterwards.
                    if (limitCells && !takeSpriteCell(sy)) continue;
                    placeSpriteRow<D, Rule>(s, xOffset, w, cx, sy, word, p);
                }
            }
        }
    }
}

}  // namespace

// The unsuffixed routine picks the rule anew on every call; the Normal and Shadow ones fix it.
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
        if (spriteShadowMode())                                                           \
            vdpDrawSpritesFrameShadow##S(xOffset, unused);                                \
        else                                                                              \
            vdpDrawSpritesFrameNormal##S(xOffset, unused);                                \
    }

VDP_SPRITE_FRAME_ROUTINES(16, Depth16)
VDP_SPRITE_FRAME_ROUTINES(24, Depth24)
VDP_SPRITE_FRAME_ROUTINES(32, Depth32)
