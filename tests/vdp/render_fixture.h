// Hand-built VDP states for the renderer tests: the machine's memories allocated at their exact
// sizes (so the sanitizers see any access outside them), per-line registers and snapshots set
// directly, a memory surface with padded rows and guard bytes, and a colour scheme that lets every
// surface pixel be decoded back to the CRAM colour it came from. A small per-pixel model of the
// planes and the window gives the expected pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "machine/machine.h"
#include "tools/headless/memory_surface.h"
#include "vdp/render/renderer.h"
#include "vdp/vdp.h"

// A 9-bit console colour: blue << 6 | green << 3 | red, 3 bits each.
using Color9 = uint32_t;

// The test colour scheme: CRAM index i on a line of "variant" v (1-7) is red i & 7, green i >> 3,
// blue v, so the decoded colour names both the index and the variant; the border decodes as 0.
inline Color9 schemeColor(uint32_t index, uint32_t variant = 1) { return variant << 6 | (index & 63); }
inline uint16_t cramWordOf(Color9 c)
{
    return static_cast<uint16_t>(((c >> 6) & 7) << 9 | ((c >> 3) & 7) << 5 | (c & 7) << 1);
}

constexpr uint32_t testRowPadding = 12;  // bytes past each 320-pixel row (pitch stays a whole pixel count)
constexpr uint32_t testGuardBytes = 256;
constexpr uint32_t allLayers = 0xF;
const uint32_t ALL_DEPTHS[3] = {16, 24, 32};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(allocMachineMemory(), 1);
        std::memset(vram, 0, vramSize);
        std::memset(displayVsram, 0, displayVsramSize);
        std::memset(displayHScrollRam, 0, displayHScrollRamSize);
        std::memset(displayCram, 0, displayCramSize);
        std::memset(drawBuffer, 0x77, drawBufferSize);  // the root must clear it
        std::memset(vdpLineRegs, 0, sizeof vdpLineRegs);
        std::memset(vdpRegs, 0, vdpRegCount);
        // No sprite list or line list of an earlier test survives (the tables are freed at tear-down).
        for (RendererState* st : {&rendererState16, &rendererState24, &rendererState32}) {
            ASSERT_EQ(st->colorTable, nullptr);
            std::memset(static_cast<void*>(st), 0, sizeof *st);
        }
        ASSERT_EQ(vdpAllocColorTable16(), 1);
        ASSERT_EQ(vdpAllocColorTable24(), 1);
        ASSERT_EQ(vdpAllocColorTable32(), 1);
        vdpSpriteOverEmulation = 0;
        for (int line = 0; line < vdpLineSlots; ++line)
            for (uint32_t i = 0; i < 64; ++i) setCram(line, i, schemeColor(i));
        setReg(1, 0x40);  // display on
        setReg(12, 0x81); // H40
    }
    void TearDown() override
    {
        renderTarget = nullptr;
        vdpFreeColorTable16();
        vdpFreeColorTable24();
        vdpFreeColorTable32();
        freeMachineMemory();
    }

    // --- state ------------------------------------------------------------------------------------
    static void setReg(int index, uint8_t value)
    {
        for (int line = 0; line < vdpLineSlots; ++line) vdpLineRegs[line].regs[index] = value;
    }
    static void setLineReg(int line, int index, uint8_t value) { vdpLineRegs[line].regs[index] = value; }
    static void setLinesReg(int from, int to, int index, uint8_t value)
    {
        for (int line = from; line <= to; ++line) vdpLineRegs[line].regs[index] = value;
    }
    static void setCram(int line, uint32_t index, Color9 c)
    {
        const uint16_t w = cramWordOf(c);
        displayCram[line * 128 + index * 2] = static_cast<uint8_t>(w >> 8);
        displayCram[line * 128 + index * 2 + 1] = static_cast<uint8_t>(w);
    }
    static void setCramWord(int line, uint32_t index, uint16_t w)
    {
        displayCram[line * 128 + index * 2] = static_cast<uint8_t>(w >> 8);
        displayCram[line * 128 + index * 2 + 1] = static_cast<uint8_t>(w);
    }
    static void putWord(uint8_t* at, uint16_t w)
    {
        at[0] = static_cast<uint8_t>(w >> 8);
        at[1] = static_cast<uint8_t>(w);
    }
    // Writes straight into VRAM and, as the data port and DMA do, tells the sprite line scan and
    // the line-mode planes.
    static void vramPut(uint32_t address, uint16_t w)
    {
        vram[address & 0xFFFF] = static_cast<uint8_t>(w >> 8);
        vram[(address + 1) & 0xFFFF] = static_cast<uint8_t>(w);
        vdpNoteVramWrite(address);
        vdpNoteVramWrite(address + 1);
    }
    static uint16_t vramGet(uint32_t address)
    {
        return static_cast<uint16_t>(vram[address & 0xFFFF] << 8 | vram[(address + 1) & 0xFFFF]);
    }
    // VSRAM word k (even k plane A, odd k plane B) of a line's snapshot.
    static void setVsram(int line, int k, uint16_t v) { putWord(displayVsram + line * 80 + 2 * k, v); }
    static void setVsramAll(int k, uint16_t v)
    {
        for (int line = 0; line < vdpLineSlots; ++line) setVsram(line, k, v);
    }
    static void setHScrollSnapshot(int line, uint16_t a, uint16_t b)
    {
        putWord(displayHScrollRam + line * 4, a);
        putWord(displayHScrollRam + line * 4 + 2, b);
    }
    // A tile from 8 rows of 8 nibbles, pixel column 0 in the top nibble; the renderer's caches are
    // told, as by a data port write.
    static void putTile(uint32_t tile, const uint32_t rows[8])
    {
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 4; ++b) {
                const uint32_t address = (tile * 32 + r * 4 + b) & 0xFFFF;
                vram[address] = static_cast<uint8_t>(rows[r] >> (24 - 8 * b));
                vdpNoteVramWrite(address);
            }
    }
    static void putSolidTile(uint32_t tile, uint32_t c)
    {
        uint32_t rows[8];
        for (uint32_t& r : rows) r = c * 0x11111111u;
        putTile(tile, rows);
    }
    // Random pattern data in tiles [first, first + count), about a quarter of the pixels transparent.
    static void randomTiles(std::mt19937& rng, uint32_t first, uint32_t count)
    {
        for (uint32_t t = first; t < first + count; ++t)
            for (uint32_t i = 0; i < 32; ++i) {
                uint8_t b = 0;
                for (int n = 0; n < 2; ++n) {
                    uint32_t c = rng() % 16;
                    if (rng() % 4 == 0) c = 0;
                    b = static_cast<uint8_t>(b << 4 | c);
                }
                vram[(t * 32 + i) & 0xFFFF] = b;
            }
    }
    // A random name table: tiles [firstTile, firstTile + tileCount), all palettes, flips, priorities.
    static void randomNameTable(std::mt19937& rng, uint32_t base, uint32_t cells, uint32_t firstTile,
                                uint32_t tileCount)
    {
        for (uint32_t i = 0; i < cells; ++i) {
            const uint32_t flags = rng() & 0xF800;
            vramPut(base + 2 * i, static_cast<uint16_t>(flags | (firstTile + rng() % tileCount)));
        }
    }

    // --- rendering ----------------------------------------------------------------------------------
    void render(MemorySurface& s, uint32_t depth, uint32_t layerMask, uint32_t lineMode,
                uint32_t highColor = 0)
    {
        ASSERT_TRUE(memorySurfaceInit(s, depth, testRowPadding, testGuardBytes));
        renderTarget = &s.surface;
        if (depth == 16) vdpRenderFrame16(layerMask, highColor, lineMode);
        if (depth == 24) vdpRenderFrame24(layerMask, lineMode);
        if (depth == 32) vdpRenderFrame32(layerMask, lineMode);
        EXPECT_TRUE(memorySurfaceGuardsIntact(s));
        EXPECT_FALSE(s.locked);
    }

    static int xOffset() { return (vdpLineRegs[0].regs[12] & 0x80) ? 0 : 32; }
    static int pictureWidth() { return (vdpLineRegs[0].regs[12] & 0x80) ? 320 : 256; }

    // The colour at surface pixel (x, y), decoded back to 3 bits a component.
    static Color9 surfaceColor(const MemorySurface& s, int x, int y, uint32_t highColor = 0)
    {
        const uint32_t rgb = memorySurfaceRgb(s, x, y, highColor);
        return ((rgb >> 5) & 7) << 6 | ((rgb >> 13) & 7) << 3 | ((rgb >> 21) & 7);
    }
    // The colour of display pixel (sx, sy).
    static Color9 pixel(const MemorySurface& s, int sx, int sy, uint32_t highColor = 0)
    {
        return surfaceColor(s, xOffset() + sx, pictureTop + sy, highColor);
    }
    static uint8_t tag(int sx, int sy) { return drawBuffer[sy * 320 + xOffset() + sx]; }

    // The whole picture: 224 rows of pictureWidth() colours.
    static std::vector<Color9> picture(const MemorySurface& s, uint32_t highColor = 0)
    {
        std::vector<Color9> out;
        const int w = pictureWidth();
        for (int y = 0; y < pictureLines; ++y)
            for (int x = 0; x < w; ++x) out.push_back(pixel(s, x, y, highColor));
        return out;
    }
    static std::vector<uint8_t> tags() { return std::vector<uint8_t>(drawBuffer, drawBuffer + drawBufferSize); }

    // --- a per-pixel model of planes and window ---------------------------------------------------------
    struct ModelPixel {
        uint32_t index;  // CRAM index, palette x 16 + colour
        bool opaque;
        bool high;
    };
    // Pixel (x, y) of a plane whose name table is `nt` and whose size is w x h cells (x, y wrap).
    static ModelPixel planePixel(uint32_t nt, uint32_t rowEntries, uint32_t wCells, uint32_t hCells,
                                 uint32_t x, uint32_t y)
    {
        x &= wCells * 8 - 1;
        y &= hCells * 8 - 1;
        return cellPixel(vramGet(nt + (y / 8) * 2 * rowEntries + 2 * (x / 8)), x & 7, y & 7);
    }
    static ModelPixel cellPixel(uint16_t entry, uint32_t col, uint32_t row)
    {
        if (entry & 0x1000) row = 7 - row;
        if (entry & 0x0800) col = 7 - col;
        const uint8_t b = vram[((entry & 0x7FF) * 32 + row * 4 + col / 2) & 0xFFFF];
        const uint32_t c = (col & 1) ? b & 15 : b >> 4;
        return {((entry >> 13) & 3) * 16 + c, c != 0, (entry & 0x8000) != 0};
    }
    static uint32_t cellsOf(uint32_t code)
    {
        static const uint32_t CELLS[4] = {32, 64, 64, 128};
        return CELLS[code & 3];
    }

    // The frame-mode picture of planes B and A (and the window when asked) as line 0's registers,
    // line 0's V-scroll snapshot and VRAM give it: colours of line 0, tags.
    struct ModelPicture {
        std::vector<Color9> colors;
        std::vector<uint8_t> tags;  // per display pixel, W wide
    };
    ModelPicture modelFramePlanes(uint32_t layerMask) const
    {
        const uint8_t* r = vdpLineRegs[0].regs;
        const bool h40 = (r[12] & 0x80) != 0;
        const int w = h40 ? 320 : 256;
        ModelPicture m;
        m.colors.assign(static_cast<size_t>(w) * 224, schemeColor(r[7] & 0x3F));
        m.tags.assign(static_cast<size_t>(w) * 224, 0);
        if (!(r[1] & 0x40)) return m;
        const uint32_t wc = cellsOf(r[16]), hc = cellsOf(r[16] >> 4);
        const uint32_t hsBase = (r[13] & 0x3F) << 10;
        const bool twoCell = (r[11] & 4) != 0;
        for (int p = 1; p >= 0; --p) {
            if (!(layerMask & (p ? 2 : 1))) continue;
            const uint32_t nt = p ? (r[4] & 7) << 13 : (r[2] & 0x38) << 10;
            const uint32_t h = vramGet(hsBase + 2 * p) & 0x3FF;
            const uint32_t fine = h & 7;
            for (int sy = 0; sy < 224; ++sy) {
                if (p == 0 && !planeALine(r[18], sy)) continue;
                for (int sx = 0; sx < w; ++sx) {
                    uint32_t k = fine ? (sx < static_cast<int>(fine) ? 0 : (sx - fine) / 8 + 1) : sx / 8;
                    uint32_t q = (h & 15) == 0 ? k / 2 : (k < 4 ? 0 : k / 2 - 1);
                    const uint32_t vsByte = 2 * p + (twoCell ? 4 * q : 0);
                    const uint32_t vs = (displayVsram[vsByte] << 8 | displayVsram[vsByte + 1]) & 0x3FF;
                    const ModelPixel px = planePixel(nt, wc, wc, hc, sx - h, sy + vs);
                    apply(m, w, sx, sy, px, p == 1);
                }
            }
        }
        if (layerMask & 8) modelWindow(m, w, false);
        return m;
    }
    // Plane A's lines beside the window's full-width rows.
    static bool planeALine(uint8_t r18, int sy)
    {
        const int vp8 = (r18 & 0x1F) * 8;
        return (r18 & 0x80) ? sy < vp8 : sy >= vp8;
    }
    static void apply(ModelPicture& m, int w, int sx, int sy, const ModelPixel& px, bool planeB,
                      uint32_t variant = 1)
    {
        if (!px.opaque) return;
        const size_t i = static_cast<size_t>(sy) * w + sx;
        if (px.high) {
            m.colors[i] = schemeColor(px.index, variant);
            m.tags[i] = 1;
        } else if (planeB || m.tags[i] == 0) {
            m.colors[i] = schemeColor(px.index, variant);
        }
    }
    // The window over the model, by each tile row's registers (line 8R + 1).
    void modelWindow(ModelPicture& m, int w, bool lineMode) const
    {
        const uint8_t* r0 = vdpLineRegs[0].regs;
        const bool hint = (r0[0] & 0x10) != 0;
        if (!hint && !(r0[1] & 0x40)) return;
        const bool h40 = (r0[12] & 0x80) != 0;
        const int cells = h40 ? 40 : 32;
        const uint32_t rowBytes = h40 ? 128 : 64;
        for (int row = 0; row < 28; ++row) {
            const uint8_t* r = vdpLineRegs[8 * row + 1].regs;
            if (hint && !(vdpLineRegs[8 * row].regs[1] & 0x40)) continue;
            const uint32_t variant = hint && lineMode ? variantOf(8 * row) : 1;
            const uint32_t base = (r[3] & 0x3E) << 10;
            bool full = (r[18] & 0x80) ? static_cast<uint32_t>(row) >= (r[18] & 0x1Fu)
                                       : static_cast<uint32_t>(row) < (r[18] & 0x1Fu);
            for (int c = 0; c < cells; ++c) {
                bool in = full;
                if (!full) {
                    const int split = 2 * (r[17] & 0x1F);
                    in = (r[17] & 0x80) ? c >= split : c < split;
                }
                if (!in) continue;
                const uint16_t entry = vramGet(base + row * rowBytes + 2 * c);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        ModelPixel px = cellPixel(entry, x, y);
                        apply(m, w, 8 * c + x, 8 * row + y, px, false, variant);
                    }
            }
        }
    }
    // The variant of a line's colours in the scheme: read back from its CRAM index 1.
    static uint32_t variantOf(int line) { return (displayCram[line * 128 + 2] >> 1) & 7; }

    // Compares a rendered picture with a model, reporting the first few differences.
    static void expectPicture(const MemorySurface& s, const ModelPicture& m, bool withTags = true,
                              uint32_t highColor = 0)
    {
        const int w = pictureWidth();
        int reported = 0;
        for (int y = 0; y < 224 && reported < 5; ++y)
            for (int x = 0; x < w && reported < 5; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                const Color9 got = pixel(s, x, y, highColor);
                if (got != m.colors[i]) {
                    ADD_FAILURE() << "colour at (" << x << ", " << y << "): " << std::oct << got
                                  << " expected " << m.colors[i] << std::dec;
                    ++reported;
                }
                if (withTags && tag(x, y) != m.tags[i]) {
                    ADD_FAILURE() << "tag at (" << x << ", " << y << "): " << int(tag(x, y))
                                  << " expected " << int(m.tags[i]);
                    ++reported;
                }
            }
    }
};
