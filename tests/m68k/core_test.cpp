// The 68000 core frame: unknown opcodes, budgets, exception entry, the DMA stall that the VDP
// charges to it.
#include <gtest/gtest.h>

#include <vector>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"

namespace {

constexpr uint16_t opIllegal = 0x4AFC;

class M68kCoreTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        std::vector<uint8_t> rom = makeRom({opIllegal, opIllegal}, 0x200, 0x00FF8000);
        putLong(rom, 30 * 4, 0x00001234);  // V-interrupt vector
        putLong(rom, 28 * 4, 0xAB005678);  // H-interrupt vector, high byte set
        ASSERT_EQ(start(rom), 1);
    }
};

TEST_F(M68kCoreTest, UnknownOpcodeLatchesErrorSixAndCostsNothing)
{
    EXPECT_EQ(m68kOpTable[opIllegal], &m68kUnknownOpcode);
    EXPECT_EQ(m68kExecute(0), 0);  // budget 0 runs exactly one instruction
    EXPECT_EQ(errorCode, ERROR_CPU);
    EXPECT_EQ(m68kIsHalted(), 1u);
    EXPECT_EQ(m68kPc, 0x202u);  // execution goes on with the next word
    m68kReset();
    EXPECT_EQ(m68kIsHalted(), 0u);
}

TEST_F(M68kCoreTest, AnUnknownOpcodeEndsItsSlice)
{
    // Work RAM full of unknown words: without the slice ending, the loop would never use up
    // its budget.
    for (uint32_t i = 0; i < 0x10000; i += 2) {
        workRam[i] = 0x4A;
        workRam[i + 1] = 0xFC;
    }
    m68kPc = 0x00FF0000;
    EXPECT_EQ(m68kExecute(484), 0);
    EXPECT_EQ(m68kPc, 0x00FF0002u);
    EXPECT_EQ(m68kIsHalted(), 1u);
}

// The slice's cycle count, the frame's clock and the H counter as an instruction sees them while
// it runs: NOPs (4 cycles each) in work RAM, whose handler is replaced by one that records them
// and can stall the CPU as a DMA would.
struct Seen {
    uint32_t slice;
    uint32_t frame;
    uint32_t h;
};
std::vector<Seen> seen;
uint32_t stallAtNop;  // 1-based index of the recorded NOP that stalls, 0 for none
constexpr uint32_t stallCycles = 20;

void recordingNop()
{
    seen.push_back({m68kSliceCycles(), m68kFrameCyclesNow(), vdpGetHCounter()});
    if (seen.size() == stallAtNop) m68kStall(stallCycles);
}

class M68kClockTest : public M68kCoreTest {
protected:
    static constexpr uint16_t opNop = 0x4E71;
    void SetUp() override
    {
        M68kCoreTest::SetUp();
        ASSERT_EQ(m68kCycleTable[opNop], 4u);
        saved = m68kOpTable[opNop];
        m68kOpTable[opNop] = recordingNop;
        seen.clear();
        stallAtNop = 0;
        for (uint32_t i = 0; i < 0x100; i += 2) {
            workRam[i] = 0x4E;
            workRam[i + 1] = 0x71;
        }
        m68kPc = 0x00FF0000;
        m68kFrameCycles = 1000;
    }
    void TearDown() override
    {
        m68kOpTable[opNop] = saved;
        M68kCoreTest::TearDown();
    }
    M68kOpHandler saved = nullptr;
};

TEST_F(M68kClockTest, SliceCountAndFrameClockMoveWithEveryInstruction)
{
    EXPECT_EQ(m68kExecute(10), -2);  // three NOPs: 10 - 3 x 4
    ASSERT_EQ(seen.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].slice, 4 * i);
        EXPECT_EQ(seen[i].frame, 1000 + 4 * i);
        EXPECT_EQ(seen[i].h, 4 * i * 1354 >> 12);
    }
    EXPECT_EQ(m68kSliceCycles(), 12u);
    EXPECT_EQ(m68kFrameCycles, 1012u);
    EXPECT_EQ(m68kFrameCyclesNow(), 1012u);
    // The next slice starts its count again; the frame's clock goes on.
    EXPECT_EQ(m68kExecute(2), -2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].slice, 0u);
    EXPECT_EQ(seen[3].frame, 1012u);
    EXPECT_EQ(m68kFrameCycles, 1016u);
    // A stall between slices (a DMA that the Z80 starts) counts in both at once.
    m68kStall(7);
    EXPECT_EQ(m68kSliceCycles(), 11u);
    EXPECT_EQ(m68kFrameCycles, 1023u);
    EXPECT_EQ(m68kFrameCyclesNow(), 1023u);
}

TEST_F(M68kClockTest, AStallInsideASliceCountsOnce)
{
    stallAtNop = 2;
    EXPECT_EQ(m68kExecute(30), -2);  // 4, then 20 + 4, then 4
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].slice, 4 + stallCycles + 4);
    EXPECT_EQ(seen[2].frame, 1000 + 4 + stallCycles + 4);
    EXPECT_EQ(m68kSliceCycles(), 32u);
    EXPECT_EQ(m68kFrameCycles, 1032u);
}

TEST_F(M68kClockTest, TheBudgetThatAnUnknownOpcodeDropsIsNotCounted)
{
    workRam[4] = 0x4A;  // NOP, NOP, ILLEGAL
    workRam[5] = 0xFC;
    EXPECT_EQ(m68kExecute(100), 0);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(m68kSliceCycles(), 8u);
    EXPECT_EQ(m68kFrameCycles, 1008u);
    EXPECT_EQ(vdpGetHCounter(), 8u * 1354 >> 12);
}

TEST_F(M68kClockTest, AStoppedCpuWaitsTheWholeSlice)
{
    m68kStopped = 1;
    EXPECT_EQ(m68kExecute(50), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(m68kSliceCycles(), 50u);
    EXPECT_EQ(m68kFrameCycles, 1050u);
    m68kStopped = 0;
}

TEST_F(M68kCoreTest, NegativeBudgetRunsNothing)
{
    EXPECT_EQ(m68kExecute(-5), -5);
    EXPECT_EQ(m68kPc, 0x200u);
}

TEST_F(M68kCoreTest, InterruptEntryStacksPcAboveSrOnTheSameStack)
{
    m68kSr = 0x0000;  // user mode, mask 0
    m68kFlagN = 1;
    m68kFlagC = 1;
    m68kA[7] = 0x00FF9000;
    m68kPc = 0x00000300;
    m68kException(30);
    EXPECT_EQ(m68kPc, 0x1234u);
    EXPECT_EQ(m68kA[7], 0x00FF9000u - 6);
    EXPECT_EQ(m68kSr, 0x2600 | 0x09);
    EXPECT_EQ(m68kReadWord(0xFF8FFA), 0x0009u);      // stacked SR: N and C folded in, user mode
    EXPECT_EQ(m68kReadLong(0xFF8FFC), 0x00000300u);  // stacked PC
    EXPECT_EQ(m68kUsp, 0x00FF9000u);                 // the mode left keeps the old stack pointer
    EXPECT_EQ(m68kSsp, 0x00FF9000u);
}

TEST_F(M68kCoreTest, ExceptionEntryClearsTraceAndMasksThePc)
{
    m68kSr = 0xA100;  // trace, supervisor, mask 1
    m68kA[7] = 0x00FF9000;
    m68kException(28);
    EXPECT_EQ(m68kPc, 0x005678u);
    EXPECT_EQ(m68kSr & 0xA700, 0x2400);
    m68kException(32 + 3);  // TRAP #3 keeps the mask
    EXPECT_EQ(m68kSr & 0x0700, 0x0400);
}

TEST_F(M68kCoreTest, DmaChargeUsesTheBlankRateWhileTheDisplayIsOff)
{
    vdpRegs[1] = 0x00;  // display disabled: the blank rate on any line
    m68kSliceBudget = m68kCycleBudget = 100;  // a slice of 100 cycles, none of them run yet
    m68kFrameCycles = 0;
    vdpDmaStall(1024, 1, 0);
    EXPECT_EQ(m68kCycleBudget, 100 - 2417);  // 1024 x 484 / 205
    EXPECT_EQ(m68kFrameCycles, 2417u);
    EXPECT_EQ(m68kSliceCycles(), 2417u);
    EXPECT_EQ(vdpGetHCounter(), 2417u * 1354 >> 12);
    m68kCycleBudget = 0;
    vdpDmaStall(100, 0, 2);  // H32 copy, blank: 100 x 484 / 83
    EXPECT_EQ(m68kCycleBudget, -(100 * 484 / 83));
}

// With the display on, the V-blank flag alone decides: the active rate outside it, the blank
// rate inside it.
TEST_F(M68kCoreTest, DmaChargeWithTheDisplayOnFollowsTheVBlankFlag)
{
    vdpRegs[1] = 0x40;
    vdpVBlank = 0;
    m68kCycleBudget = 0;
    m68kFrameCycles = 0;
    vdpDmaStall(1024, 1, 0);  // H40 transfer, active: 1024 x 484 / 18
    EXPECT_EQ(m68kCycleBudget, -(1024 * 484 / 18));
    vdpVBlank = 1;
    m68kCycleBudget = 0;
    vdpDmaStall(1024, 1, 0);  // H40 transfer, blank: 1024 x 484 / 205
    EXPECT_EQ(m68kCycleBudget, -2417);
    m68kCycleBudget = 0;
    vdpDmaStall(100, 0, 1);  // H32 fill, blank: 100 x 484 / 166
    EXPECT_EQ(m68kCycleBudget, -(100 * 484 / 166));
    vdpVBlank = 0;
    EXPECT_EQ(m68kFrameCycles, static_cast<uint32_t>(1024 * 484 / 18 + 2417 + 100 * 484 / 166));
}

// The 68000's own cycles move the H position at the H40 step in both widths (1354 / 4096 a
// cycle); a DMA stall moves it at the step of the width set (H32: 1083 / 4096), within its slice.
TEST_F(M68kCoreTest, HPositionStepsAtTheWidthRates)
{
    vdpRegs[1] = 0x00;
    m68kExecute(-1);  // a new slice: nothing charged in it yet
    EXPECT_EQ(vdpGetHCounter(), 0u);
    m68kCycleBudget = m68kSliceBudget - 4096;  // 4096 cycles run
    EXPECT_EQ(vdpGetHCounter(), 1354u);
    const uint32_t stall = vdpDmaCycles(100, 0, 2);  // H32 copy, blank: 100 x 484 / 83 = 583
    vdpDmaStall(100, 0, 2);
    EXPECT_EQ(m68kSliceCycles(), 4096 + stall);
    EXPECT_EQ(vdpGetHCounter(), (4096 * 1354 + stall * 1083) >> 12);
    m68kExecute(-1);  // the next slice starts at 0 again
    EXPECT_EQ(vdpGetHCounter(), 0u);
    m68kCycleBudget = m68kSliceBudget - (0x5000 * 4096 / 1354 + 1);
    EXPECT_EQ(vdpGetHCounter(), 0x5000u);
}

}  // namespace
