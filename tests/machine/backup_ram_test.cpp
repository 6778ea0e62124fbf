// Cartridge backup RAM: the files for each access type, the fall-back files, windows over ROM
// and past it switched in and out, bad files, and the save file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/backup_ram.h"
#include "machine/machine.h"
#include "machine/memory_map.h"
#include "machine/z80_bus.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr uint32_t cartReg = 0xA130F1;

#ifdef _WIN32
const std::string sep = "\\";
#else
const std::string sep = "/";
#endif

std::vector<uint8_t> backUpRom(uint8_t flags, uint32_t start, uint32_t end, uint32_t romEnd,
                               uint32_t romSize = 0x10000)
{
    std::vector<uint8_t> rom = makeRom({0x4E71}, 0x200, 0x00FFFE00, romSize);
    putLong(rom, 0x1A4, romEnd);
    rom[0x1B2] = flags;
    rom[0x1B3] = 0x20;
    putLong(rom, 0x1B4, start);
    putLong(rom, 0x1B8, end);
    return rom;
}

std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

class BackUpRamTest : public MachineTest {
protected:
    std::string ramFile() const { return temp.file("test.RAM"); }
    void writeSave(const std::string& extension, const std::vector<uint8_t>& bytes) const
    {
        temp.write("test" + extension, bytes);
    }
    static void putLongAt(uint32_t address, uint32_t value)
    {
        for (uint32_t i = 0; i < 4; ++i) mem[address + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
};

struct AccessCase {
    const char* name;
    uint8_t flags;
    uint32_t start;
    uint32_t end;
    uint32_t fileSize;
    uint32_t step;
};

class BackUpAccessTest : public BackUpRamTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(BackUpAccessTest, SaveAtStopAndLoadAtStart)
{
    const AccessCase c = GetParam();
    const std::vector<uint8_t> rom = backUpRom(c.flags, c.start, c.end, 0xFFFF);
    ASSERT_EQ(start(rom), 1);
    const std::vector<uint8_t> data = pattern(c.fileSize, 3);
    for (uint32_t i = 0; i < c.fileSize; ++i) m68kWriteByte(c.start + i * c.step, data[i]);
    stopMachine();

    ASSERT_TRUE(fileExists(ramFile()));
    EXPECT_EQ(readFileBytes(ramFile()), data);

    ASSERT_EQ(start(rom), 1);
    for (uint32_t i = 0; i < c.fileSize; ++i) {
        ASSERT_EQ(m68kReadByte(c.start + i * c.step), data[i]) << i;
        if (c.step == 2) {
            ASSERT_EQ(mem[c.start + i * 2 + 1], 0) << "the unused byte after " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AccessTypes, BackUpAccessTest,
    ::testing::Values(AccessCase{"EveryAddress", 0xE0, 0x200000, 0x201FFF, 0x2000, 1},
                      AccessCase{"EvenAddresses", 0xF0, 0x200000, 0x203FFE, 0x2000, 2},
                      AccessCase{"OddAddresses", 0xF8, 0x200001, 0x203FFF, 0x2000, 2},
                      AccessCase{"TypeEightStepsByTwo", 0xE8, 0x200001, 0x203FFF, 0x2000, 2}),
    [](const ::testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

TEST_F(BackUpRamTest, GsvFileFillsEveryAddressOfTheWindow)
{
    const std::vector<uint8_t> gsv = pattern(16383, 9);
    writeSave(".GSV", gsv);
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    for (uint32_t i = 0; i < gsv.size(); ++i) ASSERT_EQ(mem[0x200001 + i], gsv[i]) << i;
}

TEST_F(BackUpRamTest, FallBackOrderIsRamThenGsvThenKsb)
{
    const std::vector<uint8_t> rom = backUpRom(0xE0, 0x200000, 0x2000FF, 0xFFFF);
    writeSave(".KSB", std::vector<uint8_t>(0x100, 0x33));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(mem[0x200000], 0x33);
    stopMachine();
    std::filesystem::remove(ramFile());

    writeSave(".GSV", std::vector<uint8_t>(0x100, 0x22));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(mem[0x200000], 0x22);
    stopMachine();

    writeSave(".RAM", std::vector<uint8_t>(0x100, 0x11));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(mem[0x200000], 0x11);
}

TEST_F(BackUpRamTest, WindowOfSixtyFourKilobytesHasNoFile)
{
    const std::vector<uint8_t> old = pattern(0x10000, 1);
    writeSave(".RAM", old);
    ASSERT_EQ(start(backUpRom(0xE0, 0x200000, 0x20FFFF, 0xFFFF)), 1);
    EXPECT_EQ(mem[0x200001], 0);  // not loaded
    m68kWriteByte(0x200000, 0x5A);
    stopMachine();
    EXPECT_EQ(readFileBytes(ramFile()), old);  // not saved either
}

TEST_F(BackUpRamTest, HeaderWithoutTheMarkerByteHasNoFile)
{
    std::vector<uint8_t> rom = backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF);
    rom[0x1B3] = 0x21;
    writeSave(".RAM", pattern(0x2000, 5));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(backUpStart, 0u);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(mem[0x200001], 0);
    std::filesystem::remove(ramFile());
    stopMachine();
    EXPECT_FALSE(fileExists(ramFile()));
}

TEST_F(BackUpRamTest, NoSaveFolderMeansNoFiles)
{
    writeSave(".RAM", pattern(0x2000, 5));
    headlessSetSaveDirectory("");
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    EXPECT_EQ(mem[0x200001], 0);
    std::filesystem::remove(ramFile());
    m68kWriteByte(0x200001, 0x77);
    stopMachine();
    EXPECT_FALSE(fileExists(ramFile()));
}

TEST_F(BackUpRamTest, WindowOverRomShowsRomUntilMappedIn)
{
    // A 2 MB + 32 KB image whose last 32 KB lie under the window.
    std::vector<uint8_t> rom = backUpRom(0xF8, 0x200001, 0x207FFF, 0x207FFF, 0x208000);
    for (uint32_t a = 0x200000; a < 0x208000; ++a) rom[a] = static_cast<uint8_t>(a ^ (a >> 8) ^ 0x3C);
    const std::vector<uint8_t> saved = pattern(0x4000, 11);
    writeSave(".RAM", saved);
    ASSERT_EQ(start(rom), 1);
    ASSERT_EQ(backUpOverlapsRom, 1u);

    EXPECT_EQ(m68kReadByte(0x200001), rom[0x200001]);
    EXPECT_EQ(m68kReadByte(0x207FFF), rom[0x207FFF]);
    m68kWriteByte(cartReg, 1);
    EXPECT_EQ(backUpMapped, 1u);
    EXPECT_EQ(m68kReadByte(0x200001), saved[0]);
    EXPECT_EQ(m68kReadByte(0x207FFF), saved[0x3FFF]);
    m68kWriteByte(0x200003, 0xEE);
    m68kWriteByte(cartReg, 0);
    EXPECT_EQ(backUpMapped, 0u);
    EXPECT_EQ(m68kReadByte(0x200003), rom[0x200003]);
    EXPECT_EQ(backUpMem[3], 0xEE);  // waits in backUpMem
    // The word and long forms of the register switch too (bit 0, and bit 16 for a long).
    m68kWriteWord(0xA130F0, 0x0001);
    EXPECT_EQ(m68kReadByte(0x200003), 0xEE);
    m68kWriteLong(0xA130F0, 0x00000001);
    EXPECT_EQ(m68kReadByte(0x200003), rom[0x200003]);

    stopMachine();
    std::vector<uint8_t> expected = saved;
    expected[1] = 0xEE;
    EXPECT_EQ(readFileBytes(ramFile()), expected);
}

TEST_F(BackUpRamTest, WindowPastRomMappedOutIsSavedFromBackUpMem)
{
    const std::vector<uint8_t> saved = pattern(0x2000, 21);
    writeSave(".RAM", saved);
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    ASSERT_EQ(backUpOverlapsRom, 0u);
    EXPECT_EQ(m68kReadByte(0x200001), saved[0]);  // the window holds the backup RAM itself

    m68kWriteByte(cartReg, 1);
    m68kWriteByte(0x200001, 0x99);
    m68kWriteByte(cartReg, 0);
    // Mapped out: the window shows what lay there before the load (nothing past the ROM).
    EXPECT_EQ(m68kReadByte(0x200001), 0);
    EXPECT_EQ(m68kReadByte(0x200003), 0);
    stopMachine();

    std::vector<uint8_t> expected = saved;
    expected[0] = 0x99;
    EXPECT_EQ(readFileBytes(ramFile()), expected);
}

TEST_F(BackUpRamTest, WindowPastRomKeepsWritesMadeBeforeTheFirstMapIn)
{
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    m68kWriteByte(0x200001, 0x42);
    m68kWriteByte(cartReg, 1);
    EXPECT_EQ(m68kReadByte(0x200001), 0x42);
    stopMachine();
    const std::vector<uint8_t> file = readFileBytes(ramFile());
    ASSERT_EQ(file.size(), 0x2000u);
    EXPECT_EQ(file[0], 0x42);
}

TEST_F(BackUpRamTest, ShortFileLoadsWhatItHas)
{
    writeSave(".RAM", pattern(100, 1));
    ASSERT_EQ(start(backUpRom(0xE0, 0x200000, 0x2001FF, 0xFFFF)), 1);
    EXPECT_EQ(mem[0x200000 + 99], pattern(100, 1)[99]);
    EXPECT_EQ(mem[0x200000 + 100], 0);
    stopMachine();
    EXPECT_EQ(readFileBytes(ramFile()).size(), 0x200u);
}

TEST_F(BackUpRamTest, OversizedFileStopsAtTheWindowsEnd)
{
    const std::vector<uint8_t> big = pattern(0x2000 + 0x400, 2);
    writeSave(".RAM", big);
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    EXPECT_EQ(mem[0x203FFF], big[0x1FFF]);
    for (uint32_t a = 0x204000; a < 0x204000 + 0x900; ++a) ASSERT_EQ(mem[a], 0) << std::hex << a;
}

TEST_F(BackUpRamTest, EmptyRamFileFallsBackToGsv)
{
    writeSave(".RAM", {});
    writeSave(".GSV", std::vector<uint8_t>(0x100, 0x66));
    ASSERT_EQ(start(backUpRom(0xE0, 0x200000, 0x2000FF, 0xFFFF)), 1);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(mem[0x2000FF], 0x66);
}

TEST_F(BackUpRamTest, MissingOrUnreadableFilesLoadNothing)
{
    const std::vector<uint8_t> rom = backUpRom(0xE0, 0x200000, 0x2000FF, 0xFFFF);
    ASSERT_EQ(start(rom), 1);
    m68kWriteByte(0x200010, 0x12);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(loadBackUpMemAlt(romPath, 0), 0);
    EXPECT_EQ(loadBackUpMemAlt(romPath, 1), 0);
    EXPECT_EQ(loadBackUpMemAlt(romPath, 2), 0);
    EXPECT_EQ(mem[0x200010], 0x12);
    stopMachine();
    std::filesystem::remove(ramFile());

    // A folder where the file should be: nothing read, nothing written, no crash.
    std::filesystem::create_directory(ramFile());
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
    stopMachine();
    EXPECT_TRUE(std::filesystem::is_directory(ramFile()));
}

TEST_F(BackUpRamTest, LoadingNeverWritesDeviceRegisters)
{
    // A crafted header puts the window on the Z80 bus-request register.
    z80BusRequest = 0;
    writeSave(".RAM", {0x01});
    ASSERT_EQ(start(backUpRom(0xE0, 0xA11100, 0xA11100, 0xFFFF)), 1);
    EXPECT_EQ(z80BusRequest, 0u);
    writeSave(".GSV", {0x01, 0x01});
    EXPECT_EQ(loadBackUpMemAlt(romPath, 0), 1);
    EXPECT_EQ(z80BusRequest, 0u);
    stopMachine();  // the save reads no device either: A11100 would read 1
    EXPECT_EQ(readFileBytes(ramFile()), std::vector<uint8_t>{0x00});
    z80BusRequest = 0;
}

TEST_F(BackUpRamTest, WindowEndBeforeItsStartHasNoFile)
{
    writeSave(".RAM", pattern(0x100, 4));
    ASSERT_EQ(start(backUpRom(0xE0, 0x200100, 0x2000FF, 0xFFFF)), 1);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
}

TEST_F(BackUpRamTest, CopiesStopAtTheEndOfMem)
{
    ASSERT_EQ(start(backUpRom(0xE0, 0x200000, 0x2000FF, 0xFFFF)), 1);
    // The copies read the header afresh: point it at the last 16 bytes of mem and beyond.
    putLongAt(0x1B4, 0x0040FFF0);
    putLongAt(0x1B8, 0x0041FFFF);
    backUpOverlapsRom = 1;
    backUpMapped = 0;
    for (int i = 0; i < 32; ++i) backUpMem[i] = 0xAB;
    backUpMemOn();
    EXPECT_EQ(workRam[0xFFF0], 0xAB);
    EXPECT_EQ(workRam[0xFFFF], 0xAB);
    backUpMemOff();
    EXPECT_EQ(workRam[0xFFFF], backUpMemTmp[15]);
    // A start past mem copies nothing.
    putLongAt(0x1B4, 0x00500000);
    putLongAt(0x1B8, 0x00507FFF);
    backUpMemOn();
    backUpMemOff();
}

TEST(BackUpFileName, TheLastDotOfTheRomNameTakesTheExtension)
{
    struct Case {
        const char* folder;
        const char* rom;
        std::string expected;
    } cases[] = {
        // Names that differ after their first dot keep saves of their own.
        {"C:\\save", "D:\\roms\\game.v2.bin", "C:\\save" + sep + "game.v2.RAM"},
        {"C:\\save\\", "D:\\roms\\game.v1.bin", "C:\\save\\game.v1.RAM"},
        {"C:\\save\\", "D:\\roms\\A.B.C. Racing 3 (U).bin", "C:\\save\\A.B.C. Racing 3 (U).RAM"},
        {"C:\\save\\", "D:\\r.oms\\game", "C:\\save\\game.RAM"},
        // A dotted save folder keeps every game's own file.
        {"C:\\my.saves", "D:\\roms\\game.bin", "C:\\my.saves" + sep + "game.RAM"},
        {"C:\\my.saves\\", "D:\\roms\\other.bin", "C:\\my.saves\\other.RAM"},
        {"/home/u/save/", "/roms/sonic", "/home/u/save/sonic.RAM"},
        {"/home/u/save", "game.bin", "/home/u/save" + sep + "game.RAM"},
    };
    char out[256];
    for (const Case& c : cases) {
        headlessSetSaveDirectory(c.folder);
        ASSERT_EQ(makeBackUpFilePath(out, sizeof out, c.rom, ".RAM"), 1) << c.folder;
        EXPECT_EQ(std::string(out), c.expected);
    }
    headlessSetSaveDirectory("");
    EXPECT_EQ(makeBackUpFilePath(out, sizeof out, "game.bin", ".RAM"), 0);
}

TEST(BackUpFileName, PathsThatDoNotFitAreRefused)
{
    char out[256];
    const std::string folder(246, 'f');  // + "/" + "game" + ".RAM" = 255 characters
    headlessSetSaveDirectory(folder.c_str());
    ASSERT_EQ(makeBackUpFilePath(out, sizeof out, "game.bin", ".RAM"), 1);
    EXPECT_EQ(std::string(out).size(), 255u);
    EXPECT_EQ(makeBackUpFilePath(out, sizeof out, "games.bin", ".RAM"), 0);
    const std::string longRom = "/" + std::string(300, 'r') + ".bin";
    EXPECT_EQ(makeBackUpFilePath(out, sizeof out, longRom.c_str(), ".RAM"), 0);
    headlessSetSaveDirectory("");
}

}  // namespace
