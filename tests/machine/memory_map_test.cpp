// The 68000 bus: decoding, byte order, read-only ROM, the backup RAM window, fetches.
#include <gtest/gtest.h>

#include <vector>

#include "machine/backup_ram.h"
#include "machine/io.h"
#include "machine/memory_map.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"

namespace {

class MemoryMapTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        std::vector<uint8_t> rom = makeRom({0x4E71});
        for (uint32_t i = 0x100; i < 0x110; ++i) rom[i] = static_cast<uint8_t>(i);
        ASSERT_EQ(start(rom), 1);
    }
};

TEST_F(MemoryMapTest, WordsAndLongsAreBigEndianAtAnyAlignment)
{
    EXPECT_EQ(m68kReadWord(0x100), 0x0001u);  // bytes 0x00, 0x01
    EXPECT_EQ(m68kReadWord(0x101), 0x0102u);
    EXPECT_EQ(m68kReadLong(0x103), 0x03040506u);
    m68kWriteLong(0xFF0001, 0xA1B2C3D4);
    EXPECT_EQ(workRam[1], 0xA1);
    EXPECT_EQ(workRam[4], 0xD4);
    EXPECT_EQ(m68kReadWord(0xFF0002), 0xB2C3u);
}

TEST_F(MemoryMapTest, AddressesAreReducedTo24Bits)
{
    m68kWriteWord(0xFFFF0010, 0x1234);
    EXPECT_EQ(workRam[0x10], 0x12);
    EXPECT_EQ(m68kReadWord(0x12000100), m68kReadWord(0x100));
    // Work RAM is mirrored through E00000-FFFFFF.
    EXPECT_EQ(m68kReadWord(0xE00010), 0x1234u);
}

TEST_F(MemoryMapTest, RomIsReadOnlyWithoutABackUpWindow)
{
    const uint8_t before = mem[0x200001];
    m68kWriteByte(0x200001, before ^ 0xFF);
    m68kWriteWord(0x100, 0xFFFF);
    EXPECT_EQ(mem[0x200001], before);
    EXPECT_EQ(m68kReadWord(0x100), 0x0001u);
}

TEST_F(MemoryMapTest, WritesInsideTheDeclaredWindowLandInMem)
{
    backUpStart = 0x200001;
    backUpEnd = 0x20FFFF;
    m68kWriteByte(0x200001, 0x5A);
    EXPECT_EQ(mem[0x200001], 0x5A);
    m68kWriteByte(0x210000, 0x5A);  // past the window
    EXPECT_EQ(mem[0x210000], 0);
    // A window that reaches the end of mem: a long write there stays inside the buffer.
    backUpStart = 0x3FFFF0;
    backUpEnd = 0x9FFFFF;
    m68kWriteLong(memSize - 2, 0x11223344);
    EXPECT_EQ(mem[memSize - 2], 0x11);
    EXPECT_EQ(mem[memSize - 1], 0x22);
    // Reads of 400000-9FFFFF give 0 even where the window accepts writes.
    m68kWriteByte(0x400010, 0x77);
    EXPECT_EQ(m68kReadByte(0x400010), 0);
}

TEST_F(MemoryMapTest, Z80RamTakesBytesOnly)
{
    m68kWriteByte(0xA00010, 0x42);
    EXPECT_EQ(z80Ram[0x10], 0x42);
    EXPECT_EQ(m68kReadWord(0xA00010), 0x4200u);
    m68kWriteWord(0xA00010, 0xFFFF);
    m68kWriteLong(0xA00010, 0xFFFFFFFF);
    EXPECT_EQ(z80Ram[0x10], 0x42);
    EXPECT_EQ(z80Ram[0x11], 0x00);
    // The last byte: the word and long reads stop at the end of the 8 KB.
    z80Ram[0x1FFF] = 0x99;
    EXPECT_EQ(m68kReadWord(0xA01FFF), 0x9900u);
    EXPECT_EQ(m68kReadLong(0xA01FFF), 0x99000000u);
}

TEST_F(MemoryMapTest, AccessesAtTheEndOfWorkRamStayInside)
{
    workRam[0xFFFF] = 0xAB;
    EXPECT_EQ(m68kReadWord(0xFFFFFF), 0xAB00u);
    EXPECT_EQ(m68kReadLong(0xFFFFFE), static_cast<uint32_t>(workRam[0xFFFE]) << 24 | 0xAB0000u);
    m68kWriteLong(0xFFFFFF, 0x01020304);
    EXPECT_EQ(workRam[0xFFFF], 0x01);
    uint32_t pc = 0x00FFFFFD;
    m68kFetchLong(&pc);  // must not read past work RAM
    EXPECT_EQ(pc, 0x01000001u);
}

// The ROM image ends at 3FFFFF and what follows it reads 0; work RAM, which lies behind the image
// in mem, must not show through a word or long that starts in the last bytes of ROM.
TEST_F(MemoryMapTest, AccessesAtTheEndOfTheRomImageReadZeroPastIt)
{
    mem[0x3FFFFC] = 0x11;
    mem[0x3FFFFD] = 0x22;
    mem[0x3FFFFE] = 0x33;
    mem[0x3FFFFF] = 0x44;
    for (int i = 0; i < 4; ++i) workRam[i] = static_cast<uint8_t>(0xA0 + i);
    const struct {
        uint32_t address;
        uint16_t word;
        uint32_t longValue;
    } cases[] = {
        {0x3FFFFC, 0x1122, 0x11223344},
        {0x3FFFFD, 0x2233, 0x22334400},
        {0x3FFFFE, 0x3344, 0x33440000},
        {0x3FFFFF, 0x4400, 0x44000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(m68kReadWord(c.address), c.word);
        EXPECT_EQ(m68kReadLong(c.address), c.longValue);
        EXPECT_EQ(m68kReadWord(c.address | 0xFF000000), c.word);  // the data path masks to 24 bits
        uint32_t pc = c.address;
        EXPECT_EQ(m68kFetchWord(&pc), c.word);
        EXPECT_EQ(pc, c.address + 2);
        pc = c.address;
        EXPECT_EQ(m68kFetchLong(&pc), c.longValue);
        EXPECT_EQ(pc, c.address + 4);
    }
    EXPECT_EQ(m68kReadByte(0x3FFFFF), 0x44);
}

TEST_F(MemoryMapTest, UnmappedAreasReadZeroAndDropWrites)
{
    for (uint32_t address : {0x400000u, 0x9FFFFEu, 0xA02000u, 0xB00000u, 0xC00001u, 0xC00003u}) {
        m68kWriteWord(address, 0xFFFF);
        EXPECT_EQ(m68kReadWord(address), 0u) << std::hex << address;
        EXPECT_EQ(m68kReadByte(address), 0u) << std::hex << address;
    }
    EXPECT_EQ(m68kReadByte(0xC00000), 0u);  // the data port has no byte read
}

TEST_F(MemoryMapTest, FetchesReadRomBelow4MbAndWorkRamEverywhereElse)
{
    workRam[0x0100] = 0xCA;
    workRam[0x0101] = 0xFE;
    uint32_t pc = 0x01000100;
    EXPECT_EQ(m68kFetchWord(&pc), 0xCAFEu);
    EXPECT_EQ(pc, 0x01000102u);
    EXPECT_EQ(m68kReadWord(0x01000100), 0x0001u);  // the data path reads ROM offset 0x100
    pc = 0x00A00000;  // no devices in the instruction stream: work RAM offset 0
    workRam[0] = 0x12;
    workRam[1] = 0x34;
    EXPECT_EQ(m68kFetchWord(&pc), 0x1234u);
}

// The inline fetch and the data path's ROM and work RAM tests read the console's memory directly:
// they must follow the test bus being set and cleared, and the console's memory being freed and
// allocated again.
uint16_t testBusWord(uint32_t address) { return static_cast<uint16_t>(0xB000 | (address & 0xFFF)); }
uint32_t testBusLong(uint32_t address) { return 0xC0DE0000u | (address & 0xFFFF); }
uint8_t testBusByte(uint32_t address) { return static_cast<uint8_t>(0x70 | (address & 0xF)); }
uint32_t testBusWrites;
void testBusWrite(uint32_t, uint32_t) { ++testBusWrites; }
const M68kBus TEST_BUS = {testBusByte, testBusWord, testBusLong, testBusWrite, testBusWrite, testBusWrite};

TEST_F(MemoryMapTest, AccessesGoToTheTestBusWhileItIsSet)
{
    uint32_t pc = 0x104;
    EXPECT_EQ(m68kFetchWord(&pc), 0x0405u);
    workRam[0x20] = 0x99;
    testBusWrites = 0;
    m68kSetBusOverride(&TEST_BUS);
    pc = 0x104;
    EXPECT_EQ(m68kFetchWord(&pc), 0xB104u);
    EXPECT_EQ(m68kFetchLong(&pc), 0xC0DE0106u);
    EXPECT_EQ(pc, 0x10Au);
    for (const uint32_t address : {0x000104u, 0xFF0020u}) {  // ROM, work RAM
        SCOPED_TRACE(address);
        EXPECT_EQ(m68kReadByte(address), testBusByte(address));
        EXPECT_EQ(m68kReadWord(address), testBusWord(address));
        EXPECT_EQ(m68kReadLong(address), testBusLong(address));
    }
    for (const uint32_t address : {0xC00004u, 0xC00006u}) {  // the VDP's status word and its mirror
        SCOPED_TRACE(address);
        EXPECT_EQ(m68kReadWord(address), testBusWord(address));
    }
    m68kWriteByte(0xFF0020, 1);
    m68kWriteWord(0xFF0020, 1);
    m68kWriteLong(0xFF0020, 1);
    EXPECT_EQ(testBusWrites, 3u);
    EXPECT_EQ(workRam[0x20], 0x99);
    m68kSetBusOverride(nullptr);
    pc = 0x104;
    EXPECT_EQ(m68kFetchWord(&pc), 0x0405u);
    EXPECT_EQ(m68kFetchLong(&pc), 0x06070809u);
    EXPECT_EQ(m68kReadWord(0x104), 0x0405u);
    EXPECT_EQ(m68kReadByte(0xFF0020), 0x99u);
    EXPECT_EQ(m68kReadWord(0xC00004), vdpReadStatus());
    EXPECT_EQ(m68kReadWord(0xC00006), vdpReadStatus());
    m68kWriteByte(0xFF0020, 0x42);
    EXPECT_EQ(workRam[0x20], 0x42);
    EXPECT_EQ(testBusWrites, 3u);
}

TEST_F(MemoryMapTest, FetchesReadTheImageOfTheMachineStartedLast)
{
    stopMachine();
    // Hold a block of the freed memory's size, so that the next start's memory is likely to lie
    // elsewhere while the old place is filled with another pattern.
    std::vector<uint8_t> filler(memSizeDefault, 0xEE);
    std::vector<uint8_t> rom = makeRom({0x4E71});
    rom[0x100] = 0x5A;
    rom[0x101] = 0xA5;
    ASSERT_EQ(start(rom, "second.bin"), 1);
    uint32_t pc = 0x100;
    EXPECT_EQ(m68kFetchWord(&pc), 0x5AA5u);
    pc = 0x100;
    EXPECT_EQ(m68kFetchLong(&pc), 0x5AA50000u | (rom[0x102] << 8) | rom[0x103]);
    mem[0x100] = 0x66;  // the fetch reads mem itself, never a copy
    pc = 0x100;
    EXPECT_EQ(m68kFetchWord(&pc), 0x66A5u);
}

TEST_F(MemoryMapTest, CartridgeRegisterWritesKeepTheirImage)
{
    m68kWriteByte(0xA130F1, 0x03);
    EXPECT_EQ(cartRegs[1], 0x03);
    m68kWriteWord(0xA130F2, 0x0102);
    EXPECT_EQ(cartRegs[3], 0x02);
    m68kWriteLong(0xA130F4, 0x00050006);
    EXPECT_EQ(cartRegs[5], 0x05);
    EXPECT_EQ(cartRegs[7], 0x06);
    m68kWriteByte(0xA130F0, 0x09);  // the even byte has no register
    EXPECT_EQ(cartRegs[0], 0x00);
}

// A byte written anywhere in A130F1-A130FF switches the backup RAM by its bit 0; A130F0 has no
// register.
TEST_F(MemoryMapTest, EveryCartridgeRegisterByteSwitchesTheBackUpRam)
{
    // Without a backup RAM window the register switches nothing.
    m68kWriteByte(0xA130F1, 0x01);
    EXPECT_EQ(backUpMapped, 0u);
    std::vector<uint8_t> rom = makeRom({0x4E71});
    rom[0x1B2] = 0xF8;
    rom[0x1B3] = 0x20;
    putLong(rom, 0x1B4, 0x200001);
    putLong(rom, 0x1B8, 0x203FFF);
    putLong(rom, 0x1A4, 0xFFFF);
    ASSERT_EQ(start(rom), 1);
    m68kWriteByte(0xA130F1, 0x00);
    ASSERT_EQ(backUpMapped, 0u);
    m68kWriteByte(0xA130F3, 0x01);
    EXPECT_EQ(backUpMapped, 1u);
    m68kWriteByte(0xA130FF, 0xFE);
    EXPECT_EQ(backUpMapped, 0u);
    m68kWriteByte(0xA130F2, 0x01);
    EXPECT_EQ(backUpMapped, 1u);
    m68kWriteByte(0xA130F0, 0x00);
    EXPECT_EQ(backUpMapped, 1u);
}

// Only C00004 pairs two status reads into a long; the mirror at C00006 reads 0 as a long.
TEST_F(MemoryMapTest, LongStatusReadOnlyAtTheFirstControlPortAddress)
{
    vdpVBlank = 1;
    EXPECT_EQ(m68kReadWord(0xC00006), 0x0208u);
    EXPECT_EQ(m68kReadLong(0xC00004), 0x02080208u);
    EXPECT_EQ(m68kReadLong(0xC00006), 0u);
    vdpVBlank = 0;
}

// The pad ports take byte writes only: a word at A10002 would otherwise reach port 1's data
// byte at A10003 and step its TH phase.
TEST_F(MemoryMapTest, WordWriteToThePadDataAddressChangesNothing)
{
    m68kWriteByte(0xA10009, 0x40);  // TH of port 1 driven by the 68000
    ASSERT_EQ(padCtrl[0], 0x40);
    m68kWriteWord(0xA10002, 0x0040);
    m68kWriteLong(0xA10002, 0x00400040);
    EXPECT_EQ(padPhase[0], 0);
    m68kWriteByte(0xA10003, 0x40);  // the byte form does step it
    EXPECT_EQ(padPhase[0], 1);
}

}  // namespace
