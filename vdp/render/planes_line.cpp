// Line-mode plane renderer: planes B and A drawn line by line from each line's latched
// registers, H-scroll entry, V-scroll snapshot and (with H-interrupts on) colours, so that
// raster effects show. A plane's row of name entries is decoded once and reused while its first
// name address and scroll stay the same.
#include <type_traits>

#include "vdp/render/render_depth.h"

namespace {

constexpr int rowCells = 41;  // a scrolled line touches 41 cells
constexpr uint32_t vsramPairBytes = 4;
constexpr uint32_t vsramLastPair = 19;
constexpr uint32_t noKey = 0xFFFFFFFF;

// A name entry decoded for drawing.
struct LineCell {
    uint16_t pattern;  // the pattern's first byte in VRAM: tile number x 32
    uint8_t rowFlip;   // 7 with the vertical flip, else 0: pattern row = display row ^ rowFlip
    uint8_t palette;   // palette x 16
    bool hflip;
    bool high;
    uint8_t fineRow;   // with 2-cell V-scroll: the cell's own display row
};

inline LineCell decodeCell(uint32_t entry)
{
    LineCell cell{};
    cell.pattern = static_cast<uint16_t>((entry & entryPatternMask) * patternBytes);
    cell.rowFlip = (entry & entryVFlip) ? 7 : 0;
    cell.palette = static_cast<uint8_t>(entryPalette(entry) * 16);
    cell.hflip = (entry & entryHFlip) != 0;
    cell.high = (entry & entryPriority) != 0;
    return cell;
}

// One plane's decoded row and the key it was decoded for.
struct PlaneRow {
    LineCell cells[rowCells];
    uint32_t keyAddress;  // name address of the first cell; with the scroll it fixes the row
    uint32_t keyScroll;
};

struct LineGeometry {
    uint32_t cells;       // picture width in cells
    int xOffset;
    uint32_t widthMask;
    uint32_t rowBytes;
    uint32_t heightMask;
};

inline uint32_t snapshotWord(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// Decodes (or keeps) the row of one plane on line `line` and returns the pattern row for cells
// without a fine row of their own.
template <class D>
uint32_t decodeRow(PlaneRow& row, const LineGeometry& g, uint32_t nt, uint32_t h, bool vcol, int line,
                   uint32_t vsramByte)
{
    const uint8_t* vsramSlot = displayVsram + static_cast<size_t>(line) * displayVsramSlotSize;
    uint32_t column = ((1024 - h) >> 3) & g.widthMask;
    uint32_t pair = 0;
    auto rowAt = [&](uint32_t& fineRow) {
        const uint32_t v = snapshotWord(vsramSlot + vsramPairBytes * pair + vsramByte) & scrollValueMask;
        const uint32_t y = v + static_cast<uint32_t>(line);
        fineRow = y & 7;
        return ((y >> 3) & g.heightMask) * g.rowBytes;
    };
    uint32_t fineRow;
    uint32_t rowOffset = rowAt(fineRow);
    uint32_t address = nt + column * 2 + rowOffset;

    if (!vcol && address == row.keyAddress && h == row.keyScroll) return fineRow;
    row.keyAddress = address;
    row.keyScroll = h;
    // A row decoded with per-column V-scroll holds other name rows: never reuse it.
    if (vcol) row.keyAddress = noKey;

    const bool scrolled16 = (h & 15) != 0;
    for (uint32_t i = 0; i < rowCells; ++i) {
        row.cells[i] = decodeCell(vramWord(address));
        if (++column > g.widthMask) {
            column = 0;
            address = nt + rowOffset;
        } else {
            address += 2;
        }
        if (!vcol) continue;
        row.cells[i].fineRow = static_cast<uint8_t>(fineRow);
        // The next VSRAM pair takes over after every second cell, counted from the first, in
        // every depth (frame mode's column rule too); a scroll that is not a multiple of 16
        // gives the first pair four cells.
        if ((i & 1) && !(i == 1 && scrolled16)) {
            if (pair < vsramLastPair) ++pair;
            rowOffset = rowAt(fineRow);
            address = nt + column * 2 + rowOffset;
        }
    }
    return fineRow;
}

// One cell's pattern row, display columns first..last, at pixel / tag; lineColors is the
// colour-table entry 0 of the line's colours.
template <class D, bool PlaneB, bool Whole>
inline void drawCell(const uint8_t* lineColors, const LineCell& cell, uint32_t row, uint8_t* pixel,
                     uint8_t* tag, int first, int last)
{
    const uint32_t bits = patternRow(cell.pattern + patternRowBytes * (row ^ cell.rowFlip));
    if (bits == 0) return;
    PixelContext ctx{};
    ctx.palette = lineColors + cell.palette * D::entryBytes;
    ctx.layerTag = tagHighPlane;
    if (cell.high) {
        if (Whole)
            cell.hflip ? drawPatternRow8<D, RuleHigh, true>(pixel, tag, bits, ctx)
                       : drawPatternRow8<D, RuleHigh, false>(pixel, tag, bits, ctx);
        else
            drawPatternRowFlip<D, RuleHigh>(pixel, tag, bits, ctx, first, last, cell.hflip);
    } else {
        using Low = std::conditional_t<PlaneB, RuleLowB, RuleLowA>;
        if (Whole)
            cell.hflip ? drawPatternRow8<D, Low, true>(pixel, tag, bits, ctx)
                       : drawPatternRow8<D, Low, false>(pixel, tag, bits, ctx);
        else
            drawPatternRowFlip<D, Low>(pixel, tag, bits, ctx, first, last, cell.hflip);
    }
}

// Draws one decoded row: W x 8 pixels from display column 0 of the line. With a fine scroll the
// first cell shows its last `fine` pixels and cell W its first 8 - fine. Without 2-cell V-scroll
// every cell shows display row fineRow, with it each cell its own.
template <class D, bool PlaneB, bool VCol>
void drawRow(RendererState& s, const PlaneRow& row, const LineGeometry& g, int line, uint32_t fine,
             uint32_t fineRow)
{
    uint8_t* pixel = surfaceAt<D>(s, g.xOffset, 0, line);
    uint8_t* tag = tagAt(g.xOffset, 0, line);
    const uint8_t* colors = s.colorTable + static_cast<size_t>(s.paletteBase) * D::entryBytes;
    auto rowOf = [&](uint32_t i) -> uint32_t { return VCol ? row.cells[i].fineRow : fineRow; };
    uint32_t i = 0;
    if (fine != 0) {
        drawCell<D, PlaneB, false>(colors, row.cells[0], rowOf(0), pixel, tag, 8 - static_cast<int>(fine), 7);
        pixel += static_cast<size_t>(fine) * D::bytesPerPixel;
        tag += fine;
        i = 1;
    }
    for (; i < g.cells; ++i, pixel += 8 * D::bytesPerPixel, tag += 8)
        drawCell<D, PlaneB, true>(colors, row.cells[i], rowOf(i), pixel, tag, 0, 7);
    if (fine != 0)
        drawCell<D, PlaneB, false>(colors, row.cells[g.cells], rowOf(g.cells), pixel, tag, 0,
                                   7 - static_cast<int>(fine));
}

template <class D, bool PlaneB>
void drawRow(RendererState& s, const PlaneRow& row, const LineGeometry& g, int line, uint32_t fine,
             uint32_t fineRow, bool vcol)
{
    if (vcol)
        drawRow<D, PlaneB, true>(s, row, g, line, fine, fineRow);
    else
        drawRow<D, PlaneB, false>(s, row, g, line, fine, fineRow);
}

// Plane A's lines beside the window's full-width rows, by the line's register 18.
bool planeAOnLine(uint32_t r18, int line)
{
    const int split = static_cast<int>(r18 & vdpWindowSplitMask) * 8;
    return (r18 & vdpWindowFromSplit) ? line < split : line >= split;
}

template <class D>
void drawPlanesLine(uint32_t layerMask)
{
    RendererState& s = D::state();
    s.layerTag = tagHighPlane;
    s.paletteBase = 0;
    PlaneRow rowA, rowB;
    rowA.keyAddress = rowB.keyAddress = noKey;
    rowA.keyScroll = rowB.keyScroll = noKey;

    const bool h40 = lineIsH40(0);
    LineGeometry g;
    g.cells = h40 ? 40 : 32;
    g.xOffset = h40 ? 0 : h32PictureOffset;
    const uint32_t size = vdpPlaneSize(lineRegs(0));
    g.widthMask = planeCells(size) - 1;
    g.rowBytes = planeCells(size) * 2;
    g.heightMask = planeCells(size >> vdpPlaneHeightShift) - 1;

    const bool hintOn = lineHIntOn(0);
    if (!hintOn && !lineDisplayOn(0)) return;
    uint32_t ntA = planeANameTable(0);
    uint32_t ntB = planeBNameTable(0);
    bool vcol = lineTwoCellVScroll(0);

    for (int line = 0; line < pictureLines; ++line) {
        if (hintOn) {
            if (!lineDisplayOn(line)) continue;
            s.paletteBase = static_cast<uint32_t>(line) * colorTableLineEntries;
            ntA = planeANameTable(line);
            ntB = planeBNameTable(line);
            vcol = lineTwoCellVScroll(line);
        }

        // H-scroll: the latched first entry, or the table in VRAM per 8 lines or per line.
        const uint32_t base = hScrollTable(line);
        const uint32_t mode = vdpHScrollMode(lineRegs(line));
        uint32_t hA, hB;
        if (mode == 0) {
            const uint8_t* slot = displayHScrollRam + static_cast<size_t>(line) * displayHScrollRamSlotSize;
            hA = snapshotWord(slot);
            hB = snapshotWord(slot + 2);
        } else {
            const uint32_t entry = base + (mode == 2 ? static_cast<uint32_t>(line & ~7) * 4
                                           : mode == 3 ? static_cast<uint32_t>(line) * 4 : 0);
            hA = vramWord(entry);
            hB = vramWord(entry + 2);
        }
        hA &= scrollValueMask;
        hB &= scrollValueMask;

        if (layerMask & layerPlaneB) {
            const uint32_t fineRow = decodeRow<D>(rowB, g, ntB, hB, vcol, line, 2);
            drawRow<D, true>(s, rowB, g, line, hB & 7, fineRow, vcol);
        }
        if ((layerMask & layerPlaneA) && planeAOnLine(lineReg(vdpRegWindowV, line), line)) {
            const uint32_t fineRow = decodeRow<D>(rowA, g, ntA, hA, vcol, line, 0);
            drawRow<D, false>(s, rowA, g, line, hA & 7, fineRow, vcol);
        }
    }
}

}  // namespace

#define VDP_PLANES_LINE_ROUTINES(S, D) \
    void vdpDrawPlanesLine##S(uint32_t layerMask) { drawPlanesLine<D>(layerMask); }

VDP_PLANES_LINE_ROUTINES(16, Depth16)
VDP_PLANES_LINE_ROUTINES(24, Depth24)
VDP_PLANES_LINE_ROUTINES(32, Depth32)
