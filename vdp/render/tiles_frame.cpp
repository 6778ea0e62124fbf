// Frame-mode tile routines: one 8 x 8 pattern, or the piece of it that a fine scroll leaves
// visible, drawn at the copy's cursors under one of three pixel rules (plane B low, plane A low,
// high). The named routines of each depth are instances of one piece template.
#include <type_traits>

#include "vdp/render/render_depth.h"

namespace {

// A pattern row of one colour c (1-15) across all eight columns: the colour and the tests of its
// rule are taken once for the row. Plane and window tiles are mostly such rows (a solid
// background, the blank cells around text), so they skip taking the row apart pixel by pixel.
template <class D, class Rule>
inline void drawUniformRow8(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
{
    const uint8_t* const entry = ctx.palette + c * D::entryBytes;
    if constexpr (std::is_same_v<Rule, RuleLowA>) {
        uint64_t tags;
        std::memcpy(&tags, tag, sizeof tags);
        if (tags != 0) {  // some pixels already hold priority: each pixel tests its own tag
            for (int e = 0; e < 8; ++e)
                if (tag[e] == tagFree) D::store(pixel + e * D::bytesPerPixel, entry);
            return;
        }
    }
    fillPixels8<D>(pixel, entry);
    if constexpr (std::is_same_v<Rule, RuleHigh>) std::memset(tag, ctx.layerTag, 8);
}

// The four bytes of the pattern row at address as they lie in VRAM. A row of one colour is one
// in any byte order, so such rows are recognised before the bytes are put in display order.
inline uint32_t storedPatternRow(uint32_t address)
{
    uint32_t stored;
    std::memcpy(&stored, vram + (address & vramAddressMask & ~3u), sizeof stored);
    return stored;
}

// True when the piece's rowCount pattern rows from rowAddress (stepping by rowStep) are all one
// colour, which is returned in c: a solid tile.
inline bool solidRows(uint32_t rowAddress, int32_t rowStep, uint32_t rowCount, uint32_t& c)
{
    const uint32_t stored = storedPatternRow(rowAddress);
    c = stored & 15;
    if (c == 0 || stored != c * 0x11111111u) return false;
    for (uint32_t i = 1; i < rowCount; ++i)
        if (storedPatternRow(rowAddress + i * static_cast<uint32_t>(rowStep)) != stored) return false;
    return true;
}

// The row loop with the horizontal flip fixed; the vertical flip only walks the pattern rows
// backwards.
template <class D, class Rule, bool HFlip>
void drawTileRowsOf(const RendererState& s, const PixelContext& ctx, uint32_t rowAddress,
                    int32_t rowStep, uint32_t rowCount, size_t stride, int firstCol, int lastCol)
{
    uint8_t* pixel = s.pixelCursor;
    uint8_t* tag = s.tagCursor;
    const bool wholeRows = firstCol == 0 && lastCol == 7;
    uint32_t solid;
    if (wholeRows && solidRows(rowAddress, rowStep, rowCount, solid)) {
        for (uint32_t i = 0; i < rowCount; ++i, pixel += stride, tag += drawBufferPitch)
            drawUniformRow8<D, Rule>(pixel, tag, ctx, solid);
        return;
    }
    for (uint32_t i = 0; i < rowCount;
         ++i, pixel += stride, tag += drawBufferPitch, rowAddress += static_cast<uint32_t>(rowStep)) {
        const uint32_t stored = storedPatternRow(rowAddress);
        if (stored == 0) continue;
        // One colour reads the same under either flip.
        if (wholeRows && stored == (stored & 15) * 0x11111111u)
            drawUniformRow8<D, Rule>(pixel, tag, ctx, stored & 15);
        else
            drawPatternRowFlip<D, Rule>(pixel, tag, patternRow(rowAddress), ctx, firstCol, lastCol, HFlip);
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
