// Program control: the designed branch and Scc times, DBcc's count on every path, the 24-bit
// masking of jump and return targets (and not of branch targets), LINK A7.
#include <gtest/gtest.h>

#include <vector>

#include "tests/m68k/flat_cpu_fixture.h"

namespace {

using ControlTest = FlatCpuTest;

TEST_F(ControlTest, BranchTimesDoNotDependOnTheOutcome)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> words;
        uint32_t z;  // Z flag before the branch
        uint32_t pc;
        uint32_t cycles;
    };
    const Case cases[] = {
        {"BNE.S taken", {0x6610}, 0, codeAddress + 2 + 0x10, 10},
        {"BNE.S not taken", {0x6610}, 1, codeAddress + 2, 10},
        {"BNE.W taken", {0x6600, 0x0100}, 0, codeAddress + 2 + 0x100, 8},
        {"BNE.W not taken", {0x6600, 0x0100}, 1, codeAddress + 4, 8},
        {"BRA.S", {0x6002}, 0, codeAddress + 4, 10},
        {"BRA.W", {0x6000, 0x0004}, 1, codeAddress + 2 + 4, 10},
        {"BRA.S to itself", {0x60FE}, 0, codeAddress, 10},
        {"BRA.S odd target", {0x60FF}, 0, codeAddress + 1, 10},
        {"BSR.S", {0x6108}, 0, codeAddress + 2 + 8, 20},
        {"BSR.W", {0x6100, 0xFFFE}, 0, codeAddress, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m68kA[7] = stackTop;
        m68kFlagZ = c.z;
        for (size_t i = 0; i < c.words.size(); ++i)
            m68kFlatPokeWord(codeAddress + 2 * static_cast<uint32_t>(i), c.words[i]);
        m68kPc = codeAddress;
        EXPECT_EQ(step(), c.cycles);
        EXPECT_EQ(m68kPc, c.pc);
    }
}

TEST_F(ControlTest, BsrPushesTheAddressAfterItsDisplacement)
{
    code({0x6108});  // BSR.S
    step();
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), codeAddress + 2);
    m68kA[7] = stackTop;
    code({0x6100, 0x0040});  // BSR.W
    step();
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), codeAddress + 4);
    EXPECT_EQ(m68kPc, codeAddress + 2 + 0x40);
}

TEST_F(ControlTest, SccCostsFourCyclesWhateverTheConditionAndDestination)
{
    struct Case {
        uint16_t opcode;
        uint32_t z;
        uint8_t value;
    };
    const Case cases[] = {
        {0x57C3, 1, 0xFF},  // SEQ D3
        {0x57C3, 0, 0x00},
        {0x50D0, 0, 0xFF},  // ST (A0)
        {0x51D0, 0, 0x00},  // SF (A0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        m68kD[3] = 0x11223344;
        m68kA[0] = 0xFF2000;
        m68kFlatPoke(0xFF2000, 0x5A);
        m68kFlagZ = c.z;
        code({c.opcode});
        EXPECT_EQ(step(), 4u);
        if ((c.opcode & 0x38) == 0) EXPECT_EQ(m68kD[3], 0x11223300u | c.value);
        else EXPECT_EQ(m68kFlatPeek(0xFF2000), c.value);
    }
}

TEST_F(ControlTest, SccThroughA7StepsByTwo)
{
    code({0x50DF, 0x51E7});  // ST (A7)+; SF -(A7)
    step();
    EXPECT_EQ(m68kA[7], stackTop + 2);
    EXPECT_EQ(m68kFlatPeek(stackTop), 0xFF);
    step();
    EXPECT_EQ(m68kA[7], stackTop);
    EXPECT_EQ(m68kFlatPeek(stackTop), 0x00);
}

// DBcc rewrites its cycle entry on every path; run the paths in turn on one opcode.
TEST_F(ControlTest, DbccCountsOnEveryPath)
{
    struct Case {
        const char* what;
        uint16_t opcode;
        uint32_t d0;
        uint32_t z;
        uint32_t d0After;
        uint32_t pc;
        uint32_t cycles;
    };
    const Case cases[] = {
        {"DBF expires", 0x51C8, 0x12340000, 0, 0x1234FFFF, codeAddress + 4, 14},
        {"DBF loops", 0x51C8, 0x12340005, 0, 0x12340004, codeAddress + 2 - 8, 10},
        {"DBF expires again", 0x51C8, 0xFFFF0000, 0, 0xFFFFFFFF, codeAddress + 4, 14},
        {"DBEQ condition true", 0x57C8, 0x00000003, 1, 0x00000003, codeAddress + 4, 12},
        {"DBEQ condition false", 0x57C8, 0x00000003, 0, 0x00000002, codeAddress + 2 - 8, 10},
        {"DBT", 0x50C8, 0x00000000, 0, 0x00000000, codeAddress + 4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m68kD[0] = c.d0;
        m68kFlagZ = c.z;
        code({c.opcode, 0xFFF8});
        EXPECT_EQ(step(), c.cycles);
        EXPECT_EQ(m68kD[0], c.d0After);
        EXPECT_EQ(m68kPc, c.pc);
    }
}

// Jump and return targets keep 24 bits; branch targets are not masked.
TEST_F(ControlTest, JumpsAndReturnsMaskThePcBranchesDoNot)
{
    m68kA[0] = 0xFF00F000;
    code({0x4ED0});  // JMP (A0)
    EXPECT_EQ(step(), 8u);
    EXPECT_EQ(m68kPc, 0x00F000u);

    m68kFlatPokeLong(stackTop, 0xAB001234);
    code({0x4E75});  // RTS
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(m68kPc, 0x001234u);
    EXPECT_EQ(m68kA[7], stackTop + 4);

    m68kA[1] = 0x7F000000;
    m68kA[7] = stackTop;
    code({0x4E91});  // JSR (A1)
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(m68kPc, 0u);
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), codeAddress + 2);

    code({0x6000, 0x7FFE}, 0xFFFFF0);  // BRA.W forward past the top of the 24-bit space
    step();
    EXPECT_EQ(m68kPc, 0xFFFFF2u + 0x7FFE);
}

TEST_F(ControlTest, JsrThroughA7UsesA7BeforeThePush)
{
    code({0x4EAF, 0x0004});  // JSR 4(A7)
    EXPECT_EQ(step(), 18u);
    EXPECT_EQ(m68kPc, stackTop + 4);
    EXPECT_EQ(m68kA[7], stackTop - 4);
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), codeAddress + 4);
}

TEST_F(ControlTest, RtrRestoresTheFlagsButNotTheSystemByte)
{
    m68kSr = 0x2300;
    m68kFlatPokeWord(stackTop, 0xFFFF);
    m68kFlatPokeLong(stackTop + 2, 0x00004000);
    code({0x4E77});
    EXPECT_EQ(step(), 20u);
    EXPECT_EQ(m68kSr, 0x2300);
    EXPECT_EQ(m68kFlagX & m68kFlagN & m68kFlagZ & m68kFlagV & m68kFlagC, 1u);
    EXPECT_EQ(m68kPc, 0x4000u);
    EXPECT_EQ(m68kA[7], stackTop + 6);
}

TEST_F(ControlTest, LinkAndUnlkBuildAndRemoveAFrame)
{
    m68kA[6] = 0x00001234;
    m68kA[7] = 0x00FFFE00;
    code({0x4E56, 0xFFF8, 0x4E5E});  // LINK A6,#-8; UNLK A6
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(m68kFlatPeekLong(0xFFFDFC), 0x00001234u);
    EXPECT_EQ(m68kA[6], 0x00FFFDFCu);
    EXPECT_EQ(m68kA[7], 0x00FFFDF4u);
    EXPECT_EQ(step(), 12u);
    EXPECT_EQ(m68kA[6], 0x00001234u);
    EXPECT_EQ(m68kA[7], 0x00FFFE00u);
}

// LINK A7 stores A7 as lowered by its own push (the real chip stores it from before the push);
// UNLK A7 ends with the long it read.
TEST_F(ControlTest, LinkAndUnlkOnA7)
{
    code({0x4E57, 0xFFF0});  // LINK A7,#-16
    step();
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), stackTop - 4);
    EXPECT_EQ(m68kA[7], stackTop - 4 - 16);

    m68kFlatPokeLong(0xFF6000, 0x00ABCDEF);
    m68kA[7] = 0xFF6000;
    code({0x4E5F});  // UNLK A7
    step();
    EXPECT_EQ(m68kA[7], 0x00ABCDEFu);
}

}  // namespace
