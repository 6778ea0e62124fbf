// A raster effect made the way a cartridge makes it: a 68000 program with per-line H-scroll and
// an H-interrupt handler that changes a colour at line 99, run by the frame scheduler and drawn
// by the renderer. High draw quality (line mode) shows the shear and the colour change; Low
// (frame mode) shows neither. Sprites reach the picture through both sprite paths.
#include <gtest/gtest.h>

#include <vector>

#include "m68k/m68k.h"
#include "machine/scheduler.h"
#include "tests/support/machine_fixture.h"
#include "tools/headless/memory_surface.h"
#include "vdp/render/renderer.h"
#include "vdp/vdp.h"

namespace {

constexpr uint32_t mainCode = 0x200;
constexpr uint32_t vIntCode = 0x300;
constexpr uint32_t hIntCode = 0x400;
constexpr uint32_t vdpData = 0xC00000;
constexpr uint32_t vdpCtrl = 0xC00004;
constexpr uint16_t red = 0x000E, blue = 0x0E00, green = 0x00E0, white = 0x0EEE, grey = 0x0444;

struct Code {
    std::vector<uint16_t> words;
    Code& w(uint16_t v)
    {
        words.push_back(v);
        return *this;
    }
    Code& l(uint32_t v) { return w(static_cast<uint16_t>(v >> 16)).w(static_cast<uint16_t>(v)); }
    Code& moveW(uint16_t v, uint32_t to) { return w(0x33FC).w(v).l(to); }  // MOVE.W #v,(xxx).L
    Code& moveL(uint32_t v, uint32_t to) { return w(0x23FC).l(v).l(to); }  // MOVE.L #v,(xxx).L
    Code& reg(int n, uint8_t v) { return moveW(static_cast<uint16_t>(0x8000 | n << 8 | v), vdpCtrl); }
    Code& setColor1(uint16_t c) { return moveL(0xC0020000, vdpCtrl).moveW(c, vdpData); }  // CRAM word 1
    Code& moveSr(uint16_t sr) { return w(0x46FC).w(sr); }
    Code& spin() { return w(0x60FE); }
    Code& rte() { return w(0x4E73); }
};

class RasterTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        Code program;
        program.reg(0, 0x14).reg(1, 0x64).reg(2, 0x30).reg(4, 0x07).reg(5, 0x78).reg(7, 0x00).reg(10, 99)
            .reg(11, 0x03).reg(12, 0x81).reg(13, 0x3F).reg(15, 2).reg(16, 0x01).moveSr(0x2000).spin();
        Code vInt;
        vInt.setColor1(red).rte();
        Code hInt;
        hInt.setColor1(blue).rte();
        std::vector<uint8_t> rom = makeRom(program.words, mainCode, 0x00FF8000, 0x10000);
        putLong(rom, 30 * 4, vIntCode);
        putLong(rom, 28 * 4, hIntCode);
        for (size_t i = 0; i < vInt.words.size(); ++i) putWord(rom, vIntCode + 2 * static_cast<uint32_t>(i), vInt.words[i]);
        for (size_t i = 0; i < hInt.words.size(); ++i) putWord(rom, hIntCode + 2 * static_cast<uint32_t>(i), hInt.words[i]);
        ASSERT_EQ(start(rom), 1);

        // Tile 1: pixel column 0 colour 1, the others colour 2; plane A is all tile 1.
        for (int r = 0; r < 8; ++r) {
            vram[32 + 4 * r] = 0x12;
            vram[32 + 4 * r + 1] = 0x22;
            vram[32 + 4 * r + 2] = 0x22;
            vram[32 + 4 * r + 3] = 0x22;
        }
        for (int i = 0; i < 64 * 32; ++i) vram[0xC000 + 2 * i + 1] = 1;
        // Per-line H-scroll: plane A moves right by its line number.
        for (int line = 0; line < 224; ++line) vram[0xFC00 + 4 * line + 1] = static_cast<uint8_t>(line);
        // Tile 2 solid colour 3; one 2 x 2 sprite at display (200, 150).
        for (int i = 0; i < 32; ++i) vram[64 + i] = 0x33;
        const uint8_t sprite[8] = {0x01, 0x16, 0x05, 0x00, 0x80, 0x02, 0x01, 0x48};  // y 278, x 328
        for (int i = 0; i < 8; ++i) vram[0xF000 + i] = sprite[i];
        for (int t = 3; t <= 5; ++t)
            for (int i = 0; i < 32; ++i) vram[32 * t + i] = 0x33;
        const uint16_t COLOURS[4] = {grey, red, green, white};
        for (int i = 0; i < 4; ++i) {
            cram[2 * i] = static_cast<uint8_t>(COLOURS[i] >> 8);
            cram[2 * i + 1] = static_cast<uint8_t>(COLOURS[i]);
        }

        ASSERT_EQ(vdpAllocColorTable(32), 1);
        ASSERT_TRUE(memorySurfaceInit(surface, 32, 8, 64));
        renderTarget = &surface.surface;
        // The set-up frame: the program writes the registers during V-blank.
        ASSERT_EQ(runVBlankLines(), 0);
        ASSERT_EQ(runActiveLines(), 0);
    }
    void TearDown() override
    {
        renderTarget = nullptr;
        vdpFreeColorTable();
        MachineTest::TearDown();
    }
    uint32_t at(int x, int y) const { return memorySurfacePixel(surface, x, 8 + y); }

    MemorySurface surface;
};

TEST_F(RasterTest, HighShowsThePerLineEffectsLowDoesNot)
{
    ASSERT_EQ(runVBlankLines(), 0);
    ASSERT_EQ(runActiveLinesLineMode(), 0);
    ASSERT_EQ(m68kIsHalted(), 0u);
    vdpRenderFrame32(0xF, 1);
    EXPECT_TRUE(memorySurfaceGuardsIntact(surface));
    for (int y = 0; y < 224; ++y) {
        if (y == 99 || y == 100) continue;  // the handler's write lands around these latches
        const uint32_t stripe = y < 99 ? 0xE00000u : 0x0000E0u;  // red, then blue
        for (int x = 0; x < 190; ++x)
            ASSERT_EQ(at(x, y), ((x - y) & 7) == 0 ? stripe : 0x00E000u) << x << ", " << y;
    }
    for (int y = 150; y < 166; ++y)
        for (int x = 200; x < 216; ++x) ASSERT_EQ(at(x, y), 0xE0E0E0u) << "sprite at " << x << ", " << y;

    ASSERT_EQ(runVBlankLines(), 0);
    ASSERT_EQ(runActiveLinesFrameMode(1), 0);
    vdpRenderFrame32(0xF, 0);
    EXPECT_TRUE(memorySurfaceGuardsIntact(surface));
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 190; ++x)
            ASSERT_EQ(at(x, y), (x & 7) == 0 ? 0xE00000u : 0x00E000u) << x << ", " << y;
    for (int y = 150; y < 166; ++y)
        for (int x = 200; x < 216; ++x) ASSERT_EQ(at(x, y), 0xE0E0E0u) << "sprite at " << x << ", " << y;
    EXPECT_EQ(at(199, 150), 0x00E000u);
    EXPECT_EQ(at(217, 166), 0x00E000u);
}

}  // namespace
