// The VDP's control and data ports: the command latch, auto-increment, read-back, the memory
// accessors' byte placement and bounds, and the routing of every bus width to the ports.
#include "tests/vdp/vdp_fixture.h"

namespace {

using VdpPortsTest = VdpTest;

TEST_F(VdpPortsTest, RegisterWriteSetsTheRegisterAndCancelsAHalfWrittenCommand)
{
    vdpWriteCtrl(0x8F02);
    EXPECT_EQ(vdpGetReg(15), 0x02);

    command(0x01, 0x1000);
    vdpWriteCtrl(0x4000);  // first word of a new command
    EXPECT_EQ(vdpCommandPending, 1u);
    vdpWriteCtrl(0x8F04);
    EXPECT_EQ(vdpCommandPending, 0u);
    EXPECT_EQ(vdpGetReg(15), 0x04);
    // Address, code and mode are those of the last complete command.
    EXPECT_EQ(vdpAddress, 0x1000);
    EXPECT_EQ(vdpCode, 0x01);
    EXPECT_EQ(vdpWriteMode, vdpModeVramWrite);
}

TEST_F(VdpPortsTest, RegisterIndexesAbove24AreIgnored)
{
    uint8_t before[vdpRegCount];
    for (int i = 0; i < vdpRegCount; ++i) before[i] = vdpRegs[i];
    for (int index = 25; index < 32; ++index) vdpWriteCtrl(static_cast<uint16_t>(0x8000 | (index << 8) | 0xFF));
    for (int i = 0; i < vdpRegCount; ++i) EXPECT_EQ(vdpRegs[i], before[i]) << "register " << i;
    EXPECT_EQ(vdpGetReg(25), 0);
    EXPECT_EQ(vdpGetReg(-1), 0);
    // A register write leaves the fill flag and the access state alone.
    setReg(23, 0x80);
    command(0x21, 0x0000);
    setReg(15, 1);
    EXPECT_EQ(vdpFillPending, 1u);
}

TEST_F(VdpPortsTest, CommandSetsCodeAndAddressAndDataWritesAutoIncrement)
{
    setReg(15, 2);
    vdpWriteCtrl(0x4000);
    EXPECT_EQ(vdpAddress, 0x0000);  // the address waits for the second word
    vdpWriteCtrl(0x0000);
    EXPECT_EQ(vdpCode, 0x01);
    EXPECT_EQ(vdpAddress, 0x0000);
    vdpWriteData(0x1111);
    vdpWriteData(0x2222);
    vdpWriteData(0x3333);
    EXPECT_EQ(vramWord(0), 0x1111);
    EXPECT_EQ(vramWord(2), 0x2222);
    EXPECT_EQ(vramWord(4), 0x3333);
    EXPECT_EQ(vdpAddress, 0x0006);

    // Address bits 15-14 come from the second word.
    vdpWriteCtrl(0x7FFE);
    vdpWriteCtrl(0x0003);
    EXPECT_EQ(vdpAddress, 0xFFFE);
    vdpWriteData(0xABCD);
    vdpWriteData(0x1234);  // the address wraps to 0
    EXPECT_EQ(vramWord(0xFFFE), 0xABCD);
    EXPECT_EQ(vramWord(0), 0x1234);
    EXPECT_EQ(vdpAddress, 0x0002);
}

TEST_F(VdpPortsTest, SecondWordWithBitsOutsideTheCommandReplacesTheFirstWord)
{
    vdpWriteCtrl(0x4000);
    vdpWriteCtrl(0x0104);  // bit 8 set: a new first word, not a second word
    EXPECT_EQ(vdpCommandPending, 1u);
    EXPECT_EQ(vdpCommandWord, 0x0104);
    vdpWriteCtrl(0x0000);
    // Code from the replaced first word: CD1-CD0 = 0, a VRAM read at 0x0104.
    EXPECT_EQ(vdpCode, 0x00);
    EXPECT_EQ(vdpAddress, 0x0104);
    EXPECT_EQ(vdpReadMode, vdpModeVramRead);
}

TEST_F(VdpPortsTest, DataAccessBetweenTheTwoWordsUsesTheOldCommand)
{
    setReg(15, 2);
    command(0x01, 0x0200);
    vdpWriteCtrl(0xC000);  // first word of a CRAM write at 0
    vdpWriteData(0xBEEF);
    EXPECT_EQ(vramWord(0x0200), 0xBEEF);
    EXPECT_EQ(cramWord(0), 0x0000);
    EXPECT_EQ(vdpCommandPending, 1u);
    vdpReadStatus();  // a status read in between changes nothing either
    EXPECT_EQ(vdpCommandPending, 1u);
    vdpWriteCtrl(0x0000);
    vdpWriteData(0x0EEE);
    EXPECT_EQ(cramWord(0), 0x0EEE);
}

TEST_F(VdpPortsTest, OddVramAddressSwapsTheBytesAroundIt)
{
    setReg(15, 2);
    command(0x01, 0x0101);
    vdpWriteData(0x1234);
    EXPECT_EQ(vram[0x0101], 0x12);
    EXPECT_EQ(vram[0x0100], 0x34);
    EXPECT_EQ(vram[0x0102], 0x00);
    EXPECT_EQ(vdpAddress, 0x0103);
    // CRAM and VSRAM place the bytes the same way, up to their last byte.
    command(0x03, 0x007F);
    vdpWriteData(0xABCD);
    EXPECT_EQ(cram[0x7F], 0xAB);
    EXPECT_EQ(cram[0x7E], 0xCD);
    command(0x05, 0x004F);
    vdpWriteData(0x1357);
    EXPECT_EQ(vsram[0x4F], 0x13);
    EXPECT_EQ(vsram[0x4E], 0x57);
}

TEST_F(VdpPortsTest, CramAndVsramDropWritesPastTheirEndAndReadZeroThere)
{
    setReg(15, 2);
    command(0x03, 0x007E);
    vdpWriteData(0x0AAA);
    vdpWriteData(0x0BBB);  // address 0x80: dropped, but the address still moves
    EXPECT_EQ(cramWord(0x7E), 0x0AAA);
    EXPECT_EQ(vdpAddress, 0x0082);
    command(0x05, 0x004E);
    vdpWriteData(0x0123);
    vdpWriteData(0x0456);
    EXPECT_EQ(vsram[0x4E], 0x01);
    EXPECT_EQ(vsram[0x4F], 0x23);

    command(0x08, 0x007E);
    EXPECT_EQ(vdpReadData(), 0x0AAA);
    EXPECT_EQ(vdpReadData(), 0x0000);
    command(0x04, 0x004F);  // odd addresses read the word that holds them
    EXPECT_EQ(vdpReadData(), 0x0123);
    EXPECT_EQ(vdpReadData(), 0x0000);
    EXPECT_EQ(vdpAddress, 0x0053);
}

TEST_F(VdpPortsTest, ReadBackFromEachMemoryAdvancesTheAddress)
{
    setReg(15, 2);
    command(0x01, 0x2000);
    vdpWriteData(0xCAFE);
    vdpWriteData(0xF00D);
    command(0x00, 0x2000);
    EXPECT_EQ(vdpReadData(), 0xCAFE);
    EXPECT_EQ(vdpReadData(), 0xF00D);
    EXPECT_EQ(vdpAddress, 0x2004);
    command(0x00, 0x2001);  // an odd VRAM read returns the word at the even address
    EXPECT_EQ(vdpReadData(), 0xCAFE);

    command(0x03, 0x0010);
    vdpWriteData(0x0E0A);
    command(0x08, 0x0010);
    EXPECT_EQ(vdpReadData(), 0x0E0A);
    command(0x05, 0x0002);
    vdpWriteData(0x03FF);
    command(0x04, 0x0002);
    EXPECT_EQ(vdpReadData(), 0x03FF);
}

TEST_F(VdpPortsTest, AccessesInTheWrongModeAreDroppedAndLeaveTheAddress)
{
    setReg(15, 2);
    command(0x01, 0x0040);
    EXPECT_EQ(vdpReadData(), 0);  // reading in a write mode
    EXPECT_EQ(vdpAddress, 0x0040);
    vdpWriteDataByte(0x77);  // VRAM takes no byte writes
    EXPECT_EQ(vram[0x0040], 0);
    EXPECT_EQ(vram[0x0041], 0);
    EXPECT_EQ(vdpAddress, 0x0040);
    command(0x00, 0x0040);
    vdpWriteData(0x1234);  // writing in a read mode
    EXPECT_EQ(vramWord(0x0040), 0);
    EXPECT_EQ(vdpAddress, 0x0040);
}

TEST_F(VdpPortsTest, CramTransferCommandLeavesTheDataPortMatchingNoMode)
{
    setReg(15, 2);
    setReg(23, 0xC0);  // no transfer can start: bits 7-6 = 11
    command(0x23, 0x0000);
    EXPECT_EQ(vdpWriteMode, 0x23);
    vdpWriteData(0x0EEE);
    EXPECT_EQ(cramWord(0), 0);
    EXPECT_EQ(vdpAddress, 0x0000);
}

TEST_F(VdpPortsTest, ByteWritesReachCramAndVsram)
{
    setReg(15, 1);
    command(0x03, 0x0005);
    vdpWriteDataByte(0x9A);
    vdpWriteDataByte(0xBC);
    EXPECT_EQ(cram[5], 0x9A);
    EXPECT_EQ(cram[6], 0xBC);
    EXPECT_EQ(vdpAddress, 0x0007);
    command(0x05, 0x004F);
    vdpWriteDataByte(0x11);
    vdpWriteDataByte(0x22);  // address 80: dropped
    EXPECT_EQ(vsram[0x4F], 0x11);
    EXPECT_EQ(vdpAddress, 0x0051);
}

// Bit 9 (FIFO empty) is always set, as every write has finished; bit 8 (FIFO full) never is.
TEST_F(VdpPortsTest, StatusWordReportsAnEmptyFifoAndItsFourFlagsAndReadingChangesNothing)
{
    EXPECT_EQ(vdpReadStatus(), 0x0200);
    EXPECT_EQ(vdpReadStatusHigh(), 0x02);
    vdpVBlank = 1;
    EXPECT_EQ(vdpReadStatus(), 0x0208);
    vdpHBlank = 1;
    vdpSpriteOverflow = 1;
    vdpVIntOccurred = 1;
    EXPECT_EQ(vdpReadStatus(), 0x02CC);
    EXPECT_EQ(vdpReadStatus(), 0x02CC);
    EXPECT_EQ(vdpReadStatusLow(), 0xCC);
    EXPECT_EQ(vdpReadStatusHigh(), 0x02);
    // Writes, a DMA and a fill leave it empty.
    vdpWriteCtrl(0x4000);
    vdpWriteCtrl(0x0000);
    for (int i = 0; i < 64; ++i) vdpWriteData(static_cast<uint16_t>(i));
    EXPECT_EQ(vdpReadStatus() & 0x0300, 0x0200);
    EXPECT_EQ(vdpVIntOccurred, 1u);
}

// The 68000 reaches the ports at C00000-C00007 in byte, word and long widths.
TEST_F(VdpPortsTest, BusWidthsRouteToThePorts)
{
    m68kWriteWord(0xC00006, 0x8F02);  // the control port's mirror
    EXPECT_EQ(vdpGetReg(15), 2);
    m68kWriteLong(0xC00004, 0x40000000);  // both command words, high word first
    EXPECT_EQ(vdpCommandPending, 0u);
    EXPECT_EQ(vdpCode, 0x01);
    m68kWriteLong(0xC00000, 0x11223344);  // two data words
    m68kWriteWord(0xC00002, 0x5566);      // the data port's mirror
    EXPECT_EQ(vramWord(0), 0x1122);
    EXPECT_EQ(vramWord(2), 0x3344);
    EXPECT_EQ(vramWord(4), 0x5566);

    m68kWriteLong(0xC00004, 0x00000000);  // VRAM read at 0
    EXPECT_EQ(m68kReadLong(0xC00000), 0x11223344u);
    EXPECT_EQ(m68kReadWord(0xC00002), 0x5566u);

    m68kWriteLong(0xC00004, 0xC0020000);  // CRAM write at 2
    for (uint32_t port = 0xC00000; port <= 0xC00003; ++port) m68kWriteByte(port, 0x0E);
    EXPECT_EQ(cram[2], 0x0E);
    EXPECT_EQ(cram[8], 0x0E);
    EXPECT_EQ(cram[3], 0x00);  // increment 2: every other byte

    vdpVBlank = 1;
    EXPECT_EQ(m68kReadWord(0xC00004), 0x0208u);
    EXPECT_EQ(m68kReadWord(0xC00006), 0x0208u);
    EXPECT_EQ(m68kReadLong(0xC00004), 0x02080208u);
    EXPECT_EQ(m68kReadByte(0xC00004), 0x02u);  // the high byte: FIFO empty
    EXPECT_EQ(m68kReadByte(0xC00005), 0x08u);
    EXPECT_EQ(m68kReadByte(0xC00006), 0x02u);
    EXPECT_EQ(m68kReadByte(0xC00007), 0x08u);
}

TEST_F(VdpPortsTest, ResetClearsTheLatchButKeepsTheCommandWordAndOverflowFlag)
{
    setReg(15, 2);
    setReg(23, 0x80);
    vdpWriteCtrl(0x4123);
    vdpSpriteOverflow = 1;
    vdpVBlank = vdpHBlank = vdpVIntOccurred = vdpVIntPending = vdpHIntPending = 1;
    vdpReset();
    for (int i = 0; i < vdpRegCount; ++i) EXPECT_EQ(vdpRegs[i], 0) << "register " << i;
    EXPECT_EQ(vdpCommandPending, 0u);
    EXPECT_EQ(vdpCommandWord, 0x4123);
    EXPECT_EQ(vdpSpriteOverflow, 1u);
    EXPECT_EQ(vdpVBlank | vdpHBlank | vdpVIntOccurred | vdpVIntPending | vdpHIntPending, 0u);
    EXPECT_EQ(vdpAddress, 0);
    EXPECT_EQ(vdpCode, 0);
    EXPECT_EQ(vdpFillPending, 0u);
}

}  // namespace
