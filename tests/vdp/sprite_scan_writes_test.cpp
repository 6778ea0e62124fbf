// The line scan of the sprite table under writes between lines: whatever reaches VRAM through
// the data port or a DMA, and whatever moves the table or changes its size or y mask, is seen
// by the next line scanned, never by one scanned before, exactly as a fresh walk of the live
// table would list it.
#include <random>
#include <vector>

#include "tests/vdp/vdp_fixture.h"
#include "vdp/render/renderer.h"

namespace {

constexpr uint16_t satA = 0xF000;  // register 5 = 0x78
constexpr uint16_t satB = 0xE800;  // register 5 = 0x74

struct Listed {
    uint16_t x, y;
    uint8_t w, h;
    uint16_t attr;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Listed& l)
{
    return os << "{x " << l.x << " y " << l.y << " w " << int(l.w) << " h " << int(l.h) << " attr " << l.attr << "}";
}

// The sprites that cross display line `line`, by a walk of the live table from entry 0: at most
// 64 (H32) or 80 (H40) entries along the links, stopped on this line by a masking sprite (x 0)
// whose lines overlap those of the entry before it in the chain and include this one.
std::vector<Listed> walkLiveTable(uint32_t line)
{
    const bool h40 = (vdpRegs[12] & 0x80) != 0;
    const uint32_t entries = h40 ? 80 : 64;
    const uint32_t base = static_cast<uint32_t>(vdpRegs[5] & (h40 ? 0x7E : 0x7F)) << 9;
    const uint32_t yMask = (vdpRegs[16] & 0x30) == 0x30 ? 0x3FF : 0x1FF;
    const uint32_t satLine = line + 128;
    std::vector<Listed> out;
    uint32_t entry = 0, prevY = 0, prevHeight = 0;
    for (uint32_t visited = 0; visited < entries; ++visited) {
        const uint8_t* e = vram + ((base + 8 * entry) & 0xFFFF);
        const uint32_t y = (static_cast<uint32_t>(e[0]) << 8 | e[1]) & yMask;
        const uint32_t w = (e[2] >> 2) & 3, h = e[2] & 3, link = e[3] & 0x7F;
        const uint32_t attr = static_cast<uint32_t>(e[4]) << 8 | e[5];
        const uint32_t x = (e[6] & 1u) << 8 | e[7];
        const uint32_t height = (h + 1) * 8;
        if (x == 0) {
            const uint32_t top = std::max(y, prevY);
            const uint32_t bottom = std::min((prevY + prevHeight - 1) & 0xFFFF, y + height - 1);
            if (satLine >= top && satLine <= bottom) break;
        }
        if (y <= satLine && satLine < y + height)
            out.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint8_t>(w),
                           static_cast<uint8_t>(h), static_cast<uint16_t>(attr)});
        prevY = y;
        prevHeight = height;
        if (link == 0) break;
        entry = link;
    }
    return out;
}

std::vector<Listed> scanned(uint32_t line)
{
    const SpriteScanState& s = vdpSpriteScan;
    std::vector<Listed> out;
    for (int k = 0; k < s.lineSpriteCount[line]; ++k)
        out.push_back({s.lineSpriteX[line][k], s.lineSpriteY[line][k], s.lineSpriteWidth[line][k],
                       s.lineSpriteHeight[line][k], s.lineSpriteAttr[line][k]});
    return out;
}

class SpriteScanWritesTest : public VdpTest {
protected:
    void SetUp() override
    {
        VdpTest::SetUp();
        setReg(1, 0x44);
        setReg(5, 0x78);
        setReg(12, 0x81);
        setReg(15, 2);
        setReg(16, 0x00);
    }
    // Entry n of the table at `base`, through the data port.
    static void putSprite(uint16_t base, uint32_t n, uint16_t y, uint32_t w, uint32_t h, uint8_t link,
                          uint16_t attr, uint16_t x)
    {
        setReg(15, 2);
        command(0x01, static_cast<uint16_t>(base + 8 * n));
        vdpWriteData(y);
        vdpWriteData(static_cast<uint16_t>(((w - 1) << 2 | (h - 1)) << 8 | link));
        vdpWriteData(attr);
        vdpWriteData(x);
    }
    // Entries 0..count-1 chained in order, at random places on and around the picture; every
    // fifth one a masking sprite.
    static void randomTable(std::mt19937& rng, uint16_t base, uint32_t count)
    {
        for (uint32_t n = 0; n < count; ++n) {
            // Bits above the 9-bit y are set at random: the 10-bit mask of the interlaced plane
            // height keeps bit 9 and moves such a sprite off the picture.
            const uint16_t y = static_cast<uint16_t>((100 + rng() % 300) | (rng() & 0xFE00));
            const uint16_t x = n % 5 == 4 ? 0 : static_cast<uint16_t>(1 + rng() % 400);
            putSprite(base, n, y, 1 + rng() % 4, 1 + rng() % 4, static_cast<uint8_t>(n + 1 < count ? n + 1 : 0),
                      static_cast<uint16_t>(rng()), x);
        }
    }
    static void scanAndCheck(uint32_t line)
    {
        vdpScanLineSprites(static_cast<int>(line));
        ASSERT_EQ(scanned(line), walkLiveTable(line)) << "line " << line;
    }
};

// One kind of change made between two lines: a word through the data port, a fill, a copy or
// a 68000 transfer into the table, or a register that places it.
enum class Change { dataPort, fill, copy, transfer, tableBase, width, yMask };

class SpriteScanChangeTest : public SpriteScanWritesTest, public ::testing::WithParamInterface<Change> {
protected:
    // A random change of the given kind; most of them land inside the table in use.
    static void change(std::mt19937& rng, Change kind)
    {
        const uint16_t base = static_cast<uint16_t>((vdpRegs[5] & 0x7E) << 9);
        const uint16_t inside = static_cast<uint16_t>(base + (rng() % 0x280 & ~1u));
        const uint16_t at = rng() % 4 == 0 ? static_cast<uint16_t>(rng() & 0xFFFE) : inside;
        switch (kind) {
        case Change::dataPort:
            command(0x01, at);
            vdpWriteData(static_cast<uint16_t>(rng()));
            break;
        case Change::fill:
            setReg(15, 1 + rng() % 8);
            setDmaLength(1 + rng() % 24);
            setReg(23, 0x80);
            command(0x21, at);
            vdpWriteData(static_cast<uint16_t>(rng()));
            setReg(15, 2);
            break;
        case Change::copy:
            setReg(15, 1);
            setDmaLength(1 + rng() % 32);
            setReg(21, static_cast<uint8_t>(rng()));
            setReg(22, static_cast<uint8_t>(base >> 8 | (rng() & 3)));
            setReg(23, 0xC0);
            command(0x30, at);
            setReg(15, 2);
            break;
        case Change::transfer:
            setDmaLength(1 + rng() % 12);
            setDmaSource(romPatternStart + (rng() % 0x1000 & ~1u));
            command(0x21, at);
            break;
        case Change::tableBase: setReg(5, rng() % 2 ? 0x78 : 0x74); break;
        case Change::width: setReg(12, rng() % 2 ? 0x81 : 0x00); break;
        case Change::yMask: setReg(16, rng() % 2 ? 0x30 : 0x10); break;
        }
    }
};

std::string changeName(const ::testing::TestParamInfo<Change>& info)
{
    static const char* const NAMES[] = {"DataPort", "Fill", "Copy", "Transfer", "TableBase", "Width", "YMask"};
    return NAMES[static_cast<int>(info.param)];
}

TEST_P(SpriteScanChangeTest, EveryLineListsWhatTheLiveTableHoldsAtItsScan)
{
    std::mt19937 rng(2400 + static_cast<int>(GetParam()));
    for (int frame = 0; frame < 6; ++frame) {
        randomTable(rng, satA, 60 + rng() % 21);
        randomTable(rng, satB, 60 + rng() % 21);
        for (uint32_t line = 0; line < 225; ++line) {
            ASSERT_NO_FATAL_FAILURE(scanAndCheck(line)) << "frame " << frame;
            if (rng() % 3 == 0) change(rng, GetParam());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, SpriteScanChangeTest,
                         ::testing::Values(Change::dataPort, Change::fill, Change::copy, Change::transfer,
                                           Change::tableBase, Change::width, Change::yMask),
                         changeName);

// A sprite moved through the data port after line 40 is scanned: lines up to 40 keep it where it
// was, the later ones see it at its new place, and the lines scanned before keep their lists.
TEST_F(SpriteScanWritesTest, AMoveBetweenLinesIsSeenFromTheNextLineOn)
{
    putSprite(satA, 0, 128 + 30, 2, 4, 1, 0x0123, 200);  // display lines 30-61
    putSprite(satA, 1, 128 + 100, 1, 1, 0, 0x0456, 150);  // lines 100-107
    for (uint32_t line = 0; line <= 40; ++line) vdpScanLineSprites(static_cast<int>(line));
    command(0x01, satA);
    vdpWriteData(128 + 90);  // entry 0 now covers lines 90-121
    for (uint32_t line = 41; line < 225; ++line) vdpScanLineSprites(static_cast<int>(line));

    const Listed moved{200, 128 + 90, 1, 3, 0x0123};
    const Listed before{200, 128 + 30, 1, 3, 0x0123};
    const Listed other{150, 128 + 100, 0, 0, 0x0456};
    EXPECT_EQ(scanned(35), std::vector<Listed>{before});
    EXPECT_EQ(scanned(40), std::vector<Listed>{before});
    EXPECT_TRUE(scanned(41).empty());
    EXPECT_TRUE(scanned(61).empty());
    EXPECT_EQ(scanned(95), std::vector<Listed>{moved});
    EXPECT_EQ(scanned(100), (std::vector<Listed>{moved, other}));
    EXPECT_EQ(scanned(121), std::vector<Listed>{moved});
}

// Register 5 changed between lines points the scan at another table at once, and a write to the
// new table right after is seen too.
TEST_F(SpriteScanWritesTest, ATableMovedBetweenLinesIsReadFromTheNextLineOn)
{
    putSprite(satA, 0, 128, 4, 4, 0, 0x0AAA, 180);  // lines 0-31
    putSprite(satB, 0, 128, 4, 4, 0, 0x0BBB, 190);
    for (uint32_t line = 0; line <= 9; ++line) vdpScanLineSprites(static_cast<int>(line));
    setReg(5, 0x74);
    for (uint32_t line = 10; line <= 19; ++line) vdpScanLineSprites(static_cast<int>(line));
    putSprite(satB, 0, 128, 4, 4, 0, 0x0CCC, 190);
    for (uint32_t line = 20; line <= 31; ++line) vdpScanLineSprites(static_cast<int>(line));
    EXPECT_EQ(scanned(9), (std::vector<Listed>{{180, 128, 3, 3, 0x0AAA}}));
    EXPECT_EQ(scanned(10), (std::vector<Listed>{{190, 128, 3, 3, 0x0BBB}}));
    EXPECT_EQ(scanned(19), (std::vector<Listed>{{190, 128, 3, 3, 0x0BBB}}));
    EXPECT_EQ(scanned(20), (std::vector<Listed>{{190, 128, 3, 3, 0x0CCC}}));
    // The old table is no longer read: a write there changes nothing.
    putSprite(satA, 0, 128 + 32, 1, 1, 0, 0x0DDD, 180);
    vdpScanLineSprites(32);
    EXPECT_TRUE(scanned(32).empty());
}

// Entries past the table's end that links reach (up to 127) are read from VRAM after the table:
// a write there is seen too.
TEST_F(SpriteScanWritesTest, AWriteToAnEntryPastTheTableIsSeen)
{
    setReg(12, 0x00);  // H32: 64 entries, links still reach 127
    putSprite(satA, 0, 128, 1, 1, 127, 0x0111, 150);
    putSprite(satA, 127, 128, 1, 1, 0, 0x0222, 160);
    vdpScanLineSprites(0);
    EXPECT_EQ(scanned(0), (std::vector<Listed>{{150, 128, 0, 0, 0x0111}, {160, 128, 0, 0, 0x0222}}));
    putSprite(satA, 127, 128, 1, 1, 0, 0x0333, 170);
    vdpScanLineSprites(1);
    EXPECT_EQ(scanned(1), (std::vector<Listed>{{150, 128, 0, 0, 0x0111}, {170, 128, 0, 0, 0x0333}}));
}

// The parsed table outlives the frame: a frame whose table did not change lists what the last
// one did, and a write made after the last scanned line (in V-blank) is seen from line 0 of the
// next frame, on lines whose lists the earlier frame had already filled.
TEST_F(SpriteScanWritesTest, AWriteBetweenFramesIsSeenFromLineZero)
{
    putSprite(satA, 0, 128 + 4, 2, 2, 1, 0x0123, 200);  // display lines 4-19
    putSprite(satA, 1, 128 + 10, 1, 1, 0, 0x0456, 150);  // lines 10-17
    for (uint32_t frame = 0; frame < 2; ++frame)
        for (uint32_t line = 0; line < 225; ++line) ASSERT_NO_FATAL_FAILURE(scanAndCheck(line)) << "frame " << frame;
    EXPECT_EQ(scanned(12), (std::vector<Listed>{{200, 128 + 4, 1, 1, 0x0123}, {150, 128 + 10, 0, 0, 0x0456}}));

    command(0x01, satA + 8);
    vdpWriteData(128 + 200);  // entry 1 now covers lines 200-207
    command(0x01, satA + 12);
    vdpWriteData(0x0789);     // and a new attribute
    for (uint32_t line = 0; line < 225; ++line) ASSERT_NO_FATAL_FAILURE(scanAndCheck(line));
    EXPECT_EQ(scanned(12), (std::vector<Listed>{{200, 128 + 4, 1, 1, 0x0123}}));
    EXPECT_EQ(scanned(203), (std::vector<Listed>{{150, 128 + 200, 0, 0, 0x0789}}));
}

// A machine started again has a fresh, empty VRAM: nothing of the table parsed from the last
// one's is listed, although no write reached the new VRAM and the registers place the table
// where they did.
TEST_F(SpriteScanWritesTest, AStartedMachineListsNothingOfTheOldTable)
{
    putSprite(satA, 0, 128, 4, 4, 0, 0x0AAA, 180);  // lines 0-31
    vdpScanLineSprites(0);
    ASSERT_EQ(scanned(0), (std::vector<Listed>{{180, 128, 3, 3, 0x0AAA}}));

    std::vector<uint8_t> rom = makeRom({0x4E71}, 0x200, stackTop, 0x40000);
    ASSERT_EQ(start(rom), 1);
    // The registers as SetUp left them: the table placed where it was, so only the new VRAM
    // can tell the scan to parse again.
    setReg(1, 0x44);
    setReg(5, 0x78);
    setReg(12, 0x81);
    setReg(16, 0x00);
    for (uint32_t line = 0; line < 32; ++line) ASSERT_NO_FATAL_FAILURE(scanAndCheck(line));
    EXPECT_TRUE(scanned(0).empty());
}

// A table loaded again with the bytes it held (as programs do every frame) lists what it did,
// and a change of any one byte of any entry that the walk visits is seen on the next line.
TEST_F(SpriteScanWritesTest, EveryByteOfAVisitedEntryIsWatched)
{
    constexpr uint32_t count = 6;
    auto loadTable = [] {
        for (uint32_t n = 0; n < count; ++n)
            putSprite(satA, n, static_cast<uint16_t>(128 + 4 * n), 2, 4, static_cast<uint8_t>(n + 1 < count ? n + 1 : 0),
                      static_cast<uint16_t>(0x0100 * n + 0x21), static_cast<uint16_t>(130 + 20 * n));
    };
    loadTable();
    uint32_t line = 0;
    for (uint32_t n = 0; n < count; ++n) {
        for (uint32_t b = 0; b < 8; ++b) {
            ASSERT_NO_FATAL_FAILURE(scanAndCheck(line));
            // One byte changed through a word write that keeps the other byte of its word.
            const uint16_t word = static_cast<uint16_t>(satA + 8 * n + (b & ~1u));
            const uint16_t old = static_cast<uint16_t>(vram[word] << 8 | vram[word + 1]);
            const uint16_t changed = static_cast<uint16_t>(old ^ ((b & 1) ? 0x0001 : 0x0100));
            command(0x01, word);
            vdpWriteData(changed);
            ASSERT_NO_FATAL_FAILURE(scanAndCheck(line + 1)) << "entry " << n << " byte " << b;
            ASSERT_NE(vram[word + (b & 1)], static_cast<uint8_t>((b & 1) ? old : old >> 8));
            loadTable();
            line = (line + 2) % 48;
        }
    }
}

}  // namespace
