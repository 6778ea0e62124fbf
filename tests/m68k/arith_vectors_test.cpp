// The public 68000 vectors of the arithmetic families: add and subtract, compare/test/clear/
// negate/extend, multiply and divide, BCD, logic, shifts and rotates, bit instructions and TAS,
// on the flat test bus and with the one departures table of tests/support/m68k_vectors.cpp.
#include <gtest/gtest.h>

#include "tests/support/m68k_vectors.h"

namespace {

// Runs one parameterized test over files of 68000 instruction vectors, one file per instruction or
// per instruction and operand size. The fixture holds no state; its parameter is the file name,
// which the test body hands to the shared checker in the test support code. The instantiations
// below supply the names, grouped by instruction family, so an instruction is covered here only if
// its name is in one of these lists.
class M68kArithVectorFile : public ::testing::TestWithParam<const char*> {};

// GetParam returns the name from the list, for instance "ADDX.w", so each file passes or fails as
// a test of its own.
TEST_P(M68kArithVectorFile, MatchesTheRealChipOutsideTheDepartures) { m68kCheckVectorFile(GetParam()); }

INSTANTIATE_TEST_SUITE_P(AddSub, M68kArithVectorFile,
                         ::testing::Values("ADD.b", "ADD.w", "ADD.l", "ADDA.w", "ADDA.l", "ADDX.b", "ADDX.w",
                                           "ADDX.l", "SUB.b", "SUB.w", "SUB.l", "SUBA.w", "SUBA.l", "SUBX.b",
                                           "SUBX.w", "SUBX.l"),
                         m68kVectorFileTestName);

INSTANTIATE_TEST_SUITE_P(Compare, M68kArithVectorFile,
                         ::testing::Values("CMP.b", "CMP.w", "CMP.l", "CMPA.w", "CMPA.l", "TST.b", "TST.w", "TST.l",
                                           "CLR.b", "CLR.w", "CLR.l", "NEG.b", "NEG.w", "NEG.l", "NEGX.b", "NEGX.w",
                                           "NEGX.l", "EXT.w", "EXT.l"),
                         m68kVectorFileTestName);

// These names carry no size suffix, unlike those of the families above.
INSTANTIATE_TEST_SUITE_P(MulDiv, M68kArithVectorFile, ::testing::Values("MULU", "MULS", "DIVU", "DIVS"),
                         m68kVectorFileTestName);

INSTANTIATE_TEST_SUITE_P(Bcd, M68kArithVectorFile, ::testing::Values("ABCD", "SBCD", "NBCD"), m68kVectorFileTestName);

INSTANTIATE_TEST_SUITE_P(Logic, M68kArithVectorFile,
                         ::testing::Values("AND.b", "AND.w", "AND.l", "OR.b", "OR.w", "OR.l", "EOR.b", "EOR.w",
                                           "EOR.l", "NOT.b", "NOT.w", "NOT.l"),
                         m68kVectorFileTestName);

INSTANTIATE_TEST_SUITE_P(Shift, M68kArithVectorFile,
                         ::testing::Values("ASL.b", "ASL.w", "ASL.l", "ASR.b", "ASR.w", "ASR.l", "LSL.b", "LSL.w",
                                           "LSL.l", "LSR.b", "LSR.w", "LSR.l", "ROL.b", "ROL.w", "ROL.l", "ROR.b",
                                           "ROR.w", "ROR.l", "ROXL.b", "ROXL.w", "ROXL.l", "ROXR.b", "ROXR.w",
                                           "ROXR.l"),
                         m68kVectorFileTestName);

INSTANTIATE_TEST_SUITE_P(Bit, M68kArithVectorFile, ::testing::Values("BTST", "BCHG", "BCLR", "BSET", "TAS"),
                         m68kVectorFileTestName);

}  // namespace
