// Frame-mode planes: whole pictures against the per-pixel model over scroll, wrap, plane sizes,
// flips, priorities and 2-cell V-scroll, and the hand-checked edges of the column and row pieces.
#include "tests/vdp/render_fixture.h"

namespace {

class FramePlaneTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::mt19937 rng(140);
        randomTiles(rng, 0, 512);
        setReg(2, 0x30);   // plane A at 0xC000
        setReg(4, 0x07);   // plane B at 0xE000
        setReg(13, 0x2F);  // H-scroll table at 0xBC00
        setReg(7, 0x3F);
    }
    void fillPlanes(std::mt19937& rng, uint32_t cells)
    {
        randomNameTable(rng, 0xC000, cells, 0, 512);
        randomNameTable(rng, 0xE000, cells, 0, 512);
    }
    static void setHScroll(uint16_t a, uint16_t b)
    {
        vramPut(0xBC00, a);
        vramPut(0xBC02, b);
    }
};

struct ScrollCase {
    uint8_t r12;  // H32 / H40
    uint8_t r16;  // plane size
    uint16_t hA, hB, vA, vB;
    bool twoCell;
    uint8_t r18;
};
const ScrollCase SCROLLS[] = {
    {0x81, 0x01, 0, 0, 0, 0, false, 0},
    {0x81, 0x01, 1, 7, 3, 5, false, 0},
    {0x00, 0x00, 1023, 300, 255, 1, false, 0},
    {0x81, 0x11, 333, 64, 1000, 517, false, 0},
    {0x00, 0x03, 77, 1022, 8, 16, false, 0x85},
    {0x81, 0x30, 5, 13, 700, 2, false, 0x05},
    {0x81, 0x10, 0x0FFF, 0xF0F1, 0xFC03, 0x7FFF, false, 0x9F},  // only the low 10 bits count
    {0x81, 0x01, 8, 24, 0, 0, true, 0},
    {0x81, 0x01, 3, 16, 0, 0, true, 0},
    {0x00, 0x01, 13, 32, 0, 0, true, 0x83},
    {0x81, 0x22, 261, 6, 11, 12, false, 0x1C},
};

TEST_F(FramePlaneTest, PicturesMatchThePerPixelModel)
{
    std::mt19937 rng(3140);
    fillPlanes(rng, 64 * 64);
    int n = 0;
    for (const ScrollCase& c : SCROLLS) {
        SCOPED_TRACE(n++);
        setReg(12, c.r12);
        setReg(16, c.r16);
        setReg(11, c.twoCell ? 4 : 0);
        setReg(18, c.r18);
        setHScroll(c.hA, c.hB);
        for (int k = 0; k < 40; ++k) setVsram(0, k, static_cast<uint16_t>(k & 1 ? c.vB + 19 * k : c.vA + 23 * k));
        if (!c.twoCell) {
            setVsram(0, 0, c.vA);
            setVsram(0, 1, c.vB);
        }
        // Later slots hold other values, which frame mode must not read.
        for (int line = 1; line < vdpLineSlots; ++line)
            for (int k = 0; k < 40; ++k) setVsram(line, k, static_cast<uint16_t>(0x155 + line + k));
        for (uint32_t mask : {3u, 1u, 2u}) {
            SCOPED_TRACE(mask);
            MemorySurface s;
            render(s, 32, mask, 0);
            expectPicture(s, modelFramePlanes(mask));
            if (HasFailure()) return;
        }
    }
}

// The largest plane with its name table at 0xE000 wraps to the start of VRAM.
TEST_F(FramePlaneTest, NameTableAddressesWrapAt64K)
{
    std::mt19937 rng(65536);
    randomTiles(rng, 0, 2048);
    randomNameTable(rng, 0, 32768, 0, 2048);  // all of VRAM as name entries
    setReg(16, 0x33);
    setHScroll(100, 200);
    setVsram(0, 0, 1000);
    setVsram(0, 1, 500);
    MemorySurface s;
    render(s, 16, 3, 0);
    expectPicture(s, modelFramePlanes(3));
}

TEST_F(FramePlaneTest, HScrollOneLeavesOnePixelOfTheLastColumn)
{
    // Plane B, 64 cells wide: each name column c uses solid tile (c % 15) + 1.
    setReg(16, 0x01);
    for (int c = 1; c <= 15; ++c) putSolidTile(c, c);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 64; ++c) vramPut(0xE000 + r * 128 + c * 2, static_cast<uint16_t>(c % 15 + 1));
    setHScroll(0, 1);
    MemorySurface s;
    render(s, 24, 2, 0);
    EXPECT_EQ(pixel(s, 0, 0), schemeColor(63 % 15 + 1)) << "x 0 shows the last pixel of column 63";
    for (int x = 1; x < 9; ++x) EXPECT_EQ(pixel(s, x, 100), schemeColor(1)) << x;  // column 0
    for (int x = 313; x < 320; ++x) EXPECT_EQ(pixel(s, x, 223), schemeColor(39 % 15 + 1)) << x;
}

TEST_F(FramePlaneTest, VScrollThreeStartsEveryColumnWithAFiveRowPiece)
{
    // Plane B, 32 x 32: tile row r of the name table uses a tile whose pattern row p is colour
    // (r * 8 + p) % 15 + 1, so every display line names its plane line.
    setReg(16, 0x00);
    for (int r = 0; r < 32; ++r) {
        uint32_t rows[8];
        for (int p = 0; p < 8; ++p) rows[p] = ((r * 8 + p) % 15 + 1) * 0x11111111u;
        putTile(100 + r, rows);
        for (int c = 0; c < 32; ++c) vramPut(0xE000 + r * 64 + c * 2, static_cast<uint16_t>(100 + r));
    }
    setVsram(0, 1, 3);
    MemorySurface s;
    render(s, 32, 2, 0);
    for (int y = 0; y < 224; ++y) EXPECT_EQ(pixel(s, 17, y), schemeColor((y + 3) % 15 + 1)) << y;
}

TEST_F(FramePlaneTest, WindowRowsClipPlaneAOnly)
{
    putSolidTile(1, 4);
    for (int i = 0; i < 64 * 32; ++i) vramPut(0xC000 + 2 * i, 1);
    struct Case {
        uint8_t r18;
        int first, last;  // lines with plane A; first > last: none
    };
    const Case CASES[] = {{0x80, 1, 0}, {0x85, 0, 39}, {0x05, 40, 223}, {0x9F, 0, 223}, {0x1C, 1, 0}, {0x00, 0, 223}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(int(c.r18));
        setReg(18, c.r18);
        setReg(17, 0x9F);  // window columns never change what plane A draws
        MemorySurface s;
        render(s, 16, 1, 0);
        for (int y = 0; y < 224; ++y)
            ASSERT_EQ(pixel(s, 200, y), (y >= c.first && y <= c.last) ? schemeColor(4) : schemeColor(63)) << y;
    }
}

TEST_F(FramePlaneTest, OnlyTheFirstHScrollEntryAndTheFrameEndVramCount)
{
    std::mt19937 rng(11);
    fillPlanes(rng, 64 * 32);
    setReg(11, 0x03);  // per-line H-scroll: ignored in frame mode
    setReg(16, 0x01);
    for (int line = 0; line < 224; ++line) {
        vramPut(0xBC00 + 4 * line, static_cast<uint16_t>(line * 3));
        vramPut(0xBC02 + 4 * line, static_cast<uint16_t>(line * 5));
    }
    setHScroll(41, 17);
    setHScrollSnapshot(0, 999, 999);  // the latched entry is not what frame mode reads
    MemorySurface s;
    render(s, 32, 3, 0);
    expectPicture(s, modelFramePlanes(3));
}

TEST_F(FramePlaneTest, TwoCellVScrollGivesTheFirstPairToFourColumnsWhenNotAMultipleOf16)
{
    // Plane B only, 64 x 64 cells; tile row r uses solid tile r % 15 + 1, so a column's colour
    // at the top names the V-scroll word it used.
    setReg(16, 0x11);
    setReg(11, 0x04);
    for (int r = 0; r < 64; ++r) {
        putSolidTile(r % 15 + 1, r % 15 + 1);
        for (int c = 0; c < 64; ++c) vramPut(0xE000 + r * 128 + c * 2, static_cast<uint16_t>(r % 15 + 1));
    }
    for (int q = 0; q < 20; ++q) setVsram(0, 2 * q + 1, static_cast<uint16_t>(8 * (q % 15)));
    setVsram(1, 0, 8 * 14);  // bytes from 80 on are the next slot: never read
    setVsram(1, 1, 8 * 14);
    {
        setHScroll(0, 8);
        MemorySurface s;
        render(s, 32, 2, 0);
        for (int col = 0; col < 4; ++col) EXPECT_EQ(pixel(s, 8 * col + 1, 0), schemeColor(1)) << col;
        EXPECT_EQ(pixel(s, 8 * 4 + 1, 0), schemeColor(2));
        EXPECT_EQ(pixel(s, 8 * 39 + 1, 0), schemeColor(18 % 15 + 1)) << "pair 19 is never used with h & 15 = 8";
    }
    {
        setHScroll(0, 3);  // fine 3: the right partial column is tile column 40
        MemorySurface s;
        render(s, 32, 2, 0);
        EXPECT_EQ(pixel(s, 0, 0), schemeColor(1));
        for (int x = 317; x < 320; ++x) EXPECT_EQ(pixel(s, x, 0), schemeColor(19 % 15 + 1)) << x;
        expectPicture(s, modelFramePlanes(2));
    }
}

TEST_F(FramePlaneTest, PriorityBetweenThePlanes)
{
    putSolidTile(1, 1);
    putSolidTile(2, 2);
    struct Case {
        uint16_t a, b;
        Color9 shown;
        uint8_t tag;
    };
    const Case CASES[] = {
        {0x0001, 0x8002, schemeColor(2), 1},  // high B under low A: B stays
        {0x8001, 0x8002, schemeColor(1), 1},  // high A wins
        {0x0001, 0x0002, schemeColor(1), 0},  // low A over low B
        {0x8001, 0x0002, schemeColor(1), 1},
        {0x0000, 0x0002, schemeColor(2), 0},  // transparent A
        {0x0001, 0x0000, schemeColor(1), 0},  // A alone
    };
    for (const Case& c : CASES) {
        for (int i = 0; i < 64 * 32; ++i) {
            vramPut(0xC000 + 2 * i, c.a);
            vramPut(0xE000 + 2 * i, c.b);
        }
        MemorySurface s;
        render(s, 16, 3, 0);
        EXPECT_EQ(pixel(s, 123, 45), c.shown) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(tag(123, 45), c.tag);
    }
}

TEST_F(FramePlaneTest, DisplayDisabledDrawsNoPlane)
{
    std::mt19937 rng(1);
    fillPlanes(rng, 64 * 32);
    setLineReg(0, 1, 0x00);  // only line 0's latch counts
    MemorySurface s;
    render(s, 32, allLayers, 0);
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(s, x, y), schemeColor(63));
}

TEST_F(FramePlaneTest, H32PicturePlacedAtColumn32)
{
    std::mt19937 rng(32);
    fillPlanes(rng, 64 * 32);
    setReg(12, 0x00);
    setReg(16, 0x01);
    MemorySurface s;
    render(s, 16, 3, 0);
    expectPicture(s, modelFramePlanes(3));
    for (int y = 8; y < 232; ++y) {
        EXPECT_EQ(surfaceColor(s, 31, y), 0u);
        EXPECT_EQ(surfaceColor(s, 288, y), 0u);
    }
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 320; ++x)
            if (x < 32 || x >= 288) {
                ASSERT_EQ(drawBuffer[y * 320 + x], 0) << "no tag outside the H32 picture";
            }
}

}  // namespace
