// Whole cartridges run headless for ten seconds of emulated time in both draw qualities: the
// project's demo cartridge and every ROM of ../shared/roms. No unknown opcode, a picture of more
// than one colour, sound where the cartridge plays some, the same output on two runs and the
// same picture in all three depths. The demo's backup RAM counter and pad input are checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "machine/backup_ram.h"
#include "machine/machine.h"
#include "machine/memory_map.h"
#include "tests/support/support.h"
#include "tools/headless/headless_host.h"
#include "tools/headless/headless_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t tenSeconds = 600;

std::string demoRom()
{
    const std::string path = std::string(TALUVEN_BINARY_DIR) + "/demo/demo.bin";
    return fileExists(path) ? path : std::string();
}

struct Cartridge {
    std::string name;
    std::string path;
    bool playsSound;
};

// The demo and the shared ROMs, found when the tests are registered.
std::vector<Cartridge> cartridges()
{
    std::vector<Cartridge> list;
    if (!demoRom().empty()) list.push_back({"demo", demoRom(), true});
    const std::string shared = sharedRomsDir();
    if (!shared.empty()) {
        std::vector<fs::path> roms;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(shared, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".bin") roms.push_back(entry.path());
        std::sort(roms.begin(), roms.end());
        for (const fs::path& rom : roms) {
            std::string name = rom.stem().string();
            std::replace(name.begin(), name.end(), '-', '_');
            // Of the shared ROMs, the music cartridge is the one that plays from its start.
            list.push_back({name, rom.string(), rom.filename() == "game-music.bin"});
        }
    }
    return list;
}

// A colour reduced to the console's 3 bits per component, as every depth can show it.
uint32_t consoleColor(uint32_t rgb)
{
    return ((rgb >> 21) & 7) << 6 | ((rgb >> 13) & 7) << 3 | ((rgb >> 5) & 7);
}

std::vector<uint32_t> consolePicture(const std::vector<uint32_t>& picture)
{
    std::vector<uint32_t> out(picture.size());
    std::transform(picture.begin(), picture.end(), out.begin(), consoleColor);
    return out;
}

bool silent(const std::vector<uint8_t>& audio)
{
    for (size_t i = 0; i + 1 < audio.size(); i += 2) {
        const int16_t s = static_cast<int16_t>(audio[i] | audio[i + 1] << 8);
        if (s > 64 || s < -64) return false;
    }
    return true;
}

struct CartridgeCase {
    Cartridge cartridge;
    uint32_t drawQuality;
};

void PrintTo(const CartridgeCase& c, std::ostream* os)
{
    *os << c.cartridge.path << (c.drawQuality ? " (High)" : " (Low)");
}

std::vector<CartridgeCase> cartridgeCases()
{
    std::vector<CartridgeCase> cases;
    for (const Cartridge& c : cartridges())
        for (uint32_t quality : {1u, 0u}) cases.push_back({c, quality});
    return cases;
}

class CartridgeTest : public ::testing::TestWithParam<CartridgeCase> {};

TEST_P(CartridgeTest, RunsTenSecondsTheSameWayInEveryDepth)
{
    const CartridgeCase& c = GetParam();
    HeadlessRunOptions options;
    options.romPath = c.cartridge.path;
    options.frames = tenSeconds;
    options.drawQuality = c.drawQuality;

    const HeadlessRunResult first = headlessRun(options);
    ASSERT_TRUE(first.loaded) << first.error;
    EXPECT_FALSE(first.halted) << "unknown opcode after " << first.framesRun << " frames";
    EXPECT_EQ(first.framesRun, tenSeconds);
    EXPECT_EQ(first.errorCode, 0u);
    const std::set<uint32_t> colors(first.picture.begin(), first.picture.end());
    EXPECT_GT(colors.size(), 1u) << "a picture of one colour";
    EXPECT_EQ(first.audio.size(), tenSeconds * 735u * 4u);  // 44,100 Hz stereo, 16 bits
    if (c.cartridge.playsSound) {
        EXPECT_FALSE(silent(first.audio)) << "no sound";
    }

    const HeadlessRunResult second = headlessRun(options);
    EXPECT_EQ(second.framesRun, first.framesRun);
    EXPECT_TRUE(second.picture == first.picture) << "the picture differs on a second run";
    EXPECT_TRUE(second.audio == first.audio) << "the sound differs on a second run";

    const std::vector<uint32_t> reference = consolePicture(first.picture);
    for (uint32_t depth : {16u, 24u}) {
        SCOPED_TRACE(depth);
        options.depth = depth;
        const HeadlessRunResult other = headlessRun(options);
        EXPECT_TRUE(consolePicture(other.picture) == reference) << "the picture differs from 32 bits";
        EXPECT_TRUE(other.audio == first.audio);
    }
}

INSTANTIATE_TEST_SUITE_P(Cartridges, CartridgeTest, ::testing::ValuesIn(cartridgeCases()),
                         [](const ::testing::TestParamInfo<CartridgeCase>& info) {
                             return info.param.cartridge.name + (info.param.drawQuality ? "_High" : "_Low");
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CartridgeTest);

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rom = demoRom();
        if (rom.empty()) GTEST_SKIP() << "the demo cartridge was not built (no m68k binutils or z80asm)";
        options.romPath = rom;
        options.soundRate = 0;
    }
    std::string rom;
    HeadlessRunOptions options;
    TempDir temp;
};

TEST_F(DemoTest, BackUpRamCounterSurvivesStopAndStart)
{
    options.frames = 30;
    options.saveDirectory = temp.path();
    const std::string ram = temp.file("demo.RAM");
    for (uint8_t boot = 1; boot <= 3; ++boot) {
        ASSERT_TRUE(headlessRun(options).loaded);
        const std::vector<uint8_t> file = readFileBytes(ram);
        ASSERT_EQ(file.size(), 512u);  // odd bytes of 0x200001-0x2003FF
        EXPECT_EQ(file[0], 'T');
        EXPECT_EQ(file[1], 'L');
        EXPECT_EQ(file[2] << 8 | file[3], boot);
    }
}

TEST_F(DemoTest, HeldButtonChangesThePictureWhileHeld)
{
    options.frames = 120;
    const HeadlessRunResult idle = headlessRun(options);
    options.presses = {{PAD_START, 60, 119}};
    const HeadlessRunResult held = headlessRun(options);
    options.presses = {{PAD_START, 30, 59}};
    const HeadlessRunResult released = headlessRun(options);
    options.presses = {{PAD_RIGHT, 30, 59}};
    const HeadlessRunResult moved = headlessRun(options);
    ASSERT_TRUE(idle.loaded);
    EXPECT_FALSE(held.picture == idle.picture);
    EXPECT_TRUE(released.picture == idle.picture) << "START only recolours while it is held";
    EXPECT_FALSE(moved.picture == idle.picture) << "RIGHT moves the player for good";
}

// The H-interrupt recolours the backdrop on every line: line mode shows the bars, frame mode
// only line 0's colours.
TEST_F(DemoTest, RasterBarsShowOnlyInLineMode)
{
    options.frames = 60;
    const HeadlessRunResult high = headlessRun(options);
    options.drawQuality = 0;
    const HeadlessRunResult low = headlessRun(options);
    const auto colors = [](const HeadlessRunResult& r) {
        return std::set<uint32_t>(r.picture.begin(), r.picture.end()).size();
    };
    EXPECT_GT(colors(high), colors(low) + 8);
}

TEST_F(DemoTest, SixButtonPadReadsLikeAThreeButtonPad)
{
    options.frames = 90;
    options.presses = {{PAD_A, 10, 89}};
    const HeadlessRunResult three = headlessRun(options);
    options.padType = 2;
    const HeadlessRunResult six = headlessRun(options);
    EXPECT_TRUE(three.picture == six.picture);
}

// A shared cartridge that declares backup RAM leaves a file of the window's size, which the next
// start reads back into the window.
TEST(SharedCartridgeBackUpRam, FileIsWrittenAtStopAndReadAtStart)
{
    const std::string shared = sharedRomsDir();
    if (shared.empty() || !fileExists(shared + "/sega-2048.bin")) GTEST_SKIP() << "no ../shared/roms/sega-2048.bin";
    TempDir temp;
    HeadlessRunOptions options;
    options.romPath = shared + "/sega-2048.bin";
    options.frames = 60;
    options.soundRate = 0;
    options.saveDirectory = temp.path();
    ASSERT_TRUE(headlessRun(options).loaded);
    const std::string ram = temp.file("sega-2048.RAM");
    std::vector<uint8_t> file = readFileBytes(ram);
    ASSERT_EQ(file.size(), 256u);  // 0x200000-0x2001FF, one byte in two

    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 3 + 1);
    temp.write("sega-2048.RAM", file);
    headlessSetSaveDirectory(temp.path().c_str());
    ASSERT_EQ(startMachine(options.romPath.c_str()), 1);
    for (uint32_t i = 0; i < file.size(); ++i) ASSERT_EQ(m68kReadByte(backUpStart + 2 * i), file[i]) << i;
    stopMachine();
    EXPECT_EQ(readFileBytes(ram), file);
}

}  // namespace
