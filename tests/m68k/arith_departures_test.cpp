// The designed departures of the arithmetic families from the real 68000, which the vector test
// skips or masks: fixed multiply and divide times, division by zero without an exception, the
// BCD flag rules, the listed cycle counts, the encodings that run or stay unknown, and the
// data-dependent times of the register shifts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/m68k/flat_cpu_fixture.h"

namespace {

constexpr uint32_t dataAddress = 0x4000;

class M68kArithTest : public FlatCpuTest {
protected:
    // Places the words at codeAddress, runs one instruction and returns the cycles it cost.
    uint32_t run(const std::vector<uint16_t>& words)
    {
        for (size_t i = 0; i < words.size(); ++i) m68kFlatPokeWord(codeAddress + 2 * static_cast<uint32_t>(i), words[i]);
        m68kPc = codeAddress;
        return step();
    }
    uint32_t ccr() const
    {
        return m68kFlagC | m68kFlagV << 1 | m68kFlagZ << 2 | m68kFlagN << 3 | m68kFlagX << 4;
    }
};

constexpr uint32_t ccrX = 0x10, ccrN = 0x08, ccrZ = 0x04, ccrV = 0x02, ccrC = 0x01;

// --- multiply and divide -------------------------------------------------------------------------

struct TimedCase {
    const char* what;
    std::vector<uint16_t> code;
    uint32_t d0, d1;
    uint32_t cycles;
};

// The real chip's time grows with the operand bits (MUL) or the quotient (DIV); here each form
// costs its row, whatever the values, a zero divisor and an overflow included.
TEST_F(M68kArithTest, MultiplyAndDivideTakeTheirRowTimeWhateverTheOperands)
{
    const TimedCase cases[] = {
        {"MULU.W D1,D0 by 0", {0xC0C1}, 0x1234, 0, 70},
        {"MULU.W D1,D0 by 0xFFFF", {0xC0C1}, 0xFFFF, 0xFFFF, 70},
        {"MULS.W D1,D0 by 0x5555", {0xC1C1}, 0x5555, 0x5555, 70},
        {"MULS.W #imm,D0", {0xC1FC, 0xFFFF}, 0xFFFF, 0, 74},
        {"MULU.W (A0),D0", {0xC0D0}, 7, 0, 74},
        {"DIVU.W D1,D0 quotient 1", {0x80C1}, 5, 5, 140},
        {"DIVU.W D1,D0 quotient 0xFFFF", {0x80C1}, 0xFFFEFFFF, 0xFFFF, 140},
        {"DIVU.W D1,D0 overflow", {0x80C1}, 0x00010000, 1, 140},
        {"DIVU.W D1,D0 by zero", {0x80C1}, 1234, 0, 140},
        {"DIVS.W D1,D0 negative quotient", {0x81C1}, 0xFFFFFFF9, 2, 158},
        {"DIVS.W D1,D0 by zero", {0x81C1}, 1234, 0, 158},
        {"DIVS.W D1,D0 0x80000000 / -1", {0x81C1}, 0x80000000, 0xFFFF, 158},
        {"DIVS.W (A0),D0", {0x81D0}, 100, 0, 162},
        {"DIVS.W abs.L,D0", {0x81F9, 0x0000, 0x4000}, 100, 0, 170},
        {"DIVU.W d16(PC),D0", {0x80FA, 0x0010}, 100, 0, 148},
    };
    for (const TimedCase& t : cases) {
        SetUp();
        m68kD[0] = t.d0;
        m68kD[1] = t.d1;
        m68kA[0] = dataAddress;
        m68kFlatPokeWord(dataAddress, 3);
        EXPECT_EQ(run(t.code), t.cycles) << t.what;
        EXPECT_EQ(m68kCycleTable[t.code[0]], m68kBaseCycleTable[t.code[0]]) << t.what << ": entry rewritten";
    }
}

// A zero divisor gives the overflow outcome: N = V = 1, C = 0, Z and Dx as they were, X never
// touched, and no exception: nothing is stacked and the next instruction follows.
TEST_F(M68kArithTest, DivisionByZeroGivesTheOverflowOutcomeWithoutAnException)
{
    for (const uint16_t opcode : {uint16_t{0x80C1}, uint16_t{0x81C1}}) {  // DIVU.W D1,D0 and DIVS.W D1,D0
        for (const uint32_t z : {0u, 1u}) {
            SetUp();
            m68kFlatPokeLong(5 * 4, 0x00ABCDEF);  // the divide-by-zero vector must not be taken
            m68kD[0] = 0x12345678;
            m68kD[1] = 0xFFFF0000;  // the divisor is the low word only
            setFlags(1, 0, z, 0, 1);
            run({opcode});
            EXPECT_EQ(m68kD[0], 0x12345678u);
            EXPECT_EQ(ccr(), ccrX | ccrN | (z ? ccrZ : 0) | ccrV) << "opcode " << opcode << " Z " << z;
            EXPECT_EQ(m68kPc, codeAddress + 2);
            EXPECT_EQ(m68kA[7], stackTop);
            EXPECT_TRUE(m68kFlatWrites().empty());
            EXPECT_EQ(m68kHalted, 0u);
            EXPECT_EQ(errorCode, 0);
        }
    }
}

struct DivideCase {
    const char* what;
    uint16_t opcode;
    uint32_t dividend;
    uint16_t divisor;
    uint32_t result;
    uint32_t ccr;  // X clear before
};

TEST_F(M68kArithTest, DivideResultsAndOverflowAtTheEdges)
{
    const DivideCase cases[] = {
        {"DIVU 0x10000 / 2", 0x80C1, 0x00010000, 2, 0x00008000, ccrN},
        {"DIVU 0x10000 / 1 overflows", 0x80C1, 0x00010000, 1, 0x00010000, ccrN | ccrV},
        {"DIVU 0 / 5", 0x80C1, 0, 5, 0, ccrZ},
        {"DIVS -7 / 2", 0x81C1, 0xFFFFFFF9, 2, 0xFFFFFFFD, ccrN},
        {"DIVS 7 / -2", 0x81C1, 7, 0xFFFE, 0x0001FFFD, ccrN},
        {"DIVS -32768 / 1", 0x81C1, 0xFFFF8000, 1, 0x00008000, ccrN},
        {"DIVS 32768 / 1 overflows", 0x81C1, 0x00008000, 1, 0x00008000, ccrN | ccrV},
        // No 32-bit quotient exists; a host division would trap.
        {"DIVS 0x80000000 / -1 overflows", 0x81C1, 0x80000000, 0xFFFF, 0x80000000, ccrN | ccrV},
        {"DIVS 0x80000000 / 1 overflows", 0x81C1, 0x80000000, 1, 0x80000000, ccrN | ccrV},
        {"DIVS -32768 * 2 / -2 overflows", 0x81C1, 0xFFFF0000, 0xFFFE, 0xFFFF0000, ccrN | ccrV},
    };
    for (const DivideCase& t : cases) {
        SetUp();
        m68kD[0] = t.dividend;
        m68kD[1] = 0xABCD0000u | t.divisor;
        setFlags(0, 0, 0, 0, 1);
        run({t.opcode});
        EXPECT_EQ(m68kD[0], t.result) << t.what;
        EXPECT_EQ(ccr(), t.ccr) << t.what;
    }
}

TEST_F(M68kArithTest, MultiplyTakesTheLowWordsOnly)
{
    m68kD[0] = 0x1234FFFF;
    m68kD[1] = 0xABCDFFFF;
    setFlags(1, 0, 1, 1, 1);
    run({0xC0C1});  // MULU.W D1,D0
    EXPECT_EQ(m68kD[0], 0xFFFE0001u);
    EXPECT_EQ(ccr(), ccrX | ccrN);
    m68kD[0] = 0x00008000;
    m68kD[1] = 0x00007FFF;
    run({0xC1C1});  // MULS.W D1,D0
    EXPECT_EQ(m68kD[0], 0xC0008000u);
    EXPECT_EQ(ccr(), ccrX | ccrN);
}

// --- BCD -----------------------------------------------------------------------------------------

struct BcdCase {
    const char* what;
    uint16_t opcode;  // register form, D1 source (or NBCD D1), D0 destination
    uint8_t d, s;
    uint32_t ccrIn;
    uint8_t result;
    uint32_t ccrOut;
};

// ABCD clears N and V; SBCD and NBCD leave them as they were; all three only ever clear Z. The
// real chip derives N and V from the result. Digits above 9 go through the same steps.
TEST_F(M68kArithTest, BcdFlagRules)
{
    const BcdCase cases[] = {
        {"ABCD 45+38", 0xC101, 0x45, 0x38, ccrN | ccrV | ccrZ, 0x83, 0},
        {"ABCD 99+01 keeps Z", 0xC101, 0x99, 0x01, ccrZ | ccrN, 0x00, ccrZ | ccrX | ccrC},
        {"ABCD 00+00 without Z stays clear", 0xC101, 0x00, 0x00, ccrV, 0x00, 0},
        {"ABCD 99+99+X", 0xC101, 0x99, 0x99, ccrX, 0x99, ccrX | ccrC},
        {"ABCD 0A+00 (digit above 9)", 0xC101, 0x0A, 0x00, 0, 0x10, 0},
        {"SBCD 10-01 keeps N and V", 0x8101, 0x10, 0x01, ccrN | ccrV | ccrZ, 0x09, ccrN | ccrV},
        {"SBCD 00-01 borrows", 0x8101, 0x00, 0x01, ccrZ, 0x99, ccrX | ccrC},
        {"SBCD 00-00 keeps Z", 0x8101, 0x00, 0x00, ccrZ | ccrC, 0x00, ccrZ},
        {"SBCD 1A-00 (digit above 9)", 0x8101, 0x1A, 0x00, 0, 0x04, 0},
        {"NBCD 00 with X clear", 0x4801, 0, 0x00, ccrZ | ccrN, 0x00, ccrZ | ccrN},
        {"NBCD 00 with X set", 0x4801, 0, 0x00, ccrX | ccrZ | ccrV, 0x99, ccrX | ccrC | ccrV},
        {"NBCD 70", 0x4801, 0, 0x70, 0, 0x30, ccrX | ccrC},
        {"NBCD 01", 0x4801, 0, 0x01, ccrN, 0x99, ccrX | ccrC | ccrN},
    };
    for (const BcdCase& t : cases) {
        SetUp();
        m68kD[0] = 0xABCDEF00u | t.d;
        m68kD[1] = 0x12345600u | t.s;
        m68kSplitCcr(t.ccrIn);
        run({t.opcode});
        const uint32_t changed = t.opcode == 0x4801 ? m68kD[1] : m68kD[0];
        const uint32_t upper = t.opcode == 0x4801 ? 0x12345600u : 0xABCDEF00u;
        EXPECT_EQ(changed, upper | t.result) << t.what;
        EXPECT_EQ(ccr(), t.ccrOut) << t.what;
    }
}

// A multi-byte decimal addition by ABCD -(Ay),-(Ax) ends with Z set only when every byte of the
// result was zero.
TEST_F(M68kArithTest, AbcdChainKeepsZOnlyForAnAllZeroResult)
{
    struct Chain {
        uint32_t a, b, sum;
        uint32_t z;
    };
    for (const Chain& c : {Chain{0x00000001, 0x99999999, 0x00000000, 1}, Chain{0x00010000, 0x00990000, 0x01000000, 0}}) {
        SetUp();
        m68kFlatPokeLong(0x2000, c.a);
        m68kFlatPokeLong(0x3000, c.b);
        m68kA[0] = 0x2004;
        m68kA[1] = 0x3004;
        setFlags(0, 0, 1, 0, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(run({0xC308}), 18u);  // ABCD -(A0),-(A1)
        EXPECT_EQ(m68kFlatPeekLong(0x3000), c.sum);
        EXPECT_EQ(m68kFlagZ, c.z);
        EXPECT_EQ(m68kA[0], 0x2000u);
        EXPECT_EQ(m68kA[1], 0x3000u);
    }
}

TEST_F(M68kArithTest, AbcdThroughA7StepsByTwo)
{
    m68kFlatPoke(stackTop - 2, 0x12);
    m68kFlatPoke(stackTop - 4, 0x34);
    run({0xCF0F});  // ABCD -(A7),-(A7)
    EXPECT_EQ(m68kA[7], stackTop - 4);
    EXPECT_EQ(m68kFlatPeek(stackTop - 4), 0x46);
}

// --- cycle counts that differ from the real chip on purpose --------------------------------------

struct RowCycles {
    const char* what;
    uint16_t opcode;
    uint32_t cycles;
};

TEST_F(M68kArithTest, ListedCycleCountsDifferFromThePublishedTiming)
{
    const RowCycles rows[] = {
        {"ADD.L #imm,D0 (not 16)", 0xD0BC, 14},
        {"SUB.L #imm,D0 (not 16)", 0x90BC, 14},
        {"ADDA.L #imm,A0 (not 16)", 0xD1FC, 14},
        {"SUBA.L #imm,A0 (not 16)", 0x91FC, 14},
        {"AND.L #imm,D0 (not 16)", 0xC0BC, 14},
        {"OR.L #imm,D0 (not 16)", 0x80BC, 14},
        {"ADDQ.W #1,A0 (not 8)", 0x5248, 4},
        {"ADDQ.L #1,A0", 0x5288, 8},
        {"SUBQ.W #1,A0 (not 8)", 0x5348, 4},
        {"SUBQ.L #1,(A0) (not 20)", 0x5390, 16},
        {"SUBQ.L #1,(A0)+ (not 20)", 0x5398, 16},
        {"ADDQ.L #1,(A0)", 0x5290, 20},
        {"SUBX.B -(A0),-(A1) (not 18)", 0x9308, 8},
        {"SUBX.W -(A0),-(A1) (not 18)", 0x9348, 8},
        {"ADDX.W -(A0),-(A1)", 0xD348, 18},
        {"CMPA.W abs.W,A0 (not 14)", 0xB0F8, 12},
        {"ORI.L #imm,(A0) (not 28)", 0x0090, 30},
        {"ANDI.L #imm,(A0)", 0x0290, 28},
        {"ANDI.L #imm,d8(A0,Xn) (not 34)", 0x02B0, 24},
        {"EORI.L #imm,d8(A0,Xn)", 0x0AB0, 34},
        {"ORI.L #imm,d8(A0,Xn)", 0x00B0, 36},
        {"BCHG D1,D0 (any bit)", 0x0340, 8},
        {"BCLR D1,D0 (any bit)", 0x0380, 10},
        {"BSET D1,D0 (any bit)", 0x03C0, 8},
        {"BCHG #n,D0", 0x0840, 12},
        {"BCLR #n,D0", 0x0880, 14},
        {"BSET #n,D0", 0x08C0, 12},
    };
    for (const RowCycles& r : rows) {
        EXPECT_EQ(m68kBaseCycleTable[r.opcode], r.cycles) << r.what;
        EXPECT_EQ(m68kCycleTable[r.opcode], r.cycles) << r.what;
    }
    // ADDQ and SUBQ to An: one handler for .W and .L, each opcode with its own count, all 32 bits
    // changed and no flag.
    EXPECT_EQ(m68kOpTable[0x5048], m68kOpTable[0x5088]);
    EXPECT_EQ(m68kOpTable[0x5148], m68kOpTable[0x5188]);
    m68kA[0] = 0;
    setFlags(1, 1, 1, 1, 1);
    EXPECT_EQ(run({0x5348}), 4u);  // SUBQ.W #1,A0
    EXPECT_EQ(m68kA[0], 0xFFFFFFFFu);
    EXPECT_EQ(ccr(), 0x1Fu);
}

// --- encodings -----------------------------------------------------------------------------------

TEST_F(M68kArithTest, BtstWithAPcRelativeOrImmediateDestinationIsUnknown)
{
    std::vector<uint16_t> unknown = {0x083A, 0x083B};
    for (uint16_t dx = 0; dx < 8; ++dx)
        for (const uint16_t ea : {0x3A, 0x3B, 0x3C}) unknown.push_back(static_cast<uint16_t>(0x0100 | dx << 9 | ea));
    ASSERT_EQ(unknown.size(), 26u);
    for (const uint16_t opcode : unknown) EXPECT_EQ(m68kOpTable[opcode], &m68kUnknownOpcode) << std::hex << opcode;

    EXPECT_EQ(run({0x013C, 0x0001}), 0u);  // BTST D0,#imm
    EXPECT_EQ(errorCode, ERROR_CPU);
    EXPECT_EQ(m68kHalted, 1u);
    EXPECT_EQ(m68kPc, codeAddress + 2);
    // Register and memory destinations do have handlers.
    EXPECT_NE(m68kOpTable[0x0100], &m68kUnknownOpcode);
    EXPECT_NE(m68kOpTable[0x0839], &m68kUnknownOpcode);
}

// The SUB.W/.L Dn,abs rows and the BSET Dx,abs rows spill over bits 0-2: even ea values run the
// abs.W form, odd ones the abs.L form. ADD has no such spill.
TEST_F(M68kArithTest, InvalidEncodingsThatRunSubAndBsetAbsoluteForms)
{
    EXPECT_EQ(m68kOpTable[0xD17A], &m68kUnknownOpcode);
    for (const uint16_t base : {uint16_t{0x9178}, uint16_t{0x91B8}, uint16_t{0x01F8}}) {
        for (uint16_t ea = 2; ea < 8; ++ea) {
            const uint16_t opcode = static_cast<uint16_t>(base | ea | 0x0A00);  // register field 5
            EXPECT_EQ(m68kOpTable[opcode], m68kOpTable[base | (ea & 1)]) << std::hex << opcode;
            EXPECT_EQ(m68kCycleTable[opcode], m68kCycleTable[base | (ea & 1)]) << std::hex << opcode;
        }
    }

    m68kD[0] = 3;
    m68kFlatPokeWord(0x1234, 10);
    EXPECT_EQ(run({0x917A, 0x1234}), 16u);  // runs as SUB.W D0,(0x1234).W
    EXPECT_EQ(m68kFlatPeekWord(0x1234), 7u);
    EXPECT_EQ(m68kPc, codeAddress + 4);

    m68kD[1] = 9;
    EXPECT_EQ(run({0x03FD, 0x0000, 0x1240}), 20u);  // runs as BSET D1,(0x00001240).L
    EXPECT_EQ(m68kFlatPeek(0x1240), 0x02);
    EXPECT_EQ(m68kPc, codeAddress + 6);
}

// --- shift and rotate times ----------------------------------------------------------------------

struct ShiftCase {
    const char* what;
    uint16_t opcode;  // count in D1 or in the opcode, operand D0
    uint32_t d0, d1;
    uint32_t ccrIn;
    uint32_t result;
    uint32_t ccrOut;
    uint32_t cycles;
};

// 6 + 2n cycles (8 + 2n for a long), written on every path: a count of 0, counts beyond the
// operand size and the immediate 8 included.
TEST_F(M68kArithTest, RegisterShiftsWriteTheirTimeForEveryCount)
{
    const ShiftCase cases[] = {
        {"ASL.B #1", 0xE300, 0x00000040, 0, 0, 0x00000080, ccrN | ccrV, 8},
        {"ASL.W #2 of C000", 0xE540, 0x0000C000, 0, 0, 0x00000000, ccrX | ccrZ | ccrV | ccrC, 10},
        {"ASL.W #2 of E000", 0xE540, 0x0000E000, 0, 0, 0x00008000, ccrX | ccrN | ccrC, 10},
        {"ASL.L D1=32", 0xE3A0, 1, 32, 0, 0, ccrX | ccrZ | ccrV | ccrC, 72},
        {"ASL.L D1=33", 0xE3A0, 1, 33, ccrX, 0, ccrZ | ccrV, 74},
        {"ASR.B #8", 0xE000, 0x00000080, 0, 0, 0x000000FF, ccrX | ccrN | ccrC, 22},
        {"LSR.L D1=0x40 (count 0)", 0xE2A8, 0x80000000, 0x40, ccrX | ccrC | ccrV, 0x80000000, ccrX | ccrN, 8},
        {"LSL.W D1=16", 0xE368, 0xABCD0001, 16, 0, 0xABCD0000, ccrX | ccrZ | ccrC, 38},
        {"LSL.L D1=63", 0xE3A8, 0xFFFFFFFF, 63, ccrX, 0, ccrZ, 134},
        {"ROL.W #8", 0xE158, 0x00001234, 0, ccrX, 0x00003412, ccrX, 22},
        {"ROR.B D1=8", 0xE238, 0x00000081, 8, 0, 0x00000081, ccrN | ccrC, 22},
        {"ROL.L D1=32", 0xE3B8, 0x80000001, 32, 0, 0x80000001, ccrN | ccrC, 72},
        {"ROXL.B D1=9", 0xE330, 0, 9, ccrX, 0, ccrX | ccrZ | ccrC, 24},
        {"ROXR.W D1=0 copies X into C", 0xE270, 0x00001234, 0, ccrX | ccrV, 0x00001234, ccrX | ccrC, 6},
        {"ROXR.L D1=33 is a full ring", 0xE2B0, 0x12345678, 33, ccrX, 0x12345678, ccrX | ccrC, 74},
        {"ROXL.L D1=1", 0xE3B0, 0x80000000, 1, 0, 0, ccrX | ccrZ | ccrC, 10},
    };
    for (const ShiftCase& t : cases) {
        SetUp();
        m68kD[0] = t.d0;
        m68kD[1] = t.d1;
        m68kSplitCcr(t.ccrIn);
        // A large time left in the entry by an earlier run must not survive a smaller count.
        m68kCycleTable[t.opcode] = 999;
        EXPECT_EQ(run({t.opcode}), t.cycles) << t.what;
        EXPECT_EQ(m68kD[0], t.result) << t.what;
        EXPECT_EQ(ccr(), t.ccrOut) << t.what;
    }
}

TEST_F(M68kArithTest, MemoryShiftMovesAWordByOneBitAtItsRowTime)
{
    m68kA[0] = dataAddress;
    m68kFlatPokeWord(dataAddress, 0x8001);
    EXPECT_EQ(run({0xE2D8}), 12u);  // LSR.W (A0)+
    EXPECT_EQ(m68kFlatPeekWord(dataAddress), 0x4000u);
    EXPECT_EQ(ccr(), ccrX | ccrC);
    EXPECT_EQ(m68kA[0], dataAddress + 2);
    EXPECT_EQ(m68kCycleTable[0xE2D8], 12u);
}

}  // namespace
