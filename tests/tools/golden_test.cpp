// Golden outputs: romrun's picture, audio and sound-chip log for the demo cartridge and the
// shared homebrew cartridges, at fixed frame counts and both draw qualities, must stay exactly
// what tests/tools/golden_outputs.txt recorded. A change that is meant to keep behaviour shows
// here that it did; a change that alters the picture or the sound on purpose re-records the file
// (tools/record-golden.sh) in a commit that says what changed and why.
//
// The picture is compared as the PNG's decoded image rows, not its file bytes, so that the PNG
// writer may change how it compresses; the WAV and GYM files are compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/support.h"

#ifndef _WIN32
namespace {

const char* const goldenFile = TALUVEN_SOURCE_DIR "/tests/tools/golden_outputs.txt";

// One romrun run: a cartridge (demo = the project's demo cartridge, otherwise a file of
// ../shared/roms) and its options.
struct GoldenRun {
    const char* cartridge;
    std::vector<std::string> options;
};

const std::vector<GoldenRun>& goldenRuns()
{
    static const std::vector<GoldenRun> runs = [] {
        std::vector<GoldenRun> list;
        for (const char* cart : {"demo", "demo-console.bin", "demo-wobble.bin", "game-music.bin", "sega-2048.bin"})
            for (const char* frames : {"60", "400"})
                for (const char* quality : {"low", "high"})
                    list.push_back({cart, {"--frames", frames, "--quality", quality}});
        // Other depths, rates, channels and the pad.
        list.push_back({"demo-wobble.bin", {"--frames", "200", "--quality", "high", "--depth", "16"}});
        list.push_back({"demo-wobble.bin", {"--frames", "200", "--quality", "low", "--depth", "24"}});
        list.push_back({"game-music.bin", {"--frames", "300", "--rate", "22050", "--mono"}});
        list.push_back({"game-music.bin", {"--frames", "300", "--rate", "11025"}});
        list.push_back({"sega-2048.bin",
                        {"--frames", "240", "--pad6", "--press", "START@30-40", "--press", "RIGHT@90-100",
                         "--press", "DOWN@150-160"}});
        list.push_back({"demo", {"--frames", "300", "--country", "europe", "--pad6", "--press", "A@20-200"}});
        return list;
    }();
    return runs;
}

std::string describe(const GoldenRun& run)
{
    std::string text = run.cartridge;
    for (const std::string& o : run.options) text += " " + o;
    return text;
}

// 64-bit FNV-1a, printed as 16 hex digits.
std::string hashOf(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// "png=... wav=... gym=..." for one run, or a text starting with "error" when romrun failed.
std::string runAndHash(const std::string& romrun, const std::string& rom, const GoldenRun& run, const TempDir& temp)
{
    std::vector<std::string> args = {rom};
    args.insert(args.end(), run.options.begin(), run.options.end());
    args.insert(args.end(), {"--save-dir", temp.path(), "--png", temp.file("out.png"), "--wav", temp.file("out.wav"),
                             "--gym", temp.file("out.gym")});
    const ProgramOutcome o = runProgram(romrun, args, temp);
    if (o.status != 0) return "error: romrun exited with " + std::to_string(o.status) + ": " + o.err;
    const std::vector<uint8_t> rows = pngImageRows(readFileBytes(temp.file("out.png")));
    if (rows.empty()) return "error: the PNG does not decode";
    return "png=" + hashOf(rows) + " wav=" + hashOf(readFileBytes(temp.file("out.wav"))) +
           " gym=" + hashOf(readFileBytes(temp.file("out.gym")));
}

TEST(GoldenOutputs, RomrunOutputsAreUnchanged)
{
    const std::string romrun = std::string(TALUVEN_BINARY_DIR) + "/romrun";
    const std::string demo = std::string(TALUVEN_BINARY_DIR) + "/demo/demo.bin";
    const std::string shared = sharedRomsDir();
    if (!fileExists(romrun) || !fileExists(demo)) GTEST_SKIP() << "romrun or the demo cartridge is not built here";
    if (shared.empty()) GTEST_SKIP() << "no ../shared/roms beside the source tree";

    // TALUVEN_GOLDEN_RECORD=1 writes the file anew from this tree instead of comparing.
    const char* recordEnv = std::getenv("TALUVEN_GOLDEN_RECORD");
    const bool record = recordEnv != nullptr && std::string(recordEnv) == "1";

    std::vector<std::string> expected;
    if (!record) {
        std::ifstream in(goldenFile);
        ASSERT_TRUE(in) << "missing " << goldenFile << ": record it with tools/record-golden.sh";
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') expected.push_back(line);
        ASSERT_EQ(expected.size(), goldenRuns().size()) << goldenFile << " lists other runs: record it again";
    }

    std::ostringstream recorded;
    recorded << "# romrun outputs (FNV-1a 64 of the PNG's image rows, the WAV and the GYM file).\n"
                "# Written by tools/record-golden.sh; re-record only in a commit that says which behaviour changed.\n";
    for (size_t i = 0; i < goldenRuns().size(); ++i) {
        const GoldenRun& run = goldenRuns()[i];
        const std::string rom = std::string(run.cartridge) == "demo" ? demo : shared + "/" + run.cartridge;
        if (!fileExists(rom)) GTEST_SKIP() << "no " << rom;
        TempDir temp;
        const std::string line = describe(run) + " : " + runAndHash(romrun, rom, run, temp);
        ASSERT_EQ(line.find(" : error"), std::string::npos) << line;
        if (record) recorded << line << "\n";
        else EXPECT_EQ(line, expected[i]);
    }
    if (record) {
        std::ofstream out(goldenFile, std::ios::trunc);
        out << recorded.str();
        ASSERT_TRUE(out.good()) << "cannot write " << goldenFile;
    }
}

}  // namespace
#endif
