// Status register, system and trap instructions: the one stack pointer, no privilege or CHK
// traps, STOP that waits for an interrupt, the exception frames of TRAP, TRAPV and Line-A/F, and the
// interrupts that a lowered mask lets in through m68kSrChanged.
#include <gtest/gtest.h>

#include "tests/m68k/flat_cpu_fixture.h"

namespace {

constexpr int vectorVInt = 30;
constexpr int vectorHInt = 28;
constexpr uint32_t vIntHandler = 0x002000;
constexpr uint32_t hIntHandler = 0x003000;

class SystemTest : public FlatCpuTest {
protected:
    void SetUp() override
    {
        FlatCpuTest::SetUp();
        setVector(vectorVInt, vIntHandler);
        setVector(vectorHInt, hIntHandler);
    }
    // An exception frame at A7: the status word, then the PC.
    void expectFrame(uint16_t sr, uint32_t pc)
    {
        EXPECT_EQ(m68kFlatPeekWord(m68kA[7]), sr);
        EXPECT_EQ(m68kFlatPeekLong(m68kA[7] + 2), pc);
    }
};

TEST_F(SystemTest, LeavingSupervisorModeKeepsA7AndBothSlotsHoldIt)
{
    m68kSsp = 0x111111;
    m68kUsp = 0x222222;
    code({0x46FC, 0x0700});  // MOVE #0x0700,SR
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(m68kSr, 0x0700);
    EXPECT_EQ(m68kA[7], stackTop);
    EXPECT_EQ(m68kSsp, stackTop);
    EXPECT_EQ(m68kUsp, stackTop);
}

// No privilege violation: user mode writes the whole SR, entering supervisor mode on one stack.
TEST_F(SystemTest, UserModeWritesTheStatusRegister)
{
    m68kSr = 0x0000;
    m68kA[7] = 0xFF6000;
    code({0x46FC, 0x2715});  // MOVE #0x2715,SR
    step();
    EXPECT_EQ(m68kSr, 0x2715);
    EXPECT_EQ(m68kA[7], 0xFF6000u);
    EXPECT_EQ(m68kSsp, 0xFF6000u);
    EXPECT_EQ(m68kUsp, 0xFF6000u);
    EXPECT_EQ(m68kFlagX, 1u);
    EXPECT_EQ(m68kFlagZ, 1u);
    EXPECT_EQ(m68kFlagC, 1u);
    EXPECT_EQ(m68kFlagN | m68kFlagV, 0u);
}

// The reserved bits are stored as written and read back; the real chip would drop them.
TEST_F(SystemTest, ReservedStatusBitsReadBackAsWritten)
{
    code({0x46FC, 0xFFFF, 0x40C0});  // MOVE #0xFFFF,SR; MOVE SR,D0
    step();
    m68kD[0] = 0xABCD0000;
    step();
    EXPECT_EQ(m68kD[0], 0xABCDFFFFu);
}

TEST_F(SystemTest, MoveFromSrFoldsTheFlags)
{
    setFlags(0, 1, 0, 0, 1);
    code({0x40C0});  // MOVE SR,D0
    EXPECT_EQ(step(), 6u);
    EXPECT_EQ(m68kD[0] & 0xFFFF, 0x2709u);
}

TEST_F(SystemTest, TrapFromUserModeStacksOnTheCurrentA7)
{
    setVector(47, 0x00ABCDEE);  // TRAP #15: vector address 0xBC
    m68kSr = 0x8300;            // T set, user mode, mask 3
    m68kA[7] = 0xFF6000;
    setFlags(1, 0, 1, 0, 0);
    code({0x4E4F});
    EXPECT_EQ(step(), 34u);
    EXPECT_EQ(m68kPc, 0xABCDEEu);
    EXPECT_EQ(m68kSr & 0xFF00, 0x2300);  // S set, T clear, mask kept
    EXPECT_EQ(m68kA[7], 0xFF6000u - 6);
    EXPECT_EQ(m68kSsp, 0xFF6000u);
    expectFrame(0x8314, codeAddress + 2);
}

TEST_F(SystemTest, LineAAndLineFStackTheOpcodesOwnAddress)
{
    setVector(10, 0x004000);
    setVector(11, 0x005000);
    code({0xA123});
    EXPECT_EQ(step(), 34u);
    EXPECT_EQ(m68kPc, 0x004000u);
    expectFrame(0x2700, codeAddress);

    m68kSr = 0x0000;  // user mode: the same stack again
    const uint32_t sp = m68kA[7];
    code({0xFFFF}, 0x001100);
    EXPECT_EQ(step(), 34u);
    EXPECT_EQ(m68kPc, 0x005000u);
    EXPECT_EQ(m68kA[7], sp - 6);
    expectFrame(0x0000, 0x001100);
}

// TRAPV writes its own count on both paths, so a taken TRAPV does not leave 34 behind.
TEST_F(SystemTest, TrapvCostsFourWithoutAndThirtyFourWithOverflow)
{
    setVector(7, 0x006000);
    code({0x4E76});
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(m68kPc, codeAddress + 2);

    m68kFlagV = 1;
    code({0x4E76});
    EXPECT_EQ(step(), 34u);
    EXPECT_EQ(m68kPc, 0x006000u);
    expectFrame(0x2702, codeAddress + 2);

    m68kFlagV = 0;
    code({0x4E76});
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(m68kPc, codeAddress + 2);
}

// CHK takes its operand and nothing else: no bound test, no flag, no trap.
TEST_F(SystemTest, ChkNeverTraps)
{
    setVector(6, 0x007000);
    struct Case {
        uint16_t opcode;
        uint32_t extensionBytes;
        uint32_t a0Step;
        uint32_t cycles;
    };
    const Case cases[] = {
        {0x4181, 0, 0, 10},  // CHK D1,D0
        {0x4198, 0, 2, 14},  // CHK (A0)+,D0
        {0x41A8, 2, 0, 18},  // CHK 8(A0),D0
        {0x41BC, 2, 0, 14},  // CHK #imm,D0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        m68kD[0] = 0x00008000;  // negative as a word: the real chip would trap
        m68kD[1] = 5;
        m68kA[0] = 0xFF2000;
        setFlags(1, 1, 1, 1, 1);
        code({c.opcode, 0x0008, opNop});
        EXPECT_EQ(step(), c.cycles);
        EXPECT_EQ(m68kPc, codeAddress + 2 + c.extensionBytes);
        EXPECT_EQ(m68kA[0], 0xFF2000u + c.a0Step);
        EXPECT_EQ(m68kA[7], stackTop);
        EXPECT_EQ(m68kFlagX & m68kFlagN & m68kFlagZ & m68kFlagV & m68kFlagC, 1u);
    }
}

// STOP loads SR and then waits: the rest of the slice and every later slice pass with nothing run,
// each spent whole (the cycle clock moves by the budget, nothing is carried), until an interrupt
// that the new mask accepts is entered with the address after STOP stacked.
TEST_F(SystemTest, StopWaitsForAnInterruptTheMaskAccepts)
{
    code({opNop, opNop}, hIntHandler);
    code({0x4E72, 0x2300, opNop, opNop});
    m68kFrameCycles = 0;
    EXPECT_EQ(m68kExecute(100), 0);  // STOP's own 4 cycles, then 96 waiting
    EXPECT_EQ(m68kSr, 0x2300);
    EXPECT_EQ(m68kPc, codeAddress + 4);
    EXPECT_EQ(m68kFrameCycles, 100u);
    for (int32_t budget : {484, 35, 1}) {
        EXPECT_EQ(m68kExecute(budget), 0);
        EXPECT_EQ(m68kPc, codeAddress + 4);
    }
    EXPECT_EQ(m68kFrameCycles, 100u + 484 + 35 + 1);
    EXPECT_EQ(m68kExecute(-7), -7);  // a slice whose budget a debt has used up runs nothing either

    vdpHIntPending = 1;
    m68kCheckInterrupt();  // level 4 against mask 3: taken
    EXPECT_EQ(m68kPc, hIntHandler);
    vdpHIntPending = 0;
    m68kCheckInterrupt();  // nothing pending: nothing happens
    expectFrame(0x2300, codeAddress + 4);
    EXPECT_EQ(m68kExecute(5), -3);  // the handler runs: two NOPs
    EXPECT_EQ(m68kPc, hIntHandler + 4);
}

TEST_F(SystemTest, StopWithEveryLevelMaskedStaysStopped)
{
    vdpVIntPending = 1;
    vdpHIntPending = 1;
    code({0x4E72, 0x2700, opNop});
    m68kFrameCycles = 0;
    for (int slice = 0; slice < 4; ++slice) {
        EXPECT_EQ(m68kExecute(410), 0);
        m68kCheckInterrupt();
        EXPECT_EQ(m68kPc, codeAddress + 4);
    }
    EXPECT_EQ(m68kFrameCycles, 4u * 410);
    EXPECT_EQ(vdpVIntPending, 1u);
    EXPECT_EQ(vdpHIntPending, 1u);
    EXPECT_EQ(m68kA[7], stackTop);  // nothing was stacked
}

// A reset ends the wait: the 68000 starts from its reset vector.
TEST_F(SystemTest, ResetEndsTheStoppedState)
{
    code({opNop, opNop}, 0x4000);
    code({0x4E72, 0x2700});
    m68kFlatPokeLong(0, stackTop);
    setVector(1, 0x4000);
    EXPECT_EQ(m68kExecute(20), 0);
    m68kReset();
    EXPECT_EQ(m68kExecute(5), -3);
    EXPECT_EQ(m68kPc, 0x4004u);
}

TEST_F(SystemTest, StopLettingAPendingInterruptInEntersItAtOnce)
{
    vdpVIntPending = 1;
    code({0x4E72, 0x2000});
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(m68kSr & 0x0700, 0x0600);
    expectFrame(0x2000, codeAddress + 4);
}

TEST_F(SystemTest, MoveToSrWithMaskThreeTakesTheVInterruptOnly)
{
    vdpVIntPending = 1;
    vdpHIntPending = 1;
    code({0x46FC, 0x2300});
    step();
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(m68kSr & 0x0700, 0x0600);
    EXPECT_EQ(vdpVIntPending, 0u);
    EXPECT_EQ(vdpHIntPending, 1u);
    expectFrame(0x2300, codeAddress + 4);
}

TEST_F(SystemTest, MaskHeldHighKeepsInterruptsPending)
{
    vdpVIntPending = 1;
    code({0x007C, 0x0010});  // ORI #0x10,SR: mask stays 7
    step();
    EXPECT_EQ(m68kPc, codeAddress + 4);
    EXPECT_EQ(vdpVIntPending, 1u);
    EXPECT_EQ(m68kFlagX, 1u);
}

TEST_F(SystemTest, AndiToSrLoweringTheMaskDeliversTheHInterrupt)
{
    vdpHIntPending = 1;
    code({0x027C, 0xF3FF});  // ANDI #0xF3FF,SR: mask 7 -> 3
    step();
    EXPECT_EQ(m68kPc, hIntHandler);
    EXPECT_EQ(m68kSr & 0x0700, 0x0400);
    expectFrame(0x2300, codeAddress + 4);
}

// RTE pops SR and PC, then offers the pending interrupt to the popped mask; the interrupt frame
// stacks the return address that RTE loaded.
TEST_F(SystemTest, RteThenTakesAPendingInterrupt)
{
    const uint32_t sp = 0xFFFFF0;
    m68kA[7] = sp;
    m68kFlatPokeWord(sp, 0x2000);
    m68kFlatPokeLong(sp + 2, 0xAB004444);
    vdpVIntPending = 1;
    code({0x4E73});
    EXPECT_EQ(step(), 20u);
    EXPECT_EQ(m68kPc, vIntHandler);
    EXPECT_EQ(m68kA[7], sp + 6 - 6);
    expectFrame(0x2000, 0x004444);
}

TEST_F(SystemTest, RteInUserModeRemovesOnlyItsFrame)
{
    const uint32_t sp = 0xFFFFF0;
    m68kSr = 0x0000;
    m68kA[7] = sp;
    m68kFlatPokeWord(sp, 0x001F);
    m68kFlatPokeLong(sp + 2, 0xFF123456);
    code({0x4E73});
    step();
    EXPECT_EQ(m68kPc, 0x123456u);
    EXPECT_EQ(m68kA[7], sp + 6);
    EXPECT_EQ(m68kUsp, sp + 6);
    EXPECT_EQ(m68kSr, 0x001F);
    EXPECT_EQ(m68kFlagX & m68kFlagN & m68kFlagZ & m68kFlagV & m68kFlagC, 1u);
}

TEST_F(SystemTest, MoveUspInSupervisorAndUserMode)
{
    m68kA[1] = 0x00C0FFEE;
    code({0x4E61, 0x4E6A});  // MOVE A1,USP; MOVE USP,A2
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(m68kUsp, 0x00C0FFEEu);
    EXPECT_EQ(m68kSsp, stackTop);
    step();
    EXPECT_EQ(m68kA[2], 0x00C0FFEEu);
    EXPECT_EQ(m68kA[7], stackTop);

    code({0x4E6F});  // MOVE USP,A7: loads A7 and copies it into the supervisor slot
    step();
    EXPECT_EQ(m68kA[7], 0x00C0FFEEu);
    EXPECT_EQ(m68kSsp, 0x00C0FFEEu);

    // In user mode the user slot is A7 itself.
    m68kSr = 0x0000;
    m68kA[7] = 0xFF7000;
    m68kA[3] = 0x12345678;
    code({0x4E63, 0x4E6C});  // MOVE A3,USP; MOVE USP,A4
    step();
    EXPECT_EQ(m68kUsp, 0xFF7000u);
    EXPECT_EQ(m68kA[7], 0xFF7000u);
    step();
    EXPECT_EQ(m68kA[4], 0xFF7000u);
}

TEST_F(SystemTest, CcrFormsTouchOnlyTheFlags)
{
    vdpVIntPending = 1;
    m68kSr = 0x2000;  // mask 0: a call of m68kSrChanged would take the interrupt
    setFlags(0, 0, 0, 0, 1);
    code({0x003C, 0x00E4, 0x0A3C, 0x001F, 0x023C, 0x00FE, 0x44FC, 0xFF10});
    step();  // ORI #0xE4,CCR sets Z; bits 5-7 act on nothing
    EXPECT_EQ(m68kFlagZ, 1u);
    EXPECT_EQ(m68kFlagC, 1u);
    EXPECT_EQ(m68kFlagX | m68kFlagN | m68kFlagV, 0u);
    step();  // EORI #0x1F,CCR inverts all five
    EXPECT_EQ(m68kFlagX & m68kFlagN & m68kFlagV, 1u);
    EXPECT_EQ(m68kFlagZ | m68kFlagC, 0u);
    m68kFlagZ = m68kFlagC = 1;  // so that ANDI has a C to clear
    step();  // ANDI #0xFE,CCR clears only C
    EXPECT_EQ(m68kFlagC, 0u);
    EXPECT_EQ(m68kFlagX & m68kFlagN & m68kFlagZ & m68kFlagV, 1u);
    step();  // MOVE #0xFF10,CCR: X only
    EXPECT_EQ(m68kFlagX, 1u);
    EXPECT_EQ(m68kFlagN | m68kFlagZ | m68kFlagV | m68kFlagC, 0u);
    EXPECT_EQ(m68kSr, 0x2000);
    EXPECT_EQ(vdpVIntPending, 1u);
    EXPECT_EQ(m68kPc, codeAddress + 16);
}

// No address error: word and long accesses at odd addresses are made like even ones.
TEST_F(SystemTest, OddAddressesAreAccessedWithoutAnAddressError)
{
    m68kA[0] = 0xFF1001;
    m68kD[0] = 0x11223344;
    code({0x2080, 0x3210});  // MOVE.L D0,(A0); MOVE.W (A0),D1
    step();
    EXPECT_EQ(m68kFlatPeek(0xFF1001), 0x11);
    EXPECT_EQ(m68kFlatPeek(0xFF1004), 0x44);
    step();
    EXPECT_EQ(m68kD[1] & 0xFFFF, 0x1122u);
    EXPECT_EQ(m68kHalted, 0u);
    EXPECT_EQ(m68kA[7], stackTop);
}

TEST_F(SystemTest, NopAndResetOnlyCostTime)
{
    m68kD[0] = 0x5A5A5A5A;
    setFlags(1, 0, 1, 0, 1);
    code({0x4E71, 0x4E70});
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 132u);
    EXPECT_EQ(m68kD[0], 0x5A5A5A5Au);
    EXPECT_EQ(m68kSr, srSupervisorMask7);
    EXPECT_EQ(m68kFlagX + m68kFlagZ + m68kFlagC, 3u);
    EXPECT_EQ(m68kPc, codeAddress + 4);
}

}  // namespace
