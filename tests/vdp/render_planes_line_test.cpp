// Line-mode planes: per-line registers, H-scroll modes, V-scroll snapshots, colours and display
// switches against a per-line pixel model; the one 2-cell V-scroll column rule of every depth and
// quality; row reuse; the rows, patterns and still lines kept from frame to frame against VRAM
// writes through every port, register changes and a fresh machine; and a raster scene that High
// draw quality shows and Low does not.
#include <functional>

#include "tests/vdp/render_fixture.h"

namespace {

class LinePlaneTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::mt19937 rng(104);
        randomTiles(rng, 0, 512);
        randomNameTable(rng, 0xC000, 64 * 64, 0, 512);  // plane A, up to 64 x 64
        randomNameTable(rng, 0xE000, 64 * 64, 0, 512);  // plane B, wrapping past 0xFFFF
        setReg(2, 0x30);
        setReg(4, 0x07);
        setReg(13, 0x2F);  // H-scroll table at 0xBC00
        setReg(7, 0x3F);
        setReg(16, 0x01);
    }

    static uint8_t reg(int line, int n) { return vdpLineRegs[line].regs[n]; }
    static uint32_t word(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
    // The colour of CRAM index i as latched for a line.
    static Color9 cramColor(int line, uint32_t i)
    {
        const uint32_t w = word(displayCram + line * 128 + 2 * i);
        return ((w >> 9) & 7) << 6 | ((w >> 5) & 7) << 3 | ((w >> 1) & 7);
    }
    // The VSRAM word pair a decoded cell uses in 2-cell mode: pairs of cells from the first, and
    // with a scroll that is not a multiple of 16 the first pair covers four cells.
    static uint32_t pairOf(uint32_t cell, uint32_t h)
    {
        uint32_t steps = 0;
        for (uint32_t j = 0; j < cell; ++j) steps += (j & 1) && !(j == 1 && (h & 15));
        return steps < 19 ? steps : 19;
    }
    // The line-mode picture of planes B and A, pixel by pixel from each line's snapshot.
    ModelPicture modelLinePlanes(uint32_t depth, uint32_t layerMask) const
    {
        const bool h40 = (reg(0, 12) & 0x80) != 0;
        const int w = h40 ? 320 : 256;
        ModelPicture m;
        m.colors.assign(static_cast<size_t>(w) * 224, cramColor(0, reg(0, 7) & 0x3F));
        m.tags.assign(static_cast<size_t>(w) * 224, 0);
        const bool hint = (reg(0, 0) & 0x10) != 0;
        if (!hint && !(reg(0, 1) & 0x40)) return m;
        const uint32_t wc = cellsOf(reg(0, 16)), hc = cellsOf(reg(0, 16) >> 4);
        for (int line = 0; line < 224; ++line) {
            const int rl = hint ? line : 0;  // the line of the name tables, 2-cell switch and colours
            if (hint && !(reg(line, 1) & 0x40)) continue;
            const bool vcol = (reg(rl, 11) & 4) != 0;
            const uint32_t base = (reg(line, 13) & 0x3F) << 10;
            const uint32_t mode = reg(line, 11) & 3;
            uint32_t hs[2];
            for (int p = 0; p < 2; ++p) {
                if (mode == 0)
                    hs[p] = word(displayHScrollRam + line * 4 + 2 * p);
                else
                    hs[p] = vramGet(base + (mode == 2 ? (line & ~7) * 4 : mode == 3 ? line * 4 : 0) + 2 * p);
                hs[p] &= 0x3FF;
            }
            for (int p = 1; p >= 0; --p) {  // plane B (p = 1) first
                if (!(layerMask & (p ? 2 : 1))) continue;
                if (p == 0 && !planeALine(reg(line, 18), line)) continue;
                const uint32_t nt = p ? (reg(rl, 4) & 7) << 13 : (reg(rl, 2) & 0x38) << 10;
                const uint32_t h = hs[p == 0 ? 0 : 1];
                const uint32_t fine = h & 7;
                for (int x = 0; x < w; ++x) {
                    const uint32_t cell = fine ? (x < static_cast<int>(fine) ? 0 : (x - fine) / 8 + 1) : x / 8;
                    const uint32_t pair = vcol ? pairOf(cell, h) : 0;
                    const uint32_t v = word(displayVsram + line * 80 + 4 * pair + 2 * p) & 0x3FF;
                    const ModelPixel px = planePixel(nt, wc, wc, hc, x - h, v + line);
                    if (!px.opaque) continue;
                    const size_t i = static_cast<size_t>(line) * w + x;
                    if (px.high) {
                        m.colors[i] = cramColor(rl, px.index);
                        m.tags[i] = 1;
                    } else if (p == 1 || m.tags[i] == 0) {
                        m.colors[i] = cramColor(rl, px.index);
                    }
                }
            }
        }
        return m;
    }
    // Every line's H-scroll snapshot and VSRAM snapshot set to the same values.
    static void sameScrollEveryLine(uint16_t hA, uint16_t hB, uint16_t vA, uint16_t vB)
    {
        vramPut(0xBC00, hA);
        vramPut(0xBC02, hB);
        for (int line = 0; line < vdpLineSlots; ++line) {
            setHScrollSnapshot(line, hA, hB);
            setVsram(line, 0, vA);
            setVsram(line, 1, vB);
        }
    }
};

struct StillCase {
    uint8_t r12, r16;
    uint16_t hA, hB, vA, vB;
    uint8_t r18;
};
const StillCase STILL[] = {
    {0x81, 0x01, 0, 0, 0, 0, 0},           {0x81, 0x01, 5, 1, 3, 250, 0},
    {0x00, 0x00, 1023, 300, 255, 1, 0x85}, {0x81, 0x11, 333, 64, 1000, 517, 0x05},
    {0x00, 0x03, 77, 1022, 8, 16, 0},      {0x81, 0x31, 9, 700, 130, 1023, 0x9F},
    {0x81, 0x30, 0xFFFF, 0xF003, 0xFC03, 0x7FFF, 0},
};

// Without raster effects the line renderer draws what the frame renderer does.
TEST_F(LinePlaneTest, StillScenesMatchTheFramePicture)
{
    int n = 0;
    for (const StillCase& c : STILL) {
        SCOPED_TRACE(n++);
        setReg(12, c.r12);
        setReg(16, c.r16);
        setReg(18, c.r18);
        sameScrollEveryLine(c.hA, c.hB, c.vA, c.vB);
        for (uint32_t depth : ALL_DEPTHS) {
            MemorySurface frame, line;
            render(frame, depth, 3, 0);
            const std::vector<uint8_t> frameTags = tags();
            render(line, depth, 3, 1);
            EXPECT_EQ(picture(frame), picture(line)) << depth;
            EXPECT_EQ(frameTags, tags()) << depth;
            expectPicture(line, modelFramePlanes(3));
            if (HasFailure()) return;
        }
    }
}

TEST_F(LinePlaneTest, PerLineScrollModesAndRegisters)
{
    std::mt19937 rng(1104);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const uint8_t r12 = round % 3 == 0 ? 0x00 : 0x81;
        const bool hint = round % 2 == 1;
        for (int line = 0; line < vdpLineSlots; ++line) {
            setLineReg(line, 0, hint ? 0x10 : 0x00);
            setLineReg(line, 1, rng() % 16 == 0 ? 0x00 : 0x40);
            setLineReg(line, 12, r12);
            setLineReg(line, 11, static_cast<uint8_t>(rng() % 4));                 // H-scroll mode
            setLineReg(line, 13, static_cast<uint8_t>(rng() % 2 ? 0x2F : 0x2E));   // table moves
            setLineReg(line, 18, static_cast<uint8_t>(rng() % 8 == 0 ? rng() : 0));
            setLineReg(line, 2, static_cast<uint8_t>(rng() % 2 ? 0x30 : 0x28));
            setLineReg(line, 4, static_cast<uint8_t>(rng() % 2 ? 0x07 : 0x06));
            setHScrollSnapshot(line, static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()));
            for (int k = 0; k < 40; ++k) setVsram(line, k, static_cast<uint16_t>(rng()));
            for (uint32_t i = 0; i < 64; ++i) setCram(line, i, schemeColor(i, 1 + line % 7));
        }
        setLineReg(0, 1, 0x40);
        for (uint32_t a = 0xB800; a < 0xC000; a += 2) vramPut(a, static_cast<uint16_t>(rng()));
        MemorySurface s;
        render(s, 32, 3, 1);
        expectPicture(s, modelLinePlanes(32, 3));
        if (HasFailure()) return;
    }
}

TEST_F(LinePlaneTest, HScrollModeTwoUsesOneVramEntryPer8Lines)
{
    setReg(11, 0x02);
    for (int line = 0; line < 224; ++line) {
        vramPut(0xBC00 + 4 * line, static_cast<uint16_t>(line * 3));
        vramPut(0xBC02 + 4 * line, static_cast<uint16_t>(line * 7));
        setHScrollSnapshot(line, 999, 999);  // not read outside mode 0
    }
    MemorySurface s;
    render(s, 16, 3, 1);
    expectPicture(s, modelLinePlanes(16, 3));
    setReg(11, 0x00);  // mode 0: the latched entry of each line
    for (int line = 0; line < 224; ++line) setHScrollSnapshot(line, static_cast<uint16_t>(line), static_cast<uint16_t>(2 * line));
    render(s, 16, 3, 1);
    expectPicture(s, modelLinePlanes(16, 3));
}

TEST_F(LinePlaneTest, WindowRowsByEachLinesRegister18)
{
    putSolidTile(600, 4);
    for (int i = 0; i < 64 * 32; ++i) vramPut(0xC000 + 2 * i, 600);
    struct Case {
        uint8_t r18;
        int first, last;
    };
    for (const Case c : {Case{0x85, 0, 39}, Case{0x05, 40, 223}}) {
        setReg(18, c.r18);
        MemorySurface s;
        render(s, 24, 1, 1);
        for (int y = 0; y < 224; ++y)
            ASSERT_EQ(pixel(s, 7, y), (y >= c.first && y <= c.last) ? schemeColor(4) : schemeColor(63)) << y;
    }
}

TEST_F(LinePlaneTest, DisplaySwitchPerLineOnlyWithHInterrupts)
{
    setLinesReg(50, 59, 1, 0x00);
    {
        MemorySurface s;
        render(s, 32, 3, 1);  // H-interrupts off: line 0 decides, lines 50-59 are drawn
        expectPicture(s, modelLinePlanes(32, 3));
        int drawn = 0;
        for (int x = 0; x < 320; ++x) drawn += pixel(s, x, 55) != schemeColor(63);
        EXPECT_GT(drawn, 100);
    }
    setReg(0, 0x10);
    {
        MemorySurface s;
        render(s, 32, 3, 1);
        for (int y = 50; y < 60; ++y)
            for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(s, x, y), schemeColor(63)) << x << ", " << y;
        expectPicture(s, modelLinePlanes(32, 3));
    }
    setReg(0, 0x00);
    setLineReg(0, 1, 0x00);
    {
        MemorySurface s;
        render(s, 32, 3, 1);
        for (int y = 0; y < 224; ++y)
            for (int x = 0; x < 320; ++x) ASSERT_EQ(pixel(s, x, y), schemeColor(63)) << x << ", " << y;
    }
}

TEST_F(LinePlaneTest, NameTableChangeBetweenLinesShowsOnlyWithHInterrupts)
{
    setLinesReg(100, 223, 2, 0x28);  // plane A moves to 0xA000 from line 100
    std::mt19937 rng(2);
    randomNameTable(rng, 0xA000, 64 * 32, 0, 512);
    MemorySurface off;
    render(off, 16, 1, 1);
    setReg(0, 0x10);
    MemorySurface on;
    render(on, 16, 1, 1);
    expectPicture(on, modelLinePlanes(16, 1));
    const std::vector<Color9> a = picture(off), b = picture(on);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 100 * 320, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + 100 * 320, a.end(), b.begin() + 100 * 320));
    setReg(0, 0x00);
    expectPicture(off, modelLinePlanes(16, 1), false);  // drawBuffer holds the later render's tags
}

// With unscrolled planes every copy gives the VSRAM pairs to cells {0, 1}, {2, 3} ...; with
// (h & 15) non-zero the first pair covers cells 0-3.
TEST_F(LinePlaneTest, TwoCellVScrollStepsAfterEveryOddCellInEveryDepth)
{
    // Plane B: tile row r is solid colour r % 15 + 1; pair q scrolls plane B down q rows.
    setReg(16, 0x11);
    setReg(11, 0x04);
    for (int r = 0; r < 64; ++r) {
        putSolidTile(700 + r, r % 15 + 1);
        for (int c = 0; c < 64; ++c) vramPut(0xE000 + r * 128 + c * 2, static_cast<uint16_t>(700 + r));
    }
    for (int line = 0; line < vdpLineSlots; ++line)
        for (int q = 0; q < 20; ++q) setVsram(line, 2 * q + 1, static_cast<uint16_t>(8 * q - line));
    struct Case {
        uint32_t depth;
        uint16_t h;
        std::vector<uint32_t> pairs;  // of cells 0, 1, 2 ...
    };
    const Case CASES[] = {
        {16, 0, {0, 0, 1, 1, 2, 2, 3}},
        {24, 0, {0, 0, 1, 1, 2, 2, 3}},
        {32, 0, {0, 0, 1, 1, 2, 2, 3}},
        {16, 4, {0, 0, 0, 0, 1, 1, 2}},
        {24, 4, {0, 0, 0, 0, 1, 1, 2}},
        {32, 4, {0, 0, 0, 0, 1, 1, 2}},
        {24, 16, {0, 0, 1, 1, 2, 2, 3}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.depth << " h " << c.h);
        sameScrollEveryLine(0, c.h, 0, 0);
        for (int line = 0; line < vdpLineSlots; ++line)
            for (int q = 0; q < 20; ++q) setVsram(line, 2 * q + 1, static_cast<uint16_t>((8 * q - line) & 0x3FF));
        MemorySurface s;
        render(s, c.depth, 2, 1);
        const uint32_t fine = c.h & 7;
        for (size_t cell = 0; cell < c.pairs.size(); ++cell) {
            const int x = cell == 0 ? 0 : static_cast<int>(fine + 8 * (cell - (fine ? 1 : 0)));
            for (int y : {0, 100, 223})
                EXPECT_EQ(pixel(s, x, y), schemeColor(c.pairs[cell] % 15 + 1)) << "cell " << cell << " line " << y;
        }
        expectPicture(s, modelLinePlanes(c.depth, 2));
    }
    // H40 with fine scroll: the last cells of each copy stay inside the line's 80 snapshot bytes.
    for (uint32_t depth : ALL_DEPTHS) {
        sameScrollEveryLine(0, 3, 0, 0);
        for (int line = 0; line < vdpLineSlots; ++line)
            for (int q = 0; q < 20; ++q) setVsram(line, 2 * q + 1, static_cast<uint16_t>((8 * q - line) & 0x3FF));
        MemorySurface s;
        render(s, depth, 2, 1);
        expectPicture(s, modelLinePlanes(depth, 2));
    }
}

// One still 2-cell V-scroll scene (both planes, each column pair scrolled its own way, fine and
// coarse H-scrolls) draws the same picture in all three depths and in both draw qualities: line
// mode and frame mode follow one column rule.
TEST_F(LinePlaneTest, TwoCellVScrollPictureIsTheSameInEveryDepthAndQuality)
{
    setReg(11, 0x04);
    std::mt19937 rng(11);
    for (uint16_t h : {0, 4, 16, 21}) {
        SCOPED_TRACE(h);
        sameScrollEveryLine(h, static_cast<uint16_t>(1024 - h), 0, 0);
        for (int q = 0; q < 20; ++q) {
            const uint16_t vA = static_cast<uint16_t>(rng() & 0x3FF), vB = static_cast<uint16_t>(rng() & 0x3FF);
            for (int line = 0; line < vdpLineSlots; ++line) {
                setVsram(line, 2 * q, vA);
                setVsram(line, 2 * q + 1, vB);
            }
        }
        MemorySurface reference;
        render(reference, 16, 3, 1);
        const std::vector<Color9> expected = picture(reference);
        for (uint32_t lineMode : {1u, 0u}) {
            for (uint32_t depth : ALL_DEPTHS) {
                SCOPED_TRACE(testing::Message() << depth << (lineMode ? " High" : " Low"));
                MemorySurface s;
                render(s, depth, 3, lineMode);
                const std::vector<Color9> got = picture(s);
                size_t differing = 0;
                for (size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i];
                EXPECT_EQ(differing, 0u);
            }
        }
    }
}

// A row decoded for 2-cell V-scroll holds name entries of several rows; a later line that turns
// 2-cell V-scroll off with the same first address and scroll must decode its own row.
TEST_F(LinePlaneTest, TwoCellRowIsNotReusedAsAPlainRow)
{
    setReg(0, 0x10);  // per-line register 11
    setLineReg(0, 11, 0x04);
    setLineReg(1, 11, 0x00);
    for (int line = 0; line < vdpLineSlots; ++line) {
        setVsram(line, 0, static_cast<uint16_t>(-line & 0x3FF));  // pair 0: row 0 on every line
        for (int q = 1; q < 20; ++q) setVsram(line, 2 * q, static_cast<uint16_t>((8 * q - line) & 0x3FF));
    }
    for (uint32_t depth : ALL_DEPTHS) {
        MemorySurface s;
        render(s, depth, 1, 1);
        expectPicture(s, modelLinePlanes(depth, 1));
    }
}

// Mostly blank rows with a few cells of ink, the first and last cell of every row among them;
// every line has its own H-scroll and V-scroll, so the lines visit the name rows out of order and
// the cells a line shows wrap across the row's end, at every plane width and picture width.
TEST_F(LinePlaneTest, SparseInkCellsShowAcrossTheRowWrapAtEveryPlaneWidth)
{
    struct Case {
        uint8_t r12, r16;
        uint32_t width;  // cells
    };
    const Case CASES[] = {{0x81, 0x00, 32}, {0x81, 0x01, 64}, {0x81, 0x03, 128}, {0x00, 0x00, 32}, {0x00, 0x03, 128}};
    std::memset(vram, 0, 32);  // pattern 0 has no ink
    setReg(11, 0x03);          // per-line H-scroll from VRAM
    std::mt19937 rng(24);
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "r12 " << int(c.r12) << " width " << c.width);
        setReg(12, c.r12);
        setReg(16, c.r16);
        for (uint32_t base : {0xC000u, 0xE000u})
            for (uint32_t i = 0; i < c.width * 32; ++i) {
                const uint32_t cell = i % c.width;
                const bool inked = cell == 0 || cell == c.width - 1 || rng() % 8 == 0;
                // Blank cells keep random flags: a blank pattern draws nothing whatever its flags.
                const uint32_t tile = inked ? 1 + rng() % 511 : 0;
                vramPut(base + 2 * i, static_cast<uint16_t>((rng() & 0xF800) | tile));
            }
        for (int line = 0; line < vdpLineSlots; ++line) {
            setVsram(line, 0, static_cast<uint16_t>(rng() & 0x3FF));
            setVsram(line, 1, static_cast<uint16_t>(rng() & 0x3FF));
        }
        for (int line = 0; line < 224; ++line) {
            // Every eighth line scrolls the row's last cell to the picture's left edge.
            const uint16_t edge = static_cast<uint16_t>((8 - (line & 7)) & 0x3FF);
            vramPut(0xBC00 + 4 * line, line % 8 == 0 ? edge : static_cast<uint16_t>(rng() & 0x3FF));
            vramPut(0xBC02 + 4 * line, static_cast<uint16_t>(rng() & 0x3FF));
        }
        for (uint32_t depth : ALL_DEPTHS) {
            SCOPED_TRACE(depth);
            MemorySurface s;
            render(s, depth, 3, 1);
            expectPicture(s, modelLinePlanes(depth, 3));
            if (HasFailure()) return;
        }
    }
}

// What a frame learns about name rows and patterns holds for that frame only: names and
// patterns written between two frames show in the second, a pattern that had no ink as well as
// one that lost it.
TEST_F(LinePlaneTest, NamesAndPatternsWrittenBetweenFramesShowInTheNextFrame)
{
    setReg(16, 0x01);
    std::memset(vram, 0, 32);
    std::memset(vram + 600 * 32, 0, 32);
    for (uint32_t base : {0xC000u, 0xE000u})
        for (uint32_t i = 0; i < 64 * 32; ++i) vramPut(base + 2 * i, static_cast<uint16_t>(i % 5 == 0 ? 600 : i % 7 == 0 ? 5 : 0));
    sameScrollEveryLine(3, 1021, 0, 0);
    for (uint32_t depth : ALL_DEPTHS) {
        SCOPED_TRACE(depth);
        MemorySurface before;
        render(before, depth, 3, 1);
        expectPicture(before, modelLinePlanes(depth, 3));
        putSolidTile(600, 9);           // gains ink
        putSolidTile(5, 0);             // loses it
        vramPut(0xC000 + 2 * 10, 0x8000 | 77);  // row 0, cell 10 of plane A: a high cell
        vramPut(0xE000 + 128 * 3 + 2 * 2, 78);  // row 3, cell 2 of plane B
        MemorySurface after;
        render(after, depth, 3, 1);
        expectPicture(after, modelLinePlanes(depth, 3));
        EXPECT_NE(picture(before), picture(after));
        if (HasFailure()) return;
        // Back to the first frame's VRAM for the next depth.
        putSolidTile(600, 0);
        putSolidTile(5, 4);
        vramPut(0xC000 + 2 * 10, 0);
        vramPut(0xE000 + 128 * 3 + 2 * 2, 0);
    }
}

// A pattern that keeps its ink but changes its colours between two frames shows its new colours
// in every cell that names it, plain and flipped either way, in both planes and both priorities;
// and a plane pixel that lets the backdrop through between opaque ones shows the backdrop, not
// CRAM colour 0, in every depth and picture width.
TEST_F(LinePlaneTest, PatternRecolouredBetweenFramesShowsItsNewColours)
{
    const uint32_t first[8] = {0x12345670, 0x01234567, 0x76543210, 0x10000001,
                               0x0F0F0F0F, 0xF0F0F0F0, 0x11111111, 0x00000009};
    uint32_t second[8];
    for (int r = 0; r < 8; ++r) {
        // The same pixels opaque, each with another colour.
        second[r] = 0;
        for (int n = 0; n < 8; ++n) {
            const uint32_t c = (first[r] >> (4 * n)) & 15;
            second[r] |= (c == 0 ? 0 : 1 + (c + 6) % 15) << (4 * n);
        }
    }
    setReg(7, 0x2B);                                    // backdrop: palette 2, colour 11
    setCram(0, 0, schemeColor(0, 5));                   // CRAM colour 0 unlike the backdrop
    for (int line = 1; line < vdpLineSlots; ++line) setCram(line, 0, schemeColor(0, 5));
    for (uint32_t base : {0xC000u, 0xE000u})
        for (uint32_t i = 0; i < 64 * 32; ++i)
            vramPut(base + 2 * i, static_cast<uint16_t>((i & 7) << 11 | (i % 3) << 13 | 300));
    sameScrollEveryLine(5, 1019, 3, 12);
    for (const uint8_t r12 : {uint8_t{0x81}, uint8_t{0x00}}) {
        setReg(12, r12);
        for (uint32_t depth : ALL_DEPTHS) {
            SCOPED_TRACE(testing::Message() << "r12 " << int(r12) << " depth " << depth);
            putTile(300, first);
            MemorySurface before, after;
            render(before, depth, 3, 1);
            expectPicture(before, modelLinePlanes(depth, 3));
            putTile(300, second);
            render(after, depth, 3, 1);
            expectPicture(after, modelLinePlanes(depth, 3));
            EXPECT_NE(picture(before), picture(after));
            if (HasFailure()) return;
        }
    }
}

// --- rows and patterns kept from frame to frame ------------------------------------------------
// Every way the 68000 writes VRAM, through the VDP's ports: the data port, a DMA fill, a DMA
// copy from VRAM and a DMA transfer from work RAM, each putting `bytes` (a fill: bytes[0] in every
// byte) at an even address.
enum class VramWay { dataPort, fill, copy, transfer };
const char* const VRAM_WAY_NAMES[] = {"data port", "fill", "copy", "transfer"};

void portReg(int index, uint8_t value) { vdpWriteCtrl(static_cast<uint16_t>(0x8000 | index << 8 | value)); }
void portCommand(uint8_t code, uint32_t address)
{
    vdpWriteCtrl(static_cast<uint16_t>(((code & 3) << 14) | (address & 0x3FFF)));
    vdpWriteCtrl(static_cast<uint16_t>(((code & 0x3C) << 2) | (address >> 14)));
}
void portDmaLength(uint32_t length)
{
    portReg(19, static_cast<uint8_t>(length));
    portReg(20, static_cast<uint8_t>(length >> 8));
}

constexpr uint32_t copySource = 0x7000;       // VRAM that no name entry or table uses
constexpr uint32_t transferSource = 0xFF0000;  // work RAM

void writeVramThrough(VramWay way, uint32_t address, const std::vector<uint8_t>& bytes)
{
    const uint32_t words = static_cast<uint32_t>(bytes.size() / 2);
    switch (way) {
    case VramWay::dataPort:
        portReg(15, 2);
        portCommand(0x01, address);
        for (uint32_t k = 0; k < words; ++k) vdpWriteData(static_cast<uint16_t>(bytes[2 * k] << 8 | bytes[2 * k + 1]));
        break;
    case VramWay::fill:
        // The low byte lands at the address, then the high byte at the other bytes.
        portReg(15, 1);
        portDmaLength(static_cast<uint32_t>(bytes.size()) - 1);
        portReg(23, 0x80);
        portCommand(0x21, address);
        vdpWriteData(static_cast<uint16_t>(bytes[0] << 8 | bytes[0]));
        break;
    case VramWay::copy:
        for (size_t k = 0; k < bytes.size(); ++k) vram[copySource + k] = bytes[k];
        portReg(15, 1);
        portDmaLength(static_cast<uint32_t>(bytes.size()));
        portReg(21, static_cast<uint8_t>(copySource));
        portReg(22, static_cast<uint8_t>(copySource >> 8));
        portReg(23, 0xC0);
        portCommand(0x30, address);
        break;
    case VramWay::transfer:
        std::memcpy(workRam, bytes.data(), bytes.size());
        portReg(15, 2);
        portDmaLength(words);
        portReg(21, static_cast<uint8_t>(transferSource >> 1));
        portReg(22, static_cast<uint8_t>(transferSource >> 9));
        portReg(23, static_cast<uint8_t>((transferSource >> 17) & 0x7F));
        portCommand(0x21, address);
        break;
    }
}

// A VRAM write between two frames: into a name row of either plane, into a pattern that keeps
// its ink, into a pattern without ink that gains some and into one that loses all. The second
// frame shows each write, in every way the 68000 makes it, in every depth.
TEST_F(LinePlaneTest, VramWrittenThroughThePortsBetweenFramesShowsInTheNextFrame)
{
    struct Case {
        const char* what;
        uint32_t address;
        std::vector<uint8_t> bytes;
    };
    auto entries = [](uint32_t count, uint16_t entry) {
        std::vector<uint8_t> v;
        for (uint32_t k = 0; k < count; ++k) v.insert(v.end(), {static_cast<uint8_t>(entry >> 8), static_cast<uint8_t>(entry)});
        return v;
    };
    const Case CASES[] = {
        {"plane A row 0, a high cell", 0xC000 + 2 * 10, entries(1, 0x8000 | 77)},
        {"plane A row 5, 16 cells", 0xC000 + 128 * 5 + 32, entries(16, 0x2000 | 300)},
        {"plane A rows 5 and 6, 40 cells across the rows' boundary", 0xC000 + 128 * 5 + 100, entries(40, 0x4000 | 301)},
        {"plane B row 3, cells 36-39", 0xE000 + 128 * 3 + 72, entries(4, 0x0800 | 78)},
        {"pattern with ink recoloured", 5 * 32, std::vector<uint8_t>(32, 0x99)},
        {"pattern without ink gains some", 600 * 32 + 8, std::vector<uint8_t>(8, 0xAA)},
        {"pattern loses its ink", 5 * 32, std::vector<uint8_t>(32, 0x00)},
    };
    setReg(16, 0x01);
    sameScrollEveryLine(3, 1021, 4, 250);
    for (int wayIndex = 0; wayIndex < 4; ++wayIndex) {
        const VramWay way = static_cast<VramWay>(wayIndex);
        for (const Case& c : CASES) {
            for (uint32_t depth : ALL_DEPTHS) {
                SCOPED_TRACE(testing::Message() << VRAM_WAY_NAMES[wayIndex] << ", " << c.what << ", depth " << depth);
                // Tile 600 has no ink, tile 5 some; both are named by many cells of both planes.
                putSolidTile(600, 0);
                putSolidTile(5, 6);
                for (uint32_t base : {0xC000u, 0xE000u})
                    for (uint32_t i = 0; i < 64 * 32; ++i)
                        vramPut(base + 2 * i, static_cast<uint16_t>(i % 5 == 0 ? 600 : i % 7 == 0 ? 0x1805 : 1 + i % 400));
                MemorySurface before, after;
                render(before, depth, 3, 1);
                expectPicture(before, modelLinePlanes(depth, 3));
                writeVramThrough(way, c.address, c.bytes);
                render(after, depth, 3, 1);
                expectPicture(after, modelLinePlanes(depth, 3));
                EXPECT_NE(picture(before), picture(after));
                if (HasFailure()) return;
            }
        }
    }
}

// The planes' registers change between frames over the same VRAM: the name tables move (both
// planes on one table too), the plane size and the picture width change. Each frame draws what
// a fresh look at VRAM gives.
TEST_F(LinePlaneTest, PlaneRegistersChangedBetweenFramesPlaceTheKeptRowsAnew)
{
    struct Case {
        uint8_t r2, r4, r12, r16;
    };
    const Case CASES[] = {
        {0x30, 0x07, 0x81, 0x01}, {0x30, 0x07, 0x81, 0x00}, {0x30, 0x07, 0x81, 0x03}, {0x30, 0x06, 0x81, 0x01},
        {0x38, 0x07, 0x81, 0x01}, {0x30, 0x06, 0x00, 0x11}, {0x30, 0x06, 0x81, 0x10}, {0x30, 0x07, 0x00, 0x01},
    };
    sameScrollEveryLine(100, 7, 20, 300);
    MemorySurface s;
    for (int round = 0; round < 2; ++round) {
        int n = 0;
        for (const Case& c : CASES) {
            SCOPED_TRACE(testing::Message() << "round " << round << " case " << n++);
            setReg(2, c.r2);
            setReg(4, c.r4);
            setReg(12, c.r12);
            setReg(16, c.r16);
            render(s, 32, 3, 1);
            expectPicture(s, modelLinePlanes(32, 3));
            if (HasFailure()) return;
        }
    }
}

// A machine start gives a new VRAM that no port wrote: the rows and patterns of the last frame
// before it are forgotten.
TEST_F(LinePlaneTest, FreshMachineForgetsTheRowsAndPatternsKept)
{
    MemorySurface before;
    render(before, 32, 3, 1);
    expectPicture(before, modelLinePlanes(32, 3));
    TearDown();
    SetUp();
    // Other bytes at the same places, put there without any write through the ports.
    std::mt19937 rng(7);
    for (uint32_t a = 0; a < 0xBC00; ++a) vram[a] = static_cast<uint8_t>(rng());
    for (uint32_t a = 0xC000; a < 0x10000; ++a) vram[a] = static_cast<uint8_t>(rng() & 0x87);
    MemorySurface after;
    render(after, 32, 3, 1);
    expectPicture(after, modelLinePlanes(32, 3));
    EXPECT_NE(picture(before), picture(after));
}

// A still picture keeps its lines from one frame to the next (without H-interrupts). After three
// frames of the same scene one input changes; the next frames show the change, whichever input
// it is, in every depth.
TEST_F(LinePlaneTest, KeptLinesFollowEveryChangeOfTheirInputs)
{
    std::mt19937 rng(3);
    std::vector<uint16_t> hScroll(224), vScrollA(224), vScrollB(224);
    for (int line = 0; line < 224; ++line) {
        hScroll[line] = static_cast<uint16_t>(rng() & 0x3FF);
        vScrollA[line] = static_cast<uint16_t>(rng() & 0x3FF);
        vScrollB[line] = static_cast<uint16_t>(rng() & 0x3FF);
    }
    // A V-scroll on a line moved to another pattern row of the same name row.
    auto sameNameRow = [](uint16_t v, int line) {
        const uint32_t y = v + static_cast<uint32_t>(line);
        return static_cast<uint16_t>((((y & ~7u) | ((y + 3) & 7)) - static_cast<uint32_t>(line)) & 0x3FF);
    };
    const uint16_t sameRowB = sameNameRow(vScrollB[100], 100), sameRowA = sameNameRow(vScrollA[150], 150);
    struct Case {
        const char* what;
        std::function<void()> change;
        uint32_t layerMask;
    };
    const Case CASES[] = {
        {"nothing", [] {}, 3},
        {"a name entry of plane A", [] { vramPut(0xC000 + 128 * 14 + 2 * 9, 0x8000 | 444); }, 3},
        {"a name entry of plane B", [] { vramPut(0xE000 + 128 * 20 + 2 * 30, 0x2000 | 445); }, 3},
        {"a pattern's colours", [] { putSolidTile(444, 3); }, 3},
        {"a CRAM colour", [] { for (int line = 0; line < vdpLineSlots; ++line) setCram(line, 0x23, schemeColor(0x23, 6)); }, 3},
        {"the backdrop", [] { setReg(7, 0x05); }, 3},
        {"one line's H-scroll", [] { vramPut(0xBC00 + 4 * 100, 517); }, 3},
        {"plane B's H-scroll on one line", [] { vramPut(0xBC02 + 4 * 150, 3 + 12); }, 3},
        {"one line's V-scroll", [] { setVsram(100, 1, 99); }, 3},
        {"plane B's V-scroll inside its name row", [&] { setVsram(100, 1, sameRowB); }, 3},
        {"plane A's V-scroll inside its name row", [&] { setVsram(150, 0, sameRowA); }, 3},
        {"the window split", [] { setReg(18, 0x0A); }, 3},
        {"the layers drawn: plane B", [] {}, 2},
        {"the layers drawn: plane A", [] {}, 1},
        {"the picture width", [] { setReg(12, 0x00); }, 3},
        {"the plane size", [] { setReg(16, 0x00); }, 3},
        {"plane A's name table", [] { setReg(2, 0x38); }, 3},
    };
    auto scene = [&] {
        putSolidTile(444, 9);
        for (uint32_t i = 0; i < 64 * 32; ++i) {
            vramPut(0xC000 + 2 * i, static_cast<uint16_t>(i % 3 == 0 ? 0x0000 : i % 11 == 0 ? 444 : (i * 37) & 0x81FF));
            vramPut(0xE000 + 2 * i, static_cast<uint16_t>((i * 53) & 0xE1FF));
        }
        setReg(2, 0x30);
        setReg(7, 0x3F);
        setReg(11, 0x03);
        setReg(12, 0x81);
        setReg(16, 0x01);
        setReg(18, 0x00);
        for (int line = 0; line < vdpLineSlots; ++line)
            for (uint32_t i = 0; i < 64; ++i) setCram(line, i, schemeColor(i));
        for (int line = 0; line < 224; ++line) {
            vramPut(0xBC00 + 4 * line, hScroll[line]);
            vramPut(0xBC02 + 4 * line, static_cast<uint16_t>(line < 112 ? 3 : hScroll[line] ^ 0x155));
            setVsram(line, 0, static_cast<uint16_t>(line < 112 ? 0 : vScrollA[line]));
            setVsram(line, 1, vScrollB[line]);
        }
    };
    for (uint32_t depth : ALL_DEPTHS) {
        for (const Case& c : CASES) {
            SCOPED_TRACE(testing::Message() << c.what << ", depth " << depth);
            scene();
            MemorySurface before;
            for (int frame = 0; frame < 3; ++frame) render(before, depth, 3, 1);
            expectPicture(before, modelLinePlanes(depth, 3));
            c.change();
            for (int frame = 0; frame < 3; ++frame) {
                MemorySurface after;
                render(after, depth, c.layerMask, 1);
                expectPicture(after, modelLinePlanes(depth, c.layerMask));
                if (frame == 0 && &c != &CASES[0]) {
                    EXPECT_NE(picture(before), picture(after));
                }
            }
            if (HasFailure()) return;
        }
    }
}

// Colours as H-interrupts leave them in the line latches: each line's colours differ from the
// line above's in a few entries (one, three), in many held from one line on (twelve, every
// entry), and the backdrop moves from frame to frame. Over a run of frames every line of every
// depth shows its own colours and the frame's backdrop, as the per-pixel model gives them: no
// line is stored in colours left over from the lines or frames before it.
TEST_F(LinePlaneTest, ColoursChangedLineByLineShowOnEveryLineOfEveryFrame)
{
    setReg(0, 0x10);  // H-interrupts on: every line its own colours
    setReg(11, 0x03);
    for (int line = 0; line < 224; ++line) {
        vramPut(0xBC00 + 4 * line, static_cast<uint16_t>(line * 3));
        vramPut(0xBC02 + 4 * line, static_cast<uint16_t>(1024 - line));
    }
    // Line 0 holds the scheme's colours; each later line starts from the line above's.
    auto raster = [](const std::function<void(int line, Color9* colors)>& change) {
        Color9 colors[64];
        for (uint32_t i = 0; i < 64; ++i) colors[i] = schemeColor(i);
        for (int line = 0; line < vdpLineSlots; ++line) {
            if (line > 0) change(line, colors);
            for (uint32_t i = 0; i < 64; ++i) setCram(line, i, colors[i]);
        }
    };
    struct Case {
        const char* what;
        std::function<void(int frame)> paint;
    };
    const Case CASES[] = {
        {"one entry a line",
         [&](int frame) {
             raster([&](int line, Color9* c) {
                 const uint32_t e = 1 + (line * 5 + frame * 11) % 63;
                 c[e] = schemeColor(e, 1 + (c[e] >> 6) % 7);
             });
         }},
        {"three entries a line",
         [&](int frame) {
             raster([&](int line, Color9* c) {
                 for (uint32_t k = 0; k < 3; ++k) {
                     const uint32_t e = 1 + (line * 7 + k * 21 + frame) % 63;
                     c[e] = schemeColor(e, 1 + (c[e] >> 6) % 7);
                 }
             });
         }},
        {"twelve entries from line 60 on",
         [&](int frame) {
             raster([&](int line, Color9* c) {
                 if (line != 60) return;
                 for (uint32_t k = 0; k < 12; ++k) c[1 + (5 * k + frame) % 63] = schemeColor(1 + (5 * k + frame) % 63, 3 + frame % 2);
             });
         }},
        {"every entry from line 100 on",
         [&](int frame) {
             raster([&](int line, Color9* c) {
                 if (line != 100) return;
                 for (uint32_t i = 0; i < 64; ++i) c[i] = schemeColor(i, 4 + frame % 3);
             });
         }},
        {"the backdrop each frame, one entry a line",
         [&](int frame) {
             setReg(7, static_cast<uint8_t>((frame * 13 + 5) & 0x3F));
             raster([&](int line, Color9* c) {
                 const uint32_t e = 1 + (line * 3) % 63;
                 c[e] = schemeColor(e, 1 + (c[e] >> 6) % 7);
             });
         }},
    };
    for (uint32_t depth : ALL_DEPTHS) {
        for (const Case& c : CASES) {
            for (int frame = 0; frame < 4; ++frame) {
                SCOPED_TRACE(testing::Message() << c.what << ", depth " << depth << ", frame " << frame);
                c.paint(frame);
                MemorySurface s;
                render(s, depth, 3, 1);
                expectPicture(s, modelLinePlanes(depth, 3));
                if (HasFailure()) return;
            }
        }
    }
}

// Per-line H-scroll (a shear) and a palette change from line 100, as an H-interrupt makes them:
// High draw quality shows both, Low neither.
TEST_F(LinePlaneTest, RasterSceneShowsOnlyInLineMode)
{
    setReg(0, 0x10);
    setReg(11, 0x03);  // per-line H-scroll
    for (int line = 0; line < 224; ++line) {
        vramPut(0xBC00 + 4 * line, static_cast<uint16_t>(line));
        vramPut(0xBC02 + 4 * line, static_cast<uint16_t>(-line));
    }
    for (int line = 100; line < vdpLineSlots; ++line)
        for (uint32_t i = 0; i < 64; ++i) setCram(line, i, schemeColor(i, 4));
    MemorySurface high, low;
    render(high, 32, 3, 1);
    expectPicture(high, modelLinePlanes(32, 3));
    render(low, 32, 3, 0);
    expectPicture(low, modelFramePlanes(3));
    // High: line 50 is line 0's content moved 50 pixels (plane A) and colours from line 100 differ.
    int newColours = 0, sheared = 0;
    for (int x = 0; x < 320; ++x) {
        newColours += (pixel(high, x, 150) >> 6) == 4;
        sheared += pixel(high, x, 50) != pixel(low, x, 50);
        ASSERT_NE(pixel(low, x, 150) >> 6, 4u) << "Low keeps line 0's colours";
    }
    EXPECT_GT(newColours, 100);
    EXPECT_GT(sheared, 100);
}

}  // namespace
