// The Z80 bus side: the 68000's bus-request register, and the Z80's map with its RAM and the
// nine-write bank register in front of the 32 KB window into the 68000's bus.
#include <gtest/gtest.h>

#include <initializer_list>

#include "machine/machine.h"
#include "machine/memory_map.h"
#include "machine/z80_bus.h"
#include "tests/support/machine_fixture.h"
#include "z80/z80.h"

namespace {

constexpr uint32_t busReq = 0xA11100;
constexpr uint32_t z80ResetReg = 0xA11200;

class Z80BusTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        z80BusRequest = 0;
        std::vector<uint8_t> rom = makeRom({0x4E71});
        for (uint32_t i = 0; i < 0x100; ++i) {
            rom[0x7F00 + i] = static_cast<uint8_t>(i ^ 0xA5);
            rom[0x8000 + i] = static_cast<uint8_t>(i ^ 0x5A);
        }
        ASSERT_EQ(start(rom), 1);
    }
    void TearDown() override
    {
        z80BusRequest = 0;
        MachineTest::TearDown();
    }
    void writeBank(std::initializer_list<int> bits)
    {
        for (int b : bits) z80BusWrite(0x6000, static_cast<uint8_t>(b ? 0xFF : 0xFE));  // only bit 0 counts
    }
};

TEST_F(Z80BusTest, BusRequestTakesOnlyItsExactValues)
{
    EXPECT_EQ(m68kReadByte(busReq), 1);
    EXPECT_EQ(m68kReadWord(busReq), 0x0100);
    m68kWriteByte(busReq, 2);
    EXPECT_EQ(z80BusRequest, 0u);
    m68kWriteWord(busReq, 0x0001);  // the word form wants 0x0100
    EXPECT_EQ(z80BusRequest, 0u);
    m68kWriteWord(busReq, 0x0100);
    EXPECT_EQ(z80BusRequest, 1u);
    EXPECT_EQ(m68kReadByte(busReq), 0);
    EXPECT_EQ(m68kReadWord(busReq), 0x0000);
    m68kWriteByte(busReq, 0x80);
    EXPECT_EQ(z80BusRequest, 1u);
    m68kWriteByte(busReq, 0);
    EXPECT_EQ(z80BusRequest, 0u);
    m68kWriteByte(busReq, 1);
    EXPECT_EQ(z80BusRequest, 1u);
    m68kWriteWord(busReq, 0x0000);
    EXPECT_EQ(z80BusRequest, 0u);
    m68kWriteLong(busReq, 0x01000100);  // long writes are dropped
    EXPECT_EQ(z80BusRequest, 0u);
    EXPECT_EQ(m68kReadLong(busReq), 0u);
}

TEST_F(Z80BusTest, ResetRegisterLeavesTheBusRequestAlone)
{
    m68kWriteByte(busReq, 1);
    m68kWriteByte(z80ResetReg, 0);
    m68kWriteWord(z80ResetReg, 0x0100);
    EXPECT_EQ(z80BusRequest, 1u);
    EXPECT_EQ(m68kReadByte(z80ResetReg), 0);
}

// Asserting reset restarts the Z80, and so does the release that follows; a release while the
// line is already released (programs write one at every bus request) leaves the Z80 running.
TEST_F(Z80BusTest, ResetRestartsTheZ80OnlyAroundAnAssert)
{
    const auto running = [] { z80Regs.pc = 0x1234; };
    m68kWriteWord(z80ResetReg, 0x0100);  // power-on: the line was held, so this release resets
    EXPECT_EQ(z80Regs.pc, 0u);
    running();
    m68kWriteWord(z80ResetReg, 0x0100);
    m68kWriteByte(z80ResetReg, 1);
    EXPECT_EQ(z80Regs.pc, 0x1234u) << "a second release must not restart the Z80";
    m68kWriteByte(z80ResetReg, 0);
    EXPECT_EQ(z80Regs.pc, 0u);
    running();
    m68kWriteWord(z80ResetReg, 0x0000);  // still held: reset again
    EXPECT_EQ(z80Regs.pc, 0u);
    running();
    m68kWriteByte(z80ResetReg, 1);
    EXPECT_EQ(z80Regs.pc, 0u);
    running();
    m68kWriteByte(z80ResetReg, 2);  // not a line value
    m68kWriteWord(z80ResetReg, 0x0001);
    m68kWriteWord(z80ResetReg, 0x0000 | 0x0200);
    EXPECT_EQ(z80Regs.pc, 0x1234u);
    EXPECT_EQ(z80ResetAsserted, 0u);
}

// The console holds the Z80 in reset from power-on and through a reset, so a program may start
// its sound driver by releasing the line alone: that must restart the Z80 after every machine
// start (Rom Open of the same cartridge) and after resetMachine, not only the first time.
TEST_F(Z80BusTest, ReleaseOnlyStartWorksAfterEveryStartAndReset)
{
    const auto running = [] { z80Regs.pc = 0x1234; };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            ASSERT_EQ(start(makeRom({0x4E71})), 1);
        } else if (round == 2) {
            resetMachine();
        }
        EXPECT_EQ(z80ResetAsserted, 1u);
        running();  // the Z80 ran on meanwhile
        m68kWriteWord(z80ResetReg, 0x0100);
        EXPECT_EQ(z80Regs.pc, 0u) << "the release must start the Z80 from its first instruction";
        running();
        m68kWriteByte(z80ResetReg, 1);
        EXPECT_EQ(z80Regs.pc, 0x1234u);
    }
}

TEST_F(Z80BusTest, BusRequestSurvivesResetAndRestart)
{
    m68kWriteByte(busReq, 1);
    resetMachine();
    EXPECT_EQ(z80BusRequest, 1u);
    ASSERT_EQ(start(makeRom({0x4E71})), 1);
    EXPECT_EQ(z80BusRequest, 1u);
}

TEST_F(Z80BusTest, Z80RamAndUnmappedAddresses)
{
    z80BusWrite(0x0000, 0x11);
    z80BusWrite(0x1FFF, 0x22);
    EXPECT_EQ(z80Ram[0], 0x11);
    EXPECT_EQ(z80Ram[0x1FFF], 0x22);
    EXPECT_EQ(z80BusRead(0x1FFF), 0x22);
    EXPECT_EQ(m68kReadByte(0xA01FFF), 0x22);  // the same RAM from the 68000's side
    // 2000-3FFF, 4004-5FFF, 6001-7FFF read 0 and drop writes.
    for (uint16_t a : {0x2000, 0x3FFF, 0x4004, 0x5FFF, 0x6001, 0x7F10, 0x7FFF}) {
        z80BusWrite(a, 0x77);
        EXPECT_EQ(z80BusRead(a), 0) << std::hex << a;
    }
    EXPECT_EQ(z80Ram[0], 0x11);
    EXPECT_EQ(z80BankBitCount, 0u);  // 6001 is not the bank register
}

TEST_F(Z80BusTest, WindowStartsAtTheRomStart)
{
    EXPECT_EQ(z80BankBase, 0u);
    EXPECT_EQ(z80BusRead(0xFF10), 0x10 ^ 0xA5);  // 68000 address 0x7F10
    EXPECT_EQ(z80BusRead(0x8000), mem[0]);
}

TEST_F(Z80BusTest, NineBankWritesPointTheWindowAtWorkRam)
{
    writeBank({0, 0, 0, 0, 0, 0, 1, 1, 1});  // bits 15..23: 0xE00000
    EXPECT_EQ(z80BankBase, 0xE00000u);
    EXPECT_EQ(z80BankBitCount, 0u);
    workRam[0x1234] = 0xAB;
    EXPECT_EQ(z80BusRead(0x9234), 0xAB);
    z80BusWrite(0xFFFF, 0xCD);
    EXPECT_EQ(workRam[0x7FFF], 0xCD);
}

TEST_F(Z80BusTest, WindowMovesOnlyWithTheNinthBit)
{
    writeBank({1, 0, 0, 0, 0, 0, 0, 0, 0});  // 0x008000
    ASSERT_EQ(z80BankBase, 0x8000u);
    EXPECT_EQ(z80BusRead(0x8020), 0x20 ^ 0x5A);
    writeBank({0, 1, 1, 1, 1, 1, 1, 1});  // eight writes: nothing moves yet
    EXPECT_EQ(z80BankBitCount, 8u);
    EXPECT_EQ(z80BankBase, 0x8000u);
    writeBank({1});
    EXPECT_EQ(z80BankBase, 0xFF0000u);
    // A new group starts from zero, not from the last value.
    writeBank({0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(z80BankBase, 0u);
}

TEST_F(Z80BusTest, WindowReachesTheZ80sOwnRamThroughThe68000Bus)
{
    writeBank({0, 0, 0, 0, 0, 0, 1, 0, 1});  // 0xA00000
    ASSERT_EQ(z80BankBase, 0xA00000u);
    z80Ram[5] = 0x3C;
    EXPECT_EQ(z80BusRead(0x8005), 0x3C);
    z80BusWrite(0x8006, 0x4D);
    EXPECT_EQ(z80Ram[6], 0x4D);
}

TEST_F(Z80BusTest, WindowWritesToRomAreDropped)
{
    const uint8_t before = mem[0x7F10];
    z80BusWrite(0xFF10, static_cast<uint8_t>(before ^ 0xFF));
    EXPECT_EQ(mem[0x7F10], before);
}

TEST_F(Z80BusTest, StartPointsTheWindowBackAtZero)
{
    writeBank({0, 0, 0, 0, 0, 0, 1, 1, 1});
    writeBank({1, 1});
    ASSERT_EQ(start(makeRom({0x4E71})), 1);
    EXPECT_EQ(z80BankBase, 0u);
    EXPECT_EQ(z80BankBitCount, 0u);
}

}  // namespace
