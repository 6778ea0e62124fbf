// Probe cartridges assembled in the tree (tests/cartridges), run headless as romrun runs them:
// each waits on or exercises one VDP rule and leaves its outcome in the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/support.h"
#include "tools/headless/headless_runner.h"

namespace {

std::string probeRom(const std::string& name)
{
    const std::string path = std::string(TALUVEN_BINARY_DIR) + "/tests/cartridges/" + name + ".bin";
    return fileExists(path) ? path : std::string();
}

// The FIFO-empty wait of the common homebrew library: the ports finish every write at once, so
// the FIFO is always empty and both waits (a word read, then a byte read of the high byte) end
// at once. Stuck in the first the backdrop stays black, in the second it is blue.
TEST(ProbeCartridge, FifoEmptyWaitEndsAndTheBackdropTurnsGreen)
{
    const std::string rom = probeRom("fifo_wait");
    if (rom.empty()) GTEST_SKIP() << "the probe cartridges were not built (no m68k binutils)";
    constexpr uint32_t green = 0x00E000;  // CRAM 0x00E0 at 32 bits per pixel
    for (uint32_t quality : {1u, 0u}) {
        SCOPED_TRACE(quality ? "High" : "Low");
        HeadlessRunOptions options;
        options.romPath = rom;
        options.frames = 10;
        options.soundRate = 0;
        options.drawQuality = quality;
        const HeadlessRunResult r = headlessRun(options);
        ASSERT_TRUE(r.loaded) << r.error;
        EXPECT_FALSE(r.halted);
        ASSERT_EQ(r.picture.size(), size_t{headlessPictureWidth} * headlessPictureHeight);
        size_t greenPixels = 0;
        for (uint32_t p : r.picture) greenPixels += p == green;
        EXPECT_EQ(greenPixels, r.picture.size()) << "first pixel 0x" << std::hex << r.picture[0];
    }
}

}  // namespace
