// The sprite table read before line 0 (order list, masking ranges, copy) and on every line
// (the sprites crossing it): link walks and their limits, masking, y masks, table bases.
#include "tests/vdp/render_fixture.h"

namespace {

class SpriteListTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        setReg(5, 0x78);  // table at 0xF000
        vdpRegs[5] = 0x78;
        vdpRegs[12] = 0x81;
        vdpRegs[16] = 0x00;
        runSpriteLimit(0);
    }
    static void runSpriteLimit(uint32_t on) { vdpSpriteOverEmulation = on; }
    // Entry n of the table at base: y, width and height in cells, link, attribute, x.
    static void putSprite(uint32_t base, uint32_t n, uint16_t y, uint32_t w, uint32_t h, uint8_t link,
                          uint16_t attr, uint16_t x)
    {
        const uint32_t a = base + 8 * n;
        vramPut(a, y);
        vram[(a + 2) & 0xFFFF] = static_cast<uint8_t>((w - 1) << 2 | (h - 1));
        vram[(a + 3) & 0xFFFF] = link;
        vramPut(a + 4, attr);
        vramPut(a + 6, x);
    }
    static std::vector<int> order(const SpriteScanState& s)
    {
        return std::vector<int>(s.spriteOrder, s.spriteOrder + s.frameSpriteCount);
    }
    struct Listed {
        uint16_t x, y;
        uint8_t w, h;
        uint16_t attr;
        bool operator==(const Listed&) const = default;
    };
    static std::vector<Listed> listed(const SpriteScanState& s, int line)
    {
        std::vector<Listed> out;
        for (int k = 0; k < s.lineSpriteCount[line]; ++k)
            out.push_back({s.lineSpriteX[line][k], s.lineSpriteY[line][k], s.lineSpriteWidth[line][k],
                           s.lineSpriteHeight[line][k], s.lineSpriteAttr[line][k]});
        return out;
    }
};

TEST_F(SpriteListTest, EntryZeroWithLinkZeroIsTheWholeList)
{
    putSprite(0xF000, 0, 0x1FF, 4, 4, 0, 0xFFFF, 0);
    putSprite(0xF000, 1, 200, 1, 1, 2, 0, 200);
    vdpBuildSpriteList32();
    EXPECT_EQ(order(vdpSpriteScan), std::vector<int>{0});
    EXPECT_EQ(vdpSpriteScan.spriteOrderStart, 0);
}

TEST_F(SpriteListTest, ChainOrderAndItsLimits)
{
    putSprite(0xF000, 0, 200, 1, 1, 5, 0, 200);
    putSprite(0xF000, 5, 200, 1, 1, 2, 0, 200);
    putSprite(0xF000, 2, 200, 1, 1, 0, 0, 200);
    vdpBuildSpriteList16();
    EXPECT_EQ(order(vdpSpriteScan), (std::vector<int>{0, 5, 2}));

    // A loop back to entry 2 repeats entries until 80 (H40) or 64 (H32) have been visited.
    putSprite(0xF000, 2, 200, 1, 1, 5, 0, 200);
    vdpBuildSpriteList16();
    ASSERT_EQ(vdpSpriteScan.frameSpriteCount, 80u);
    EXPECT_EQ(vdpSpriteScan.spriteOrder[79], 5);
    EXPECT_EQ(vdpSpriteScan.lineCellLimit, 40);
    setReg(12, 0x00);
    vdpBuildSpriteList16();
    EXPECT_EQ(vdpSpriteScan.frameSpriteCount, 64u);
    EXPECT_EQ(vdpSpriteScan.lineCellLimit, 32);

    // The line scan walks the same chain in live VRAM, as far.
    putSprite(0xF000, 0, 128, 1, 1, 5, 0x1111, 10);
    putSprite(0xF000, 5, 128, 1, 1, 2, 0x2222, 20);
    putSprite(0xF000, 2, 128, 1, 1, 5, 0x3333, 30);
    vdpScanLineSprites32(0);
    EXPECT_EQ(vdpSpriteScan.lineSpriteCount[0], 80);
    EXPECT_EQ(vdpSpriteScan.lineSpriteAttr[0][79], 0x2222);
}

// Links reach 127 but the copy holds 64 or 80 entries: the walk ends at a link past the copy.
TEST_F(SpriteListTest, LinksPastTheCopyEndTheFramePrePass)
{
    std::memset(vdpSpriteScan.satCopy, 0xEE, sizeof vdpSpriteScan.satCopy);
    putSprite(0xF000, 0, 200, 1, 1, 3, 0, 200);
    putSprite(0xF000, 3, 200, 1, 1, 127, 0, 200);
    vdpBuildSpriteList24();
    EXPECT_EQ(order(vdpSpriteScan), (std::vector<int>{0, 3}));
    putSprite(0xF000, 3, 200, 1, 1, 79, 0, 200);
    putSprite(0xF000, 79, 200, 1, 1, 0x80 | 100, 0, 200);  // bit 7 of the link is ignored
    vdpBuildSpriteList24();
    EXPECT_EQ(order(vdpSpriteScan), (std::vector<int>{0, 3, 79}));
    // In H32 the copy holds 64 entries; entries 64-79 would be an older H40 copy.
    setReg(12, 0x00);
    putSprite(0xF000, 3, 200, 1, 1, 70, 0, 200);
    vdpBuildSpriteList24();
    EXPECT_EQ(order(vdpSpriteScan), (std::vector<int>{0, 3}));
    // Whatever the links, no element names an entry outside the copy.
    std::mt19937 rng(127);
    for (int round = 0; round < 200; ++round) {
        for (uint32_t a = 0xF000; a < 0xF000 + 640; ++a) vram[a] = static_cast<uint8_t>(rng());
        setReg(12, (round & 1) ? 0x81 : 0x00);
        vdpBuildSpriteList24();
        const uint32_t limit = (round & 1) ? 80 : 64;
        ASSERT_GE(vdpSpriteScan.frameSpriteCount, 1u);
        ASSERT_LE(vdpSpriteScan.frameSpriteCount, limit);
        for (uint32_t i = 0; i < vdpSpriteScan.frameSpriteCount; ++i)
            ASSERT_LT(vdpSpriteScan.spriteOrder[i], limit);
    }
}

TEST_F(SpriteListTest, YMaskFollowsTheInterlaceSize)
{
    putSprite(0xF000, 0, 0x0280, 1, 1, 0, 0x1234, 200);
    vdpRegs[16] = 0x00;
    vdpScanLineSprites32(0);
    ASSERT_EQ(vdpSpriteScan.lineSpriteCount[0], 1);
    EXPECT_EQ(vdpSpriteScan.lineSpriteY[0][0], 0x080);
    vdpRegs[16] = 0x30;
    vdpScanLineSprites32(0);
    EXPECT_EQ(vdpSpriteScan.lineSpriteCount[0], 0) << "y 0x280 lies below the picture";
    vdpRegs[16] = 0x10;  // only both bits set mean the 10-bit mask
    vdpScanLineSprites32(0);
    EXPECT_EQ(vdpSpriteScan.lineSpriteCount[0], 1);
}

TEST_F(SpriteListTest, MaskingRanges)
{
    // Entry 0 at SAT lines 150-165, masking entry 1 at 160-167, entry 2 at 100-299.
    putSprite(0xF000, 0, 150, 1, 2, 1, 0, 200);
    putSprite(0xF000, 1, 160, 1, 1, 2, 0, 0);
    putSprite(0xF000, 2, 100, 4, 4, 3, 0, 200);
    putSprite(0xF000, 3, 300, 1, 1, 4, 0, 0);  // masking, no overlap with entry 2 (100-131): hides nothing
    putSprite(0xF000, 4, 130, 1, 1, 0, 0, 200);
    vdpBuildSpriteList32();
    const SpriteScanState& s = vdpSpriteScan;
    EXPECT_EQ(order(s), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.spriteMaskTop[0], 160);
    EXPECT_EQ(s.spriteMaskBottom[0], 165);
    EXPECT_GT(s.spriteMaskTop[1], s.spriteMaskBottom[1]);
    EXPECT_EQ((std::vector<int>(s.spriteMaskCount, s.spriteMaskCount + 5)), (std::vector<int>{0, 1, 1, 2, 2}));

    // A masking sprite first in the chain hides all of its own lines.
    putSprite(0xF000, 0, 140, 1, 3, 2, 0, 0);
    vdpBuildSpriteList32();
    EXPECT_EQ(s.spriteMaskTop[0], 140);
    EXPECT_EQ(s.spriteMaskBottom[0], 163);
}

TEST_F(SpriteListTest, LineScanListsCrossingSpritesUntilAMaskCoversTheLine)
{
    putSprite(0xF000, 0, 150, 2, 2, 1, 0x8001, 140);  // SAT lines 150-165
    putSprite(0xF000, 1, 160, 1, 1, 2, 0x0002, 0);    // masking 160-165, itself 160-167
    putSprite(0xF000, 2, 100, 3, 4, 3, 0x0003, 300);  // 100-131 and beyond the mask, 100-131
    putSprite(0xF000, 3, 155, 1, 2, 0, 0x0004, 150);  // 155-170
    for (uint32_t line = 0; line < 225; ++line) vdpScanLineSprites24(line);
    const SpriteScanState& s = vdpSpriteScan;
    // Line 30 (SAT 158): entries 0 and 3; the masking sprite does not cross it.
    EXPECT_EQ(listed(s, 30), (std::vector<Listed>{{140, 150, 1, 1, 0x8001}, {150, 155, 0, 1, 0x0004}}));
    // Line 33 (SAT 161): masked from entry 1 on: only entry 0 stays listed.
    EXPECT_EQ(listed(s, 33), (std::vector<Listed>{{140, 150, 1, 1, 0x8001}}));
    // Line 38 (SAT 166): outside the range; the masking sprite is listed like any other.
    EXPECT_EQ(listed(s, 38), (std::vector<Listed>{{0, 160, 0, 0, 0x0002}, {150, 155, 0, 1, 0x0004}}));
    EXPECT_EQ(listed(s, 0).size(), 1u);  // entry 2 at SAT 128
    EXPECT_EQ(listed(s, 4).size(), 0u);  // SAT 132: nothing
}

TEST_F(SpriteListTest, TableBases)
{
    // In H40 with register 5 = 0x7F the line scan reads 0xFC00 and the pre-pass copies 0xFE00,
    // wrapping at 64 KB.
    setReg(5, 0x7F);
    vdpRegs[5] = 0x7F;
    putSprite(0xFC00, 0, 128, 1, 1, 0, 0x0ABC, 150);
    putSprite(0xFE00, 0, 130, 1, 1, 0, 0x0DEF, 150);
    for (uint32_t i = 0; i < 128; ++i) vram[i] = static_cast<uint8_t>(i + 1);
    vdpScanLineSprites16(0);
    ASSERT_EQ(vdpSpriteScan.lineSpriteCount[0], 1);
    EXPECT_EQ(vdpSpriteScan.lineSpriteAttr[0][0], 0x0ABC);
    vdpBuildSpriteList16();
    EXPECT_EQ(vdpSpriteScan.satCopy[4], 0x0D);
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(vdpSpriteScan.satCopy[512 + i], i + 1);
    // In H32 the line scan keeps bit 0 of register 5.
    vdpRegs[12] = 0x00;
    vdpScanLineSprites16(2);
    ASSERT_EQ(vdpSpriteScan.lineSpriteCount[2], 1);
    EXPECT_EQ(vdpSpriteScan.lineSpriteAttr[2][0], 0x0DEF);
}

// Entries past the end of VRAM come from its start: in H32 with the table at 0xFE00, entry 64
// lies at 0x0000 and entry 127 at 0x01F8.
TEST_F(SpriteListTest, LineScanWrapsTheTableAtTheEndOfVram)
{
    setReg(5, 0x7F);
    vdpRegs[5] = 0x7F;
    vdpRegs[12] = 0x00;
    putSprite(0xFE00, 0, 128, 1, 1, 64, 0x0111, 150);
    putSprite(0xFE00, 64, 128, 1, 1, 127, 0x0222, 160);
    putSprite(0xFE00, 127, 128, 1, 1, 0, 0x0333, 170);
    EXPECT_EQ(vramGet(0x0004), 0x0222);
    EXPECT_EQ(vramGet(0x01FC), 0x0333);
    vdpScanLineSprites32(0);
    EXPECT_EQ(listed(vdpSpriteScan, 0),
              (std::vector<Listed>{{150, 128, 0, 0, 0x0111}, {160, 128, 0, 0, 0x0222}, {170, 128, 0, 0, 0x0333}}));
}

TEST_F(SpriteListTest, PrePassClearsTagsCountsAndOverflow)
{
    runSpriteLimit(1);
    std::memset(vdpSpriteScan.lineCellCount, 0x55, sizeof vdpSpriteScan.lineCellCount);
    std::memset(drawBuffer, 3, drawBufferSize);
    vdpSetSpriteOverflow();
    vdpBuildSpriteList32();
    for (uint16_t c : vdpSpriteScan.lineCellCount) ASSERT_EQ(c, 0);
    for (size_t i = 0; i < drawBufferSize; ++i) ASSERT_EQ(drawBuffer[i], 0);
    EXPECT_EQ(vdpSpriteOverflow, 0u);
}

// The scan done during emulation has one state: every depth, and every copy's entry point, fills
// the same lists, and the drawing copies' states are left alone.
TEST_F(SpriteListTest, ScanFillsTheOneStateAtEveryDepth)
{
    putSprite(0xF000, 0, 128, 1, 1, 0, 0x0777, 150);
    auto drawingStates = [] {
        std::vector<uint8_t> bytes;
        for (const RendererState* st : {&rendererState16, &rendererState24, &rendererState32}) {
            const auto* p = reinterpret_cast<const uint8_t*>(st);
            bytes.insert(bytes.end(), p, p + sizeof *st);
        }
        return bytes;
    };
    const std::vector<uint8_t> drawingBefore = drawingStates();
    // Each depth scans a sprite of its own attribute: the line scan keeps a list that the table
    // has not changed since, so only a new table shows that this scan filled the state.
    for (uint32_t depth : {16u, 32u, 24u, 8u}) {
        const uint16_t attr = static_cast<uint16_t>(0x0700 | depth);
        putSprite(0xF000, 0, 128, 1, 1, 0, attr, 150);
        vdpSpriteScan.lineSpriteCount[0] = 0;
        vdpSpriteScan.frameSpriteCount = 0;
        rendererDepth = depth;
        vdpScanLineSprites(0);
        vdpBuildSpriteList();
        EXPECT_EQ(vdpSpriteScan.lineSpriteCount[0], 1) << depth;
        EXPECT_EQ(vdpSpriteScan.frameSpriteCount, 1u) << depth;
        EXPECT_EQ(vdpSpriteScan.lineSpriteAttr[0][0], attr) << depth;
    }
    using Scan = void (*)(uint32_t);
    uint16_t attr = 0x0550;
    for (Scan scan : {Scan{vdpScanLineSprites16}, Scan{vdpScanLineSprites24}, Scan{vdpScanLineSprites32}}) {
        ++attr;  // a table that a walk reads differently from the last one
        vdpSpriteScan.lineSpriteCount[3] = 0;
        putSprite(0xF000, 0, 128 + 3, 1, 1, 0, attr, 150);
        scan(3);
        EXPECT_EQ(vdpSpriteScan.lineSpriteCount[3], 1);
        EXPECT_EQ(vdpSpriteScan.lineSpriteAttr[3][0], attr);
    }
    EXPECT_TRUE(drawingStates() == drawingBefore);

    // Lines beyond the scanned ones are ignored: nothing of the scan changes.
    std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(&vdpSpriteScan),
                                reinterpret_cast<const uint8_t*>(&vdpSpriteScan) + sizeof vdpSpriteScan);
    for (int line : {225, 226, 1000, -1}) {
        for (uint32_t depth : {24u, 16u, 32u}) {
            rendererDepth = depth;
            vdpScanLineSprites(line);
        }
    }
    std::vector<uint8_t> after(reinterpret_cast<const uint8_t*>(&vdpSpriteScan),
                               reinterpret_cast<const uint8_t*>(&vdpSpriteScan) + sizeof vdpSpriteScan);
    EXPECT_TRUE(before == after);
}

}  // namespace
