// The renderer's shared machinery: the depth types that make one template serve the 16-, 24- and
// 32-bit copies, the pixel rules of the layers and the pattern-row loop that every tile, cell and
// sprite routine runs. Internal to vdp/render.
#pragma once
#include <cstdint>
#include <cstring>

#include "vdp/render/renderer.h"
#include "vdp/vdp.h"

// --- depth types ---------------------------------------------------------------------------------
// Each gives the copy's state, its pixel and colour-table entry sizes, the unit of the pitch that
// its tile routines take, and its pixel store and shadow/highlight operators.

struct Depth16 {
    static constexpr uint32_t bytesPerPixel = 2;
    static constexpr uint32_t entryBytes = 2;
    static constexpr uint32_t pitchUnit = 2;  // the pitch argument counts 16-bit pixels
    static RendererState& state() { return rendererState16; }

    static void store(uint8_t* pixel, const uint8_t* entry) { std::memcpy(pixel, entry, 2); }
    static void shadow(uint8_t* pixel, uint32_t mask, uint32_t bits)
    {
        uint16_t p;
        std::memcpy(&p, pixel, 2);
        p = static_cast<uint16_t>(((p >> 1) & mask) | bits);
        std::memcpy(pixel, &p, 2);
    }
};

struct Depth24 {
    static constexpr uint32_t bytesPerPixel = 3;
    static constexpr uint32_t entryBytes = 4;
    static constexpr uint32_t pitchUnit = 1;  // the pitch argument counts bytes
    static RendererState& state() { return rendererState24; }

    // Blue, green, red: the entry's first three bytes; the fourth is never stored.
    static void store(uint8_t* pixel, const uint8_t* entry)
    {
        pixel[0] = entry[0];
        pixel[1] = entry[1];
        pixel[2] = entry[2];
    }
    static void shadow(uint8_t* pixel, uint32_t mask, uint32_t bits)
    {
        for (int i = 0; i < 3; ++i) pixel[i] = static_cast<uint8_t>(((pixel[i] >> 1) & mask) | bits);
    }
};

struct Depth32 {
    static constexpr uint32_t bytesPerPixel = 4;
    static constexpr uint32_t entryBytes = 4;
    static constexpr uint32_t pitchUnit = 4;  // the pitch argument counts 32-bit pixels
    static RendererState& state() { return rendererState32; }

    static void store(uint8_t* pixel, const uint8_t* entry) { std::memcpy(pixel, entry, 4); }
    static void shadow(uint8_t* pixel, uint32_t mask, uint32_t bits)
    {
        uint32_t p;
        std::memcpy(&p, pixel, 4);
        p = ((p >> 1) & mask) | bits;
        std::memcpy(pixel, &p, 4);
    }
};

// The copy that `rendererDepth` selects: 16 and 32 bits their own, any other depth the 24-bit
// copy. Calls f with a value of the copy's depth type and returns what it returns.
template <class F>
inline auto withRendererDepth(F f)
{
    if (rendererDepth == 16) return f(Depth16{});
    if (rendererDepth == 32) return f(Depth32{});
    return f(Depth24{});
}

// --- reading the VDP -------------------------------------------------------------------------------

constexpr uint32_t vramAddressMask = 0xFFFF;
constexpr uint32_t patternBytes = 32;
constexpr uint32_t patternRowBytes = 4;
constexpr uint32_t scrollValueMask = 0x3FF;

// Name-table and attribute word fields.
constexpr uint32_t entryPriority = 0x8000;
constexpr uint32_t entryVFlip = 0x1000;
constexpr uint32_t entryHFlip = 0x0800;
constexpr uint32_t entryPatternMask = 0x07FF;
inline uint32_t entryPalette(uint32_t entry) { return (entry >> 13) & 3; }

// The registers as latched for a line (what vdpGetLineReg reads), straight from the slot: the
// renderer asks only for registers 0-24 of display lines, which always have a slot. The fields
// are read with the accessors of vdp/registers.h over the slot's image.
inline const uint8_t* lineRegs(int line) { return vdpLineRegs[line].regs; }
inline uint32_t lineReg(int index, int line) { return vdpLineRegs[line].regs[index]; }
inline bool lineIsH40(int line) { return vdpIsH40(lineRegs(line)); }
inline bool lineHIntOn(int line) { return vdpHIntEnabled(lineRegs(line)); }
inline bool lineDisplayOn(int line) { return vdpDisplayEnabled(lineRegs(line)); }
inline bool lineTwoCellVScroll(int line) { return vdpTwoCellVScroll(lineRegs(line)); }

// Table bases in VRAM.
inline uint32_t planeANameTable(int line) { return vdpPlaneATableBase(lineRegs(line)); }
inline uint32_t planeBNameTable(int line) { return vdpPlaneBTableBase(lineRegs(line)); }
inline uint32_t windowNameTable(int line) { return vdpWindowTableBase(lineRegs(line)); }
inline uint32_t hScrollTable(int line) { return vdpHScrollTableBase(lineRegs(line)); }

inline uint32_t vramWord(uint32_t address)
{
    return static_cast<uint32_t>(vram[address & vramAddressMask]) << 8 |
           vram[(address + 1) & vramAddressMask];
}

// A pattern row as one word, pixel column 0 in the top nibble. Pattern rows start at multiples
// of 4, so the four bytes never straddle the end of VRAM.
inline uint32_t patternRow(uint32_t address)
{
    const uint8_t* row = vram + (address & vramAddressMask & ~3u);
    return static_cast<uint32_t>(row[0]) << 24 | static_cast<uint32_t>(row[1]) << 16 |
           static_cast<uint32_t>(row[2]) << 8 | row[3];
}

// Plane size code (vdpPlaneSize, its width or its height code) to cells: 0 -> 32, 1 or 2 -> 64, 3 -> 128.
inline uint32_t planeCells(uint32_t code)
{
    static constexpr uint32_t CELLS[4] = {32, 64, 64, 128};
    return CELLS[code & 3];
}

// --- pixel rules -------------------------------------------------------------------------------------
// What a layer does with one opaque pixel of colour c (1-15) against the tag already there.

struct PixelContext {
    const uint8_t* palette;  // colour-table entry 0 of the pixel's palette on its line
    uint32_t paletteIndex;   // 0-3, for the shadow/highlight operators
    uint32_t shadowMask;
    uint32_t highlightBits;
    uint8_t layerTag;
    uint8_t spritePriority;
};

template <class D>
inline void storeColor(uint8_t* pixel, const PixelContext& ctx, uint32_t c)
{
    D::store(pixel, ctx.palette + c * D::entryBytes);
}

// Plane B's low-priority pixels go down whatever is there.
struct RuleLowB {
    template <class D>
    static void put(uint8_t* pixel, uint8_t*, const PixelContext& ctx, uint32_t c)
    {
        storeColor<D>(pixel, ctx, c);
    }
};

// Plane A's and the window's low-priority pixels only cover what has no priority yet.
struct RuleLowA {
    template <class D>
    static void put(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
    {
        if (*tag == tagFree) storeColor<D>(pixel, ctx, c);
    }
};

// High-priority plane and window pixels cover everything and claim the pixel.
struct RuleHigh {
    template <class D>
    static void put(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
    {
        storeColor<D>(pixel, ctx, c);
        *tag = ctx.layerTag;
    }
};

// A sprite pixel claims any pixel that no sprite has claimed; it shows only where its priority
// beats what the planes left, but hides the pixel from later sprites either way.
struct RuleSprite {
    template <class D>
    static void put(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
    {
        const uint8_t t = *tag;
        if (ctx.layerTag > t) {
            if (ctx.spritePriority > t) storeColor<D>(pixel, ctx, c);
            *tag = ctx.layerTag;
        }
    }
};

// In shadow/highlight mode palette 3 colours 15 and 14 halve or brighten what lies below instead
// of drawing; a sprite pixel that loses to a plane pixel leaves the tag alone.
struct RuleSpriteShadow {
    static constexpr uint32_t operatorPalette = 3;
    static constexpr uint32_t shadowColor = 15;
    static constexpr uint32_t highlightColor = 14;

    template <class D>
    static void put(uint8_t* pixel, uint8_t* tag, const PixelContext& ctx, uint32_t c)
    {
        if (ctx.spritePriority <= *tag) return;
        if (ctx.paletteIndex == operatorPalette && c == shadowColor)
            D::shadow(pixel, ctx.shadowMask, 0);
        else if (ctx.paletteIndex == operatorPalette && c == highlightColor)
            D::shadow(pixel, ctx.shadowMask, ctx.highlightBits);
        else
            storeColor<D>(pixel, ctx, c);
        *tag = ctx.layerTag;
    }
};

// --- the pattern-row loop ------------------------------------------------------------------------------
// Draws display columns first..last (0-7) of one pattern row; pixel and tag point at the place of
// column first. Without the horizontal flip display column e is pattern column e (nibble 7 - e
// from the bottom), with it pattern column 7 - e.
template <class D, class Rule, bool HFlip>
inline void drawPatternRow(uint8_t* pixel, uint8_t* tag, uint32_t bits, const PixelContext& ctx,
                           int first, int last)
{
    for (int e = first; e <= last; ++e, pixel += D::bytesPerPixel, ++tag) {
        const uint32_t c = HFlip ? (bits >> (4 * e)) & 15 : (bits >> (28 - 4 * e)) & 15;
        if (c != 0) Rule::template put<D>(pixel, tag, ctx, c);
    }
}

// The same for all eight columns: with fixed bounds the loop unrolls into constant shifts.
template <class D, class Rule, bool HFlip>
inline void drawPatternRow8(uint8_t* pixel, uint8_t* tag, uint32_t bits, const PixelContext& ctx)
{
    for (int e = 0; e < 8; ++e) {
        const uint32_t c = HFlip ? (bits >> (4 * e)) & 15 : (bits >> (28 - 4 * e)) & 15;
        if (c != 0) Rule::template put<D>(pixel + e * D::bytesPerPixel, tag + e, ctx, c);
    }
}

template <class D, class Rule>
inline void drawPatternRowFlip(uint8_t* pixel, uint8_t* tag, uint32_t bits, const PixelContext& ctx,
                               int first, int last, bool hflip)
{
    if (first == 0 && last == 7) {
        if (hflip)
            drawPatternRow8<D, Rule, true>(pixel, tag, bits, ctx);
        else
            drawPatternRow8<D, Rule, false>(pixel, tag, bits, ctx);
    } else if (hflip) {
        drawPatternRow<D, Rule, true>(pixel, tag, bits, ctx, first, last);
    } else {
        drawPatternRow<D, Rule, false>(pixel, tag, bits, ctx, first, last);
    }
}

// Eight pixels of one colour-table entry. 16- and 32-bit pixels are stored a 64-bit word at a
// time; the entry is copied first, as pixel stores may alias the colour table.
template <class D>
inline void fillPixels8(uint8_t* pixel, const uint8_t* entry)
{
    uint8_t colour[D::entryBytes];
    std::memcpy(colour, entry, D::entryBytes);
    if constexpr (D::bytesPerPixel == 2 || D::bytesPerPixel == 4) {
        uint64_t word = 0;
        for (uint32_t b = 0; b < 8; b += D::bytesPerPixel)
            std::memcpy(reinterpret_cast<uint8_t*>(&word) + b, colour, D::bytesPerPixel);
        for (uint32_t b = 0; b < 8 * D::bytesPerPixel; b += 8) std::memcpy(pixel + b, &word, 8);
    } else {
        for (int e = 0; e < 8; ++e) D::store(pixel + e * D::bytesPerPixel, colour);
    }
}

// The context of a plane or window pixel of the given entry on the state's current line.
template <class D>
inline PixelContext planeContext(const RendererState& s, uint32_t entry)
{
    PixelContext ctx{};
    ctx.paletteIndex = entryPalette(entry);
    ctx.palette = s.colorTable + (s.paletteBase + ctx.paletteIndex * 16) * D::entryBytes;
    ctx.layerTag = s.layerTag;
    return ctx;
}

// --- frame-mode tile pieces (tiles_frame.cpp) --------------------------------------------------------
// One piece of a tile at the state's cursors: display rows firstRow.., rowCount of them, display
// columns firstCol..lastCol. The cursors are left as they were.
template <class D, class Rule>
void drawTilePiece(uint32_t pitch, uint32_t entry, uint32_t firstRow, uint32_t rowCount,
                   int firstCol, int lastCol);

// The routines' argument forms.
template <class D, class Rule>
inline void drawTileWhole(uint32_t pitch, uint32_t entry)
{
    drawTilePiece<D, Rule>(pitch, entry, 0, 8, 0, 7);
}

// part 0: the tile's last `rows` display rows; part 1: its first `rows`.
inline uint32_t tilePieceFirstRow(uint32_t part, uint32_t rows) { return part == 0 ? 8 - rows : 0; }

template <class D, class Rule>
inline void drawTileRows(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows)
{
    if (rows > 8) rows = 8;
    drawTilePiece<D, Rule>(pitch, entry, tilePieceFirstRow(part, rows), rows, 0, 7);
}

// Left pieces show the tile's last `fine` columns, right pieces its first 8 - fine.
template <class D, class Rule>
inline void drawTileLeft(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, uint32_t fine)
{
    if (rows > 8) rows = 8;
    if (fine > 8) fine = 8;
    drawTilePiece<D, Rule>(pitch, entry, tilePieceFirstRow(part, rows), rows,
                           8 - static_cast<int>(fine), 7);
}

template <class D, class Rule>
inline void drawTileRight(uint32_t pitch, uint32_t entry, uint32_t part, uint32_t rows, uint32_t fine)
{
    if (rows > 8) rows = 8;
    if (fine > 8) fine = 8;
    drawTilePiece<D, Rule>(pitch, entry, tilePieceFirstRow(part, rows), rows, 0,
                           7 - static_cast<int>(fine));
}

// The pitch the tile routines take, in the copy's unit.
template <class D>
inline uint32_t tilePitch(const RendererState& s)
{
    return s.targetPitch / D::pitchUnit;
}

// Surface and drawBuffer positions of display pixel (x, y).
template <class D>
inline uint8_t* surfaceAt(const RendererState& s, int xOffset, int x, int y)
{
    return s.targetPixels + static_cast<size_t>(pictureTop + y) * s.targetPitch +
           static_cast<size_t>(xOffset + x) * D::bytesPerPixel;
}
inline uint8_t* tagAt(int xOffset, int x, int y)
{
    return drawBuffer + static_cast<size_t>(y) * drawBufferPitch + xOffset + x;
}

// --- sprites (sprite_rows.cpp) -------------------------------------------------------------------------
// One cell row of a sprite at the state's cursors, display columns first..last of the row; the
// cursors advance past the row.
template <class D, class Rule>
void drawSpriteCellRow(uint32_t word, uint32_t row, int first, int last);

constexpr int spriteCoordinateOffset = 128;  // SAT column / line of display column / line 0

// The y field keeps 10 bits when register 16 bits 5-4 are both set (the interlaced plane
// height), else 9.
inline uint32_t spriteYMask(uint32_t reg16) { return (reg16 & vdpPlaneHeightMask) == vdpPlaneHeightMask ? 0x3FF : 0x1FF; }

// The fields of one 8-byte SAT entry.
struct SatEntry {
    uint32_t y;       // masked
    uint32_t width;   // cells - 1
    uint32_t height;  // cells - 1
    uint32_t link;
    uint32_t attr;
    uint32_t x;
};
inline SatEntry readSatEntry(const uint8_t* entry, uint32_t yMask)
{
    SatEntry e;
    e.y = (static_cast<uint32_t>(entry[0]) << 8 | entry[1]) & yMask;
    e.width = (entry[2] >> 2) & 3u;
    e.height = entry[2] & 3u;
    e.link = entry[3] & 0x7Fu;
    e.attr = static_cast<uint32_t>(entry[4]) << 8 | entry[5];
    e.x = (entry[6] & 1u) << 8 | entry[7];
    return e;
}

inline uint8_t spritePriorityOf(uint32_t attr) { return (attr & entryPriority) ? 2 : 1; }

// Line 0's register 12 bit 3 picks the shadow/highlight sprite renderers in both modes.
inline bool spriteShadowMode() { return vdpShadowHighlight(lineRegs(0)); }

// Cells are stored column by column: the word of a sprite's leftmost column on screen (its
// top cell before the vertical flip), and the step from one column to the next.
inline uint32_t spriteFirstColumnWord(uint32_t attr, uint32_t widthCells, uint32_t heightCells)
{
    return (attr & entryHFlip) ? attr + heightCells * (widthCells - 1) : attr;
}
inline uint32_t nextSpriteColumnWord(uint32_t word, uint32_t attr, uint32_t heightCells)
{
    return ((attr & entryHFlip) ? word - heightCells : word + heightCells) & 0xFFFF;
}

// With the sprite cell limit on, a cell row drawn on a display line takes one cell of that
// line's budget; when none is left the row is dropped and the overflow flag raised.
inline bool takeSpriteCell(int line)
{
    if (vdpSpriteScan.lineCellCount[line] >= vdpSpriteScan.lineCellLimit) {
        vdpSetSpriteOverflow();
        return false;
    }
    ++vdpSpriteScan.lineCellCount[line];
    return true;
}
