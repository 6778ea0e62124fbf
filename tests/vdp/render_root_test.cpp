// Renderer roots: colour conversion per depth, border and backdrop, the layer switches, failures
// of the surface, colour-table selection, the three depths drawing the same picture, and the
// converted colours that one frame leaves for the next.
#include <set>
#include <string>

#include "tests/vdp/render_fixture.h"

namespace {

struct ConversionCase {
    uint16_t cram;
    uint16_t rgb555;
    uint16_t rgb565;
    uint32_t rgb888;
};
const ConversionCase CONVERSIONS[] = {
    {0x0EEE, 0x739C, 0xE71C, 0xE0E0E0},  // white
    {0x000E, 0x7000, 0xE000, 0xE00000},  // red
    {0x00E0, 0x0380, 0x0700, 0x00E000},  // green
    {0x0E00, 0x001C, 0x001C, 0x0000E0},  // blue
    {0x0000, 0x0000, 0x0000, 0x000000},
    {0x0246, 0x3104, 0x6204, 0x604020},  // r 3, g 2, b 1
    {0xF111, 0x0000, 0x0000, 0x000000},  // only bits 3-1 of each nibble count
};

TEST_F(RenderTest, ColourTablesConvertEveryComponentToTheTopBitsOfItsField)
{
    for (const ConversionCase& c : CONVERSIONS) {
        SCOPED_TRACE(c.cram);
        setCramWord(0, 5, c.cram);
        setCramWord(262, 63, c.cram);
        std::memset(rendererState24.colorTable, 0xCC, colorTableEntries * 4);
        vdpConvertColors16(0);
        EXPECT_EQ(vdpLookupColor16(5), c.rgb555);
        EXPECT_EQ(vdpLookupColor16(262 * 64 + 63), c.rgb555);
        vdpConvertColors16(1);
        EXPECT_EQ(vdpLookupColor16(5), c.rgb565);
        vdpConvertColors32();
        EXPECT_EQ(vdpLookupColor32(5), c.rgb888);
        EXPECT_EQ(vdpLookupColor32(262 * 64 + 63), c.rgb888);
        vdpConvertColors24();
        const uint8_t* e = rendererState24.colorTable + 5 * 4;
        EXPECT_EQ(e[0], c.rgb888 & 0xFF);
        EXPECT_EQ(e[1], (c.rgb888 >> 8) & 0xFF);
        EXPECT_EQ(e[2], c.rgb888 >> 16);
        EXPECT_EQ(e[3], 0xCC) << "the fourth byte of a 24-bit entry is never written";
        EXPECT_EQ(vdpLookupColor24(5), c.rgb888);
    }
}

TEST_F(RenderTest, ConversionSetsTheShadowAndHighlightConstantsOfTheFormat)
{
    vdpConvertColors16(0);
    EXPECT_EQ(rendererState16.shadowMask, 0x3DEFu);
    EXPECT_EQ(rendererState16.highlightBits, 0x4210u);
    vdpConvertColors16(1);
    EXPECT_EQ(rendererState16.shadowMask, 0x7BEFu);
    EXPECT_EQ(rendererState16.highlightBits, 0x8410u);
    vdpConvertColors24();
    EXPECT_EQ(rendererState24.shadowMask, 0x7Fu);
    EXPECT_EQ(rendererState24.highlightBits, 0x80u);
    vdpConvertColors32();
    EXPECT_EQ(rendererState32.shadowMask, 0x7F7F7Fu);
    EXPECT_EQ(rendererState32.highlightBits, 0x808080u);
}

// H32 with a blue backdrop: border black, picture columns 32-287 of rows 8-231 blue.
TEST_F(RenderTest, H32BorderAndBackdrop)
{
    setReg(12, 0x00);
    setReg(7, 0x21);
    for (int line = 0; line < vdpLineSlots; ++line) setCramWord(line, 0x21, 0x0E00);
    for (uint32_t depth : ALL_DEPTHS) {
        for (uint32_t highColor = 0; highColor < (depth == 16 ? 2u : 1u); ++highColor) {
            SCOPED_TRACE(depth);
            MemorySurface s;
            render(s, depth, 0, 0, highColor);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) {
                    const bool picture = y >= 8 && y < 232 && x >= 32 && x < 288;
                    ASSERT_EQ(surfaceColor(s, x, y, highColor), picture ? 7u << 6 : 0u)
                        << "at " << x << ", " << y;
                }
            EXPECT_EQ(s.lockCount, 1u);
            EXPECT_EQ(s.unlockCount, 1u);
        }
    }
}

TEST_F(RenderTest, H40BackdropFillsTheWholeWidthAndUsesLine0Colours)
{
    setReg(7, 0x05);
    setReg(0, 0x10);  // H-interrupts on: per-line colours elsewhere, never for the backdrop
    for (int line = 1; line < vdpLineSlots; ++line) setCram(line, 5, schemeColor(5, 3));
    for (uint32_t depth : ALL_DEPTHS) {
        SCOPED_TRACE(depth);
        MemorySurface s;
        render(s, depth, allLayers, 1);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(surfaceColor(s, x, y), (y >= 8 && y < 232) ? schemeColor(5) : 0u);
    }
}

TEST_F(RenderTest, LayerMaskZeroLeavesOnlyBorderAndBackdrop)
{
    putSolidTile(1, 3);
    for (uint32_t i = 0; i < 64 * 32; ++i) {
        vramPut(0xC000 + 2 * i, 0x8001);  // plane A
        vramPut(0xE000 + 2 * i, 0x0001);  // plane B
        vramPut(0xB000 + 2 * i, 0x8001);  // window
    }
    setReg(2, 0x30);
    setReg(4, 0x07);
    setReg(3, 0x2C);
    setReg(18, 0x9F);
    setReg(7, 0x02);
    MemorySurface s;
    render(s, 32, 0, 0);
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(s, x, y), schemeColor(2));
    for (uint8_t t : tags()) ASSERT_EQ(t, 0) << "drawBuffer is cleared every frame";
    render(s, 32, allLayers, 0);
    EXPECT_EQ(pixel(s, 100, 100), schemeColor(3));
}

TEST_F(RenderTest, FailedLockDrawsNothingAndDoesNotUnlock)
{
    putSolidTile(1, 3);
    for (uint32_t i = 0; i < 64 * 32; ++i) vramPut(0xE000 + 2 * i, 0x8001);
    setReg(4, 0x07);
    setReg(7, 0x02);
    for (uint32_t depth : ALL_DEPTHS) {
        SCOPED_TRACE(depth);
        MemorySurface s;
        ASSERT_TRUE(memorySurfaceInit(s, depth, testRowPadding, testGuardBytes));
        s.failLock = true;
        renderTarget = &s.surface;
        if (depth == 16) vdpRenderFrame16(allLayers, 0, 0);
        if (depth == 24) vdpRenderFrame24(allLayers, 0);
        if (depth == 32) vdpRenderFrame32(allLayers, 0);
        EXPECT_EQ(s.lockCount, 0u);
        EXPECT_EQ(s.unlockCount + s.badUnlockCount, 0u);
        EXPECT_TRUE(memorySurfaceGuardsIntact(s));
        // The fills before the lock still happened; no plane pixel did.
        EXPECT_EQ(pixel(s, 10, 10), schemeColor(2));
        for (uint8_t t : tags()) ASSERT_EQ(t, 0);
        // The next frame tries again.
        s.failLock = false;
        if (depth == 16) vdpRenderFrame16(allLayers, 0, 0);
        if (depth == 24) vdpRenderFrame24(allLayers, 0);
        if (depth == 32) vdpRenderFrame32(allLayers, 0);
        EXPECT_EQ(s.unlockCount, 1u);
        EXPECT_EQ(pixel(s, 10, 10), schemeColor(3));
    }
}

TEST_F(RenderTest, NoColourTableOrNoSurfaceDrawsNothing)
{
    MemorySurface s;
    ASSERT_TRUE(memorySurfaceInit(s, 32, testRowPadding, testGuardBytes));
    renderTarget = &s.surface;
    vdpFreeColorTable32();
    vdpRenderFrame32(allLayers, 0);
    EXPECT_EQ(s.fillCount, 0u);
    EXPECT_EQ(s.lockCount, 0u);
    for (uint8_t b : s.storage) ASSERT_EQ(b, memorySurfaceGuardByte);
    ASSERT_EQ(vdpAllocColorTable32(), 1);
    renderTarget = nullptr;
    vdpRenderFrame32(allLayers, 0);  // must simply return
    vdpRenderFrame16(allLayers, 0, 1);
    vdpRenderFrame24(allLayers, 1);
}

TEST_F(RenderTest, AllocationSelectsTheCopyByDepth)
{
    vdpFreeColorTable16();
    vdpFreeColorTable24();
    vdpFreeColorTable32();
    ASSERT_EQ(vdpAllocColorTable(8), 1);
    EXPECT_EQ(rendererDepth, 8u);
    EXPECT_NE(rendererState24.colorTable, nullptr);
    EXPECT_EQ(rendererState16.colorTable, nullptr);
    EXPECT_EQ(rendererState32.colorTable, nullptr);
    vdpFreeColorTable();
    EXPECT_EQ(rendererState24.colorTable, nullptr);
    ASSERT_EQ(vdpAllocColorTable(16), 1);
    EXPECT_NE(rendererState16.colorTable, nullptr);
    EXPECT_EQ(rendererState24.colorTable, nullptr);
    vdpFreeColorTable();
    EXPECT_EQ(rendererState16.colorTable, nullptr);
    ASSERT_EQ(vdpAllocColorTable(32), 1);
    EXPECT_NE(rendererState32.colorTable, nullptr);
    vdpFreeColorTable();
    EXPECT_EQ(rendererState32.colorTable, nullptr);
    // Leave the fixture's tables in place.
    ASSERT_EQ(vdpAllocColorTable16(), 1);
    ASSERT_EQ(vdpAllocColorTable24(), 1);
    ASSERT_EQ(vdpAllocColorTable32(), 1);
}

// One busy scene drawn in both modes by every depth: the same colours after conversion, the same tags.
TEST_F(RenderTest, TheThreeDepthsDrawTheSamePicture)
{
    std::mt19937 rng(6);
    randomTiles(rng, 0, 256);
    randomNameTable(rng, 0xC000, 64 * 32, 1, 255);  // plane A
    randomNameTable(rng, 0xE000, 64 * 32, 1, 255);  // plane B
    randomNameTable(rng, 0xB000, 64 * 32, 1, 255);  // window
    setReg(2, 0x30);
    setReg(4, 0x07);
    setReg(3, 0x2C);
    setReg(16, 0x01);
    setReg(13, 0x3E);  // H-scroll table at 0xF800
    vramPut(0xF800, 13);
    vramPut(0xF802, 301);
    setVsramAll(0, 21);
    setVsramAll(1, 6);
    setReg(17, 0x85);
    setReg(18, 0x04);
    setReg(7, 0x11);
    for (uint32_t i = 0; i < 64; ++i) setCram(0, i, (i * 37 + 11) & 0x1FF);

    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        SCOPED_TRACE(lineMode);
        MemorySurface s16, s24, s32, s565;
        render(s16, 16, allLayers, lineMode, 0);
        const std::vector<uint8_t> tags16 = tags();
        render(s565, 16, allLayers, lineMode, 1);
        render(s24, 24, allLayers, lineMode);
        const std::vector<uint8_t> tags24 = tags();
        render(s32, 32, allLayers, lineMode);
        EXPECT_EQ(picture(s16), picture(s32));
        EXPECT_EQ(picture(s565, 1), picture(s32));
        EXPECT_EQ(picture(s24), picture(s32));
        EXPECT_EQ(tags16, tags());
        EXPECT_EQ(tags24, tags());
        const std::vector<Color9> p32 = picture(s32);
        const std::set<Color9> distinct(p32.begin(), p32.end());
        EXPECT_GT(distinct.size(), 30u) << "the scene must be busy for the comparison to mean much";
    }
}

// --- converted colours kept from frame to frame -------------------------------------------------------
// A frame converts only the colour lines it can read whose snapshot changed. Each case draws a
// frame, changes the snapshot or the way of drawing, and draws again; the second picture must
// differ from the first and equal the picture of a colour table that starts from nothing.

class ColourCacheTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::mt19937 rng(24);
        randomTiles(rng, 0, 256);
        randomNameTable(rng, 0xC000, 64 * 32, 1, 255);  // plane A
        randomNameTable(rng, 0xE000, 64 * 32, 1, 255);  // plane B
        setReg(0, 0x10);   // H-interrupts on: line mode takes each line's colours
        setReg(2, 0x30);
        setReg(4, 0x07);
        setReg(16, 0x01);  // 64 x 32 planes
        setReg(7, 0x11);   // backdrop: palette 1, colour 1
        // Each line's colours carry a variant of their own, so a line drawn from another line's
        // colours shows.
        for (int line = 0; line < vdpLineSlots; ++line)
            for (uint32_t i = 0; i < 64; ++i) setCram(line, i, schemeColor(i, 1 + line % 7));
    }

    // Drops the depth's table and takes a new one that holds garbage, as a fresh allocation may.
    static void freshColourTable(uint32_t depth)
    {
        RendererState* st = depth == 16 ? &rendererState16 : depth == 24 ? &rendererState24 : &rendererState32;
        if (depth == 16) vdpFreeColorTable16();
        if (depth == 24) vdpFreeColorTable24();
        if (depth == 32) vdpFreeColorTable32();
        const int allocated = depth == 16 ? vdpAllocColorTable16() : depth == 24 ? vdpAllocColorTable24() : vdpAllocColorTable32();
        ASSERT_EQ(allocated, 1);
        std::memset(st->colorTable, 0xCC, colorTableEntries * (depth == 16 ? 2 : 4));
    }
};

struct ColourCacheCase {
    const char* name;
    uint32_t firstLineMode, firstHighColor;
    void (*change)();
    uint32_t lineMode, highColor;
    bool only16;
};

void noChange() {}
// A CRAM write during line 99: lines 100 on latch the new colours.
void writeFromLine100()
{
    for (int line = 100; line < vdpLineSlots; ++line)
        for (uint32_t i = 0; i < 64; ++i) {
            const uint16_t w = cramWordOf(schemeColor(63 - i, 1 + (line + 3) % 7));
            displayCram[line * 128 + i * 2] = static_cast<uint8_t>(w >> 8);
            displayCram[line * 128 + i * 2 + 1] = static_cast<uint8_t>(w);
        }
}
// One colour of one line, its low byte only.
void oneByteOnLine150() { displayCram[150 * 128 + 2 * 0x17 + 1] ^= 0x0E; }
// Line 0's colours, which frame mode draws every line with, the backdrop among them.
void writeLine0()
{
    for (uint32_t i = 0; i < 128; ++i) displayCram[i] = static_cast<uint8_t>(displayCram[i] ^ 0x04);
}

// A palette written during V-blank, another one written during line 111: lines alike in runs.
void twoPalettes()
{
    for (int line = 0; line < vdpLineSlots; ++line)
        for (uint32_t i = 0; i < 64; ++i) {
            const uint16_t w = cramWordOf(line < 112 ? schemeColor(i, 5) : schemeColor(i ^ 0x2A, 2));
            displayCram[line * 128 + i * 2] = static_cast<uint8_t>(w >> 8);
            displayCram[line * 128 + i * 2 + 1] = static_cast<uint8_t>(w);
        }
}

const ColourCacheCase COLOUR_CACHE_CASES[] = {
    {"one palette before the frame, another from line 112", 1, 0, twoPalettes, 1, 0, false},
    {"a write mid-frame shows from its line", 1, 0, writeFromLine100, 1, 0, false},
    {"one byte of one line", 1, 0, oneByteOnLine150, 1, 0, false},
    {"frame mode sees a change of line 0", 0, 0, writeLine0, 0, 0, false},
    {"line mode after frame mode reads every line", 0, 0, noChange, 1, 0, false},
    {"line mode reads line 0 after frame mode changed it", 1, 0, writeLine0, 1, 0, false},
    {"RGB565 after RGB555", 1, 0, noChange, 1, 1, true},
    {"RGB555 after RGB565 in frame mode", 0, 1, noChange, 0, 0, true},
};

TEST_F(ColourCacheTest, TheSecondFrameEqualsAFreshTable)
{
    const std::vector<uint8_t> original(displayCram, displayCram + displayCramSize);
    for (const ColourCacheCase& c : COLOUR_CACHE_CASES) {
        for (uint32_t depth : ALL_DEPTHS) {
            if (c.only16 && depth != 16) continue;
            SCOPED_TRACE(std::string(c.name) + ", depth " + std::to_string(depth));
            std::memcpy(displayCram, original.data(), displayCramSize);
            MemorySurface first, second, fresh;
            render(first, depth, allLayers, c.firstLineMode, c.firstHighColor);
            c.change();
            render(second, depth, allLayers, c.lineMode, c.highColor);
            freshColourTable(depth);
            render(fresh, depth, allLayers, c.lineMode, c.highColor);
            EXPECT_NE(first.storage, second.storage) << "the change must show for the case to mean much";
            EXPECT_EQ(second.storage, fresh.storage);
        }
    }
}

// The machine's own path to the colours: CRAM written through the data port and latched line by
// line, as the scheduler does. A frame whose latches wrote no slot is drawn from the kept table
// without comparing the slots; every frame must equal the same frame drawn from a fresh table.
void writeCramPort(uint32_t index, Color9 c)
{
    vdpWriteCtrl(static_cast<uint16_t>(0xC000 | (index * 2)));
    vdpWriteCtrl(0x0000);
    vdpWriteData(cramWordOf(c));
}

constexpr int rasterWrites = -2;  // a raster effect: a colour written before every line

struct LatchedFrame {
    const char* name;
    int writeBeforeLine;  // -1: no write; rasterWrites: colour `index` before every line
    uint32_t index;
    Color9 color;         // for rasterWrites, the variant of the line's colour is this plus the line
};
const LatchedFrame LATCHED_FRAMES[] = {
    {"the first frame", -1, 0, 0},
    {"the same colours again", -1, 0, 0},
    {"the backdrop written before line 100", 100, 0x11, schemeColor(0x2A, 6)},
    {"the next frame latches it from line 0", -1, 0, 0},
    {"nothing written", -1, 0, 0},
    {"the same value written again", 50, 0x11, schemeColor(0x2A, 6)},
    {"a plane colour written before line 0", 0, 0x13, schemeColor(0x15, 2)},
    {"a colour written before the last line", 223, 0x11, schemeColor(0x07, 4)},
    {"nothing written after it", -1, 0, 0},
    {"a raster effect on the backdrop", rasterWrites, 0x11, 0},
    {"the same raster effect again", rasterWrites, 0x11, 0},
    {"another raster effect on a plane colour", rasterWrites, 0x13, 3},
    {"nothing written after the raster", -1, 0, 0},
};

TEST_F(ColourCacheTest, LatchedCramWritesShowFromTheirLine)
{
    // Runs the frames from a fresh start and returns each frame's surface; freshEachFrame draws
    // each one from a newly allocated table.
    auto latchedFrames = [this](uint32_t depth, bool freshEachFrame) {
        vdpReset();
        std::memcpy(vdpRegs, vdpLineRegs[0].regs, vdpRegCount);
        vdpWriteCtrl(0x8F02);  // auto-increment 2
        for (uint32_t i = 0; i < 64; ++i) writeCramPort(i, schemeColor(i, 3));
        vdpForgetLineLatches();
        freshColourTable(depth);
        std::vector<std::vector<uint8_t>> pictures;
        for (const LatchedFrame& f : LATCHED_FRAMES) {
            for (int line = 0; line <= pictureLines; ++line) {
                if (line == f.writeBeforeLine) writeCramPort(f.index, f.color);
                if (f.writeBeforeLine == rasterWrites)
                    writeCramPort(f.index, schemeColor(static_cast<uint32_t>(line) & 63, 1 + (f.color + line) % 7));
                vdpLatchLine(line);
            }
            if (freshEachFrame) freshColourTable(depth);
            MemorySurface s;
            render(s, depth, allLayers, 1);
            pictures.push_back(s.storage);
        }
        return pictures;
    };
    for (uint32_t depth : ALL_DEPTHS) {
        const auto kept = latchedFrames(depth, false);
        const auto fresh = latchedFrames(depth, true);
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(std::string(LATCHED_FRAMES[i].name) + ", depth " + std::to_string(depth));
            EXPECT_EQ(kept[i], fresh[i]);
            const bool written = LATCHED_FRAMES[i].writeBeforeLine >= 0 || LATCHED_FRAMES[i].writeBeforeLine == rasterWrites;
            if (i > 0 && written && i != 5 && i != 10) {
                EXPECT_NE(fresh[i], fresh[i - 1]) << "the write must show for the case to mean much";
            }
        }
        EXPECT_EQ(fresh[5], fresh[4]) << "writing a colour's own value again changes nothing";
        EXPECT_EQ(fresh[10], fresh[9]) << "the same raster effect draws the same picture";
    }
}

// A table allocated anew holds whatever the allocator left there: the next frame converts it all.
TEST_F(ColourCacheTest, ANewTableIsConvertedWhateverItHeld)
{
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode)
        for (uint32_t depth : ALL_DEPTHS) {
            SCOPED_TRACE(std::to_string(depth) + (lineMode ? " line mode" : " frame mode"));
            MemorySurface first, again;
            render(first, depth, allLayers, lineMode);
            freshColourTable(depth);
            render(again, depth, allLayers, lineMode);
            EXPECT_EQ(first.storage, again.storage);
        }
    // A new table that frame mode used first has only line 0 converted when line mode comes.
    for (uint32_t depth : ALL_DEPTHS) {
        SCOPED_TRACE(std::to_string(depth) + " line mode after frame mode");
        MemorySurface first, frame, again;
        render(first, depth, allLayers, 1);
        freshColourTable(depth);
        render(frame, depth, allLayers, 0);
        render(again, depth, allLayers, 1);
        EXPECT_EQ(first.storage, again.storage);
    }
}

}  // namespace
