// Machine start, stop and reset, ROM loading with SMD conversion, and the error latch.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "m68k/m68k.h"
#include "machine/backup_ram.h"
#include "machine/memory_map.h"
#include "platform/files.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"

namespace {

using LifecycleTest = MachineTest;

// A 16 KB-per-block SMD image of a known raw image: odd bytes first, then even bytes.
std::vector<uint8_t> toSmd(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> smd(512 + raw.size(), 0xAA);
    for (size_t block = 0; block < raw.size(); block += 16384) {
        for (size_t i = 0; i < 8192; ++i) {
            smd[512 + block + i] = raw[block + 2 * i + 1];
            smd[512 + block + 8192 + i] = raw[block + 2 * i];
        }
    }
    return smd;
}

std::vector<uint8_t> patternImage(size_t size)
{
    std::vector<uint8_t> image(size);
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    return image;
}

TEST_F(LifecycleTest, StartResetsTheCpuFromTheCartridgeVectors)
{
    std::vector<uint8_t> rom = makeRom({0x4E71}, 0x000400, 0x00FF8000);
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(machineLoaded, 1);
    EXPECT_EQ(m68kPc, 0x400u);
    EXPECT_EQ(m68kA[7], 0x00FF8000u);
    EXPECT_EQ(m68kSsp, 0x00FF8000u);
    EXPECT_EQ(m68kSr, 0x2700);
    EXPECT_EQ(frameCount, 0);
    EXPECT_STREQ(romPath, temp.file("test.bin").c_str());
    // Fresh memories are cleared.
    EXPECT_EQ(workRam[0x1234], 0);
    EXPECT_EQ(vram[0x8000], 0);
    EXPECT_EQ(z80Ram[0x100], 0);
    EXPECT_EQ(errorCode, 0u);
}

TEST_F(LifecycleTest, SmdImageOfTheRightSizeIsDeinterleaved)
{
    const std::vector<uint8_t> raw = patternImage(2 * 16384);
    ASSERT_EQ(start(toSmd(raw), "game.SmD"), 1);
    EXPECT_EQ(0, std::memcmp(mem, raw.data(), raw.size()));
}

TEST_F(LifecycleTest, SmdNameWithAnotherSizeLoadsRaw)
{
    const std::vector<uint8_t> raw = patternImage(16384 + 100);
    ASSERT_EQ(start(raw, "game.smd"), 1);
    EXPECT_EQ(0, std::memcmp(mem, raw.data(), raw.size()));
}

TEST_F(LifecycleTest, TheLastDotOfTheFileNameDecidesTheType)
{
    // Dots in the folders above the file, or earlier in its name, never decide: each of these
    // paths names the same interleaved image, and each loads it converted.
    std::filesystem::create_directories(temp.file("jo.doe/sub"));
    const std::vector<uint8_t> raw = patternImage(16384);
    temp.write("jo.doe/Dr. Game.smd", toSmd(raw));
    const std::string dir = temp.file("jo.doe");
    const std::string paths[] = {
        dir + "/Dr. Game.smd",
        dir + "/./Dr. Game.smd",
        dir + "/sub/../Dr. Game.smd",
        "./Dr. Game.smd",  // relative to the folder made current below
        "../jo.doe/Dr. Game.smd",
        dir + "\\Dr. Game.smd",
    };
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (const std::string& path : paths) {
#ifndef _WIN32
        if (path.find('\\') != std::string::npos) continue;  // '\' separates folders on Windows only
#endif
        EXPECT_EQ(startMachine(path.c_str()), 1) << path;
        EXPECT_EQ(0, std::memcmp(mem, raw.data(), raw.size())) << path;
    }
    std::filesystem::current_path(before);
    // The last extension is the file's type: "game.smd.bak" is a plain image.
    const std::string plain = temp.write("game.smd.bak", toSmd(raw));
    ASSERT_EQ(startMachine(plain.c_str()), 1);
    EXPECT_EQ(mem[0], 0xAA);  // the SMD header, loaded as it stands
}

TEST_F(LifecycleTest, FullSizeSmdImageIsConverted)
{
    const std::vector<uint8_t> raw = patternImage(0x400000);
    ASSERT_EQ(start(toSmd(raw), "big.smd"), 1);
    EXPECT_EQ(0, std::memcmp(mem, raw.data(), raw.size()));
}

TEST_F(LifecycleTest, LargeFileIsCutAfterFourMegabytesAndTheSmdHeader)
{
    std::vector<uint8_t> raw = patternImage(0x400000 + 0x1000);
    ASSERT_EQ(start(raw), 1);
    EXPECT_EQ(0, std::memcmp(mem, raw.data(), 0x400200));
    EXPECT_EQ(workRam[0x1FF], raw[0x4001FF]);  // the cut-off tail spills into the start of work RAM
    EXPECT_EQ(workRam[0x200], 0);              // nothing past 0x400200 was read
}

struct BadStart {
    const char* name;
    const char* path;  // relative to the temporary folder; nullptr: the empty name
    uint32_t error;
    const char* console;
};

class LifecycleBadStartTest : public LifecycleTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(LifecycleBadStartTest, FailsCleanlyAndALaterGoodLoadWorks)
{
    const BadStart& bad = GetParam();
    const std::string path = bad.path ? temp.file(bad.path) : std::string();
    std::filesystem::create_directory(temp.file("adir"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(startMachine(path.c_str()), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(bad.console), std::string::npos) << out;
    EXPECT_EQ(machineLoaded, 0);
    EXPECT_EQ(errorCode, bad.error);
    EXPECT_EQ(mem, nullptr);
    EXPECT_EQ(m68kOpTable, nullptr);
    stopMachine();  // does nothing while unloaded
    clearError();
    ASSERT_EQ(start(makeRom({0x4E71})), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LifecycleBadStartTest,
    ::testing::Values(BadStart{"missing", "nothing-here.bin", ERROR_ROM_LOAD, "loadProgram error."},
                      BadStart{"empty_name", nullptr, ERROR_NONE, "fileName error."},
                      BadStart{"directory", "adir", ERROR_ROM_LOAD, "loadProgram error."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, PathTooLongForTheSaveNameIsRefusedNotCut)
{
    const std::string longPath = temp.path() + "/" + std::string(300, 'a') + ".bin";
    testing::internal::CaptureStdout();
    EXPECT_EQ(startMachine(longPath.c_str()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(errorCode, ERROR_ROM_LOAD);
    EXPECT_EQ(machineLoaded, 0);
    EXPECT_EQ(mem, nullptr);
    // The message names the cause, not a missing file.
    EXPECT_NE(std::string(fileProblems()).find("path is longer than 255 characters"), std::string::npos);
    clearFileProblems();
}

// A file shorter than the vectors and the header is no cartridge: refused with the load error
// and its cause told. (This test used to run such files as blank machines.)
TEST_F(LifecycleTest, FilesShorterThanTheHeaderAreRefused)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{0x1FF}}) {
        clearError();
        clearFileProblems();
        testing::internal::CaptureStdout();
        EXPECT_EQ(start(std::vector<uint8_t>(size, 0x4E)), 0) << size;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("loadProgram error."), std::string::npos);
        EXPECT_EQ(errorCode, ERROR_ROM_LOAD) << size;
        EXPECT_EQ(machineLoaded, 0);
        EXPECT_NE(std::string(fileProblems()).find("shorter than a cartridge header"), std::string::npos);
    }
    clearError();
    clearFileProblems();
    ASSERT_EQ(start(std::vector<uint8_t>(0x200, 0x12)), 1);
    EXPECT_EQ(m68kA[7], 0x12121212u);
}

#ifndef _WIN32
// Anything but a regular file is refused before it is opened: a FIFO would block in the open for
// good, a device would never end or give nothing.
TEST_F(LifecycleTest, NonFilesAreRefusedWithoutBlocking)
{
    const std::string fifo = temp.file("pipe.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
        clearError();
        clearFileProblems();
        testing::internal::CaptureStdout();
        EXPECT_EQ(startMachine(path.c_str()), 0) << path;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(errorCode, ERROR_ROM_LOAD) << path;
        EXPECT_NE(std::string(fileProblems()).find(path + ": not a regular file"), std::string::npos) << fileProblems();
    }
    clearFileProblems();
}
#endif

TEST_F(LifecycleTest, UnreadableFileFailsWithLoadError)
{
    const std::string path = temp.write("locked.bin", makeRom({0x4E71}));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe != nullptr) {  // root reads anything
        std::fclose(probe);
        GTEST_SKIP() << "file permissions are not enforced for this user";
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(startMachine(path.c_str()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(errorCode, ERROR_ROM_LOAD);
}

TEST_F(LifecycleTest, BackUpRamDeclarationNeedsBothHeaderBytes)
{
    std::vector<uint8_t> rom = makeRom({0x4E71});
    putLong(rom, 0x1A4, 0x0000FFFF);
    rom[0x1B2] = 0x40;
    rom[0x1B3] = 0x21;
    putLong(rom, 0x1B4, 0x200001);
    putLong(rom, 0x1B8, 0x20FFFF);
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(backUpStart, 0u);
    EXPECT_EQ(backUpEnd, 0u);

    rom[0x1B3] = 0x20;
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(backUpStart, 0x200001u);
    EXPECT_EQ(backUpEnd, 0x20FFFFu);
    EXPECT_EQ(backUpOverlapsRom, 0u);

    putLong(rom, 0x1A4, 0x003FFFFF);
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(backUpOverlapsRom, 1u);
}

TEST_F(LifecycleTest, ResetWhileUnloadedDoesNothing)
{
    m68kPc = 0x1234;
    resetMachine();
    EXPECT_EQ(m68kPc, 0x1234u);
}

TEST(ErrorLatch, FirstErrorWinsUntilCleared)
{
    clearError();
    setError(ERROR_ROM_LOAD);
    setError(ERROR_FILE_OPEN);
    EXPECT_EQ(errorCode, ERROR_ROM_LOAD);
    EXPECT_STREQ(ERROR_MESSAGES[errorCode], "Rom file load error.");
    EXPECT_EQ(showError(nullptr), -1);
    EXPECT_EQ(errorCode, ERROR_ROM_LOAD);  // showing does not clear
    clearError();
    EXPECT_EQ(showError(nullptr), 0);
}

TEST(SmdConversion, RefusesSizesOutsideTheLayout)
{
    std::vector<uint8_t> buffer(512 + 16384 + 1);
    EXPECT_EQ(convertSmdImage(buffer.data(), static_cast<int32_t>(buffer.size())), -1);
    EXPECT_EQ(convertSmdImage(buffer.data(), 100), -1);
    EXPECT_EQ(convertSmdImage(buffer.data(), 512 + 16384), 16384);
}

}  // namespace

namespace {

// The fuzz targets keep the 68000's tables from one start to the next: the same tables, and a
// cartridge started on them runs as on fresh ones.
TEST_F(LifecycleTest, KeptOpTablesServeEveryStart)
{
    keepM68kOpTables = 1;
    ASSERT_EQ(start(makeRom({0x7005})), 1);  // MOVEQ #5,D0
    M68kOpHandler* const tables = m68kOpTable;
    stopMachine();
    EXPECT_EQ(m68kOpTable, tables);
    ASSERT_EQ(start(makeRom({0x7007})), 1);
    EXPECT_EQ(m68kOpTable, tables);
    m68kExecute(4);
    EXPECT_EQ(m68kD[0], 7u);
    stopMachine();
    keepM68kOpTables = 0;
    m68kFreeOpTables();
    ASSERT_EQ(start(makeRom({0x7005})), 1);
    stopMachine();
    EXPECT_EQ(m68kOpTable, nullptr);  // by default built at every start and released at the stop
}

}  // namespace

namespace {

#ifndef _WIN32
// A refused ROM's cause goes in the error's own box: one message, told once. (The native host
// shows a message on stderr, where the test can read it.)
TEST_F(LifecycleTest, TheErrorBoxCarriesTheCauseOnce)
{
    clearFileProblems();
    testing::internal::CaptureStdout();
    EXPECT_EQ(startMachine(temp.path().c_str()), 0);  // a folder
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(showError(nullptr), -1);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "error: Rom file load error.\n\n" + temp.path() + ": a folder, not a ROM file\n");
    EXPECT_STREQ(fileProblems(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(showError(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: Rom file load error.\n");
}
#endif

}  // namespace
