// The Z80 inside the console: code runs from its 8 KB RAM, data goes through the bank window to
// the 68000's bus, a status read brings the YM2612 timers up to date, the 68000 holds and resets
// it, and the frame interrupt enters modes 1 and 2 (and is not raised while the bus is held).
#include <gtest/gtest.h>

#include <initializer_list>

#include "machine/machine.h"
#include "machine/memory_map.h"
#include "machine/scheduler.h"
#include "machine/z80_bus.h"
#include "sound/ym2612.h"
#include "tests/support/machine_fixture.h"
#include "z80/z80.h"

namespace {

constexpr uint32_t busReqRegister = 0xA11100;
constexpr uint32_t resetRegister = 0xA11200;

class Z80ConsoleTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        z80BusRequest = 0;
        std::vector<uint8_t> rom = makeRom({0x60FE});  // the 68000 waits in BRA.S *
        ASSERT_EQ(start(rom), 1);
        // The console holds the Z80 in reset from power-on; release it, as a program does.
        m68kWriteWord(resetRegister, 0x0100);
    }
    void TearDown() override
    {
        z80BusRequest = 0;
        MachineTest::TearDown();
    }

    void put(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes) z80Ram[address++] = b;
    }
    void runFrame()
    {
        runVBlankLines();
        runActiveLines();
    }
};

TEST_F(Z80ConsoleTest, CodeRunsFromRamWhileDataAt8000ReadsTheBankWindow)
{
    put(0x0000, {0x3A, 0x01, 0x80});  // LD A,(8001h)
    z80Regs.pc = 0x8000;              // fetched from RAM 0x0000, not through the window
    EXPECT_EQ(1 - z80Run(1), 13);
    EXPECT_EQ(z80Regs.pc, 0x8003u);
    // The window starts at 68000 address 0: byte 1 of the initial stack pointer 0x00FFFE00.
    EXPECT_EQ(z80Regs.af >> 8, 0xFFu);
}

TEST_F(Z80ConsoleTest, BankRegisterMovesTheWindowOntoWorkRam)
{
    m68kWriteByte(0xFF0010, 0x5C);
    // Nine writes to 6000h, bits 15..23 of 0xE00000 (0,0,0,0,0,0,1,1,1); then through the window.
    put(0x0000, {0x21, 0x00, 0x60,                                      // LD HL,6000h
                 0x36, 0x00, 0x36, 0x00, 0x36, 0x00, 0x36, 0x00, 0x36, 0x00, 0x36, 0x00,
                 0x36, 0x01, 0x36, 0x01, 0x36, 0x01,                    // LD (HL),0 x6, LD (HL),1 x3
                 0x3A, 0x10, 0x80,                                      // LD A,(8010h)
                 0x32, 0x21, 0x80,                                      // LD (8021h),A
                 0x76});                                                // HALT
    z80Run(Z80_LINE_CYCLES);
    EXPECT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(z80BankBase, 0xE00000u);
    EXPECT_EQ(z80Regs.af >> 8, 0x5Cu);
    EXPECT_EQ(m68kReadByte(0xFF0021), 0x5C);
}

// Word accesses split into bytes at their own addresses, so a word straddles the window's edges.
TEST_F(Z80ConsoleTest, WordsStraddleTheBankWindowsEdges)
{
    for (uint32_t bit : {0, 0, 0, 0, 0, 0, 1, 1, 1}) z80WriteByte(0x6000, bit);  // work RAM
    ASSERT_EQ(z80BankBase, 0xE00000u);
    uint8_t* const window = workRam;
    window[0x0000] = 0x11;
    window[0x7FFF] = 0x22;

    // 7FFF is nothing, 8000 is the window's first byte.
    z80WriteWord(0x7FFF, 0x1234);
    EXPECT_EQ(window[0x0000], 0x12);
    EXPECT_EQ(window[0x7FFF], 0x22);
    // FFFF is the window's last byte, and the high byte comes from the RAM at 0000.
    z80Ram[0x0000] = 0x5E;
    EXPECT_EQ(z80ReadWord(0xFFFF), 0x5E22);

    // LD SP,0000h; LD BC,5678h; PUSH BC; LD IX,0000h; LD A,(IX-1); HALT
    put(0x0100, {0x31, 0x00, 0x00, 0x01, 0x78, 0x56, 0xC5, 0xDD, 0x21, 0x00, 0x00, 0xDD, 0x7E, 0xFF, 0x76});
    z80Regs.pc = 0x0100;
    z80Run(Z80_LINE_CYCLES);
    ASSERT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(window[0x7FFE], 0x78) << "C at FFFE";
    EXPECT_EQ(window[0x7FFF], 0x56) << "B at FFFF";
    EXPECT_EQ(z80Regs.af >> 8, 0x56u) << "IX - 1 wraps to FFFF";
}

// Timer A at NA = 1023 overflows after 72 timer units, about 66 Z80 cycles.
void startFastTimerA()
{
    z80WriteByte(0x4000, 0x27);
    z80WriteByte(0x4001, 0x30);  // stop both timers, clear both flags
    z80WriteByte(0x4000, 0x24);
    z80WriteByte(0x4001, 0xFF);
    z80WriteByte(0x4000, 0x25);
    z80WriteByte(0x4001, 0x03);
    z80WriteByte(0x4000, 0x27);
    z80WriteByte(0x4001, 0x05);  // run timer A, let it set its flag
    ym2612State.countA = 0;
}

TEST_F(Z80ConsoleTest, StatusByteReadAdvancesTheTimersButTheWordReadDoesNot)
{
    startFastTimerA();
    z80CyclesSinceSync = 200;
    EXPECT_EQ(z80ReadWord(0x3FFF), 0x0000) << "the status as it stands, in the high byte";
    EXPECT_EQ(z80CyclesSinceSync, 200u);
    EXPECT_EQ(z80ReadByte(0x4002) & 1, 1);
    EXPECT_EQ(z80CyclesSinceSync, 0u);
    EXPECT_EQ(z80ReadWord(0x3FFF), 0x0100);
    EXPECT_EQ(z80ReadByte(0x4001), z80ReadByte(0x4000));
    EXPECT_EQ(z80ReadByte(0x4003), z80ReadByte(0x4000));
}

TEST_F(Z80ConsoleTest, ProgramPollingTheStatusSeesTheOverflowWithinTheLine)
{
    startFastTimerA();
    // About 100 cycles of NOPs, then LD A,(4000h); LD (1000h),A; HALT: the read comes long before
    // the end of the 222-cycle run, and sees the flag only if it brings the timers up to date.
    for (uint32_t i = 0; i < 25; ++i) z80Ram[i] = 0x00;
    put(25, {0x3A, 0x00, 0x40, 0x32, 0x00, 0x10, 0x76});
    z80Ram[0x1000] = 0xEE;
    z80Run(Z80_LINE_CYCLES);
    ASSERT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(z80Ram[0x1000], 0x01);
}

TEST_F(Z80ConsoleTest, TheEarlyStatusReadSeesNoOverflowYet)
{
    startFastTimerA();
    put(0, {0x3A, 0x00, 0x40, 0x32, 0x00, 0x10, 0x76});  // read at cycle 0 of the run
    z80Ram[0x1000] = 0xEE;
    z80RunSlice(Z80_LINE_CYCLES);
    EXPECT_EQ(z80Ram[0x1000], 0x00);
    // The line slice hands the rest of the run's cycles to the timers.
    EXPECT_EQ(ym2612ReadStatus() & 1, 1);
}

TEST_F(Z80ConsoleTest, The68000HoldsAndResetsTheZ80)
{
    m68kWriteWord(busReqRegister, 0x0100);
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 0);
    EXPECT_EQ(z80Regs.pc, 0u) << "nothing runs while the bus is held";
    m68kWriteWord(busReqRegister, 0x0000);
    z80Run(Z80_LINE_CYCLES);
    EXPECT_EQ(z80Regs.pc, 56u);

    z80Regs.sp = 0x1234;
    z80Regs.iff1 = 1;
    z80Regs.im = 2;
    m68kWriteByte(resetRegister, 0);
    EXPECT_EQ(z80Regs.pc, 0u);
    EXPECT_EQ(z80Regs.sp, 0u);
    EXPECT_EQ(z80Regs.iff1, 0u);
    EXPECT_EQ(z80Regs.im, 0u);
}

// A Z80 write through the bank window to A11100 takes its own bus: it stops in the middle of the
// run and the rest of the line passes with nothing executed.
TEST_F(Z80ConsoleTest, AWriteThatTakesTheBusStopsTheRunAtOnce)
{
    z80BankBase = 0xA10000;
    put(0x0000, {0x3E, 0x01, 0x32, 0x00, 0x91, 0x04, 0x04});  // LD A,1; LD (9100h),A; INC B; INC B
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 0);
    EXPECT_EQ(z80BusRequest, 1u);
    EXPECT_EQ(z80Regs.pc, 5u);
    EXPECT_EQ(z80Regs.bc, 0u) << "nothing runs after the bus is taken";
    EXPECT_EQ(z80Regs.r, 2u);
}

// While the 68000 holds the Z80's reset line the Z80 does nothing: no instruction, no bus access,
// no frame interrupt; the YM2612's timers still count its cycles. On release it starts from its
// reset state. The program stores a marker in its RAM and at 4000h-4001h (operator register 30h).
TEST_F(Z80ConsoleTest, HeldResetRunsNothingButTheTimersCount)
{
    // LD A,5Ah; LD (1000h),A; LD A,30h; LD (4000h),A; LD A,71h; LD (4001h),A; HALT
    put(0x0000, {0x3E, 0x5A, 0x32, 0x00, 0x10, 0x3E, 0x30, 0x32, 0x00, 0x40, 0x3E, 0x71, 0x32,
                 0x01, 0x40, 0x76});
    z80Ram[0x1000] = 0xEE;
    ym2612State.mode = 0x02;  // timer B runs, flags off
    ym2612State.periodB = 0xFFFFFFFF;
    ym2612State.countB = 0;
    const uint32_t lineUnits = 222u * 3800000u / 3489840u;

    m68kWriteWord(resetRegister, 0x0000);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        runFrame();
        EXPECT_EQ(z80Ram[0x1000], 0xEE) << "a Z80 in reset must not run";
        EXPECT_EQ(z80Regs.pc, 0u);
        EXPECT_EQ(z80Regs.r, 0u) << "no opcode fetched";
        EXPECT_EQ(z80Regs.intPending, 0u) << "no frame interrupt reaches a Z80 in reset";
        EXPECT_EQ(ym2612Regs[0][0x30], 0u);
        EXPECT_EQ(ym2612State.countB, (frame + 1) * 263u * lineUnits);
    }

    m68kWriteWord(resetRegister, 0x0100);
    runFrame();
    EXPECT_EQ(z80Ram[0x1000], 0x5A) << "released, the Z80 runs from address 0";
    EXPECT_EQ(ym2612Regs[0][0x30], 0x71u);
    EXPECT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(z80Regs.pc, 15u);
    EXPECT_GT(ym2612State.countB, 2 * 263u * lineUnits);
    ym2612State.mode = 0;
}

// The handler counts its entries at 1F00h: LD HL,1F00h; INC (HL); EI; RETI.
constexpr std::initializer_list<uint8_t> countingHandler = {0x21, 0x00, 0x1F, 0x34, 0xFB, 0xED, 0x4D};

TEST_F(Z80ConsoleTest, FrameInterruptEntersModeOne)
{
    put(0x0000, {0xED, 0x56, 0xFB, 0x31, 0x00, 0x1E, 0x18, 0xFE});  // IM 1; EI; LD SP,1E00h; JR $
    put(0x0038, countingHandler);
    runFrame();
    EXPECT_EQ(z80Ram[0x1F00], 1);
    runFrame();
    EXPECT_EQ(z80Ram[0x1F00], 2);
    EXPECT_EQ(z80Regs.pc, 6u);
    EXPECT_EQ(z80Regs.iff1, 1u);
}

TEST_F(Z80ConsoleTest, FrameInterruptEntersModeTwoThroughTheVectorTable)
{
    // LD A,1Fh; LD I,A; IM 2; EI; LD SP,1E00h; JR $ ; the vector at 1F38h points at 0100h.
    put(0x0000, {0x3E, 0x1F, 0xED, 0x47, 0xED, 0x5E, 0xFB, 0x31, 0x00, 0x1E, 0x18, 0xFE});
    put(0x1F38, {0x00, 0x01});
    put(0x0100, countingHandler);
    put(0x0038, {0x76});  // a mode-1 entry would halt here
    runFrame();
    EXPECT_EQ(z80Ram[0x1F00], 1);
    EXPECT_EQ(z80Regs.halted, 0u);
    EXPECT_EQ(z80Regs.pc, 10u);
}

TEST_F(Z80ConsoleTest, NoFrameInterruptWhileTheBusIsHeld)
{
    put(0x0000, {0xED, 0x56, 0xFB, 0x31, 0x00, 0x1E, 0x18, 0xFE});
    put(0x0038, countingHandler);
    runFrame();
    ASSERT_EQ(z80Ram[0x1F00], 1);

    m68kWriteWord(busReqRegister, 0x0100);
    runFrame();
    EXPECT_EQ(z80Ram[0x1F00], 1);
    EXPECT_EQ(z80Regs.intPending, 0u) << "a frame that starts with the bus held makes no request";

    m68kWriteWord(busReqRegister, 0x0000);
    runFrame();
    EXPECT_EQ(z80Ram[0x1F00], 2);
}

}  // namespace
