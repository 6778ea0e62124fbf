// Line-mode plane renderer: planes B and A drawn line by line from each line's latched
// registers, H-scroll entry, V-scroll snapshot and (with H-interrupts on) colours, so that
// raster effects show. A plane's name-table row is decoded once (as far as the lines need its
// cells) and reused by every line that shows it, whatever each line's H-scroll: the scroll only
// picks the row's first cell on the line. VRAM does not change while a frame is drawn, so the decoded rows and the table of blank
// patterns live for one call and are never stale; a line whose registers place the plane
// elsewhere decodes its own row. Rows with 2-cell V-scroll mix name rows and are decoded per line.
#include <bit>
#include <cstring>
#include <type_traits>

#include "vdp/render/render_depth.h"

namespace {

constexpr int rowCells = 41;  // a scrolled line touches 41 cells
constexpr uint32_t vsramPairBytes = 4;
constexpr uint32_t vsramLastPair = 19;
constexpr uint32_t noKey = 0xFFFFFFFF;
constexpr uint32_t maxPlaneCells = 128;  // the widest plane
constexpr uint32_t patternCount = 2048;  // the pattern numbers a name entry can hold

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

// One plane's cells on one line with 2-cell V-scroll: each column pair from its own name row.
struct ColumnRow {
    LineCell cells[rowCells];
};

// Whether each pattern has an opaque pixel, found out the first time a row uses it: a cell whose
// pattern is all colour 0 draws nothing on any line and is skipped without reading it again.
struct PatternInk {
    enum : uint8_t { unknown, blank, inked };
    uint8_t state[patternCount];

    void clear() { std::memset(state, unknown, sizeof state); }
    bool hasInk(uint32_t entry)  // of the pattern a name entry names
    {
        const uint32_t pattern = entry & entryPatternMask;
        uint8_t& st = state[pattern];
        if (st == unknown) {
            // A pattern's 32 bytes lie inside VRAM: pattern 2047 ends at its last byte.
            uint64_t words[patternBytes / 8];
            std::memcpy(words, vram + pattern * patternBytes, patternBytes);
            st = (words[0] | words[1] | words[2] | words[3]) != 0 ? inked : blank;
        }
        return st == inked;
    }
};

// One plane's name-table row and the address of its first entry. Its cells are decoded as the
// lines need them, as one run of decodedCount cells from cell decodedFirst on (wrapping): a line
// that needs cells beyond the run extends it forward, so no cell is decoded twice and a row
// costs at most its width. Of the decoded cells, those with ink are kept; inkMask bit c is set
// when cell c is decoded and its pattern has ink. Rows narrower than 128 cells repeat to fill
// the 128 bits, so that any 41 cells from any first cell, across the row's wrap, are one
// shifted window.
struct PlaneRow {
    LineCell cells[maxPlaneCells];
    uint64_t inkMask[2];
    uint32_t keyAddress;
    uint32_t decodedFirst;
    uint32_t decodedCount;
};

struct LineGeometry {
    uint32_t cells;       // picture width in cells
    int xOffset;
    uint32_t widthMask;
    uint32_t rowBytes;
    uint32_t heightMask;
};

inline uint32_t snapshotWord(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// Makes row hold the name-table row that starts at rowAddress with at least its cells first ..
// first + count - 1 (wrapping) decoded.
void decodeRow(PlaneRow& row, PatternInk& ink, uint32_t rowAddress, uint32_t widthMask, uint32_t first,
               uint32_t count)
{
    if (row.keyAddress != rowAddress) {
        row.keyAddress = rowAddress;
        row.inkMask[0] = row.inkMask[1] = 0;
        row.decodedFirst = first;
        row.decodedCount = 0;
    }
    // The window's last cell, counted from the run's first; past the row's width every cell is
    // needed (or the window wraps into the cells before the run).
    const uint32_t offset = (first - row.decodedFirst) & widthMask;
    const uint32_t end = offset + count < widthMask + 1 ? offset + count : widthMask + 1;
    if (end <= row.decodedCount) return;
    const uint32_t start = rowAddress & vramAddressMask;
    const bool wraps = start + 2 * (widthMask + 1) > vramSize;
    for (uint32_t k = row.decodedCount; k < end; ++k) {
        const uint32_t c = (row.decodedFirst + k) & widthMask;
        const uint32_t entry = wraps ? vramWord(start + 2 * c)
                                     : static_cast<uint32_t>(vram[start + 2 * c]) << 8 | vram[start + 2 * c + 1];
        if (!ink.hasInk(entry)) continue;
        row.cells[c] = decodeCell(entry);
        uint64_t bit = uint64_t{1} << (c & 63);
        if (widthMask < 32) bit |= bit << 32;
        row.inkMask[c >> 6] |= bit;
        if (widthMask < 64) row.inkMask[1] |= bit;
    }
    row.decodedCount = end;
}

// Bits 0..count-1: the ink of the row's cells first, first + 1, ... (wrapping); count <= 64.
inline uint64_t inkWindow(const PlaneRow& row, uint32_t first, uint32_t count)
{
    const uint32_t k = (first >> 6) & 1, shift = first & 63;
    uint64_t w = row.inkMask[k] >> shift;
    if (shift != 0) w |= row.inkMask[k ^ 1] << (64 - shift);
    return count < 64 ? w & ((uint64_t{1} << count) - 1) : w;
}

// Decodes the 41 cells of one plane on line `line` with 2-cell V-scroll, each with its own
// pattern row.
void decodeColumnRow(ColumnRow& row, const LineGeometry& g, uint32_t nt, uint32_t h, int line,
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

    const bool scrolled16 = (h & 15) != 0;
    for (uint32_t i = 0; i < rowCells; ++i) {
        row.cells[i] = decodeCell(vramWord(address));
        row.cells[i].fineRow = static_cast<uint8_t>(fineRow);
        if (++column > g.widthMask) {
            column = 0;
            address = nt + rowOffset;
        } else {
            address += 2;
        }
        // The next VSRAM pair takes over after every second cell, counted from the first, in
        // every depth (frame mode's column rule too); a scroll that is not a multiple of 16
        // gives the first pair four cells.
        if ((i & 1) && !(i == 1 && scrolled16)) {
            if (pair < vsramLastPair) ++pair;
            rowOffset = rowAt(fineRow);
            address = nt + column * 2 + rowOffset;
        }
    }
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

// Draws one line of a 2-cell V-scroll row: W x 8 pixels from display column 0 of the line, each
// cell from its own pattern row. With a fine scroll the first cell shows its last `fine` pixels
// and cell W its first 8 - fine.
template <class D, bool PlaneB>
void drawColumnRow(RendererState& s, const ColumnRow& row, const LineGeometry& g, int line, uint32_t fine)
{
    uint8_t* pixel = surfaceAt<D>(s, g.xOffset, 0, line);
    uint8_t* tag = tagAt(g.xOffset, 0, line);
    const uint8_t* colors = s.colorTable + static_cast<size_t>(s.paletteBase) * D::entryBytes;
    uint32_t i = 0;
    if (fine != 0) {
        drawCell<D, PlaneB, false>(colors, row.cells[0], row.cells[0].fineRow, pixel, tag,
                                   8 - static_cast<int>(fine), 7);
        pixel += static_cast<size_t>(fine) * D::bytesPerPixel;
        tag += fine;
        i = 1;
    }
    for (; i < g.cells; ++i, pixel += 8 * D::bytesPerPixel, tag += 8)
        drawCell<D, PlaneB, true>(colors, row.cells[i], row.cells[i].fineRow, pixel, tag, 0, 7);
    if (fine != 0)
        drawCell<D, PlaneB, false>(colors, row.cells[g.cells], row.cells[g.cells].fineRow, pixel, tag, 0,
                                   7 - static_cast<int>(fine));
}

// Draws pattern row fineRow of a decoded name row on one line, H-scrolled by h: the line shows
// W cells from cell (1024 - h) / 8 on, plus one more with a fine scroll, whose first cell then
// shows its last `fine` pixels and whose last cell its first 8 - fine. Only cells with ink are
// visited.
template <class D, bool PlaneB>
void drawPlaneRow(RendererState& s, const PlaneRow& row, const LineGeometry& g, int line, uint32_t h,
                  uint32_t fineRow)
{
    const uint32_t fine = h & 7;
    const uint32_t first = ((1024 - h) >> 3) & g.widthMask;
    uint64_t inked = inkWindow(row, first, g.cells + (fine != 0 ? 1 : 0));
    if (inked == 0) return;
    uint8_t* pixel = surfaceAt<D>(s, g.xOffset, 0, line);
    uint8_t* tag = tagAt(g.xOffset, 0, line);
    const uint8_t* colors = s.colorTable + static_cast<size_t>(s.paletteBase) * D::entryBytes;
    if (fine != 0) {
        // The first and last cells show only part of their row.
        const uint64_t lastBit = uint64_t{1} << g.cells;
        if (inked & 1)
            drawCell<D, PlaneB, false>(colors, row.cells[first], fineRow, pixel, tag, 8 - static_cast<int>(fine), 7);
        if (inked & lastBit) {
            const uint32_t x = g.cells * 8 - 8 + fine;
            drawCell<D, PlaneB, false>(colors, row.cells[(first + g.cells) & g.widthMask], fineRow,
                                       pixel + x * D::bytesPerPixel, tag + x, 0, 7 - static_cast<int>(fine));
        }
        inked &= ~(lastBit | 1);
    }
    // Whole cell i starts at display column 8 i, or fine + 8 (i - 1) with a fine scroll.
    const int start = fine != 0 ? static_cast<int>(fine) - 8 : 0;
    for (; inked != 0; inked &= inked - 1) {
        const int x = start + 8 * std::countr_zero(inked);
        drawCell<D, PlaneB, true>(colors, row.cells[(first + std::countr_zero(inked)) & g.widthMask], fineRow,
                                  pixel + x * static_cast<int>(D::bytesPerPixel), tag + x, 0, 7);
    }
}

// One plane on one line: its V-scroll picks the name row and the pattern row, its H-scroll the
// first cell. vsramByte selects the plane's word of a VSRAM pair.
template <class D, bool PlaneB>
void drawPlaneOnLine(RendererState& s, PlaneRow& row, PatternInk& ink, const LineGeometry& g,
                     uint32_t nt, uint32_t h, bool vcol, int line, uint32_t vsramByte)
{
    if (vcol) {
        ColumnRow columns;
        decodeColumnRow(columns, g, nt, h, line, vsramByte);
        drawColumnRow<D, PlaneB>(s, columns, g, line, h & 7);
        return;
    }
    const uint8_t* vsramSlot = displayVsram + static_cast<size_t>(line) * displayVsramSlotSize;
    const uint32_t y = (snapshotWord(vsramSlot + vsramByte) & scrollValueMask) + static_cast<uint32_t>(line);
    decodeRow(row, ink, nt + ((y >> 3) & g.heightMask) * g.rowBytes, g.widthMask,
              ((1024 - h) >> 3) & g.widthMask, g.cells + ((h & 7) != 0 ? 1 : 0));
    drawPlaneRow<D, PlaneB>(s, row, g, line, h, y & 7);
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
    PatternInk ink;
    ink.clear();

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

        if (layerMask & layerPlaneB) drawPlaneOnLine<D, true>(s, rowB, ink, g, ntB, hB, vcol, line, 2);
        if ((layerMask & layerPlaneA) && planeAOnLine(lineReg(vdpRegWindowV, line), line))
            drawPlaneOnLine<D, false>(s, rowA, ink, g, ntA, hA, vcol, line, 0);
    }
}

}  // namespace

#define VDP_PLANES_LINE_ROUTINES(S, D) \
    void vdpDrawPlanesLine##S(uint32_t layerMask) { drawPlanesLine<D>(layerMask); }

VDP_PLANES_LINE_ROUTINES(16, Depth16)
VDP_PLANES_LINE_ROUTINES(24, Depth24)
VDP_PLANES_LINE_ROUTINES(32, Depth32)
