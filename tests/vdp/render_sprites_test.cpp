// Sprites in both modes: layout of cells and flips, clipping at both edges, priority against
// planes and between sprites, shadow/highlight, masking, the per-line cell budget, per-line
// display and colours in line mode, and the two modes agreeing on a still scene.
#include "tests/vdp/render_fixture.h"

namespace {

constexpr uint32_t satBase = 0xF000;

class SpriteTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        setReg(5, 0x78);   // table at 0xF000
        setReg(2, 0x30);   // plane A at 0xC000, empty unless a test fills it
        setReg(4, 0x07);   // plane B at 0xE000
        setReg(13, 0x3F);  // H-scroll table at 0xFC00, zero
        setReg(7, 0x3F);
        syncLiveRegs();
        vdpClearSpriteOverflow();
    }
    // The live registers the line scan reads, equal to line 0's.
    static void syncLiveRegs() { std::memcpy(vdpRegs, vdpLineRegs[0].regs, vdpRegCount); }
    static void putSprite(uint32_t n, uint16_t y, uint32_t w, uint32_t h, uint8_t link, uint16_t attr, uint16_t x)
    {
        const uint32_t a = satBase + 8 * n;
        vramPut(a, y);
        vram[a + 2] = static_cast<uint8_t>((w - 1) << 2 | (h - 1));
        vram[a + 3] = link;
        vramPut(a + 4, attr);
        vramPut(a + 6, x);
    }
    static void buildList(uint32_t depth)
    {
        if (depth == 16) vdpBuildSpriteList16();
        if (depth == 24) vdpBuildSpriteList24();
        if (depth == 32) vdpBuildSpriteList32();
    }
    static void scanLines(uint32_t depth)
    {
        for (uint32_t line = 0; line < 225; ++line) {
            std::memcpy(vdpRegs, vdpLineRegs[line].regs, vdpRegCount);
            if (depth == 16) vdpScanLineSprites16(line);
            if (depth == 24) vdpScanLineSprites24(line);
            if (depth == 32) vdpScanLineSprites32(line);
        }
    }
    // Frame mode: the pre-pass before line 0, then the render. Line mode: every line scanned.
    void renderSprites(MemorySurface& s, uint32_t depth, uint32_t lineMode, uint32_t mask = allLayers,
                       uint32_t highColor = 0)
    {
        if (lineMode)
            scanLines(depth);
        else
            buildList(depth);
        render(s, depth, mask, lineMode, highColor);
    }

    // The sprite's own pixel at (dx, dy) inside it, by the layout of its cells.
    static ModelPixel spritePixel(uint16_t attr, uint32_t w, uint32_t h, uint32_t dx, uint32_t dy)
    {
        const uint32_t cs = dx / 8, rs = dy / 8;
        const uint32_t c = (attr & 0x0800) ? w - 1 - cs : cs;
        const uint32_t r = (attr & 0x1000) ? h - 1 - rs : rs;
        const uint16_t word = static_cast<uint16_t>(attr + c * h + r);
        return cellPixel(word, dx & 7, dy & 7);
    }
};

TEST_F(SpriteTest, CellLayoutAndFlipsMatchTheModel)
{
    std::mt19937 rng(121);
    randomTiles(rng, 1, 64);  // tile 0, which the empty planes show, stays transparent
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode)
        for (uint32_t flips = 0; flips < 4; ++flips)
            for (uint32_t size = 0; size < 16; size += 5) {
                const uint32_t w = (size >> 2) + 1, h = (size & 3) + 1;
                const uint16_t attr = static_cast<uint16_t>(flips << 11 | 2 << 13 | 7);
                putSprite(0, 128 + 50, w, h, 0, attr, 128 + 70);
                MemorySurface s;
                renderSprites(s, 32, lineMode);
                for (uint32_t dy = 0; dy < 40; ++dy)
                    for (uint32_t dx = 0; dx < 40; ++dx) {
                        Color9 expected = schemeColor(63);
                        uint8_t expectedTag = 0;
                        if (dx < 8 * w && dy < 8 * h) {
                            const ModelPixel p = spritePixel(attr, w, h, dx, dy);
                            if (p.opaque) expected = schemeColor(p.index);
                            if (p.opaque) expectedTag = lineMode ? 2 : 3;
                        }
                        ASSERT_EQ(pixel(s, 70 + dx, 50 + dy), expected)
                            << "mode " << lineMode << " flips " << flips << " size " << w << "x" << h << " at " << dx
                            << ", " << dy;
                        ASSERT_EQ(tag(70 + dx, 50 + dy), expectedTag);
                    }
            }
}

TEST_F(SpriteTest, ClippingAtTheLeftEdge)
{
    // 4 x 4 cells at x 124: column c holds tiles 1 + 4c .. 4 + 4c, coloured c + 1.
    for (int t = 1; t <= 16; ++t) putSolidTile(t, (t - 1) / 4 + 1);
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        putSprite(0, 128, 4, 4, 0, 0x0001, 124);
        MemorySurface s;
        renderSprites(s, 16, lineMode);
        for (int x = 0; x < 40; ++x) {
            const Color9 expected = x < 4 ? schemeColor(1) : x < 28 ? schemeColor((x - 4) / 8 + 2) : schemeColor(63);
            ASSERT_EQ(pixel(s, x, 10), expected) << x;
        }
    }
}

TEST_F(SpriteTest, ClippingAtTheRightEdgeInH32)
{
    setReg(12, 0x00);
    syncLiveRegs();
    putSolidTile(1, 5);
    struct Case {
        uint16_t x;
        int visible;  // pixels drawn from display column x - 128
    };
    for (const Case c : {Case{376, 8}, Case{377, 7}, Case{383, 1}, Case{384, 0}, Case{120, 0}, Case{121, 1}}) {
        for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
            putSprite(0, 128, 1, 1, 0, 1, c.x);
            MemorySurface s;
            renderSprites(s, 24, lineMode);
            int drawn = 0;
            for (int x = 0; x < 256; ++x) drawn += pixel(s, x, 3) == schemeColor(5);
            EXPECT_EQ(drawn, c.visible) << c.x;
            if (c.visible > 0 && c.x >= 128) {
                EXPECT_EQ(pixel(s, c.x - 128, 3), schemeColor(5)) << c.x;
            }
            // Nothing spills into the border.
            for (int x = 0; x < 320; ++x) {
                if (x < 32 || x >= 288) {
                    ASSERT_EQ(surfaceColor(s, x, 8 + 3), 0u) << x;
                }
            }
        }
    }
}

TEST_F(SpriteTest, EarlierInTheChainOwnsThePixel)
{
    putSolidTile(1, 1);
    putSolidTile(2, 2);
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode)
        for (uint16_t pri0 : {0x0000, 0x8000})
            for (uint16_t pri1 : {0x0000, 0x8000}) {
                putSprite(0, 200, 1, 1, 1, static_cast<uint16_t>(pri0 | 1), 200);
                putSprite(1, 204, 1, 1, 0, static_cast<uint16_t>(pri1 | 2), 204);
                MemorySurface s;
                renderSprites(s, 32, lineMode);
                EXPECT_EQ(pixel(s, 77, 77), schemeColor(1)) << pri0 << " " << pri1;
                EXPECT_EQ(pixel(s, 82, 82), schemeColor(2));
            }
}

// Plane A holds a high-priority tile at display (80-87, 80-87).
class SpritePriorityTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        putSolidTile(1, 1);
        putSolidTile(2, 2);
        putSolidTile(3, 3);
        vramPut(0xC000 + 10 * 64 + 10 * 2, 0x8003);
        syncLiveRegs();
    }
};

TEST_F(SpritePriorityTest, LowSpritesHideBehindHighPlanesNormalAndShadowDiffer)
{
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        // An earlier low-priority sprite under the plane, a later high-priority one over the same place.
        putSprite(0, 128 + 80, 1, 1, 1, 0x0001, 128 + 80);
        putSprite(1, 128 + 80, 1, 1, 0, 0x8002, 128 + 80);
        setReg(12, 0x81);
        syncLiveRegs();
        {
            MemorySurface s;
            renderSprites(s, 16, lineMode);
            EXPECT_EQ(pixel(s, 83, 83), schemeColor(3)) << "normal: the plane pixel stays";
            EXPECT_EQ(tag(83, 83), lineMode ? 2 : 3);
        }
        setReg(12, 0x89);  // shadow/highlight
        syncLiveRegs();
        {
            MemorySurface s;
            renderSprites(s, 16, lineMode);
            EXPECT_EQ(pixel(s, 83, 83), schemeColor(2)) << "shadow/highlight: the later high sprite shows";
        }
        // A high-priority sprite always shows over the plane; a low one over a low plane pixel too.
        setReg(12, 0x81);
        syncLiveRegs();
        putSprite(0, 128 + 80, 1, 1, 0, 0x8001, 128 + 80);
        {
            MemorySurface s;
            renderSprites(s, 16, lineMode);
            EXPECT_EQ(pixel(s, 83, 83), schemeColor(1));
        }
        putSprite(0, 128 + 88, 1, 1, 0, 0x0001, 128 + 80);
        {
            MemorySurface s;
            renderSprites(s, 16, lineMode);
            EXPECT_EQ(pixel(s, 83, 91), schemeColor(1));
        }
    }
}

TEST_F(SpriteTest, ShadowAndHighlightOperators)
{
    // Palette 3 colour 15 halves, colour 14 halves and brightens; tile 4 is 15, 14, 13 in columns.
    const uint32_t rows[8] = {0xFFEEDD00, 0xFFEEDD00, 0xFFEEDD00, 0xFFEEDD00,
                              0xFFEEDD00, 0xFFEEDD00, 0xFFEEDD00, 0xFFEEDD00};
    putTile(4, rows);
    setReg(12, 0x89);
    setReg(7, 0x05);
    for (int line = 0; line < vdpLineSlots; ++line) setCramWord(line, 5, 0x0EEE);  // white backdrop
    syncLiveRegs();
    putSprite(0, 128 + 20, 1, 1, 0, 0x6004, 128 + 20);  // palette 3
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        MemorySurface s16, s565, s24, s32;
        renderSprites(s16, 16, lineMode, allLayers, 0);
        EXPECT_EQ(memorySurfacePixel(s16, 20, 8 + 20), 0x39CEu);
        EXPECT_EQ(memorySurfacePixel(s16, 22, 8 + 20), 0x7BDEu);
        renderSprites(s565, 16, lineMode, allLayers, 1);
        EXPECT_EQ(memorySurfacePixel(s565, 20, 8 + 20), (0xE71Cu >> 1) & 0x7BEF);
        EXPECT_EQ(memorySurfacePixel(s565, 22, 8 + 20), ((0xE71Cu >> 1) & 0x7BEF) | 0x8410);
        renderSprites(s24, 24, lineMode);
        EXPECT_EQ(memorySurfacePixel(s24, 20, 8 + 20), 0x707070u);
        EXPECT_EQ(memorySurfacePixel(s24, 22, 8 + 20), 0xF0F0F0u);
        renderSprites(s32, 32, lineMode);
        EXPECT_EQ(memorySurfacePixel(s32, 20, 8 + 20), 0x707070u);
        EXPECT_EQ(memorySurfacePixel(s32, 22, 8 + 20), 0xF0F0F0u);
        // Colour 13 of palette 3 is an ordinary colour.
        EXPECT_EQ(surfaceColor(s32, 24, 8 + 20), schemeColor(48 + 13));
        for (const MemorySurface* s : {&s16, &s24, &s32}) {
            EXPECT_EQ(surfaceColor(*s, 20, 8 + 20, 0), 3u << 6 | 3u << 3 | 3u);
            EXPECT_EQ(surfaceColor(*s, 22, 8 + 20, 0), 7u << 6 | 7u << 3 | 7u);
        }
    }
}

TEST_F(SpriteTest, MaskingSpriteHidesLaterSpritesOnItsLines)
{
    for (int t = 0x20; t < 0x22; ++t) putSolidTile(t, 1);
    for (int t = 0x40; t < 0x50; ++t) putSolidTile(t, 2);
    // Entry 0 covers SAT lines 150-165; masking entry 1 (160-167) hides 160-165 for later sprites.
    putSprite(0, 150, 1, 2, 1, 0x0020, 140);
    putSprite(1, 160, 1, 1, 2, 0x0020, 0);
    putSprite(2, 140, 4, 4, 0, 0x0040, 200);
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        MemorySurface s;
        renderSprites(s, 32, lineMode);
        for (int y = 140 - 128; y < 172 - 128; ++y) {
            const bool hidden = y + 128 >= 160 && y + 128 <= 165;
            EXPECT_EQ(pixel(s, 200 - 128 + 3, y), hidden ? schemeColor(63) : schemeColor(2)) << y;
        }
        for (int y = 150 - 128; y < 166 - 128; ++y) EXPECT_EQ(pixel(s, 140 - 128 + 3, y), schemeColor(1)) << y;
    }
}

TEST_F(SpriteTest, CellBudgetPerLine)
{
    putSolidTile(1, 1);
    vdpSpriteOverEmulation = 1;
    // H32: 33 one-cell sprites on SAT line 200; the first sits left of the picture but still counts.
    setReg(12, 0x00);
    syncLiveRegs();
    for (int n = 0; n < 33; ++n)
        putSprite(n, 200, 1, 1, static_cast<uint8_t>(n + 1 < 33 ? n + 1 : 0), 0x0001,
                  static_cast<uint16_t>(n == 0 ? 8 : 128 + 8 * (n - 1)));
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        vdpClearSpriteOverflow();
        MemorySurface s;
        renderSprites(s, 16, lineMode);
        for (int x = 0; x < 248; ++x) ASSERT_EQ(pixel(s, x, 72), schemeColor(1)) << x;
        EXPECT_EQ(pixel(s, 248, 72), schemeColor(63)) << "the 33rd cell is dropped";
        EXPECT_EQ(vdpSpriteOverflow, 1u);
        // Off: every listed sprite is drawn.
        vdpSpriteOverEmulation = 0;
        MemorySurface all;
        renderSprites(all, 16, lineMode);
        EXPECT_EQ(pixel(all, 248, 72), schemeColor(1));
        vdpSpriteOverEmulation = 1;
    }
    // H40, line mode: the 41st column of one line goes, counted over wide sprites.
    setReg(12, 0x81);
    syncLiveRegs();
    for (int n = 0; n < 11; ++n)
        putSprite(n, 200, 4, 1, static_cast<uint8_t>(n + 1 < 11 ? n + 1 : 0), 0x0001, static_cast<uint16_t>(128 + 32 * n));
    for (int t = 1; t <= 4; ++t) putSolidTile(t, 1);
    vdpClearSpriteOverflow();
    MemorySurface s;
    renderSprites(s, 32, 1);
    EXPECT_EQ(pixel(s, 319, 72), schemeColor(1));
    EXPECT_EQ(vdpSpriteOverflow, 1u) << "the 41st to 44th columns lie off the picture but overflow";
}

// A paused program renders the latched frame again: the budget must restart with every render.
TEST_F(SpriteTest, RepeatedFrameRenderDrawsTheSamePicture)
{
    putSolidTile(1, 1);
    putSolidTile(2, 1);
    vdpSpriteOverEmulation = 1;
    for (int n = 0; n < 20; ++n)
        putSprite(n, 200, 2, 1, static_cast<uint8_t>(n + 1 < 20 ? n + 1 : 0), 0x0001, static_cast<uint16_t>(128 + 16 * n));
    vdpBuildSpriteList32();
    MemorySurface first, second;
    render(first, 32, allLayers, 0);
    render(second, 32, allLayers, 0);
    EXPECT_EQ(picture(first), picture(second));
    EXPECT_EQ(pixel(second, 300, 72), schemeColor(1));
}

// The six named cell-row routines of each copy, called directly: the columns each one draws,
// the flips taken from the word, the cursor advance and the two priority rules.
struct CellRowRoutines {
    void (*row)(uint32_t, uint32_t);
    void (*left)(uint32_t, uint32_t, int16_t);
    void (*right)(uint32_t, uint32_t, int16_t);
    void (*shadowRow)(uint32_t, uint32_t);
    void (*shadowLeft)(uint32_t, uint32_t, int16_t);
    void (*shadowRight)(uint32_t, uint32_t, int16_t);
};
#define VDP_TEST_CELL_ROWS(S)                                                                     \
    CellRowRoutines{vdpDrawSpriteRow##S,       vdpDrawSpriteRowClipLeft##S,       vdpDrawSpriteRowClipRight##S, \
                    vdpDrawSpriteRowShadow##S, vdpDrawSpriteRowShadowClipLeft##S, vdpDrawSpriteRowShadowClipRight##S}

TEST_F(SpriteTest, NamedCellRowRoutinesDrawTheirColumnsAndAdvanceTheCursors)
{
    // Tile 9, pattern row 2: colours 1 2 3 4 5 6 0 8 (palette 1); every other row is colour 15.
    uint32_t rows[8];
    for (uint32_t& r : rows) r = 0xFFFFFFFF;
    rows[2] = 0x12345608;
    putTile(9, rows);
    const uint16_t word = 0x2009;
    struct Case {
        int routine;  // 0 full, 1 left-clipped, 2 right-clipped
        uint16_t word;
        uint32_t row;
        int16_t fine;
        std::vector<uint32_t> colours;  // 0: transparent
    };
    const Case CASES[] = {
        {0, word, 2, 0, {1, 2, 3, 4, 5, 6, 0, 8}},
        {0, static_cast<uint16_t>(word | 0x0800), 2, 0, {8, 0, 6, 5, 4, 3, 2, 1}},
        {0, static_cast<uint16_t>(word | 0x1000), 5, 0, {1, 2, 3, 4, 5, 6, 0, 8}},
        {1, word, 2, -3, {4, 5, 6, 0, 8}},
        {1, word, 2, -7, {8}},
        {2, word, 2, -3, {1, 2, 3}},
        {2, static_cast<uint16_t>(word | 0x0800), 2, -7, {8, 0, 6, 5, 4, 3, 2}},
        {2, word, 2, -1, {1}},
    };
    const CellRowRoutines ROUTINES[3] = {VDP_TEST_CELL_ROWS(16), VDP_TEST_CELL_ROWS(24), VDP_TEST_CELL_ROWS(32)};
    constexpr int x0 = 40, y0 = 30;  // display position of the row
    for (int copy = 0; copy < 3; ++copy) {
        const uint32_t depth = ALL_DEPTHS[copy];
        RendererState& st = depth == 16 ? rendererState16 : depth == 24 ? rendererState24 : rendererState32;
        for (int shadow = 0; shadow < 2; ++shadow)
            for (const Case& c : CASES)
                for (uint8_t startTag : {uint8_t{0}, uint8_t{1}}) {
                    SCOPED_TRACE(testing::Message() << depth << " shadow " << shadow << " routine " << c.routine
                                                    << " word " << std::hex << c.word << std::dec << " fine "
                                                    << c.fine << " tag " << int(startTag));
                    MemorySurface s;
                    ASSERT_TRUE(memorySurfaceInit(s, depth, testRowPadding, testGuardBytes));
                    if (depth == 16) vdpConvertColors16(0);
                    if (depth == 24) vdpConvertColors24();
                    if (depth == 32) vdpConvertColors32();
                    std::memset(drawBuffer, startTag, drawBufferSize);
                    st.layerTag = 3;
                    st.spritePriority = 1;
                    st.paletteBase = 0;
                    uint8_t* const pixelStart = s.pixels + (8 + y0) * s.pitch + x0 * s.bytesPerPixel;
                    uint8_t* const tagStart = drawBuffer + y0 * 320 + x0;
                    st.pixelCursor = pixelStart;
                    st.tagCursor = tagStart;
                    const CellRowRoutines& r = ROUTINES[copy];
                    if (c.routine == 0) (shadow ? r.shadowRow : r.row)(c.word, c.row);
                    if (c.routine == 1) (shadow ? r.shadowLeft : r.left)(c.word, c.row, c.fine);
                    if (c.routine == 2) (shadow ? r.shadowRight : r.right)(c.word, c.row, c.fine);

                    const int n = static_cast<int>(c.colours.size());
                    EXPECT_EQ(st.pixelCursor, pixelStart + n * s.bytesPerPixel);
                    EXPECT_EQ(st.tagCursor, tagStart + n);
                    for (int j = -1; j <= n; ++j) {
                        const uint32_t colour = j >= 0 && j < n ? c.colours[j] : 0;
                        // Over tag 1 a low-priority sprite pixel is hidden; the normal rule still
                        // claims the pixel, the shadow/highlight rule leaves the tag.
                        const bool drawn = colour != 0 && startTag == 0;
                        const uint8_t tagAfter = colour != 0 && (startTag == 0 || !shadow) ? 3 : startTag;
                        const uint8_t* p = pixelStart + j * static_cast<int>(s.bytesPerPixel);
                        if (drawn) {
                            EXPECT_EQ(surfaceColor(s, x0 + j, 8 + y0), schemeColor(16 + colour)) << j;
                        } else {
                            for (uint32_t b = 0; b < s.bytesPerPixel; ++b)
                                EXPECT_EQ(p[b], memorySurfaceGuardByte) << j;
                        }
                        EXPECT_EQ(tagStart[j], tagAfter) << j;
                    }
                    EXPECT_TRUE(memorySurfaceGuardsIntact(s));
                    if (HasFailure()) return;
                }
    }
}

TEST_F(SpriteTest, PatternNumbersCarryIntoTheFlagBits)
{
    // Tile 0x7FF is colour 1 (palette 0); the next cell's word 0x0800 is tile 0 of palette 0,
    // horizontally flipped; tile 0 has colour 2 in column 0 only.
    putSolidTile(0x7FF, 1);
    const uint32_t rows[8] = {0x20000000, 0x20000000, 0x20000000, 0x20000000,
                              0x20000000, 0x20000000, 0x20000000, 0x20000000};
    putTile(0, rows);
    putSprite(0, 128 + 10, 1, 2, 0, 0x07FF, 128 + 10);
    for (uint32_t lineMode = 0; lineMode < 2; ++lineMode) {
        MemorySurface s;
        renderSprites(s, 32, lineMode, layerSprites);
        EXPECT_EQ(pixel(s, 10, 10), schemeColor(1));
        EXPECT_EQ(pixel(s, 17, 18), schemeColor(2)) << "the flip bit from the carry mirrors the cell";
        EXPECT_EQ(pixel(s, 10, 18), schemeColor(63));
    }
}

TEST_F(SpriteTest, DisplayDisabledOnLine0)
{
    putSolidTile(1, 1);
    putSprite(0, 128 + 100, 1, 1, 0, 0x0001, 128 + 100);
    setLineReg(0, 1, 0x00);
    MemorySurface s;
    renderSprites(s, 32, 0);
    EXPECT_EQ(pixel(s, 103, 103), schemeColor(63));
    renderSprites(s, 32, 1);  // line mode, H-interrupts off: line 0 decides for every line
    EXPECT_EQ(pixel(s, 103, 103), schemeColor(63));
    setLineReg(0, 1, 0x40);
    setLineReg(103, 1, 0x00);
    renderSprites(s, 32, 1);  // only line 0's bit counts without H-interrupts
    EXPECT_EQ(pixel(s, 103, 103), schemeColor(1));
}

TEST_F(SpriteTest, LineModePerLineDisplayAndColours)
{
    for (int t = 1; t <= 4; ++t) putSolidTile(t, 1);
    putSolidTile(0x50, 4);
    setReg(0, 0x10);  // H-interrupts on
    for (int i = 0; i < 32 * 32; ++i) vramPut(0xC000 + 2 * i, 0x50);  // plane A, colour 4
    for (int n = 0; n < 8; ++n)
        putSprite(n, static_cast<uint16_t>(128 + 32 * n), 1, 4, static_cast<uint8_t>(n + 1 < 8 ? n + 1 : 0), 0x0001, 128 + 50);
    setLinesReg(100, 109, 1, 0x00);
    for (int line = 120; line < vdpLineSlots; ++line) setCram(line, 1, schemeColor(1, 5));
    syncLiveRegs();
    {
        MemorySurface s;
        renderSprites(s, 32, 1);
        for (int y = 0; y < 224; ++y) {
            if (y >= 100 && y <= 109) {
                ASSERT_EQ(pixel(s, 53, y), schemeColor(63)) << y << ": no sprites, no planes";
                ASSERT_EQ(pixel(s, 200, y), schemeColor(63)) << y;
            } else {
                ASSERT_EQ(pixel(s, 53, y), schemeColor(1, y >= 120 ? 5 : 1)) << y;
                ASSERT_EQ(pixel(s, 200, y), schemeColor(4)) << y;
            }
        }
    }
    setReg(0, 0x00);  // without H-interrupts: line 0's colours and display bit everywhere
    syncLiveRegs();
    {
        MemorySurface s;
        renderSprites(s, 32, 1);
        for (int y = 0; y < 224; ++y) ASSERT_EQ(pixel(s, 53, y), schemeColor(1)) << y;
    }
}

TEST_F(SpriteTest, LineModeVerticalFlipPicksTheCellAndRow)
{
    // Height 2, vertically flipped, crossing line 20 at its row s = 3: first column shows row 4
    // of pattern attribute + 1.
    uint32_t rows[8];
    for (uint32_t r = 0; r < 8; ++r) rows[r] = (r + 1) * 0x11111111u;
    putTile(11, rows);
    putSolidTile(10, 15);
    putSprite(0, 128 + 17, 1, 2, 0, 0x100A, 128 + 40);
    scanLines(16);
    MemorySurface s;
    render(s, 16, allLayers, 1);
    EXPECT_EQ(pixel(s, 40, 20), schemeColor(5));
    EXPECT_EQ(pixel(s, 40, 17), schemeColor(8));
    EXPECT_EQ(pixel(s, 40, 25), schemeColor(15)) << "the lower half shows tile 10";
}

TEST_F(SpriteTest, FrameAndLineModesAgreeOnAStillScene)
{
    std::mt19937 rng(122);
    randomTiles(rng, 0, 512);
    randomNameTable(rng, 0xC000, 64 * 32, 0, 512);
    randomNameTable(rng, 0xE000, 64 * 32, 0, 512);
    setReg(16, 0x01);
    const uint8_t MODES[6] = {0x00, 0x81, 0x08, 0x89, 0x81, 0x00};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        setReg(12, MODES[round]);
        syncLiveRegs();
        vdpSpriteOverEmulation = round >= 3;
        const uint32_t entries = (MODES[round] & 0x80) ? 80 : 64;
        for (uint32_t n = 0; n < entries; ++n) {
            const uint8_t link = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % entries : (n + 1) % entries);
            const uint16_t x = static_cast<uint16_t>(rng() % 8 == 0 ? 0 : 80 + rng() % 360);
            putSprite(n, static_cast<uint16_t>(100 + rng() % 280), rng() % 4 + 1, rng() % 4 + 1, link,
                      static_cast<uint16_t>(rng()), x);
        }
        for (uint32_t depth : ALL_DEPTHS) {
            MemorySurface frame, line;
            renderSprites(frame, depth, 0);
            const std::vector<uint8_t> frameTags = tags();
            renderSprites(line, depth, 1);
            EXPECT_EQ(picture(frame), picture(line)) << depth;
            std::vector<uint8_t> lineTags = tags();
            for (size_t i = 0; i < lineTags.size(); ++i) {
                ASSERT_EQ(frameTags[i] == 3, lineTags[i] == 2) << i;
                if (frameTags[i] != 3) {
                    ASSERT_EQ(frameTags[i], lineTags[i]) << i;
                }
            }
        }
    }
}

// Sprites over planes whose tags change from pixel to pixel, drawn in both modes and every depth,
// against a pixel-by-pixel model of the two sprite rules applied to the picture that the planes
// alone leave: random cells, cells of one colour (shadow and highlight bars among them) and
// cells with one colour per row, all flips and priorities, overlaps and both edges.
TEST_F(SpriteTest, WholeAndPartRowsFollowTheRulesPixelByPixel)
{
    std::mt19937 rng(2424);
    randomTiles(rng, 1, 63);  // plane tiles: about a quarter of their pixels transparent
    randomNameTable(rng, 0xC000, 64 * 32, 1, 63);
    randomNameTable(rng, 0xE000, 64 * 32, 1, 63);
    // Sprite tiles 64-127: random, one colour, or one colour per row.
    randomTiles(rng, 64, 16);
    for (uint32_t t = 80; t < 104; ++t) putSolidTile(t, t < 88 ? 15 : t < 96 ? 14 : 1 + rng() % 15);
    for (uint32_t t = 104; t < 128; ++t) {
        uint32_t rows[8];
        for (uint32_t& r : rows) r = (rng() % 5 == 0 ? 0 : (t < 112 ? 15 - rng() % 2 : 1 + rng() % 15)) * 0x11111111u;
        putTile(t, rows);
    }
    setReg(16, 0x01);
    const uint8_t MODES[4] = {0x89, 0x81, 0x08, 0x00};
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const uint8_t mode = MODES[round % 4];
        setReg(12, mode);
        syncLiveRegs();
        const bool shadowMode = (mode & 0x08) != 0;
        const int w = pictureWidth();
        const uint32_t count = 30 + rng() % 30;
        for (uint32_t n = 0; n < count; ++n) {
            // x 0 would mask; patterns stay below 0x7FF, so every cell shares its attribute's flags.
            const uint16_t x = static_cast<uint16_t>(100 + rng() % (w + 48));
            const uint16_t attr = static_cast<uint16_t>((rng() & 0xF800) | (64 + rng() % 48));
            putSprite(n, static_cast<uint16_t>(100 + rng() % 260), rng() % 4 + 1, rng() % 4 + 1,
                      static_cast<uint8_t>(n + 1 < count ? n + 1 : 0), attr, x);
        }
        for (uint32_t lineMode = 0; lineMode < 2; ++lineMode)
            for (uint32_t depth : ALL_DEPTHS) {
                SCOPED_TRACE(testing::Message() << "line mode " << lineMode << " depth " << depth);
                MemorySurface planes, drawn;
                scanLines(depth);  // the lists the model walks, in chain order
                renderSprites(planes, depth, lineMode, allLayers & ~layerSprites);
                std::vector<uint8_t> modelTags = tags();
                std::vector<uint32_t> model(static_cast<size_t>(w) * 224);
                for (int y = 0; y < 224; ++y)
                    for (int x = 0; x < w; ++x)
                        model[static_cast<size_t>(y) * w + x] = memorySurfacePixel(planes, xOffset() + x, 8 + y);

                const RendererState& st = depth == 16 ? rendererState16 : depth == 24 ? rendererState24 : rendererState32;
                auto colour = [&](uint32_t index) {
                    return depth == 16 ? vdpLookupColor16(index)
                                       : depth == 24 ? vdpLookupColor24(index) & 0xFFFFFF : vdpLookupColor32(index);
                };
                // Shadow halves every component, highlight then adds half of its range.
                auto operate = [&](uint32_t v, bool highlight) {
                    if (depth != 24) return ((v >> 1) & st.shadowMask) | (highlight ? st.highlightBits : 0);
                    uint32_t out = 0;
                    for (int b = 0; b < 3; ++b) {
                        const uint32_t c = (v >> (8 * b)) & 0xFF;
                        out |= ((((c >> 1) & st.shadowMask) | (highlight ? st.highlightBits : 0)) & 0xFF) << (8 * b);
                    }
                    return out;
                };
                const uint8_t layerTag = lineMode ? 2 : 3;
                for (int y = 0; y < 224; ++y)
                    for (int k = 0; k < vdpSpriteScan.lineSpriteCount[y]; ++k) {
                        const uint32_t sw = vdpSpriteScan.lineSpriteWidth[y][k] + 1u;
                        const uint32_t sh = vdpSpriteScan.lineSpriteHeight[y][k] + 1u;
                        const uint16_t attr = vdpSpriteScan.lineSpriteAttr[y][k];
                        const int row = y + 128 - vdpSpriteScan.lineSpriteY[y][k];
                        const uint8_t priority = (attr & 0x8000) ? 2 : 1;
                        for (uint32_t dx = 0; dx < 8 * sw; ++dx) {
                            const int x = vdpSpriteScan.lineSpriteX[y][k] - 128 + static_cast<int>(dx);
                            if (x < 0 || x >= w) continue;
                            const ModelPixel mp = spritePixel(attr, sw, sh, dx, static_cast<uint32_t>(row));
                            if (!mp.opaque) continue;
                            uint8_t& t = modelTags[static_cast<size_t>(y) * 320 + xOffset() + x];
                            uint32_t& v = model[static_cast<size_t>(y) * w + x];
                            const uint32_t c = mp.index & 15;
                            if (!shadowMode) {
                                if (layerTag > t) {
                                    if (priority > t) v = colour(mp.index);
                                    t = layerTag;
                                }
                            } else if (priority > t) {
                                const bool operatorPalette = mp.index >> 4 == 3;
                                v = operatorPalette && c == 15 ? operate(v, false)
                                    : operatorPalette && c == 14 ? operate(v, true)
                                                                 : colour(mp.index);
                                t = layerTag;
                            }
                        }
                    }

                renderSprites(drawn, depth, lineMode);
                ASSERT_TRUE(tags() == modelTags);
                for (int y = 0; y < 224; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(memorySurfacePixel(drawn, xOffset() + x, 8 + y), model[static_cast<size_t>(y) * w + x])
                            << "pixel " << x << ", " << y;
            }
    }
}

// The line renderer draws each listed sprite from fields derived once per parse of the table.
// An entry changed between two lines' scans (its flips, palette, priority, pattern, size, place,
// its patterns carried into the flag bits) is drawn as it was on the lines scanned before and as
// it is now on the later ones: each part of the picture equals the frame-mode picture of that
// table, which is drawn from its own copy of the table.
TEST_F(SpriteTest, AnEntryChangedBetweenLinesIsDrawnAnewFromTheNextLine)
{
    std::mt19937 rng(2406);
    randomTiles(rng, 1, 64);
    randomTiles(rng, 0x7F0, 16);
    randomNameTable(rng, 0xC000, 64 * 32, 1, 63);  // plane A: priorities for the sprites to meet
    struct Entry {
        uint16_t y;
        uint32_t w, h;
        uint16_t attr, x;
    };
    const Entry before{128 + 20, 4, 4, 0x2010, 128 + 60};
    const Entry AFTER[] = {
        {128 + 20, 4, 4, 0x2810, 128 + 60},  // horizontal flip
        {128 + 20, 4, 4, 0x3010, 128 + 60},  // vertical flip
        {128 + 20, 4, 4, 0x4010, 128 + 60},  // palette
        {128 + 20, 4, 4, 0xA010, 128 + 60},  // priority
        {128 + 20, 4, 4, 0x2021, 128 + 60},  // pattern
        {128 + 20, 2, 3, 0x2010, 128 + 60},  // size
        {128 + 26, 4, 4, 0x2010, 128 + 97},  // place
        {128 + 20, 4, 4, 0x27FA, 128 + 60},  // patterns past 0x7FF
    };
    auto load = [](const Entry& e) {
        putSprite(0, e.y, e.w, e.h, 1, e.attr, e.x);
        for (uint32_t b = 0; b < 8; ++b) vdpNoteVramWrite(satBase + b);
    };
    putSprite(1, 128 + 30, 2, 2, 0, 0x0008, 128 + 80);  // a second sprite, under the first
    for (const uint8_t mode : {uint8_t{0x81}, uint8_t{0x89}}) {  // normal, shadow/highlight
        setReg(12, mode);
        syncLiveRegs();
        for (const Entry& after : AFTER) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " attr " << std::hex << after.attr);
            MemorySurface fresh[2], changed;
            std::vector<uint8_t> freshTags[2];
            for (int k = 0; k < 2; ++k) {
                load(k == 0 ? before : after);
                renderSprites(fresh[k], 32, 0);
                freshTags[k] = tags();
                for (uint8_t& t : freshTags[k])
                    if (t == 3) t = 2;  // the frame-mode sprite tag, where line mode leaves its own
            }
            load(before);
            constexpr uint32_t changeLine = 37;  // inside both forms of the sprite
            for (uint32_t line = 0; line < 225; ++line) {
                if (line == changeLine) load(after);
                vdpScanLineSprites32(line);
            }
            render(changed, 32, allLayers, 1, 0);
            const std::vector<uint8_t> drawnTags = tags();
            for (int y = 0; y < 224; ++y) {
                const MemorySurface& want = fresh[y < static_cast<int>(changeLine) ? 0 : 1];
                const std::vector<uint8_t>& wantTags = freshTags[y < static_cast<int>(changeLine) ? 0 : 1];
                for (int x = 0; x < 320; ++x) {
                    ASSERT_EQ(pixel(changed, x, y), pixel(want, x, y)) << x << ", " << y;
                    ASSERT_EQ(drawnTags[y * 320 + x], wantTags[y * 320 + x]) << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
