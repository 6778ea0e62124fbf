// Data movement, MOVEM and MOVEP: the row-layout quirks, the designed departures and the edge
// cases that the public vectors cannot show (write order, cycle-table rewrites, exact values).
#include <gtest/gtest.h>

#include <vector>

#include "tests/m68k/flat_cpu_fixture.h"

namespace {

using MoveTest = FlatCpuTest;

// MOVE.B rows with an abs.W or abs.L destination cover every destination register field: even
// fields run the abs.W handler (one extension word), odd fields the abs.L handler (a long).
TEST_F(MoveTest, ByteMoveToModeSevenRunsAsAbsWOnEvenFieldsAndAbsLOnOddFields)
{
    struct Case {
        std::vector<uint16_t> words;  // opcode and extension words
        uint32_t target;
        uint8_t value;
        uint32_t cycles;
    };
    // D0's low byte is 0xA5; abs.W 0x9000 is 0xFFFF9000.
    const Case cases[] = {
        {{0x11C0, 0x9000}, 0xFF9000, 0xA5, 12},          // field 0: abs.W
        {{0x15C0, 0x9000}, 0xFF9000, 0xA5, 12},          // field 2
        {{0x1DC0, 0x9000}, 0xFF9000, 0xA5, 12},          // field 6
        {{0x13C0, 0x00FF, 0x1234}, 0xFF1234, 0xA5, 16},  // field 1: abs.L
        {{0x17C0, 0x00FF, 0x1234}, 0xFF1234, 0xA5, 16},  // field 3
        {{0x1FC0, 0x00FF, 0x1234}, 0xFF1234, 0xA5, 16},  // field 7
        {{0x19FC, 0x005A, 0x9000}, 0xFF9000, 0x5A, 16},  // field 4, #imm source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        m68kFlatClear();
        m68kD[0] = 0x123456A5;
        for (size_t i = 0; i < c.words.size(); ++i) m68kFlatPokeWord(codeAddress + 2 * static_cast<uint32_t>(i), c.words[i]);
        m68kPc = codeAddress;
        EXPECT_EQ(step(), c.cycles);
        EXPECT_EQ(m68kHalted, 0u);
        EXPECT_EQ(m68kFlatPeek(c.target), c.value);
        EXPECT_EQ(m68kPc, codeAddress + 2 * static_cast<uint32_t>(c.words.size()));
    }
}

TEST_F(MoveTest, ExactlyThreeHundredEighteenInvalidByteDestinationsRun)
{
    // MOVE.B with destination mode 7 and register field 2-7; valid sources are modes 0 and 2-6
    // with any register and mode 7 with field 0-4.
    int handled = 0;
    for (uint32_t field = 2; field < 8; ++field) {
        for (uint32_t source = 0; source < 64; ++source) {
            const uint16_t opcode = static_cast<uint16_t>(0x1000 | field << 9 | 7 << 6 | source);
            if (m68kOpTable[opcode] != &m68kUnknownOpcode) ++handled;
        }
    }
    EXPECT_EQ(handled, 318);
}

// Opcodes next to the rows of these families that no row covers.
TEST_F(MoveTest, EncodingsWithoutARowLatchErrorSixAndExecutionGoesOn)
{
    const uint16_t unknown[] = {
        0x35C0, 0x27C0,          // MOVE.W / MOVE.L to mode 7 field 2 and 3
        0x1008,                  // MOVE.B An,Dn
        0x1040,                  // MOVEA.B
        0x113D,                  // MOVE.B with mode 7 field 5 as source
        0x7100,                  // MOVEQ with bit 8 set
        0x41C0, 0x41C8, 0x41D8, 0x41E0, 0x41FC,  // LEA Dn, An, (An)+, -(An), #imm
        0x4848, 0x4858, 0x4860, 0x487C,          // PEA An, (An)+, -(An), #imm
        0x4898, 0x48D8, 0x4CA0, 0x4CE0, 0x4CBC,  // MOVEM list,(An)+ / -(An),list / #imm
        0x4AFC,                                  // ILLEGAL
    };
    for (const uint16_t opcode : unknown) {
        SCOPED_TRACE(opcode);
        clearError();
        m68kHalted = 0;
        code({opcode, opNop});
        EXPECT_EQ(step(), 0u);
        EXPECT_EQ(errorCode, ERROR_CPU);
        EXPECT_EQ(m68kHalted, 1u);
        EXPECT_EQ(m68kPc, codeAddress + 2);
    }
}

TEST_F(MoveTest, MovemSaveAndRestoreOfFifteenRegisters)
{
    for (int i = 0; i < 8; ++i) m68kD[i] = 0xD0000000u + static_cast<uint32_t>(i);
    for (int i = 0; i < 7; ++i) m68kA[i] = 0xA0000000u + static_cast<uint32_t>(i);
    code({0x48E7, 0xFFFE});  // MOVEM.L D0-D7/A0-A6,-(A7)
    EXPECT_EQ(step(), 128u);
    EXPECT_EQ(m68kA[7], stackTop - 60);
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 60), 0xD0000000u);  // D0 lowest
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), 0xA0000006u);   // A6 highest

    for (int i = 0; i < 8; ++i) m68kD[i] = 0;
    for (int i = 0; i < 7; ++i) m68kA[i] = 0;
    code({0x4CDF, 0x7FFF});  // MOVEM.L (A7)+,D0-D7/A0-A6
    EXPECT_EQ(step(), 132u);
    EXPECT_EQ(m68kA[7], stackTop);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m68kD[i], 0xD0000000u + static_cast<uint32_t>(i));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m68kA[i], 0xA0000000u + static_cast<uint32_t>(i));
}

// The handler writes its count on every run, so a later run with fewer registers is cheaper.
TEST_F(MoveTest, MovemCyclesFollowEachRunsRegisterCount)
{
    struct Case {
        uint16_t mask;
        uint32_t cycles;
    };
    const Case cases[] = {{0x00FF, 8 + 4 * 8}, {0x0000, 8}, {0x0101, 8 + 4 * 2}, {0xFFFF, 8 + 4 * 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        m68kA[1] = 0xFF0000;
        code({0x4891, c.mask});  // MOVEM.W list,(A1)
        EXPECT_EQ(step(), c.cycles);
        EXPECT_EQ(m68kCycleTable[0x4891], c.cycles);
    }
}

TEST_F(MoveTest, MovemWithAnEmptyMaskChangesNoRegister)
{
    const uint16_t opcodes[] = {0x48A0, 0x4C98, 0x48E0, 0x4CD8};  // -(A0) and (A0)+, .W and .L
    for (const uint16_t opcode : opcodes) {
        SCOPED_TRACE(opcode);
        m68kA[0] = 0xFF4000;
        code({opcode, 0x0000});
        EXPECT_EQ(step(), m68kBaseCycleTable[opcode]);
        EXPECT_EQ(m68kA[0], 0xFF4000u);
        EXPECT_TRUE(m68kFlatWrites().empty());
    }
}

// The emulator stores An as lowered so far; the real chip stores the initial An.
TEST_F(MoveTest, MovemToPreDecrementStoresItsOwnRegisterAsLowered)
{
    m68kA[0] = 0xFF4000;
    code({0x48A0, 0x0080});  // MOVEM.W A0,-(A0): bit 7 is A0 in the reversed mask
    step();
    EXPECT_EQ(m68kA[0], 0xFF3FFEu);
    EXPECT_EQ(m68kFlatPeekWord(0xFF3FFE), 0x3FFEu);

    m68kA[2] = 0xFF5000;
    m68kD[0] = 0x12345678;
    code({0x48E2, 0x8020});  // MOVEM.L D0/A2,-(A2): A2 is stored first, then D0
    step();
    EXPECT_EQ(m68kA[2], 0xFF4FF8u);
    EXPECT_EQ(m68kFlatPeekLong(0xFF4FFC), 0xFF4FFCu);
    EXPECT_EQ(m68kFlatPeekLong(0xFF4FF8), 0x12345678u);
}

TEST_F(MoveTest, MovemLoadsSignExtendWordsAndKeepTheRunningAddressApart)
{
    m68kFlatPokeWord(0xFF2000, 0x8000);
    m68kFlatPokeWord(0xFF2002, 0x1234);
    m68kA[0] = 0xFF2000;
    code({0x4C98, 0x0001});  // MOVEM.W (A0)+,D0
    step();
    EXPECT_EQ(m68kD[0], 0xFFFF8000u);
    EXPECT_EQ(m68kA[0], 0xFF2002u);

    m68kA[0] = 0xFF2000;
    code({0x4C98, 0x0100});  // MOVEM.W (A0)+,A0: only stepped, not loaded
    step();
    EXPECT_EQ(m68kA[0], 0xFF2002u);

    m68kFlatPokeLong(0xFF3000, 0x00AA0000);
    m68kFlatPokeLong(0xFF3004, 0x00BB0000);
    m68kA[0] = 0xFF3000;
    code({0x4CD0, 0x0300});  // MOVEM.L (A0),A0/A1: A1 from old A0 + 4
    step();
    EXPECT_EQ(m68kA[0], 0x00AA0000u);
    EXPECT_EQ(m68kA[1], 0x00BB0000u);
}

// The PC-relative base is the displacement word, which follows the mask.
TEST_F(MoveTest, MovemPcRelativeBaseIsTheDisplacementWord)
{
    m68kFlatPokeLong(codeAddress + 4 + 0x10, 0xCAFEF00D);
    code({0x4CFA, 0x0001, 0x0010});  // MOVEM.L d16(PC),D0
    step();
    EXPECT_EQ(m68kD[0], 0xCAFEF00Du);
    EXPECT_EQ(m68kPc, codeAddress + 6);
}

// MOVEP writes the low-order byte first; the bytes still land big-endian.
TEST_F(MoveTest, MovepWritesLowByteFirstIntoAlternateBytes)
{
    m68kA[0] = 0xFF1000;
    m68kD[0] = 0x1234;
    code({0x0188, 0x0000});  // MOVEP.W D0,0(A0)
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(m68kFlatWrites(), (std::vector<uint32_t>{0xFF1002, 0xFF1000}));
    EXPECT_EQ(m68kFlatPeek(0xFF1000), 0x12);
    EXPECT_EQ(m68kFlatPeek(0xFF1002), 0x34);
    EXPECT_EQ(m68kFlatPeek(0xFF1001), 0x00);

    m68kFlatClear();
    m68kD[1] = 0x11223344;
    code({0x03C8, 0x0010});  // MOVEP.L D1,16(A0)
    EXPECT_EQ(step(), 24u);
    EXPECT_EQ(m68kFlatWrites(), (std::vector<uint32_t>{0xFF1016, 0xFF1014, 0xFF1012, 0xFF1010}));

    m68kD[2] = 0xFFFFFFFF;
    code({0x0548, 0x0010});  // MOVEP.L 16(A0),D2
    step();
    EXPECT_EQ(m68kD[2], 0x11223344u);
    m68kD[3] = 0xABCD0000;
    code({0x0708, 0x0010});  // MOVEP.W 16(A0),D3: the upper word stays
    step();
    EXPECT_EQ(m68kD[3], 0xABCD1122u);
}

// The index word: register field & 7 (bit 15 picks An), bit 11 the long index, bits 8-10
// ignored, a signed byte displacement; a write forms its address by the same rule as a read.
TEST_F(MoveTest, IndexExtensionWordFormsTheSameAddressForReadsAndWrites)
{
    struct Case {
        const char* what;
        uint16_t extension;
        uint32_t address;
    };
    const uint32_t a0 = 0x00FF0000;
    const Case cases[] = {
        {"A1.W sign-extended", 0x9004, a0 + 0xFFFF8000u + 4},
        {"A1.L", 0x9804, a0 + 0x00018000u + 4},
        {"A1.W with bits 8-10 set", 0x9704, a0 + 0xFFFF8000u + 4},
        {"D2.W, displacement -2", 0x20FE, a0 + 0x00000010u - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m68kFlatClear();
        m68kA[0] = a0;
        m68kA[1] = 0x00018000;
        m68kD[2] = 0xABCD0010;
        m68kFlatPokeWord(c.address, 0x5A5A);
        m68kD[0] = 0x1234;
        code({0x3030, c.extension});  // MOVE.W 0(A0,Xn),D0
        EXPECT_EQ(step(), 14u);
        EXPECT_EQ(m68kD[0], 0x5A5Au);
        m68kD[3] = 0x00007E7E;
        code({0x3183, c.extension});  // MOVE.W D3,0(A0,Xn)
        EXPECT_EQ(step(), 14u);
        EXPECT_EQ(m68kFlatPeekWord(c.address), 0x7E7Eu);
        EXPECT_EQ(m68kFlatWrites().size(), 2u);
    }
}

TEST_F(MoveTest, PeaOfA7PushesTheOldA7)
{
    code({0x4857});  // PEA (A7)
    EXPECT_EQ(step(), 14u);
    EXPECT_EQ(m68kA[7], stackTop - 4);
    EXPECT_EQ(m68kFlatPeekLong(stackTop - 4), stackTop);
}

TEST_F(MoveTest, LeaKeepsTheFull32BitAddress)
{
    code({0x41F9, 0xFF12, 0x3456});  // LEA 0xFF123456,A0
    EXPECT_EQ(step(), 12u);
    EXPECT_EQ(m68kA[0], 0xFF123456u);
    m68kFlatPoke(0x123456, 0x77);
    code({0x1010});  // MOVE.B (A0),D0 reaches 0x123456
    step();
    EXPECT_EQ(m68kD[0] & 0xFF, 0x77u);
}

}  // namespace
