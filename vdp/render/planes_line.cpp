// Line-mode plane renderer: planes B and A drawn line by line from each line's latched
// registers, H-scroll entry, V-scroll snapshot and (with H-interrupts on) colours, so that
// raster effects show. A plane's name-table row is decoded once (as far as the lines need its
// cells) and reused by every line that shows it, whatever each line's H-scroll: the scroll only
// picks the row's first cell on the line. The decoded rows and the patterns' spread rows are
// kept from frame to frame: VRAM does not change while a frame is drawn, and every VRAM write
// in between marks its block (vdpNoteVramWrite), so a render first looks again at the patterns and
// rows in the marked blocks. A line whose registers place the plane elsewhere uses the row kept
// for that address. Rows with 2-cell V-scroll mix name rows and are decoded per line.
// Both planes of a line are put together first in a line of colour indices (and a line of tags),
// eight pixels at a time, then the line's inked pixels go to the surface in one pass, two pixels
// a lookup from a table of colour pairs that follows the colours entry by entry (a raster effect
// that rewrites a colour a line rewrites 128 pairs). A still line (no H-interrupts) is kept after
// it is drawn the same way two frames running, and copied from then on while its inputs stay.
#include <bit>
#include <cstring>
#include <type_traits>

#include "vdp/render/render_depth.h"

uint32_t vdpPlaneVramDirty[vdpPlaneDirtyWords];
uint32_t vdpPlaneCacheStale = 1;

namespace {

constexpr int rowCells = 41;  // a scrolled line touches 41 cells
constexpr uint32_t vsramPairBytes = 4;
constexpr uint32_t vsramLastPair = 19;
constexpr uint32_t noKey = 0xFFFFFFFF;
constexpr uint32_t maxPlaneCells = 128;  // the widest plane
constexpr uint32_t patternCount = 2048;  // the pattern numbers a name entry can hold

// Eight pixels of a line are handled as the eight bytes of one word, display column e in byte e
// (the hosts are little-endian, so the word's bytes lie in memory in column order).
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t byteLanes = 0x0101010101010101;  // 1 in every byte
constexpr uint64_t byteTops = 0x8080808080808080;   // bit 7 of every byte

// 0xFF in the bytes of v that are not 0, for bytes below 0x80.
inline uint64_t nonZeroBytes(uint64_t v) { return (((v + 0x7F * byteLanes) & byteTops) >> 7) * 0xFF; }

// Each pattern's rows as colour bytes (0-15, column e in byte e) with their ink bytes (0xFF where
// the colour is not 0), made the first time a row uses the pattern and made again when a VRAM
// write touches it; and whether the pattern has an opaque pixel at all: a cell whose pattern is
// all colour 0 draws nothing on any line and is skipped without reading it again.
struct PatternRowBytes {
    uint64_t colors;
    uint64_t ink;
};

// Two pixels' colours (a VRAM byte) spread to two bytes, the left pixel in the low byte.
constexpr auto SPREAD_PAIR = [] {
    struct Table {
        uint16_t v[256];
    } t{};
    for (uint32_t b = 0; b < 256; ++b) t.v[b] = static_cast<uint16_t>((b >> 4) | (b & 15) << 8);
    return t;
}();

// Counts the changes of patterns that rows have used: see the lines kept from frame to frame.
uint64_t patternGenerations = 1;

struct PatternInk {
    enum : uint8_t { unknown, blank, inked };
    uint8_t state[patternCount];
    // Plain, flipped horizontally, vertically, both: a cell reads its rows in display order.
    PatternRowBytes rows[patternCount][4][8];

    void clear() { std::memset(state, unknown, sizeof state); }
    bool hasInk(uint32_t entry)  // of the pattern a name entry names
    {
        const uint32_t pattern = entry & entryPatternMask;
        uint8_t& st = state[pattern];
        if (st == unknown) {
            // A pattern's 32 bytes lie inside VRAM: pattern 2047 ends at its last byte.
            const uint8_t* bytes = vram + pattern * patternBytes;
            uint64_t words[patternBytes / 8];
            std::memcpy(words, bytes, patternBytes);
            st = (words[0] | words[1] | words[2] | words[3]) != 0 ? inked : blank;
            if (st == blank) return false;
            for (uint32_t r = 0; r < 8; ++r, bytes += patternRowBytes) {
                uint64_t v = 0;
                for (uint32_t k = 0; k < patternRowBytes; ++k) v |= uint64_t{SPREAD_PAIR.v[bytes[k]]} << (16 * k);
                const uint64_t ink = nonZeroBytes(v);
                rows[pattern][0][r] = rows[pattern][2][7 - r] = {v, ink};
                rows[pattern][1][r] = rows[pattern][3][7 - r] = {__builtin_bswap64(v), __builtin_bswap64(ink)};
            }
        }
        return st == inked;
    }
    // After a VRAM write into the pattern. Kept rows point at its spread rows, so a pattern with
    // ink has them made again in place; one that lost its ink gets rows of colour 0, which draw
    // nothing. True when a pattern without ink gained some: the kept rows left its cells out.
    bool refresh(uint32_t pattern)
    {
        const uint8_t before = state[pattern];
        if (before == unknown) return false;  // no row has used it since it was last forgotten
        // A write of the bytes the pattern held already (a program sending its tiles again)
        // changes nothing that was drawn from it.
        PatternRowBytes old[4][8];
        std::memcpy(old, rows[pattern], sizeof old);
        state[pattern] = unknown;
        if (!hasInk(pattern) && before == inked) std::memset(rows[pattern], 0, sizeof rows[pattern]);
        if (state[pattern] == before && (before == blank || std::memcmp(old, rows[pattern], sizeof old) == 0))
            return false;
        ++patternGenerations;
        return before == blank;
    }
};

// The rows live across frames; at 1 MB they are too big for the stack.
PatternInk patternInk;

// A name entry decoded for drawing.
struct LineCell {
    const PatternRowBytes* rows;  // the pattern's eight rows in display order, flipped as the entry says
    uint64_t paletteBytes;        // palette x 16 in every byte
    bool high;
    uint8_t fineRow;   // with 2-cell V-scroll: the cell's own display row
};

// The rows of a pattern all colour 0.
constexpr PatternRowBytes BLANK_ROWS[8] = {};

// The pattern's rows must have been made (patternInk.hasInk); a blank pattern has none made.
inline LineCell decodeCell(uint32_t entry)
{
    LineCell cell{};
    cell.rows = patternInk.rows[entry & entryPatternMask][((entry & entryHFlip) ? 1 : 0) | ((entry & entryVFlip) ? 2 : 0)];
    cell.paletteBytes = entryPalette(entry) * 16 * byteLanes;
    cell.high = (entry & entryPriority) != 0;
    return cell;
}

// One plane's cells on one line with 2-cell V-scroll: each column pair from its own name row.
struct ColumnRow {
    LineCell cells[rowCells];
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
    uint32_t keyAddress;  // in VRAM (a plane that reaches past VRAM's end wraps); noKey: no row
    uint32_t keyWidthMask;
    uint64_t generation;  // see rowGenerations
    uint32_t decodedFirst;
    uint32_t decodedCount;
};

// The kept rows, one slot per 64 bytes of VRAM. The name tables start at multiples of 8 KB and
// their rows are 64, 128 or 256 bytes long, so every row starts at a slot's address, and a VRAM
// byte lies in a row of one of the four slots from its own back.
constexpr uint32_t rowSlotShift = 6;
constexpr uint32_t rowSlotCount = vramSize >> rowSlotShift;
constexpr uint32_t maxRowSlots = 2 * maxPlaneCells >> rowSlotShift;  // the slots a row of 128 cells spans
PlaneRow planeRows[rowSlotCount];

void forgetRows()
{
    for (PlaneRow& row : planeRows) row.keyAddress = noKey;
}

// A VRAM write at address: the kept rows that hold it are decoded again when next used.
void forgetRowsOver(uint32_t address)
{
    for (uint32_t k = 0; k < maxRowSlots; ++k) {
        PlaneRow& row = planeRows[((address >> rowSlotShift) - k) & (rowSlotCount - 1)];
        if (row.keyAddress != noKey && ((address - row.keyAddress) & vramAddressMask) < 2 * (row.keyWidthMask + 1))
            row.keyAddress = noKey;
    }
}

// Before a render: the patterns and rows in the blocks that VRAM writes marked since the last.
void takeVramWrites()
{
    if (vdpPlaneCacheStale != 0) {
        vdpPlaneCacheStale = 0;
        std::memset(vdpPlaneVramDirty, 0, sizeof vdpPlaneVramDirty);
        patternInk.clear();
        ++patternGenerations;
        forgetRows();
        return;
    }
    bool gainedInk = false;
    for (uint32_t w = 0; w < vdpPlaneDirtyWords; ++w) {
        for (uint32_t bits = vdpPlaneVramDirty[w]; bits != 0; bits &= bits - 1) {
            const uint32_t block = w * 32 + static_cast<uint32_t>(std::countr_zero(bits));
            // A block is pattern number `block`, and 16 name entries of whatever row holds it.
            static_assert(vdpPlaneBlockCount == patternCount && (1u << vdpPlaneBlockShift) == patternBytes);
            gainedInk |= patternInk.refresh(block);
            forgetRowsOver(block << vdpPlaneBlockShift);
        }
        vdpPlaneVramDirty[w] = 0;
    }
    if (gainedInk) forgetRows();
}

struct LineGeometry {
    uint32_t cells;       // picture width in cells
    int xOffset;
    uint32_t widthMask;
    uint32_t rowBytes;
    uint32_t heightMask;
};

inline uint32_t snapshotWord(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// Decodes the cells of a kept row from the end of its run to `end` (counted from the run's first).
void extendRow(PlaneRow& row, uint32_t widthMask, uint32_t end)
{
    const uint32_t start = row.keyAddress;
    const bool wraps = start + 2 * (widthMask + 1) > vramSize;
    for (uint32_t k = row.decodedCount; k < end; ++k) {
        const uint32_t c = (row.decodedFirst + k) & widthMask;
        const uint32_t entry = wraps ? vramWord(start + 2 * c)
                                     : static_cast<uint32_t>(vram[start + 2 * c]) << 8 | vram[start + 2 * c + 1];
        if (!patternInk.hasInk(entry)) continue;
        row.cells[c] = decodeCell(entry);
        uint64_t bit = uint64_t{1} << (c & 63);
        if (widthMask < 32) bit |= bit << 32;
        row.inkMask[c >> 6] |= bit;
        if (widthMask < 64) row.inkMask[1] |= bit;
    }
    row.decodedCount = end;
}

// Every reset of a slot gives its row a new number, so that a line drawn from a row can tell
// whether the row is still the one it was drawn from.
uint64_t rowGenerations = 0;

// The kept row for the name-table row that starts at nameAddress, with at least its cells
// first .. first + count - 1 (wrapping) decoded. Most lines find their cells decoded already:
// the test stays inline and the decoding does not.
// Rows are kept by their address in VRAM, so two lines or planes that show one row share it,
// even when their name tables name it past VRAM's end: a slot holds the one row that starts
// there at the frame's plane width, and decoding a row never resets another row of the frame.
inline PlaneRow& decodeRow(uint32_t nameAddress, uint32_t widthMask, uint32_t first, uint32_t count)
{
    const uint32_t rowAddress = nameAddress & vramAddressMask;
    PlaneRow& row = planeRows[rowAddress >> rowSlotShift];
    if (row.keyAddress != rowAddress || row.keyWidthMask != widthMask) {
        row.keyAddress = rowAddress;
        row.keyWidthMask = widthMask;
        row.generation = ++rowGenerations;
        row.inkMask[0] = row.inkMask[1] = 0;
        row.decodedFirst = first;
        row.decodedCount = 0;
    }
    // The window's last cell, counted from the run's first; past the row's width every cell is
    // needed (or the window wraps into the cells before the run).
    const uint32_t offset = (first - row.decodedFirst) & widthMask;
    const uint32_t end = offset + count < widthMask + 1 ? offset + count : widthMask + 1;
    if (end > row.decodedCount) extendRow(row, widthMask, end);
    return row;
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
        const uint32_t entry = vramWord(address);
        row.cells[i] = decodeCell(entry);
        if (!patternInk.hasInk(entry)) row.cells[i].rows = BLANK_ROWS;  // (and makes the rows of one with ink)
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

// --- composing a line -------------------------------------------------------------------------
// Both planes' pixels of one line: colour-table indices (palette x 16 + colour, 0 where neither
// plane has ink) and the tags the planes leave. Cells land at display column x = 8 i or, with a
// fine scroll, fine - 8 + 8 i, so the buffers start 8 bytes before display column 0 and end 8
// after the 41st cell; the bytes outside the picture are never shown.
constexpr int lineLead = 8;
constexpr int lineBufferBytes = lineLead + 8 * rowCells + 8;

// Only the 8-byte groups that cells were put in are shown and cleared again, so that a line
// with little ink costs little: groups bit k stands for bytes 8 k .. 8 k + 7 of the buffers.
struct PlaneLine {
    uint8_t colors[lineBufferBytes];
    uint8_t tags[lineBufferBytes];
    uint64_t groups;
    bool anyHigh;  // a high cell was put: tags has set bytes
};
static_assert(lineBufferBytes / 8 <= 64);

// The groups that cells i (bits of cells) at display columns start + 8 i cover.
inline uint64_t cellGroups(uint64_t cells, int start)
{
    return start == 0 ? cells << 1 : cells | cells << 1;
}

// Puts one cell's pattern row at display column x: plane B goes down first over nothing, plane
// A's low pixels cover only pixels that plane B has not claimed, and high pixels cover any pixel
// and claim it (the pixel rules RuleLowB, RuleLowA and RuleHigh, eight pixels at once).
// BClaims: plane B has put high pixels on the line. Without them, plane A's cells (which do not
// overlap one another) find every pixel unclaimed and need not read the tags.
template <bool PlaneB, bool BClaims = true>
inline void composeCell(PlaneLine& out, int x, const LineCell& cell, uint32_t row)
{
    const PatternRowBytes& pr = cell.rows[row];
    const uint64_t ink = pr.ink;
    const uint64_t colors = pr.colors | (cell.paletteBytes & ink);
    uint8_t* c = out.colors + lineLead + x;
    uint8_t* t = out.tags + lineLead + x;
    uint64_t tags;
    if (PlaneB) {
        // Plane B's cells do not overlap and the line starts empty: its colour bytes, 0 where it
        // has no ink, are the line's.
        std::memcpy(c, &colors, sizeof colors);
        if (cell.high) {
            tags = ink & byteLanes * tagHighPlane;
            std::memcpy(t, &tags, sizeof tags);
            out.anyHigh = true;
        }
        return;
    }
    uint64_t put = ink;
    if (!BClaims) {
        if (cell.high) {
            tags = ink & byteLanes * tagHighPlane;
            std::memcpy(t, &tags, sizeof tags);
            out.anyHigh = true;
        }
    } else {
        std::memcpy(&tags, t, sizeof tags);
        if (cell.high) {
            tags |= ink & byteLanes * tagHighPlane;
            std::memcpy(t, &tags, sizeof tags);
            out.anyHigh = true;
        } else {
            put &= ~nonZeroBytes(tags);
        }
    }
    uint64_t old;
    std::memcpy(&old, c, sizeof old);
    old = (old & ~put) | (colors & put);
    std::memcpy(c, &old, sizeof old);
}

// One line of a 2-cell V-scroll row: each cell from its own pattern row.
template <bool PlaneB>
void composeColumnRow(PlaneLine& out, const ColumnRow& row, const LineGeometry& g, uint32_t fine)
{
    const int start = fine != 0 ? static_cast<int>(fine) - 8 : 0;
    const uint32_t count = g.cells + (fine != 0 ? 1 : 0);
    out.groups |= cellGroups((uint64_t{1} << count) - 1, start);
    for (uint32_t i = 0; i < count; ++i)
        composeCell<PlaneB>(out, start + 8 * static_cast<int>(i), row.cells[i], row.cells[i].fineRow);
}

// Pattern row fineRow of a decoded name row on one line, H-scrolled by h: the line shows W cells
// from cell (1024 - h) / 8 on, plus one more with a fine scroll, whose first cell then shows its
// last `fine` pixels and whose last cell its first 8 - fine. Only cells with ink are visited.
template <bool PlaneB, bool BClaims = true>
inline void composePlaneRow(PlaneLine& out, const PlaneRow& row, const LineGeometry& g, uint32_t h, uint32_t fineRow)
{
    const uint32_t fine = h & 7;
    const uint32_t first = ((1024 - h) >> 3) & g.widthMask;
    const int start = fine != 0 ? static_cast<int>(fine) - 8 : 0;
    uint64_t inked = inkWindow(row, first, g.cells + (fine != 0 ? 1 : 0));
    out.groups |= cellGroups(inked, start);
    const LineCell* const cells = row.cells;
    const uint32_t widthMask = g.widthMask;
    for (; inked != 0; inked &= inked - 1) {
        const int i = std::countr_zero(inked);
        composeCell<PlaneB, BClaims>(out, start + 8 * i, cells[(first + static_cast<uint32_t>(i)) & widthMask], fineRow);
    }
}

// The kept row one plane shows on one line (without 2-cell V-scroll) and the pattern row of
// its cells there: its V-scroll picks both, its H-scroll the first cell. vsramByte selects the
// plane's word of a VSRAM pair.
inline PlaneRow& planeRowOnLine(const LineGeometry& g, uint32_t nt, uint32_t h, int line, uint32_t vsramByte,
                                uint32_t& fineRow)
{
    const uint8_t* vsramSlot = displayVsram + static_cast<size_t>(line) * displayVsramSlotSize;
    const uint32_t y = (snapshotWord(vsramSlot + vsramByte) & scrollValueMask) + static_cast<uint32_t>(line);
    fineRow = y & 7;
    return decodeRow(nt + ((y >> 3) & g.heightMask) * g.rowBytes, g.widthMask, ((1024 - h) >> 3) & g.widthMask,
                     g.cells + ((h & 7) != 0 ? 1 : 0));
}

// The colours putLine stores: the line's 64 colour-table entries, but entry 0, which no plane
// pixel uses (colour 0 is transparent), holds the backdrop exactly as the surface holds it.
template <class D>
struct LineColors {
    uint32_t entries[colorTableLineEntries];  // each entry's bytes from the word's first byte on
    uint32_t paletteBase;
    bool pairsReady;       // PairColors<D> holds the pairs of these entries
    uint64_t unpaired;     // while not pairsReady: bit i set where entry i differs from the pairs'
    uint32_t steadyLines;  // lines stored since the entries last changed
    bool colorsMoving;     // the last line loaded changed entries
};

// Two neighbouring pixels' colours at once, for 16- and 32-bit pixels: the colour indices a, b
// of two pixels, read as one little-endian word a | b << 8, pick entry a's colour followed by
// entry b's, so that a pair costs one lookup and one store. The table (64 x 64 pairs) is made
// once and then kept up to date entry by entry, across lines and frames: a colour that changes
// rewrites the 128 pairs it is part of, as the left pixel and as the right. A raster effect that
// rewrites a colour or two on every line keeps the table for its lines; a line whose colours
// differ from the table's in more entries than its stores would repay is stored one pixel at a
// time, and the table catches up once those colours have served pairSteadyLines lines.
constexpr uint32_t pairIndexCount = colorTableLineEntries << 8;
constexpr uint32_t pairSteadyLines = 30;
// A group of eight pixels stored as four pairs takes about 12 instructions fewer than one stored
// pixel by pixel; rewriting one entry's 128 pairs takes about what 10 groups save.
constexpr int pairGroupsPerEntry = 10;
// Past this many changed entries, making the whole table (4,096 pairs) is cheaper than
// rewriting 128 pairs for each.
constexpr int pairRemakeEntries = 32;

template <class D>
constexpr bool pairStores = D::bytesPerPixel == 2 || D::bytesPerPixel == 4;

template <class D>
struct PairColors {
    using Pair = std::conditional_t<D::bytesPerPixel == 4, uint64_t, uint32_t>;
    Pair pairs[pairIndexCount];
    uint32_t source[colorTableLineEntries];  // the entries the pairs hold
    bool made;
};
template <class D>
PairColors<D> pairColors;

template <class D>
void makePairs(const LineColors<D>& lc)
{
    PairColors<D>& p = pairColors<D>;
    constexpr uint32_t shift = 8 * D::bytesPerPixel;
    using Pair = typename PairColors<D>::Pair;
    for (uint32_t b = 0; b < colorTableLineEntries; ++b)
        for (uint32_t a = 0; a < colorTableLineEntries; ++a)
            p.pairs[a | b << 8] = static_cast<Pair>(lc.entries[a] | static_cast<Pair>(lc.entries[b]) << shift);
    std::memcpy(p.source, lc.entries, sizeof p.source);
    p.made = true;
}

// Entry i's new colour into the table: the left pixel of pairs[i | b << 8] and the right pixel
// of pairs[a | i << 8], for every a and b. Unrolled, each is one store at a fixed offset.
template <class D>
void repairEntry(uint32_t i, uint32_t color)
{
    PairColors<D>& p = pairColors<D>;
    using Pair = typename PairColors<D>::Pair;
    uint8_t* const left = reinterpret_cast<uint8_t*>(&p.pairs[i]);
    uint8_t* const right = reinterpret_cast<uint8_t*>(&p.pairs[i << 8]) + D::bytesPerPixel;
#pragma GCC unroll 64
    for (uint32_t n = 0; n < colorTableLineEntries; ++n) {
        std::memcpy(left + (n << 8) * sizeof(Pair), &color, D::bytesPerPixel);
        std::memcpy(right + n * sizeof(Pair), &color, D::bytesPerPixel);
    }
    p.source[i] = color;
}

// Bits w and w + 1 set where entries w and w + 1 of two words of two entries differ (d: their
// exclusive or).
inline uint64_t changedPair(uint64_t d, uint32_t w)
{
    return uint64_t{static_cast<uint32_t>(d) != 0} << w | uint64_t{(d >> 32) != 0} << (w + 1);
}

// Bit i set where entry i of `now` differs from that of `was`; two entries a word compared.
inline uint64_t changedEntries(const uint32_t* now, const uint32_t* was)
{
    uint64_t changed = 0;
    for (uint32_t w = 0; w < colorTableLineEntries; w += 2) {
        uint64_t a, b;
        std::memcpy(&a, now + w, sizeof a);
        std::memcpy(&b, was + w, sizeof b);
        if (a != b) changed |= changedPair(a ^ b, w);
    }
    return changed;
}

// A line of `groups` groups whose entries are not the table's: the table is brought up to date
// when the line's stores repay it, or when the entries have held for pairSteadyLines lines.
// The first line that stores makes it.
template <class D>
void catchUpPairs(LineColors<D>& lc, int groups)
{
    const PairColors<D>& p = pairColors<D>;
    const int changed = std::popcount(lc.unpaired);
    if (p.made && changed * pairGroupsPerEntry > groups && ++lc.steadyLines < pairSteadyLines) return;
    if (!p.made || changed >= pairRemakeEntries) {
        makePairs(lc);
    } else {
        for (uint64_t bits = lc.unpaired; bits != 0; bits &= bits - 1) {
            const uint32_t i = static_cast<uint32_t>(std::countr_zero(bits));
            repairEntry<D>(i, lc.entries[i]);
        }
    }
    lc.unpaired = 0;
    lc.pairsReady = true;
}

// The root fills the whole picture with one backdrop colour before the planes; its pixel bytes
// are read back from the surface (before any plane pixel is drawn) so that stores of entry 0
// leave the backdrop as it was.
template <class D>
void readBackdrop(LineColors<D>& lc, const RendererState& s, const LineGeometry& g)
{
    lc.entries[0] = 0;
    std::memcpy(&lc.entries[0], surfaceAt<D>(s, g.xOffset, 0, 0), D::bytesPerPixel);
    lc.paletteBase = UINT32_MAX;
    lc.pairsReady = false;
    lc.steadyLines = 0;
    lc.colorsMoving = false;
}

// Entries 1-63 of the colour table's line at `colors` into lc.entries; bit i set where entry i
// changed. The raster effects that change colours line by line change one or two of them: the
// entries are compared (two at a time where they are 32-bit words) and only the changed copied.
template <class D>
uint64_t takeChangedEntries(LineColors<D>& lc, const uint8_t* colors)
{
    uint64_t changed = 0;
    if constexpr (D::entryBytes == sizeof lc.entries[0]) {
        uint32_t e;
        std::memcpy(&e, colors + D::entryBytes, sizeof e);
        if (e != lc.entries[1]) {
            lc.entries[1] = e;
            changed = 2;
        }
#pragma GCC unroll 31
        for (uint32_t w = 2; w < colorTableLineEntries; w += 2) {
            uint64_t now, was;
            std::memcpy(&now, colors + w * D::entryBytes, sizeof now);
            std::memcpy(&was, &lc.entries[w], sizeof was);
            if (now == was) continue;
            std::memcpy(&lc.entries[w], &now, sizeof now);
            changed |= changedPair(now ^ was, w);
        }
    } else {
        for (uint32_t i = 1; i < colorTableLineEntries; ++i) {
            uint32_t e = 0;
            std::memcpy(&e, colors + i * D::entryBytes, D::entryBytes);
            if (e == lc.entries[i]) continue;
            lc.entries[i] = e;
            changed |= uint64_t{1} << i;
        }
    }
    return changed;
}

// The first line's colours of a frame, compared with the table's all at once.
template <class D>
void loadFirstLineColors(LineColors<D>& lc, const uint8_t* colors)
{
    if constexpr (D::entryBytes == sizeof lc.entries[0]) {
        // The entries lie in the table as in lc.entries: one copy of the 63 after entry 0.
        std::memcpy(&lc.entries[1], colors + D::entryBytes, (colorTableLineEntries - 1) * D::entryBytes);
    } else {
        for (int i = 1; i < colorTableLineEntries; ++i) std::memcpy(&lc.entries[i], colors + i * D::entryBytes, D::entryBytes);
    }
    if constexpr (pairStores<D>) {
        const PairColors<D>& p = pairColors<D>;
        lc.unpaired = !p.made                                                  ? ~uint64_t{0}
                      : std::memcmp(lc.entries, p.source, sizeof p.source) == 0 ? 0
                                                                              : changedEntries(lc.entries, p.source);
    }
}

// The line's 64 converted colours, entry 0 kept as the backdrop. A line whose colour-table
// entries are those of the line loaded last keeps them (and what it knows of the pairs). The
// first line of a frame compares all its entries with the table's; a later line adds the
// entries it changed to those that may differ from the table's.
template <class D>
void loadLineColors(LineColors<D>& lc, const RendererState& s)
{
    const uint8_t* colors = s.colorTable + static_cast<size_t>(s.paletteBase) * D::entryBytes;
    if (lc.paletteBase == UINT32_MAX) {
        loadFirstLineColors(lc, colors);
    } else {
        // Lines that keep the colours of the line above are found by one comparison of the
        // whole line; once a line has changed colours, the next lines are taken to change too
        // and go straight to the comparison entry by entry.
        if (!lc.colorsMoving &&
            std::memcmp(colors + D::entryBytes, s.colorTable + static_cast<size_t>(lc.paletteBase) * D::entryBytes + D::entryBytes,
                        (colorTableLineEntries - 1) * D::entryBytes) == 0) {
            lc.paletteBase = s.paletteBase;
            return;
        }
        const uint64_t changed = takeChangedEntries(lc, colors);
        lc.paletteBase = s.paletteBase;
        lc.colorsMoving = changed != 0;
        if (changed == 0) return;
        lc.unpaired |= changed;
    }
    lc.paletteBase = s.paletteBase;
    lc.steadyLines = 0;
    lc.pairsReady = lc.unpaired == 0;
}

// The line's pixels to the surface, eight at a time: only groups that cells were put in, and of
// those only groups with ink; such a group is stored whole, its transparent pixels as the
// backdrop that is already there. The tags of a line with high pixels are copied over the
// line's drawBuffer row, which the root has cleared (all free) before the planes. The groups
// are left cleared for the next line.
// GCC would otherwise gather each group's eight looked-up colours into vector registers before
// storing them, which takes more instructions than storing them one by one.
#if defined(__GNUC__) && !defined(__clang__)
#define PLANES_SCALAR_STORES __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define PLANES_SCALAR_STORES
#endif

template <class D>
PLANES_SCALAR_STORES void putLine(RendererState& s, LineColors<D>& lc, PlaneLine& in, const LineGeometry& g, int line)
{
    if (in.groups == 0) return;
    if (lc.paletteBase != s.paletteBase) loadLineColors(lc, s);
    // Buffer group k + 1 is display group k; the groups from the first used one to the last.
    const uint64_t shown = (in.groups >> 1) & ((uint64_t{1} << g.cells) - 1);
    if constexpr (pairStores<D>) {
        if (!lc.pairsReady) catchUpPairs(lc, std::popcount(shown));
    }
    if (shown != 0) {
        const int last = 63 - std::countl_zero(shown);
        uint8_t* pixel = surfaceAt<D>(s, g.xOffset, 0, line) + static_cast<size_t>(8 * std::countr_zero(shown)) * D::bytesPerPixel;
        const uint8_t* index = in.colors + lineLead + 8 * std::countr_zero(shown);
        const uint8_t* const end = in.colors + lineLead + 8 * last + 8;
        if constexpr (pairStores<D>) {
            if (lc.pairsReady) {
                const auto* pairs = pairColors<D>.pairs;
                auto storeGroup = [&](const uint8_t* at, uint8_t* to) {
                    for (int e = 0; e < 8; e += 2) {
                        uint16_t ab;
                        std::memcpy(&ab, at + e, sizeof ab);
                        std::memcpy(to + e * D::bytesPerPixel, &pairs[ab], 2 * D::bytesPerPixel);
                    }
                };
                // Groups shown in one run, as a line covered by a plane's cells has them, are all
                // stored, those with no ink on the line too: their pixels are the backdrop, and so
                // is the surface under them (the planes are the first layer over the picture's
                // fill), which costs less than testing every group.
                const uint64_t run = shown >> std::countr_zero(shown);
                if ((run & (run + 1)) == 0) {
                    const size_t groups = static_cast<size_t>(end - index) / 8;
#pragma GCC unroll 4
                    for (size_t k = 0; k < groups; ++k) storeGroup(index + 8 * k, pixel + 8 * k * D::bytesPerPixel);
                } else {
                    for (; index != end; index += 8, pixel += 8 * D::bytesPerPixel) {
                        uint64_t v;
                        std::memcpy(&v, index, sizeof v);
                        if (v != 0) storeGroup(index, pixel);
                    }
                }
                index = end;
            }
        }
        for (; index != end; index += 8, pixel += 8 * D::bytesPerPixel) {
            uint64_t v;
            std::memcpy(&v, index, sizeof v);
            if (v == 0) continue;
            for (int e = 0; e < 8; ++e) std::memcpy(pixel + e * D::bytesPerPixel, &lc.entries[index[e]], D::bytesPerPixel);
        }
    }
    if (in.anyHigh) std::memcpy(tagAt(g.xOffset, 0, line), in.tags + lineLead, g.cells * 8);
    const int first = std::countr_zero(in.groups);
    const size_t used = static_cast<size_t>(64 - std::countl_zero(in.groups) - first) * 8;
    std::memset(in.colors + 8 * first, 0, used);
    if (in.anyHigh) std::memset(in.tags + 8 * first, 0, used);
    in.groups = 0;
    in.anyHigh = false;
}

// Plane A's lines beside the window's full-width rows, by the line's register 18.
bool planeAOnLine(uint32_t r18, int line)
{
    const int split = static_cast<int>(r18 & vdpWindowSplitMask) * 8;
    return (r18 & vdpWindowFromSplit) ? line < split : line >= split;
}

// --- lines kept from frame to frame ------------------------------------------------------------
// Without H-interrupts (so with one set of colours and name tables for the frame) and without
// 2-cell V-scroll, a line's planes are fixed by the rows it shows, the patterns' rows, the
// colours, its scrolls and the picture width. A still picture draws the same lines frame after
// frame: a line whose inputs are those of the frame before is kept after it is drawn the second
// time, and from then on its pixels (and tags) are copied, not composed and stored again.
// Patterns that change and kept rows that are decoded again get new numbers, so a key that
// names them tells whether the line is still the one drawn (patternGenerations, rowGenerations).
struct LineKey {
    uint64_t rowA, rowB;  // generations of the rows drawn; 0: the plane is not drawn on the line
    uint64_t patterns;    // patternGenerations
    uint64_t colors;      // KeptLines::colorGeneration
    uint32_t hA, hB;
    uint32_t form;        // fine rows of both planes and the picture width

    bool operator==(const LineKey& o) const
    {
        return rowA == o.rowA && rowB == o.rowB && patterns == o.patterns && colors == o.colors && hA == o.hA &&
               hB == o.hB && form == o.form;
    }
};

enum : uint8_t { keptNothing, keptKey, keptPixels };

struct KeptLine {
    LineKey key;
    uint8_t state;  // keptKey: the key of the last frame; keptPixels: its pixels as well
    bool anyHigh;   // the tags row holds set bytes
    uint16_t firstPixel, pixelCount;  // the stored run of the line
};

constexpr int maxLinePixels = 320;

template <class D>
struct KeptLines {
    KeptLine lines[pictureLines];
    uint32_t colors[colorTableLineEntries];  // LineColors::entries that the kept lines were drawn in
    uint64_t colorGeneration;
    uint8_t pixels[pictureLines][maxLinePixels * D::bytesPerPixel];
    uint8_t tags[pictureLines][maxLinePixels];
};
template <class D>
KeptLines<D> keptLines;

template <class D>
void drawPlanesLine(uint32_t layerMask)
{
    RendererState& s = D::state();
    s.layerTag = tagHighPlane;
    s.paletteBase = 0;
    takeVramWrites();
    PlaneLine composed;
    std::memset(&composed, 0, sizeof composed);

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
    LineColors<D> lineColors{};  // the bytes past a 16-bit entry stay 0, for the comparisons
    readBackdrop(lineColors, s, g);

    KeptLines<D>& kept = keptLines<D>;
    const bool keepLines = !hintOn && !vcol;
    if (keepLines) {
        loadLineColors(lineColors, s);
        if (std::memcmp(kept.colors, lineColors.entries, sizeof kept.colors) != 0) {
            std::memcpy(kept.colors, lineColors.entries, sizeof kept.colors);
            ++kept.colorGeneration;
        }
    }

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

        const bool drawB = (layerMask & layerPlaneB) != 0;
        const bool drawA = (layerMask & layerPlaneA) && planeAOnLine(lineReg(vdpRegWindowV, line), line);
        if (vcol) {
            ColumnRow columns;
            if (drawB) {
                decodeColumnRow(columns, g, ntB, hB, line, 2);
                composeColumnRow<true>(composed, columns, g, hB & 7);
            }
            if (drawA) {
                decodeColumnRow(columns, g, ntA, hA, line, 0);
                composeColumnRow<false>(composed, columns, g, hA & 7);
            }
            putLine<D>(s, lineColors, composed, g, line);
            continue;
        }
        uint32_t fineA = 0, fineB = 0;
        const PlaneRow* rowB = drawB ? &planeRowOnLine(g, ntB, hB, line, 2, fineB) : nullptr;
        const PlaneRow* rowA = drawA ? &planeRowOnLine(g, ntA, hA, line, 0, fineA) : nullptr;
        KeptLine* k = nullptr;
        LineKey key;
        if (keepLines) {
            key = {rowA ? rowA->generation : 0, rowB ? rowB->generation : 0, patternGenerations, kept.colorGeneration,
                   hA, hB, fineA | fineB << 8 | (h40 ? 1u << 16 : 0)};
            k = &kept.lines[line];
            if (k->state == keptPixels && k->key == key) {
                if (k->pixelCount != 0)
                    std::memcpy(surfaceAt<D>(s, g.xOffset, k->firstPixel, line), kept.pixels[line],
                                k->pixelCount * D::bytesPerPixel);
                if (k->anyHigh) std::memcpy(tagAt(g.xOffset, 0, line), kept.tags[line], g.cells * 8);
                continue;
            }
        }
        if (rowB) composePlaneRow<true>(composed, *rowB, g, hB, fineB);
        if (rowA) {
            if (composed.anyHigh)
                composePlaneRow<false, true>(composed, *rowA, g, hA, fineA);
            else
                composePlaneRow<false, false>(composed, *rowA, g, hA, fineA);
        }
        const uint64_t shown = (composed.groups >> 1) & ((uint64_t{1} << g.cells) - 1);
        const bool anyHigh = composed.anyHigh;
        putLine<D>(s, lineColors, composed, g, line);
        if (k == nullptr) continue;
        if (k->state == keptNothing || !(k->key == key)) {
            k->key = key;
            k->state = keptKey;
            continue;
        }
        // The second frame in a row with this key: keep what was stored.
        k->state = keptPixels;
        k->anyHigh = anyHigh;
        k->firstPixel = static_cast<uint16_t>(shown != 0 ? 8 * std::countr_zero(shown) : 0);
        k->pixelCount = static_cast<uint16_t>(shown != 0 ? 8 * (64 - std::countl_zero(shown)) - k->firstPixel : 0);
        if (k->pixelCount != 0)
            std::memcpy(kept.pixels[line], surfaceAt<D>(s, g.xOffset, k->firstPixel, line), k->pixelCount * D::bytesPerPixel);
        if (anyHigh) std::memcpy(kept.tags[line], tagAt(g.xOffset, 0, line), g.cells * 8);
    }
}

}  // namespace

#define VDP_PLANES_LINE_ROUTINES(S, D) \
    void vdpDrawPlanesLine##S(uint32_t layerMask) { drawPlanesLine<D>(layerMask); }

VDP_PLANES_LINE_ROUTINES(16, Depth16)
VDP_PLANES_LINE_ROUTINES(24, Depth24)
VDP_PLANES_LINE_ROUTINES(32, Depth32)
