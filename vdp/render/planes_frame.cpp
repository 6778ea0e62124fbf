// Frame-mode plane renderer: plane B or plane A drawn whole, column by column, from line 0's
// registers and V-scroll snapshot and from VRAM at frame end, every tile or visible tile piece
// handed to the tile routine made for it.
#include "vdp/render/render_depth.h"

namespace {

constexpr uint32_t vsramPairBytes = 4;
constexpr uint32_t vsramLastPair = 19;

enum class ColumnKind { Full, Left, Right };

// One tile piece of a column under one pixel rule: rows of the tile by part, drawn by the routine
// for the column kind.
template <class D, class Rule>
void drawPieceAs(ColumnKind kind, uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,
                 uint32_t fine, bool whole)
{
    switch (kind) {
    case ColumnKind::Full:
        if (whole)
            drawTileWhole<D, Rule>(pitch, entry);
        else
            drawTileRows<D, Rule>(pitch, entry, part, rows);
        break;
    case ColumnKind::Left: drawTileLeft<D, Rule>(pitch, entry, part, rows, fine); break;
    case ColumnKind::Right: drawTileRight<D, Rule>(pitch, entry, part, rows, fine); break;
    }
}

// The entry's priority picks the high-priority routines or the plane's low-priority ones.
template <class D, class LowRule>
void drawPiece(ColumnKind kind, uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows,
               uint32_t fine, bool whole)
{
    if (entry & entryPriority)
        drawPieceAs<D, RuleHigh>(kind, pitch, entry, part, rows, fine, whole);
    else
        drawPieceAs<D, LowRule>(kind, pitch, entry, part, rows, fine, whole);
}

struct PlaneGeometry {
    uint32_t nameTable;
    uint32_t widthCells;
    uint32_t heightCells;
    uint32_t rowBytes;
    int xOffset;
    int top;     // first display line drawn
    int bottom;  // line after the last one drawn
};

// One tile column of the plane at display column x, from name column c.
template <class D, class LowRule>
void drawColumn(RendererState& s, const PlaneGeometry& g, ColumnKind kind, int x, uint32_t c,
                uint32_t vsOffset, uint32_t fine)
{
    const uint32_t pitch = tilePitch<D>(s);
    const uint32_t vs = ((static_cast<uint32_t>(displayVsram[vsOffset]) << 8) |
                         displayVsram[vsOffset + 1]) & scrollValueMask;
    const uint32_t fv = vs & 7;
    uint32_t row = ((vs >> 3) & (g.heightCells - 1)) + static_cast<uint32_t>(g.top) / 8;
    if (row >= g.heightCells) row -= g.heightCells;
    const uint32_t column = g.nameTable + 2 * c;

    auto nextEntry = [&]() {
        const uint32_t entry = vramWord(column + row * g.rowBytes);
        if (++row == g.heightCells) row = 0;
        return entry;
    };
    auto place = [&](int y) {
        s.pixelCursor = surfaceAt<D>(s, g.xOffset, x, y);
        s.tagCursor = tagAt(g.xOffset, x, y);
    };

    int y = g.top;
    int wholeTiles = (g.bottom - g.top) / 8;
    if (fv != 0) {
        place(y);
        drawPiece<D, LowRule>(kind, pitch, nextEntry(), 0, 8 - fv, fine, false);
        y += static_cast<int>(8 - fv);
        wholeTiles -= 1;
    }
    for (int t = 0; t < wholeTiles; ++t, y += 8) {
        place(y);
        drawPiece<D, LowRule>(kind, pitch, nextEntry(), 0, 8, fine, true);
    }
    if (fv != 0) {
        place(y);
        drawPiece<D, LowRule>(kind, pitch, nextEntry(), 1, fv, fine, false);
    }
}

// The V-scroll word pair of picture tile column k (the left partial column, when there is one,
// is column 0): a scroll that is not a multiple of 16 pixels gives the first pair to four
// columns and every later pair to two.
uint32_t vscrollPair(uint32_t k, uint32_t h)
{
    uint32_t q = (h & 15) == 0 ? k / 2 : (k < 4 ? 0 : k / 2 - 1);
    return q > vsramLastPair ? vsramLastPair : q;
}

template <class D, class LowRule>
void drawPlaneFrame(uint32_t plane)
{
    RendererState& s = D::state();
    if (!lineDisplayOn(0)) return;
    const uint32_t p = plane != 0 ? 1 : 0;  // 1 plane B, 0 plane A

    const bool h40 = lineIsH40(0);
    const uint32_t cols = h40 ? 40 : 32;
    PlaneGeometry g{};
    g.xOffset = h40 ? 0 : h32PictureOffset;
    const uint32_t size = vdpPlaneSize(lineRegs(0));
    g.widthCells = planeCells(size);
    g.heightCells = planeCells(size >> vdpPlaneHeightShift);
    g.rowBytes = 2 * g.widthCells;

    const uint32_t h = vramWord(hScrollTable(0) + 2 * p) & scrollValueMask;
    const uint32_t fine = h & 7;
    uint32_t c = ((1024 - h) >> 3) & (g.widthCells - 1);

    g.top = 0;
    g.bottom = pictureLines;
    if (p == 0) {
        // Plane A gives way to the window's full-width rows.
        const uint32_t r18 = lineReg(vdpRegWindowV, 0);
        const int vp8 = static_cast<int>(r18 & vdpWindowSplitMask) * 8;
        if (r18 & vdpWindowFromSplit) {
            if (vp8 == 0) return;
            g.bottom = vp8 < pictureLines ? vp8 : pictureLines;
        } else {
            if (vp8 >= pictureLines) return;
            g.top = vp8;
        }
    }
    g.nameTable = p ? planeBNameTable(0) : planeANameTable(0);

    s.layerTag = tagHighPlane;
    s.paletteBase = 0;
    const bool twoCell = lineTwoCellVScroll(0);
    auto vsOffsetOf = [&](uint32_t k) { return 2 * p + (twoCell ? vsramPairBytes * vscrollPair(k, h) : 0); };
    auto advance = [&]() {
        if (++c == g.widthCells) c = 0;
    };

    uint32_t k = 0;
    int x = 0;
    if (fine != 0) {
        drawColumn<D, LowRule>(s, g, ColumnKind::Left, 0, c, vsOffsetOf(k++), fine);
        advance();
        x = static_cast<int>(fine);
        for (uint32_t j = 0; j + 1 < cols; ++j, x += 8) {
            drawColumn<D, LowRule>(s, g, ColumnKind::Full, x, c, vsOffsetOf(k++), fine);
            advance();
        }
        drawColumn<D, LowRule>(s, g, ColumnKind::Right, x, c, vsOffsetOf(k), fine);
    } else {
        for (uint32_t j = 0; j < cols; ++j, x += 8) {
            drawColumn<D, LowRule>(s, g, ColumnKind::Full, x, c, vsOffsetOf(k++), fine);
            advance();
        }
    }
}

}  // namespace

#define VDP_PLANE_ROUTINES(S, D)                                                      \
    void vdpDrawPlaneB##S(uint32_t plane) { drawPlaneFrame<D, RuleLowB>(plane); } \
    void vdpDrawPlaneA##S(uint32_t plane) { drawPlaneFrame<D, RuleLowA>(plane); }

VDP_PLANE_ROUTINES(16, Depth16)
VDP_PLANE_ROUTINES(24, Depth24)
VDP_PLANE_ROUTINES(32, Depth32)
