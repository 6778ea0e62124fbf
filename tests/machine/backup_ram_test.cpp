// Cartridge backup RAM: the files for each access type, the fall-back files, windows over ROM
// and past it switched in and out, bad files, and the save file's name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/backup_ram.h"
#include "machine/machine.h"
#include "machine/memory_map.h"
#include "machine/z80_bus.h"
#include "platform/files.h"
#include "tests/support/machine_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Bit 0 of this odd byte maps the backup RAM in (1) or out (0). A big-endian word written to
// 0xA130F0 carries that bit as its bit 0, a long as its bit 16.
constexpr uint32_t cartReg = 0xA130F1;

#ifdef _WIN32
const std::string sep = "\\";
#else
const std::string sep = "/";
#endif

// Builds an image whose header declares a backup RAM window from start to end, both inclusive.
// romEnd is the ROM end that the header states and romSize the real size of the image; the two are
// set separately, and several tests rely on that.
std::vector<uint8_t> backUpRom(uint8_t flags, uint32_t start, uint32_t end, uint32_t romEnd,
                               uint32_t romSize = 0x10000)
{
    std::vector<uint8_t> rom = makeRom({0x4E71}, 0x200, 0x00FFFE00, romSize);
    putLong(rom, 0x1A4, romEnd);
    rom[0x1B2] = flags;
    // 0x20 is the marker byte that must follow the flags; HeaderWithoutTheMarkerByteHasNoFile
    // changes it to see the declaration ignored.
    rom[0x1B3] = 0x20;
    putLong(rom, 0x1B4, start);
    putLong(rom, 0x1B8, end);
    return rom;
}

// Neighbouring bytes differ by 7 modulo 256, so data loaded one place off does not match. Seed 3
// gives 3, 10, 17 and so on, and the values repeat after 256 bytes. Different seeds tell the
// tests' files apart.
std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

class BackUpRamTest : public MachineTest {
protected:
    std::string ramFile() const { return temp.file("test.RAM"); }
    // The extension includes its dot: ".GSV" makes test.GSV. A save meant for the load has to be
    // written before start(), because the machine reads it there.
    void writeSave(const std::string& extension, const std::vector<uint8_t>& bytes) const
    {
        temp.write("test" + extension, bytes);
    }
    // Stores the long big-endian straight into mem, not through the 68000's write functions, so a
    // test can alter header bytes of a cartridge that is already running.
    static void putLongAt(uint32_t address, uint32_t value)
    {
        for (uint32_t i = 0; i < 4; ++i) mem[address + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
};

// fileSize counts the bytes in the save file and step is the distance between their addresses. For
// odd addresses, 0x200001 to 0x203FFF by 2 makes (0x3FFE / 2) + 1 = 0x2000 bytes.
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
    // The window lies past the ROM, so these writes reach the backup RAM without a write to
    // cartReg first. File byte i belongs to address start + i * step.
    for (uint32_t i = 0; i < c.fileSize; ++i) m68kWriteByte(c.start + i * c.step, data[i]);
    stopMachine();

    ASSERT_TRUE(fileExists(ramFile()));
    EXPECT_EQ(readFileBytes(ramFile()), data);

    // The second start has to bring the data back from the file that stopMachine wrote.
    ASSERT_EQ(start(rom), 1);
    for (uint32_t i = 0; i < c.fileSize; ++i) {
        ASSERT_EQ(m68kReadByte(c.start + i * c.step), data[i]) << i;
        // With a step of 2 the load must leave the bytes in between at 0, which catches a loader
        // that fills consecutive addresses.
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
    // 16383 is 0x203FFF - 0x200001 + 1, a byte for each address of the window. The header declares
    // odd addresses, yet a .GSV file is laid out without gaps, unlike the .RAM file of the same
    // window.
    const std::vector<uint8_t> gsv = pattern(16383, 9);
    writeSave(".GSV", gsv);
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    for (uint32_t i = 0; i < gsv.size(); ++i) ASSERT_EQ(mem[0x200001 + i], gsv[i]) << i;
}

// The files are added from the lowest priority to the highest, and each start must prefer the
// newest one over those already in the folder.
TEST_F(BackUpRamTest, FallBackOrderIsRamThenGsvThenKsb)
{
    const std::vector<uint8_t> rom = backUpRom(0xE0, 0x200000, 0x2000FF, 0xFFFF);
    writeSave(".KSB", std::vector<uint8_t>(0x100, 0x33));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(mem[0x200000], 0x33);
    stopMachine();
    // Stopping the machine has saved the loaded bytes as test.RAM. Left in place, that file would
    // win over the .GSV file of the next step.
    std::filesystem::remove(ramFile());

    writeSave(".GSV", std::vector<uint8_t>(0x100, 0x22));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(mem[0x200000], 0x22);
    stopMachine();

    writeSave(".RAM", std::vector<uint8_t>(0x100, 0x11));
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(mem[0x200000], 0x11);
}

// The window holds 0x20FFFF - 0x200000 + 1 = 0x10000 bytes, one more than the 0xFFFF-byte file
// that AWindowOverRomLargerThan32KbSwapsWhole loads and saves.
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
    // A backUpStart of 0 is how the machine records that the cartridge has no usable window.
    EXPECT_EQ(backUpStart, 0u);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(mem[0x200001], 0);
    // With the file gone before the stop, a wrongly made save would show up as a new file.
    std::filesystem::remove(ramFile());
    stopMachine();
    EXPECT_FALSE(fileExists(ramFile()));
}

TEST_F(BackUpRamTest, NoSaveFolderMeansNoFiles)
{
    writeSave(".RAM", pattern(0x2000, 5));
    // The folder is set before start(), since that is when the load would look for the file.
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
    // The ROM bytes must differ from the saved ones for the swap to show. At 0x200001 the ROM
    // holds 0x01 ^ 0x00 ^ 0x3C = 0x3D, while saved[0] is 11.
    for (uint32_t a = 0x200000; a < 0x208000; ++a) rom[a] = static_cast<uint8_t>(a ^ (a >> 8) ^ 0x3C);
    const std::vector<uint8_t> saved = pattern(0x4000, 11);
    writeSave(".RAM", saved);
    ASSERT_EQ(start(rom), 1);
    ASSERT_EQ(backUpOverlapsRom, 1u);

    // After the load the ROM is still in view; the saved bytes appear when cartReg gets a 1.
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
    // backUpMem is indexed by distance from the even address 0x200000, gaps included, so 0x200003
    // is entry 3. In the file the same byte has index (0x200003 - 0x200001) / 2 = 1.
    EXPECT_EQ(backUpMem[3], 0xEE);  // waits in backUpMem
    // The word and long forms of the register switch too (bit 0, and bit 16 for a long).
    m68kWriteWord(0xA130F0, 0x0001);
    EXPECT_EQ(m68kReadByte(0x200003), 0xEE);
    // Bit 16 of this long is 0, so it maps the window out although its bit 0 is set.
    m68kWriteLong(0xA130F0, 0x00000001);
    EXPECT_EQ(m68kReadByte(0x200003), rom[0x200003]);

    // The machine stops while the ROM is in view, so the save has to come from backUpMem. Taking
    // it from mem would write ROM bytes into the file.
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
    // Mapping out must carry the new 0x99 into backUpMem before the window is overwritten, or the
    // save at the stop would lose it.
    m68kWriteByte(cartReg, 0);
    // Mapped out: the window shows what lay there before the load (nothing past the ROM).
    EXPECT_EQ(m68kReadByte(0x200001), 0);
    EXPECT_EQ(m68kReadByte(0x200003), 0);
    stopMachine();

    std::vector<uint8_t> expected = saved;
    expected[0] = 0x99;
    EXPECT_EQ(readFileBytes(ramFile()), expected);
}

// The window is live from the start, so a game may write to it before it touches cartReg. The
// first map-in must not replace those bytes with older contents of backUpMem.
TEST_F(BackUpRamTest, WindowPastRomKeepsWritesMadeBeforeTheFirstMapIn)
{
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    m68kWriteByte(0x200001, 0x42);
    m68kWriteByte(cartReg, 1);
    EXPECT_EQ(m68kReadByte(0x200001), 0x42);
    stopMachine();
    const std::vector<uint8_t> file = readFileBytes(ramFile());
    // ASSERT ends the test on a wrong size, so file[0] is not read from an empty vector.
    ASSERT_EQ(file.size(), 0x2000u);
    EXPECT_EQ(file[0], 0x42);
}

// A file of 100 bytes fills the first 100 addresses and leaves the rest at 0. The save at the stop
// then writes the whole window, 0x2001FF - 0x200000 + 1 = 0x200 bytes.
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
    // The last byte that fits is number 0x1FFF, at 0x200001 + 2 * 0x1FFF = 0x203FFF.
    EXPECT_EQ(mem[0x203FFF], big[0x1FFF]);
    // The 0x400 surplus bytes, stored at every second address, would end at 0x2047FF, so a check
    // of 0x900 bytes past the window covers them.
    for (uint32_t a = 0x204000; a < 0x204000 + 0x900; ++a) ASSERT_EQ(mem[a], 0) << std::hex << a;
}

// A .RAM file without any bytes counts as no save: the start goes on to the .GSV file, and a
// direct loadBackUpMem returns 0 without disturbing what the .GSV file supplied.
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
    // This byte shows that the failed loads below leave the window as it was instead of clearing
    // it.
    m68kWriteByte(0x200010, 0x12);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(loadBackUpMemAlt(romPath, 0), 0);
    EXPECT_EQ(loadBackUpMemAlt(romPath, 1), 0);
    EXPECT_EQ(loadBackUpMemAlt(romPath, 2), 0);
    EXPECT_EQ(mem[0x200010], 0x12);
    stopMachine();
    // The stop has just written test.RAM, and a folder of that name can be created only after the
    // file is gone.
    std::filesystem::remove(ramFile());

    // A folder where the file should be: nothing read, nothing written, no crash.
    std::filesystem::create_directory(ramFile());
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
    stopMachine();
    EXPECT_TRUE(std::filesystem::is_directory(ramFile()));
}

TEST_F(BackUpRamTest, AWindowOverTheDevicesIsNoWindow)
{
    // A crafted header puts the window on the Z80 bus-request register: the console cannot have
    // backup RAM there, so nothing is loaded into the register and the file is left alone.
    // (This test used to accept the window and save a 0 over the file.)
    z80BusRequest = 0;
    writeSave(".RAM", {0x01});
    ASSERT_EQ(start(backUpRom(0xE0, 0xA11100, 0xA11100, 0xFFFF)), 1);
    EXPECT_EQ(backUpStart, 0u);
    EXPECT_EQ(z80BusRequest, 0u);
    writeSave(".GSV", {0x01, 0x01});
    EXPECT_EQ(loadBackUpMemAlt(romPath, 0), 0);
    EXPECT_EQ(z80BusRequest, 0u);
    stopMachine();
    EXPECT_EQ(readFileBytes(ramFile()), std::vector<uint8_t>{0x01});
    // The bus request is a global that outlives the test, so it is put back to 0 for the tests
    // that follow.
    z80BusRequest = 0;
}

// The end lies one below the start, so the unsigned difference end - start would wrap around. Load
// and save both have to refuse such a window and return 0.
TEST_F(BackUpRamTest, WindowEndBeforeItsStartHasNoFile)
{
    writeSave(".RAM", pattern(0x100, 4));
    ASSERT_EQ(start(backUpRom(0xE0, 0x200100, 0x2000FF, 0xFFFF)), 1);
    EXPECT_EQ(loadBackUpMem(romPath), 0);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
}

TEST_F(BackUpRamTest, AWindowAtTheEndOfTheCartridgeSpaceNeverReachesWorkRam)
{
    // Odd bytes up to the last of a 4 MB image, from 0x3F8003: whole longs from 0x3F8002 would
    // run two bytes past 0x3FFFFF.
    std::vector<uint8_t> rom = backUpRom(0xF8, 0x3F8003, 0x3FFFFF, 0x3FFFFF, 0x400000);
    for (uint32_t a = 0x3F8000; a < 0x400000; ++a) rom[a] = static_cast<uint8_t>(a * 3);
    // Odd addresses from 0x3F8003 to 0x3FFFFF make 0x7FFC / 2 + 1 = 0x3FFF bytes, so the last one,
    // at 0x3FFFFF, is number 0x3FFE.
    writeSave(".RAM", pattern(0x3FFF, 6));
    ASSERT_EQ(start(rom), 1);
    // The first work RAM bytes serve as a guard: a copy that runs past the cartridge space would
    // change the 0xC5 values.
    for (uint32_t i = 0; i < 16; ++i) workRam[i] = 0xC5;
    m68kWriteByte(cartReg, 1);
    EXPECT_EQ(m68kReadByte(0x3FFFFF), pattern(0x3FFF, 6)[0x3FFE]);
    m68kWriteByte(cartReg, 0);
    EXPECT_EQ(m68kReadByte(0x3FFFFF), rom[0x3FFFFF]);
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(workRam[i], 0xC5) << i;
    // The copies follow the window taken at the load, whatever the header's bytes in mem say now.
    putLongAt(0x1B4, 0x00FF0000);
    putLongAt(0x1B8, 0x00FFFFFF);
    // If the swaps read the header again, the window would now begin at 0xFF0000 and the copies
    // would land on the guard bytes.
    m68kWriteByte(cartReg, 1);
    m68kWriteByte(cartReg, 0);
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(workRam[i], 0xC5) << i;
}

// --- saves that must never be lost -----------------------------------------------------------------

// Write calls that fail the way a disk does: an I/O error at once, or a full disk halfway.
size_t failingWrite(const void*, size_t, size_t, std::FILE*)
{
    errno = EIO;
    return 0;
}
// Half of the items really reach the file, so the save has a partial file to deal with. The short
// count is the sign of failure that the caller sees.
size_t halfWrite(const void* data, size_t size, size_t count, std::FILE* file)
{
    const size_t half = std::fwrite(data, size, count / 2, file);
    // errno is set after fwrite, because the call itself may change it.
    errno = ENOSPC;
    return half;
}

// One way for a write to fail, paired with the name that the parameterized test shows for it.
struct DiskFault {
    const char* name;
    FileWriteCall call;
};

class BackUpDiskFaultTest : public BackUpRamTest, public ::testing::WithParamInterface<DiskFault> {
protected:
    // The write hook and the problem list outlive a test. Resetting them here also covers a test
    // that an ASSERT ended early, and it happens before the base class tears the machine down.
    void TearDown() override
    {
        setFileWriteCall(nullptr);
        clearFileProblems();
        BackUpRamTest::TearDown();
    }
};

TEST_P(BackUpDiskFaultTest, AFailedSaveKeepsTheOldFileAndIsTold)
{
    const std::vector<uint8_t> old = pattern(0x2000, 17);
    writeSave(".RAM", old);
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    // XOR with 0xFF always gives a different value, here 17 becomes 0xEE, so the old file and a
    // successful save can be told apart.
    m68kWriteByte(0x200001, static_cast<uint8_t>(old[0] ^ 0xFF));  // something new to save
    clearFileProblems();
    setFileWriteCall(GetParam().call);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
    EXPECT_EQ(readFileBytes(ramFile()), old);
    // A failed save must not leave its temporary file next to the real one.
    EXPECT_FALSE(fileExists(ramFile() + ".tmp"));
    EXPECT_NE(std::string(fileProblems()).find(temp.path() + sep + "test.RAM"), std::string::npos) << fileProblems();
    // With the disk back, the next save goes through.
    setFileWriteCall(nullptr);
    // The changed byte is still in the window after the failure, so the save at this stop has to
    // write it.
    stopMachine();
    EXPECT_EQ(readFileBytes(ramFile())[0], static_cast<uint8_t>(old[0] ^ 0xFF));
}

INSTANTIATE_TEST_SUITE_P(Faults, BackUpDiskFaultTest,
                         ::testing::Values(DiskFault{"IoError", failingWrite}, DiskFault{"DiskFull", halfWrite}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackUpRamTest, SaveFolderProblemsAreToldAndTouchNothing)
{
    const std::vector<uint8_t> rom = backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF);
    struct Case {
        const char* name;
        std::string folder;
        std::string file;  // the save file that the failure names
    };
    temp.write("occupied", {1, 2, 3});  // a file where the folder should be
    // The folder has ".RAM" in its own name, and inside it another folder takes the name of the
    // save file, so the path exists but cannot be written as a file.
    std::filesystem::create_directory(temp.file("folder.RAM.home"));
    std::filesystem::create_directory(temp.file("folder.RAM.home/test.RAM"));  // a folder in place of the file
    const Case cases[] = {
        {"missing folder", temp.file("gone"), temp.file("gone") + sep + "test.RAM"},
        {"file for a folder", temp.file("occupied"), temp.file("occupied") + sep + "test.RAM"},
        {"folder for the file", temp.file("folder.RAM.home"), temp.file("folder.RAM.home") + sep + "test.RAM"},
    };
    for (const Case& c : cases) {
        // Clearing the list for every case keeps a path reported by the previous case from
        // satisfying this one.
        clearFileProblems();
        headlessSetSaveDirectory(c.folder.c_str());
        // A bad save folder must not keep the game from starting; the trouble is expected in
        // fileProblems() and in the 0 that saveBackUpMem returns.
        ASSERT_EQ(start(rom), 1) << c.name;
        m68kWriteByte(0x200001, 0x42);
        EXPECT_EQ(saveBackUpMem(romPath), 0) << c.name;
        EXPECT_NE(std::string(fileProblems()).find(c.file), std::string::npos) << c.name << ": " << fileProblems();
        stopMachine();
    }
    EXPECT_FALSE(std::filesystem::exists(temp.file("gone")));  // never made behind the user's back
    EXPECT_EQ(readFileBytes(temp.file("occupied")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("folder.RAM.home/test.RAM")));
    clearFileProblems();
}

TEST_F(BackUpRamTest, ASavePathOverTheLimitIsToldNotDropped)
{
    // 250 characters are short enough for a folder name on common file systems, but with a
    // separator and "test.RAM" the path has at least 250 + 1 + 8 = 259 characters, over the limit
    // of 255.
    const std::string folder = temp.file(std::string(250, 'd'));
    std::filesystem::create_directory(folder);
    headlessSetSaveDirectory(folder.c_str());
    clearFileProblems();
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
    EXPECT_NE(std::string(fileProblems()).find("longer than 255 characters"), std::string::npos) << fileProblems();
    clearFileProblems();
}

// Header declarations of every kind: a start and a stop with no emulation in between must leave
// the save file as it was, whether the window is usable (loaded and written back) or not (neither).
struct WindowCase {
    const char* name;
    uint32_t start;
    uint32_t end;
    // Says whether the machine should accept the window, which the test reads from backUpStart
    // being nonzero.
    bool usable;
    uint32_t romSize;
};

class BackUpWindowTest : public BackUpRamTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(BackUpWindowTest, AStartAndAStopLeaveTheSaveAsItWas)
{
    const WindowCase c = GetParam();
    // The file holds 0x200 bytes. BelowTheHeader has a window of just 0xFF bytes, so that case
    // also needs the rest of the file to survive the save.
    const std::vector<uint8_t> old = pattern(0x200, 29);
    writeSave(".RAM", old);
    std::vector<uint8_t> rom = backUpRom(0xE0, c.start, c.end, 0xFFFF, c.romSize);
    // The fill starts at 0x200 to leave the header intact. Its values differ from the save, so ROM
    // bytes written to the file by mistake would be noticed.
    for (uint32_t i = 0x200; i < rom.size(); ++i) rom[i] = static_cast<uint8_t>(i * 5 + 1);
    ASSERT_EQ(start(rom), 1);
    EXPECT_EQ(backUpStart != 0, c.usable);
    if (c.usable) {
        // Addresses have 24 bits: a declared start of 0xFF200000 becomes 0x200000, and an end of
        // 0x5A2001FF becomes 0x2001FF.
        EXPECT_EQ(backUpStart, c.start & 0xFFFFFF);
        EXPECT_EQ(backUpEnd, c.end & 0xFFFFFF);
    }
    stopMachine();
    EXPECT_EQ(readFileBytes(ramFile()), old);
    EXPECT_FALSE(fileExists(ramFile() + ".tmp"));
}

// Several cases sit on a boundary. A window ending at 0xFF is accepted but one ending at 0x100
// touches the header and is not; a start of 0 is refused, that value being the mark for no window;
// and 0x3FFF00 to 0x4000FF is refused as a whole, not cut at 0x400000.
INSTANTIATE_TEST_SUITE_P(
    Declarations, BackUpWindowTest,
    ::testing::Values(WindowCase{"PastTheRom", 0x200000, 0x2001FF, true, 0x10000},
                      WindowCase{"OverTheRom", 0x8000, 0x81FF, true, 0x10000},
                      WindowCase{"HighBitsAreDropped", 0xFF200000, 0x5A2001FF, true, 0x10000},
                      WindowCase{"BelowTheHeader", 0x000001, 0x0000FF, true, 0x10000},
                      WindowCase{"StartOfZero", 0x000000, 0x0001FF, false, 0x10000},
                      WindowCase{"OverTheHeader", 0x000180, 0x00037F, false, 0x10000},
                      WindowCase{"EndInTheHeader", 0x000080, 0x000100, false, 0x10000},
                      WindowCase{"InWorkRamSpace", 0x400000, 0x4001FF, false, 0x10000},
                      WindowCase{"StraddlesWorkRam", 0x3FFF00, 0x4000FF, false, 0x10000},
                      WindowCase{"OverTheVdp", 0xC00000, 0xC001FF, false, 0x10000},
                      WindowCase{"InWorkRam", 0xFF0000, 0xFF01FF, false, 0x10000},
                      WindowCase{"EndBeforeStart", 0x200200, 0x200000, false, 0x10000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackUpRamTest, ACartridgeWithoutAWindowKeepsItsRomAfterOneWithAWindowOverRom)
{
    // The first cartridge leaves overlap and window state behind, which the next start has to
    // reset.
    ASSERT_EQ(start(backUpRom(0xF8, 0x8001, 0xFFFF, 0xFFFF)), 1);
    ASSERT_EQ(backUpOverlapsRom, 1u);
    stopMachine();
    // No declaration (bit 6 clear), but the header's window bytes describe the same stretch.
    std::vector<uint8_t> rom = backUpRom(0xB8, 0x8001, 0xFFFF, 0xFFFF);
    for (uint32_t a = 0x8000; a < 0x10000; ++a) rom[a] = static_cast<uint8_t>(a ^ 0x5A);
    ASSERT_EQ(start(rom, "other.bin"), 1);
    EXPECT_EQ(backUpOverlapsRom, 0u);
    EXPECT_EQ(backUpMapped, 0u);
    // Mapping in, out and in again exercises both directions of the swap. Without a window none of
    // the writes may copy the first cartridge's backup data over this ROM.
    m68kWriteByte(cartReg, 1);
    m68kWriteByte(cartReg, 0);
    m68kWriteByte(cartReg, 1);
    for (uint32_t a = 0x8000; a < 0x10000; ++a) ASSERT_EQ(mem[a], rom[a]) << std::hex << a;
}

TEST_F(BackUpRamTest, AWindowOverRomLargerThan32KbSwapsWhole)
{
    // Odd bytes over 128 KB of ROM: a 0xFFFF-byte file, 64 KB of it past the first 32 KB.
    std::vector<uint8_t> rom = backUpRom(0xF8, 0x200001, 0x21FFFD, 0x21FFFF, 0x220000);
    for (uint32_t a = 0x200000; a < 0x220000; ++a) rom[a] = static_cast<uint8_t>(a ^ (a >> 9) ^ 0x3C);
    // The odd addresses from 0x200001 to 0x21FFFD make 0x1FFFC / 2 + 1 = 0xFFFF bytes. An end of
    // 0x21FFFF would make 0x10000, the size that WindowOfSixtyFourKilobytesHasNoFile sees refused.
    const std::vector<uint8_t> saved = pattern(0xFFFF, 13);
    writeSave(".RAM", saved);
    ASSERT_EQ(start(rom), 1);
    ASSERT_EQ(backUpOverlapsRom, 1u);
    for (uint32_t a = 0x200000; a < 0x220000; ++a) ASSERT_EQ(mem[a], rom[a]) << "after the load " << std::hex << a;
    m68kWriteByte(cartReg, 1);
    for (uint32_t i = 0; i < saved.size(); ++i) ASSERT_EQ(mem[0x200001 + 2 * i], saved[i]) << i;
    // This is the last address of the window, file index (0x21FFFD - 0x200001) / 2 = 0xFFFE, so a
    // swap that stops early would lose the byte.
    m68kWriteByte(0x21FFFD, 0xEE);
    m68kWriteByte(cartReg, 0);
    for (uint32_t a = 0x200000; a < 0x220000; ++a) ASSERT_EQ(mem[a], rom[a]) << "mapped out " << std::hex << a;
    stopMachine();
    std::vector<uint8_t> expected = saved;
    expected.back() = 0xEE;
    EXPECT_EQ(readFileBytes(ramFile()), expected);
}

// The window takes the first 0x2000 bytes of the file. The save must replace just those and carry
// over the remaining 0x6000, which the machine did not load.
TEST_F(BackUpRamTest, ALongerSaveFileIsNeverShortened)
{
    const std::vector<uint8_t> old = pattern(0x8000, 31);  // 32 KB; the window holds 8 KB
    writeSave(".RAM", old);
    ASSERT_EQ(start(backUpRom(0xF8, 0x200001, 0x203FFF, 0xFFFF)), 1);
    m68kWriteByte(0x200001, 0x99);
    stopMachine();
    std::vector<uint8_t> expected = old;
    expected[0] = 0x99;
    EXPECT_EQ(readFileBytes(ramFile()), expected);
}

#ifndef _WIN32
TEST_F(BackUpRamTest, AFifoAsTheSaveIsNeitherOpenedNorReplaced)
{
    ASSERT_EQ(mkfifo(ramFile().c_str(), 0600), 0);
    // The load falls back from .RAM to .GSV, so both names are FIFOs; otherwise the second open
    // would go untested.
    ASSERT_EQ(mkfifo(temp.file("test.GSV").c_str(), 0600), 0);
    clearFileProblems();
    ASSERT_EQ(start(backUpRom(0xE0, 0x200000, 0x2001FF, 0xFFFF)), 1);  // would block in the open
    EXPECT_EQ(mem[0x200000], 0);
    EXPECT_NE(std::string(fileProblems()).find(ramFile()), std::string::npos) << fileProblems();
    m68kWriteByte(0x200000, 0x11);
    EXPECT_EQ(saveBackUpMem(romPath), 0);
    stopMachine();
    struct stat info;
    // stat looks at the file type without opening the FIFO, so the check itself cannot block.
    ASSERT_EQ(stat(ramFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    clearFileProblems();
}
#endif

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
    // Room for 255 characters and the terminating zero.
    char out[256];
    for (const Case& c : cases) {
        headlessSetSaveDirectory(c.folder);
        // A folder that ends in a slash or backslash gets no second separator, otherwise sep is
        // added. The extension replaces what follows the last dot of the file name itself:
        // "D:\\r.oms\\game" keeps "game" whole, as its dot belongs to a folder.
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
    // One letter more makes 246 + 1 + 5 + 4 = 256 characters, which leaves no room for the
    // terminating zero. The call returns 0 instead of cutting the path short.
    EXPECT_EQ(makeBackUpFilePath(out, sizeof out, "games.bin", ".RAM"), 0);
    // Here the ROM's own name, 300 letters without the extension, is longer than the whole buffer.
    const std::string longRom = "/" + std::string(300, 'r') + ".bin";
    EXPECT_EQ(makeBackUpFilePath(out, sizeof out, longRom.c_str(), ".RAM"), 0);
    // The save folder is shared state, so the long one is cleared for the tests that run later.
    headlessSetSaveDirectory("");
}

}  // namespace
