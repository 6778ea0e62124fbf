// The window: its row and column bands, per-row registers, H32 and H40 name-table rows, priority
// against plane A, per-row colours in line mode and the display-disable rules.
#include "tests/vdp/render_fixture.h"

namespace {

class WindowTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::mt19937 rng(105);
        randomTiles(rng, 0, 256);
        randomNameTable(rng, 0xB000, 64 * 32, 1, 255);
        setReg(3, 0x2C);  // window at 0xB000
        setReg(7, 0x3F);
    }
    // A window made of one solid tile of colour 9 in every cell.
    static void solidWindow(uint16_t flags = 0)
    {
        putSolidTile(300, 9);
        for (int i = 0; i < 64 * 32; ++i) vramPut(0xB000 + 2 * i, static_cast<uint16_t>(flags | 300));
    }
    // True when display pixel (x, y) shows the solid window.
    static bool windowAt(const MemorySurface& s, int x, int y) { return pixel(s, x, y) == schemeColor(9); }
};

struct BandCase {
    uint8_t r12, r17, r18;
};
const BandCase BANDS[] = {
    {0x81, 0x00, 0x83}, {0x81, 0x85, 0x00}, {0x81, 0x05, 0x00}, {0x81, 0x1F, 0x00}, {0x81, 0x80, 0x00},
    {0x81, 0x9F, 0x00}, {0x81, 0x00, 0x9C}, {0x81, 0x00, 0x20}, {0x81, 0x03, 0x8A}, {0x00, 0x85, 0x02},
    {0x00, 0x10, 0x00}, {0x00, 0x8F, 0x00}, {0x00, 0x00, 0x1C}, {0x81, 0x00, 0x00},
};

TEST_F(WindowTest, BandsMatchTheModelInBothModes)
{
    int n = 0;
    for (const BandCase& c : BANDS) {
        SCOPED_TRACE(n++);
        setReg(12, c.r12);
        setReg(17, c.r17);
        setReg(18, c.r18);
        for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
            MemorySurface s;
            render(s, 24, layerWindow, lineMode);
            ModelPicture m;
            const int w = pictureWidth();
            m.colors.assign(static_cast<size_t>(w) * 224, schemeColor(63));
            m.tags.assign(static_cast<size_t>(w) * 224, 0);
            modelWindow(m, w, lineMode != 0);
            expectPicture(s, m);
            if (HasFailure()) return;
        }
    }
}

// Register 18 splits at the 5-bit row number (bits 0-4) for the window and plane A alike; bits 5
// and 6 are ignored. With them set, plane A once showed inside the window's rows (the window
// took every row while plane A was cut at v & 0x1F).
TEST_F(WindowTest, Register18Bits5And6AreIgnoredByWindowAndPlaneA)
{
    std::mt19937 rng(18);
    randomNameTable(rng, 0xC000, 64 * 32, 1, 255);  // plane A
    setReg(2, 0x30);
    setReg(16, 0x01);
    setReg(17, 0x00);
    struct Pair {
        uint8_t plain, withBits;
    };
    for (const Pair p : {Pair{0x05, 0x25}, Pair{0x05, 0x65}, Pair{0x85, 0xA5}, Pair{0x85, 0xE5}, Pair{0x00, 0x60}}) {
        for (uint32_t lineMode : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << std::hex << int(p.withBits) << (lineMode ? " High" : " Low"));
            setReg(18, p.plain);
            MemorySurface plain;
            render(plain, 32, layerPlaneA | layerWindow, lineMode);
            setReg(18, p.withBits);
            MemorySurface withBits;
            render(withBits, 32, layerPlaneA | layerWindow, lineMode);
            const std::vector<Color9> a = picture(plain), b = picture(withBits);
            size_t differing = 0;
            for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST_F(WindowTest, HandCheckedBands)
{
    solidWindow();
    {
        setReg(18, 0x83);  // rows 3-27
        setReg(17, 0x00);
        MemorySurface s;
        render(s, 32, layerWindow, 0);
        for (int y = 0; y < 224; ++y) ASSERT_EQ(windowAt(s, 160, y), y >= 24) << y;
        for (int x = 0; x < 320; ++x) ASSERT_TRUE(windowAt(s, x, 24));
    }
    setReg(18, 0x00);
    {
        setReg(17, 0x85);  // columns 10 .. 39
        MemorySurface s;
        render(s, 32, layerWindow, 0);
        for (int x = 0; x < 320; ++x) ASSERT_EQ(windowAt(s, x, 100), x >= 80) << x;
    }
    {
        setReg(17, 0x05);  // columns 0-9
        MemorySurface s;
        render(s, 32, layerWindow, 0);
        for (int x = 0; x < 320; ++x) ASSERT_EQ(windowAt(s, x, 100), x < 80) << x;
    }
    {
        setReg(17, 0x1F);  // 62 columns asked, the picture's 40 drawn
        MemorySurface s;
        render(s, 32, layerWindow, 0);
        for (int x = 0; x < 320; ++x) ASSERT_TRUE(windowAt(s, x, 223)) << x;
    }
}

TEST_F(WindowTest, EachTileRowTakesTheRegistersOfItsSecondLine)
{
    solidWindow();
    setReg(18, 0x00);
    setReg(17, 0x00);
    setLinesReg(0, 8 * 5, 17, 0x00);
    setLineReg(8 * 5 + 1, 17, 0x85);  // only row 5's second line says columns 10 on
    setLineReg(8 * 7, 18, 0x1F);      // a first line never counts
    MemorySurface s;
    render(s, 16, layerWindow, 0);
    for (int y = 0; y < 224; ++y) ASSERT_EQ(windowAt(s, 200, y), y / 8 == 5) << y;
    EXPECT_FALSE(windowAt(s, 40, 42));
}

TEST_F(WindowTest, NameTableRowIs32EntriesInH32And64InH40)
{
    putSolidTile(301, 5);
    putSolidTile(302, 6);
    vramPut(0xB000 + 64, 301);   // row 1, column 0 in H32; row 0, column 32 in H40
    vramPut(0xB000 + 128, 302);  // row 1, column 0 in H40
    setReg(18, 0x1C);  // every row
    {
        setReg(12, 0x00);
        MemorySurface s;
        render(s, 32, layerWindow, 0);
        EXPECT_EQ(pixel(s, 0, 8), schemeColor(5));
    }
    {
        setReg(12, 0x81);
        MemorySurface s;
        render(s, 32, layerWindow, 0);
        EXPECT_EQ(pixel(s, 0, 8), schemeColor(6));
        EXPECT_EQ(pixel(s, 8 * 32, 0), schemeColor(5));
    }
}

TEST_F(WindowTest, PriorityAgainstPlaneA)
{
    putSolidTile(0, 0);
    putSolidTile(1, 1);
    putSolidTile(300, 9);
    setReg(2, 0x30);
    setReg(18, 0x00);
    setReg(17, 0x85);  // columns 10 on: plane A is drawn there first
    struct Case {
        uint16_t a, w;
        Color9 shown;
        uint8_t tag;
    };
    const Case CASES[] = {
        {0x8001, 0x012C, schemeColor(1), 1},  // low window over high plane A: plane A shows
        {0x8001, 0x812C, schemeColor(9), 1},  // high window covers it
        {0x0001, 0x012C, schemeColor(9), 0},  // low window over low plane A
        {0x0001, 0x0000, schemeColor(1), 0},  // a transparent window leaves plane A
    };
    for (const Case& c : CASES) {
        for (int i = 0; i < 64 * 32; ++i) {
            vramPut(0xC000 + 2 * i, c.a);
            vramPut(0xB000 + 2 * i, c.w);
        }
        MemorySurface s;
        render(s, 32, layerPlaneA | layerWindow, 0);
        EXPECT_EQ(pixel(s, 200, 100), c.shown) << std::hex << c.a << " " << c.w;
        EXPECT_EQ(tag(200, 100), c.tag);
    }
}

TEST_F(WindowTest, LineModeColoursEachRowWithItsFirstLine)
{
    solidWindow();
    setReg(18, 0x1C);
    setReg(0, 0x10);  // H-interrupts on
    for (int line = 64; line < vdpLineSlots; ++line) setCram(line, 9, schemeColor(9, 2));
    {
        MemorySurface s;
        render(s, 32, layerWindow, 1);
        for (int y = 0; y < 224; ++y) ASSERT_EQ(pixel(s, 77, y), schemeColor(9, y >= 64 ? 2 : 1)) << y;
    }
    {
        MemorySurface s;
        render(s, 32, layerWindow, 0);  // frame mode: line 0's colours only
        for (int y = 0; y < 224; ++y) ASSERT_EQ(pixel(s, 77, y), schemeColor(9)) << y;
    }
    setReg(0, 0x00);  // H-interrupts off: line 0's colours in line mode too
    {
        MemorySurface s;
        render(s, 32, layerWindow, 1);
        for (int y = 0; y < 224; ++y) ASSERT_EQ(pixel(s, 77, y), schemeColor(9)) << y;
    }
}

// The named window tile routines of each copy, called directly at the cursors: every pixel of
// the flipped tile, the low routine only over tag 0, the high one everywhere, tagging 1.
TEST_F(WindowTest, NamedTileRoutinesDrawOneTileUnderTheirRule)
{
    using TileFn = void (*)(uint32_t, uint32_t);
    const TileFn LOW[3] = {vdpDrawWindowTileLow16, vdpDrawWindowTileLow24, vdpDrawWindowTileLow32};
    const TileFn HIGH[3] = {vdpDrawWindowTileHigh16, vdpDrawWindowTileHigh24, vdpDrawWindowTileHigh32};
    constexpr int x0 = 96, y0 = 40;  // display position of the tile
    for (int copy = 0; copy < 3; ++copy) {
        const uint32_t depth = ALL_DEPTHS[copy];
        RendererState& st = depth == 16 ? rendererState16 : depth == 24 ? rendererState24 : rendererState32;
        for (int high = 0; high < 2; ++high)
            for (uint16_t entry : {uint16_t{0x2033}, uint16_t{0x5844}, uint16_t{0xF855}})
                for (uint8_t startTag : {uint8_t{0}, uint8_t{1}}) {
                    SCOPED_TRACE(testing::Message() << depth << " high " << high << " entry " << std::hex << entry
                                                    << std::dec << " tag " << int(startTag));
                    MemorySurface s;
                    ASSERT_TRUE(memorySurfaceInit(s, depth, testRowPadding, testGuardBytes));
                    if (depth == 16) vdpConvertColors16(0);
                    if (depth == 24) vdpConvertColors24();
                    if (depth == 32) vdpConvertColors32();
                    std::memset(drawBuffer, startTag, drawBufferSize);
                    st.paletteBase = 0;
                    st.layerTag = 1;
                    st.pixelCursor = s.pixels + (8 + y0) * s.pitch + x0 * s.bytesPerPixel;
                    st.tagCursor = drawBuffer + y0 * 320 + x0;
                    const uint32_t pitch = s.pitch / (depth == 24 ? 1 : depth / 8);
                    (high ? HIGH : LOW)[copy](pitch, entry);
                    int opaque = 0;
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x) {
                            const ModelPixel px = cellPixel(entry, x, y);
                            opaque += px.opaque;
                            const bool drawn = px.opaque && (high || startTag == 0);
                            if (drawn) {
                                ASSERT_EQ(surfaceColor(s, x0 + x, 8 + y0 + y), schemeColor(px.index)) << x << ", " << y;
                            } else {
                                const uint8_t* p = s.pixels + (8 + y0 + y) * s.pitch + (x0 + x) * s.bytesPerPixel;
                                for (uint32_t b = 0; b < s.bytesPerPixel; ++b)
                                    ASSERT_EQ(p[b], memorySurfaceGuardByte) << x << ", " << y;
                            }
                            ASSERT_EQ(drawBuffer[(y0 + y) * 320 + x0 + x], high && px.opaque ? 1 : startTag)
                                << x << ", " << y;
                        }
                    EXPECT_GT(opaque, 16);
                    EXPECT_TRUE(memorySurfaceGuardsIntact(s));
                }
    }
}

TEST_F(WindowTest, DisplayDisableRules)
{
    solidWindow();
    setReg(18, 0x1C);
    setLineReg(16, 1, 0x00);  // first line of row 2
    setLineReg(17, 1, 0x00);  // second line of row 2: never counts for the display bit
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        setReg(0, 0x10);
        {
            MemorySurface s;
            render(s, 16, layerWindow, lineMode);
            for (int y = 0; y < 224; ++y) ASSERT_EQ(windowAt(s, 5, y), y / 8 != 2) << y;
        }
        setReg(0, 0x00);  // only line 0's display bit counts
        {
            MemorySurface s;
            render(s, 16, layerWindow, lineMode);
            for (int y = 0; y < 224; ++y) ASSERT_TRUE(windowAt(s, 5, y)) << y;
        }
        setLineReg(0, 1, 0x00);
        {
            MemorySurface s;
            render(s, 16, layerWindow, lineMode);
            for (int y = 0; y < 224; ++y) ASSERT_FALSE(windowAt(s, 5, y)) << y;
        }
        setReg(0, 0x10);  // with H-interrupts, line 0 off hides row 0 only
        {
            MemorySurface s;
            render(s, 16, layerWindow, lineMode);
            for (int y = 0; y < 224; ++y) ASSERT_EQ(windowAt(s, 5, y), y / 8 != 0 && y / 8 != 2) << y;
        }
        setLineReg(0, 1, 0x40);
    }
}

}  // namespace
