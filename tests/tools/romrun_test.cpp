// romrun as a program: its command line, output line, exit statuses and files, and bad input
// (unreadable, random, truncated and oversized images, a long path, a folder) that must end in a
// clear error or a clean run, never a crash.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string romrunPath()
{
    const std::string path = std::string(TALUVEN_BINARY_DIR) + "/romrun";
    return fileExists(path) ? path : std::string();
}

std::string demoRom()
{
    const std::string path = std::string(TALUVEN_BINARY_DIR) + "/demo/demo.bin";
    return fileExists(path) ? path : std::string();
}

struct Outcome : ProgramOutcome {
    std::string lastLine() const
    {
        std::string s = out;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        const size_t nl = s.rfind('\n');
        return nl == std::string::npos ? s : s.substr(nl + 1);
    }
};

class RomrunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        romrun = romrunPath();
        if (romrun.empty()) GTEST_SKIP() << "romrun is not built here";
    }
    Outcome run(const std::vector<std::string>& args) { return {runProgram(romrun, args, temp)}; }
    static bool isResultLine(const std::string& line)
    {
        static const std::regex form(R"(frames=\d+ halted=[01] error=\d+ fps=\d+\.\d)");
        return std::regex_match(line, form);
    }
    std::string romrun;
    TempDir temp;
};

TEST_F(RomrunTest, BadArgumentsExit64)
{
    const std::string rom = temp.write("x.bin", std::vector<uint8_t>(1024, 0));
    const std::vector<std::vector<std::string>> cases = {
        {},
        {rom, "--frames"},
        {rom, "--frames", "ten"},
        {rom, "--quality", "medium"},
        {rom, "--depth", "8"},
        {rom, "--rate", "48000"},
        {rom, "--country", "mars"},
        {rom, "--press", "FIRE@3"},
        {rom, "--press", "A@9-3"},
        {rom, "--press", "A"},
        {rom, "--png"},
        {rom, "--loud"},
        {rom, rom},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 64) << (args.size() > 1 ? args[1] : "no arguments");
        EXPECT_NE(o.err.find("usage: romrun"), std::string::npos);
    }
}

TEST_F(RomrunTest, UnloadableCartridgesExit1WithTheErrorText)
{
    const std::string longPath = temp.path() + "/" + std::string(300 - temp.path().size() - 5, 'r') + ".bin";
    const std::string fifo = temp.file("pipe.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Files shorter than the 512-byte header, a FIFO (which would block the open for good) and
    // a device are refused like a missing file, each with its cause.
    struct Case {
        std::string path;
        const char* cause;
    } cases[] = {
        {temp.path(), "a folder"},
        {temp.file("missing.bin"), ""},
        {longPath, "longer than 255 characters"},
        {temp.write("empty.bin", {}), "shorter than a cartridge header"},
        {temp.write("odd.bin", {0x4E}), "shorter than a cartridge header"},
        {temp.write("short.bin", std::vector<uint8_t>(0x1FF, 0x4E)), "shorter than a cartridge header"},
        {fifo, "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        const Outcome o = run({c.path, "--frames", "5"});
        EXPECT_EQ(o.status, 1) << c.path;
        EXPECT_NE(o.err.find("Rom file load error."), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.cause), std::string::npos) << o.err;
        EXPECT_TRUE(isResultLine(o.lastLine())) << o.lastLine();
    }
}

// Any bytes load as a cartridge: they run, or halt on an unknown opcode, and end cleanly.
TEST_F(RomrunTest, GarbageImagesRunOrHaltCleanly)
{
    std::mt19937 rng(11);
    std::vector<uint8_t> random(0x20000);
    for (uint8_t& b : random) b = static_cast<uint8_t>(rng());
    std::vector<std::pair<std::string, std::vector<uint8_t>>> images = {
        {"random.bin", random},
        {"header-only.bin", std::vector<uint8_t>(random.begin(), random.begin() + 0x200)},
        {"random.smd", std::vector<uint8_t>(random.begin(), random.begin() + 0x200 + 0x4000)},
    };
    if (!demoRom().empty()) {
        const std::vector<uint8_t> demo = readFileBytes(demoRom());
        images.push_back({"truncated.bin", std::vector<uint8_t>(demo.begin(), demo.begin() + 0x300)});
        std::vector<uint8_t> oversized = demo;
        oversized.resize(0x500000);
        for (size_t i = demo.size(); i < oversized.size(); ++i) oversized[i] = static_cast<uint8_t>(rng());
        images.push_back({"oversized.bin", oversized});
    }
    for (const auto& [name, bytes] : images) {
        const Outcome o = run({temp.write(name, bytes), "--frames", "20", "--save-dir", temp.path()});
        EXPECT_TRUE(o.status == 0 || o.status == 2) << name << ": status " << o.status << "\n" << o.err;
        ASSERT_TRUE(isResultLine(o.lastLine())) << name << ": " << o.lastLine();
        const bool halted = o.lastLine().find("halted=1") != std::string::npos;
        EXPECT_EQ(halted, o.status == 2) << name;
        if (halted) {
            EXPECT_NE(o.lastLine().find("error=6"), std::string::npos);
        }
    }
}

TEST_F(RomrunTest, DemoRunWritesPictureSoundAndBackUpRam)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    const std::string png = temp.file("last.png");
    const std::string wav = temp.file("run.wav");
    const Outcome o = run({demoRom(), "--frames", "30", "--mono", "--rate", "22050", "--png", png, "--wav", wav,
                           "--save-dir", temp.path(), "--press", "START@0-10", "--quality", "low"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(isResultLine(o.lastLine()));
    EXPECT_EQ(o.lastLine().rfind("frames=30 halted=0 error=0 ", 0), 0u) << o.lastLine();

    const std::vector<uint8_t> p = readFileBytes(png);
    ASSERT_GT(p.size(), 33u);
    EXPECT_EQ(std::string(p.begin() + 1, p.begin() + 4), "PNG");
    EXPECT_EQ(std::string(p.begin() + 12, p.begin() + 16), "IHDR");
    EXPECT_EQ(p[16] << 24 | p[17] << 16 | p[18] << 8 | p[19], 320);
    EXPECT_EQ(p[20] << 24 | p[21] << 16 | p[22] << 8 | p[23], 224);

    const std::vector<uint8_t> w = readFileBytes(wav);
    ASSERT_EQ(w.size(), 44u + 30u * 22050u / 60u * 2u);  // 16-bit mono, 367 or 368 samples a frame
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    EXPECT_EQ(w[22] | w[23] << 8, 1);                                     // channels
    EXPECT_EQ(w[24] | w[25] << 8 | w[26] << 16 | w[27] << 24, 22050);    // rate
    EXPECT_EQ(w[34] | w[35] << 8, 16);                                    // bits

    EXPECT_EQ(readFileBytes(temp.file("demo.RAM")).size(), 512u);
}

// The PNG is deflated (not stored), every chunk carries the CRC-32 of its type and data, and its
// rows (each with filter byte 0) hold the same pixels as the run's last frame in --ppm-frames.
TEST_F(RomrunTest, PngIsDeflatedWithCheckedChunksAndTheLastFramesPixels)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    const std::string png = temp.file("last.png");
    const std::string ppm = temp.file("frames.ppm");
    const Outcome o = run({demoRom(), "--frames", "45", "--png", png, "--ppm-frames", ppm});
    ASSERT_EQ(o.status, 0) << o.err;

    const std::vector<uint8_t> p = readFileBytes(png);
    std::vector<std::string> types;
    size_t idatBytes = 0;
    for (size_t at = 8; at + 12 <= p.size();) {
        const uint32_t length = uint32_t(p[at]) << 24 | uint32_t(p[at + 1]) << 16 | uint32_t(p[at + 2]) << 8 | p[at + 3];
        ASSERT_LE(length, p.size() - at - 12) << "chunk at " << at;
        const std::string type(p.begin() + at + 4, p.begin() + at + 8);
        const uint8_t* crcAt = &p[at + 8 + length];
        const uint32_t stored = uint32_t(crcAt[0]) << 24 | uint32_t(crcAt[1]) << 16 | uint32_t(crcAt[2]) << 8 | crcAt[3];
        EXPECT_EQ(stored, crc32(0, &p[at + 4], 4 + length)) << type;
        types.push_back(type);
        if (type == "IDAT") idatBytes += length;
        at += 12 + length;
    }
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");

    const std::vector<uint8_t> rows = pngImageRows(p);
    constexpr size_t rowBytes = 1 + 320 * 3;
    ASSERT_EQ(rows.size(), 224 * rowBytes);
    // Stored deflate blocks are larger than the rows they hold; the demo's picture deflates well.
    EXPECT_LT(idatBytes, rows.size() / 4);

    constexpr size_t header = sizeof("P6\n320 224\n255\n") - 1;
    constexpr size_t frameBytes = header + 320 * 224 * 3;
    const std::vector<uint8_t> frames = readFileBytes(ppm);
    ASSERT_EQ(frames.size(), 45 * frameBytes);
    const uint8_t* last = &frames[44 * frameBytes + header];
    for (size_t y = 0; y < 224; ++y) {
        ASSERT_EQ(rows[y * rowBytes], 0) << "filter of row " << y;
        ASSERT_TRUE(std::equal(last + y * 320 * 3, last + (y + 1) * 320 * 3, rows.begin() + y * rowBytes + 1))
            << "row " << y;
    }
}

TEST_F(RomrunTest, GymLogHoldsEveryFrameOfTheRun)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    const std::string gym = temp.file("run.gym");
    const Outcome o = run({demoRom(), "--frames", "40", "--gym", gym});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<uint8_t> log = readFileBytes(gym);
    uint32_t frames = 0, fm = 0, psg = 0;
    for (size_t i = 0; i < log.size();) {
        switch (log[i]) {
        case 0: ++frames; i += 1; break;
        case 1:
        case 2: ++fm; i += 3; break;
        case 3: ++psg; i += 2; break;
        default: FAIL() << "record type " << int(log[i]) << " at " << i;
        }
    }
    EXPECT_EQ(frames, 40u);
    EXPECT_GT(fm, 40u);   // the driver's set-up and its notes
    EXPECT_GT(psg, 4u);

    const Outcome bad = run({demoRom(), "--frames", "5", "--gym", temp.file("no/such/folder.gym")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("GYM"), std::string::npos);
}

// A cartridge whose backup RAM cannot be saved: the cause on stderr and a status of its own.
TEST_F(RomrunTest, AFailedSaveExits3WithTheFileAndTheCause)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    const std::string occupied = temp.write("occupied", {1});  // a file where the folder should be
    const Outcome o = run({demoRom(), "--frames", "10", "--save-dir", occupied});
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_NE(o.err.find(occupied + "/demo.RAM"), std::string::npos) << o.err;
    EXPECT_TRUE(isResultLine(o.lastLine())) << o.lastLine();
    const Outcome good = run({demoRom(), "--frames", "10", "--save-dir", temp.path()});
    EXPECT_EQ(good.status, 0) << good.err;
}

// Without --wav no audio is kept, so the run's memory does not grow with its length; with it the
// audio goes to the file as it comes. A WAV past the format's limit is refused before the run.
class RomrunMemoryTest : public RomrunTest {
protected:
    // romrun's peak resident memory in KB, from the kernel's account of the finished child.
    long peakKilobytes(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {romrun};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return -1;
        return usage.ru_maxrss;
    }
};

TEST_F(RomrunMemoryTest, MemoryDoesNotGrowWithTheRunsLength)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    const long shortRun = peakKilobytes({demoRom(), "--frames", "300", "--quality", "low"});
    const long longRun = peakKilobytes({demoRom(), "--frames", "1500", "--quality", "low"});
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    // 1,200 more frames of 44,100 Hz stereo would be 3.5 MB of samples.
    EXPECT_LT(longRun - shortRun, 1024) << shortRun << " KB at 300 frames, " << longRun << " KB at 1500";
    const std::string wav = temp.file("long.wav");
    const long withWav = peakKilobytes({demoRom(), "--frames", "1500", "--quality", "low", "--wav", wav});
    EXPECT_LT(withWav - shortRun, 1024) << withWav << " KB with --wav";
    const std::vector<uint8_t> w = readFileBytes(wav);
    ASSERT_EQ(w.size(), 44u + 1500u * 735u * 4u);
    EXPECT_EQ(static_cast<uint32_t>(w[4] | w[5] << 8 | w[6] << 16 | w[7] << 24), w.size() - 8);
    EXPECT_EQ(static_cast<uint32_t>(w[40] | w[41] << 8 | w[42] << 16 | w[43] << 24), w.size() - 44);
}

TEST_F(RomrunTest, AWavPastTheFormatsLimitIsRefusedBeforeTheRun)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    // 44,100 Hz stereo: 2,940 bytes a frame; the RIFF size field holds 36 + data <= 0xFFFFFFFF.
    const std::string wav = temp.file("huge.wav");
    const Outcome o = run({demoRom(), "--frames", "1460889", "--wav", wav});
    EXPECT_EQ(o.status, 64);
    EXPECT_NE(o.err.find("4 GiB"), std::string::npos) << o.err;
    EXPECT_FALSE(fileExists(wav));
}

TEST_F(RomrunTest, BenchWritesNoFiles)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge was not built";
    const std::string png = temp.file("bench.png");
    const Outcome o = run({demoRom(), "--frames", "10", "--bench", "--png", png, "--save-dir", temp.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(isResultLine(o.lastLine()));
    EXPECT_FALSE(fileExists(png));
    EXPECT_FALSE(fileExists(temp.file("demo.RAM")));
}

// --ppm-frames: every frame's picture, in order; frame k of a long run is the picture that a run of
// k frames ends with, which is what matching a screenshot against a whole run relies on.
TEST_F(RomrunTest, PpmFramesStreamsEveryFrameOfTheRun)
{
    if (demoRom().empty()) GTEST_SKIP() << "the demo cartridge is not built here";
    constexpr size_t header = sizeof("P6\n320 224\n255\n") - 1;
    constexpr size_t frameBytes = header + 320 * 224 * 3;
    const Outcome longRun = run({demoRom(), "--frames", "90", "--ppm-frames", temp.file("long.ppm")});
    ASSERT_EQ(longRun.status, 0) << longRun.err;
    const std::vector<uint8_t> frames = readFileBytes(temp.file("long.ppm"));
    ASSERT_EQ(frames.size(), 90 * frameBytes);
    for (size_t k = 0; k < 90; ++k)
        ASSERT_EQ(std::string(frames.begin() + k * frameBytes, frames.begin() + k * frameBytes + header),
                  "P6\n320 224\n255\n") << k;
    auto frame = [&](const std::vector<uint8_t>& bytes, size_t k) {
        return std::vector<uint8_t>(bytes.begin() + k * frameBytes, bytes.begin() + (k + 1) * frameBytes);
    };
    EXPECT_NE(frame(frames, 0), frame(frames, 89)) << "the demo moves";

    // To the standard output: the same frames, and the summary line on the standard error.
    const Outcome shortRun = run({demoRom(), "--frames", "37", "--ppm-frames", "-"});
    ASSERT_EQ(shortRun.status, 0) << shortRun.err;
    const std::vector<uint8_t> stream(shortRun.out.begin(), shortRun.out.end());
    ASSERT_EQ(stream.size(), 37 * frameBytes);
    for (size_t k = 0; k < 37; ++k) EXPECT_EQ(frame(stream, k), frame(frames, k)) << "frame " << k + 1;
    std::string err = shortRun.err;
    while (!err.empty() && err.back() == '\n') err.pop_back();
    EXPECT_TRUE(isResultLine(err.substr(err.rfind('\n') + 1))) << err;

    EXPECT_EQ(run({demoRom(), "--ppm-frames"}).status, 64);
    EXPECT_EQ(run({demoRom(), "--frames", "2", "--ppm-frames", temp.path() + "/no/such/folder/x.ppm"}).status, 1);
}

}  // namespace
#endif
