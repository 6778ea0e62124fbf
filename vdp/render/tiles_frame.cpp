// Frame-mode tile routines: one 8 x 8 pattern, or the piece of it that a fine scroll leaves
// visible, drawn at the copy's cursors under one of three pixel rules (plane B low, plane A low,
// high). The named routines of each depth are instances of one piece template.
#include "vdp/render/render_depth.h"

namespace {

// The row loop with the horizontal flip fixed; the vertical flip only walks the pattern rows
// backwards.
template <class D, class Rule, bool HFlip>
void drawTileRowsOf(const RendererState& s, const PixelContext& ctx, uint32_t rowAddress,
                    int32_t rowStep, uint32_t rowCount, size_t stride, int firstCol, int lastCol)
{
    uint8_t* pixel = s.pixelCursor;
    uint8_t* tag = s.tagCursor;
    for (uint32_t i = 0; i < rowCount;
         ++i, pixel += stride, tag += drawBufferPitch, rowAddress += static_cast<uint32_t>(rowStep)) {
        const uint32_t bits = patternRow(rowAddress);
        if (bits != 0) drawPatternRowFlip<D, Rule>(pixel, tag, bits, ctx, firstCol, lastCol, HFlip);
    }
}

}  // namespace

template <class D, class Rule>
void drawTilePiece(uint32_t pitch, uint32_t entry, uint32_t firstRow, uint32_t rowCount,
                   int firstCol, int lastCol)
{
    if (rowCount == 0 || firstCol > lastCol) return;
    const RendererState& s = D::state();
    const PixelContext ctx = planeContext<D>(s, entry);
    const uint32_t pattern = (entry * patternBytes) & vramAddressMask;
    const size_t stride = static_cast<size_t>(pitch) * D::pitchUnit;
    uint32_t rowAddress;
    int32_t rowStep;
    if (entry & entryVFlip) {
        rowAddress = pattern + patternRowBytes * (7 - firstRow);
        rowStep = -static_cast<int32_t>(patternRowBytes);
    } else {
        rowAddress = pattern + patternRowBytes * firstRow;
        rowStep = static_cast<int32_t>(patternRowBytes);
    }
    if (entry & entryHFlip)
        drawTileRowsOf<D, Rule, true>(s, ctx, rowAddress, rowStep, rowCount, stride, firstCol, lastCol);
    else
        drawTileRowsOf<D, Rule, false>(s, ctx, rowAddress, rowStep, rowCount, stride, firstCol, lastCol);
}

#define VDP_TILE_INSTANCES(D)                          \
    template void drawTilePiece<D, RuleLowB>(uint32_t, uint32_t, uint32_t, uint32_t, int, int); \
    template void drawTilePiece<D, RuleLowA>(uint32_t, uint32_t, uint32_t, uint32_t, int, int); \
    template void drawTilePiece<D, RuleHigh>(uint32_t, uint32_t, uint32_t, uint32_t, int, int);
VDP_TILE_INSTANCES(Depth16)
VDP_TILE_INSTANCES(Depth24)
VDP_TILE_INSTANCES(Depth32)

// The eighteen routines of one copy. The even and odd partial routines share one piece loop:
// the caller picks them by the parity of fine, and both draw exactly the visible columns.
#define VDP_TILE_ROUTINES(S, D)                                                                   \
    void vdpDrawTileB##S(uint32_t pitch, uint32_t entry) { drawTileWhole<D, RuleLowB>(pitch, entry); } \
    void vdpDrawTileA##S(uint32_t pitch, uint32_t entry) { drawTileWhole<D, RuleLowA>(pitch, entry); } \
    void vdpDrawTileHigh##S(uint32_t pitch, uint32_t entry) { drawTileWhole<D, RuleHigh>(pitch, entry); } \
    void vdpDrawTileRowsB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows)      \
    {                                                                                             \
        drawTileRows<D, RuleLowB>(pitch, entry, part, rows);                                      \
    }                                                                                             \
    void vdpDrawTileRowsA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows)      \
    {                                                                                             \
        drawTileRows<D, RuleLowA>(pitch, entry, part, rows);                                      \
    }                                                                                             \
    void vdpDrawTileRowsHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows)   \
    {                                                                                             \
        drawTileRows<D, RuleHigh>(pitch, entry, part, rows);                                      \
    }                                                                                             \
    void vdpDrawTileLeftEvenB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,  \
                                 uint32_t fine)                                                   \
    {                                                                                             \
        drawTileLeft<D, RuleLowB>(pitch, entry, part, rows, fine);                                \
    }                                                                                             \
    void vdpDrawTileLeftOddB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,   \
                                uint32_t fine)                                                    \
    {                                                                                             \
        drawTileLeft<D, RuleLowB>(pitch, entry, part, rows, fine);                                \
    }                                                                                             \
    void vdpDrawTileLeftEvenA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,  \
                                 uint32_t fine)                                                   \
    {                                                                                             \
        drawTileLeft<D, RuleLowA>(pitch, entry, part, rows, fine);                                \
    }                                                                                             \
    void vdpDrawTileLeftOddA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,   \
                                uint32_t fine)                                                    \
    {                                                                                             \
        drawTileLeft<D, RuleLowA>(pitch, entry, part, rows, fine);                                \
    }                                                                                             \
    void vdpDrawTileLeftEvenHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, \
                                    uint32_t fine)                                                \
    {                                                                                             \
        drawTileLeft<D, RuleHigh>(pitch, entry, part, rows, fine);                                \
    }                                                                                             \
    void vdpDrawTileLeftOddHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, \
                                   uint32_t fine)                                                 \
    {                                                                                             \
        drawTileLeft<D, RuleHigh>(pitch, entry, part, rows, fine);                                \
    }                                                                                             \
    void vdpDrawTileRightEvenB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, \
                                  uint32_t fine)                                                  \
    {                                                                                             \
        drawTileRight<D, RuleLowB>(pitch, entry, part, rows, fine);                               \
    }                                                                                             \
    void vdpDrawTileRightOddB##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,  \
                                 uint32_t fine)                                                   \
    {                                                                                             \
        drawTileRight<D, RuleLowB>(pitch, entry, part, rows, fine);                               \
    }                                                                                             \
    void vdpDrawTileRightEvenA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, \
                                  uint32_t fine)                                                  \
    {                                                                                             \
        drawTileRight<D, RuleLowA>(pitch, entry, part, rows, fine);                               \
    }                                                                                             \
    void vdpDrawTileRightOddA##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,  \
                                 uint32_t fine)                                                   \
    {                                                                                             \
        drawTileRight<D, RuleLowA>(pitch, entry, part, rows, fine);                               \
    }                                                                                             \
    void vdpDrawTileRightEvenHigh##S(uint32_t pitch, uint32_t entry, uint32_t part,             \
                                     uint32_t rows, uint32_t fine)                                \
    {                                                                                             \
        drawTileRight<D, RuleHigh>(pitch, entry, part, rows, fine);                               \
    }                                                                                             \
    void vdpDrawTileRightOddHigh##S(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, \
                                    uint32_t fine)                                                \
    {                                                                                             \
        drawTileRight<D, RuleHigh>(pitch, entry, part, rows, fine);                               \
    }

VDP_TILE_ROUTINES(16, Depth16)
VDP_TILE_ROUTINES(24, Depth24)
VDP_TILE_ROUTINES(32, Depth32)
