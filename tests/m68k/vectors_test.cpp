// The public 68000 vectors of the data movement, MOVEM/MOVEP, status register, system, trap
// and program control instructions, on the flat test bus.
#include <gtest/gtest.h>

#include "tests/support/m68k_vectors.h"

namespace {

class M68kVectorFile : public ::testing::TestWithParam<const char*> {};

TEST_P(M68kVectorFile, MatchesTheRealChipOutsideTheDepartures) { m68kCheckVectorFile(GetParam()); }

std::string fileTestName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Move, M68kVectorFile,
                         ::testing::Values("MOVE.b", "MOVE.w", "MOVE.l", "MOVEA.w", "MOVEA.l", "MOVE.q", "LEA", "PEA",
                                           "EXG", "SWAP"),
                         fileTestName);
INSTANTIATE_TEST_SUITE_P(Movem, M68kVectorFile,
                         ::testing::Values("MOVEM.w", "MOVEM.l", "MOVEP.w", "MOVEP.l"), fileTestName);
INSTANTIATE_TEST_SUITE_P(System, M68kVectorFile,
                         ::testing::Values("ANDItoCCR", "ANDItoSR", "EORItoCCR", "EORItoSR", "ORItoCCR", "ORItoSR",
                                           "MOVEtoCCR", "MOVEtoSR", "MOVEfromSR", "MOVEfromUSP", "MOVEtoUSP", "RTE",
                                           "STOP", "TRAP", "TRAPV", "ILLEGAL_LINEA", "ILLEGAL_LINEF", "CHK", "NOP",
                                           "RESET"),
                         fileTestName);
INSTANTIATE_TEST_SUITE_P(Control, M68kVectorFile,
                         ::testing::Values("Bcc", "BSR", "DBcc", "Scc", "JMP", "JSR", "RTS", "RTR", "LINK", "UNLINK"),
                         fileTestName);

}  // namespace
