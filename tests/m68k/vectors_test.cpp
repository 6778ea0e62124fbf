// The public 68000 vectors of the data movement, MOVEM/MOVEP, status register, system, trap
// and program control instructions, on the flat test bus.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/m68k_vectors.h"

namespace {

// The parameter is an instruction name such as "MOVE.b". The one TEST_P below hands it to
// m68kCheckVectorFile, so every name in the lists at the end of the file becomes a test of its
// own.
class M68kVectorFile : public ::testing::TestWithParam<const char*> {};

TEST_P(M68kVectorFile, MatchesTheRealChipOutsideTheDepartures) { m68kCheckVectorFile(GetParam()); }

// The comparison itself: a hand-made NOP test passes as recorded and fails on any changed field.
TEST(M68kVectorHarness, ComparesEveryFieldAndSkipsOnlyByTheTable)
{
    // The recorded PC runs four bytes ahead of the instruction: the opcode lies at 0x1000, so the
    // vector starts at 0x1004 and ends at 0x1006 after a two-byte NOP. The opcode stands both in
    // prefetch[0] and in RAM, and the two must agree.
    M68kVector nop;
    nop.name = "hand-made NOP";
    nop.initial.sr = nop.final.sr = 0x2700;
    nop.initial.ssp = nop.final.ssp = 0x00FF0000;
    nop.initial.d[3] = nop.final.d[3] = 0x12345678;
    nop.initial.pc = 0x1004;
    nop.final.pc = 0x1006;
    nop.initial.prefetch[0] = 0x4E71;
    nop.initial.ram = {{0x1000, 0x4E}, {0x1001, 0x71}};
    nop.final.ram = nop.initial.ram;
    nop.cycles = 4;
    // This test has no fixture, so it installs the flat bus itself before the first vector runs
    // and removes it at the end.
    m68kFlatBusInstall();
    EXPECT_EQ(m68kRunVector("NOP", nop).outcome, M68kVectorOutcome::Passed);

    // Each variant starts again from the passing vector, so exactly one field differs and a Failed
    // outcome can come from that field alone.
    M68kVector changed = nop;
    changed.final.d[3] ^= 1;
    EXPECT_EQ(m68kRunVector("NOP", changed).outcome, M68kVectorOutcome::Failed);
    changed = nop;
    changed.final.pc += 2;
    EXPECT_EQ(m68kRunVector("NOP", changed).outcome, M68kVectorOutcome::Failed);
    changed = nop;
    // Bit 2 of the status register is Z, so this shows that a single wrong flag is enough to fail.
    changed.final.sr ^= 0x0004;
    EXPECT_EQ(m68kRunVector("NOP", changed).outcome, M68kVectorOutcome::Failed);
    changed = nop;
    changed.cycles = 6;
    EXPECT_EQ(m68kRunVector("NOP", changed).outcome, M68kVectorOutcome::Failed);
    changed = nop;
    changed.final.ram[1].second = 0x72;
    EXPECT_EQ(m68kRunVector("NOP", changed).outcome, M68kVectorOutcome::Failed);

    // A write that the final RAM list does not name must have stored 0.
    M68kVector store = nop;
    // D0 is still 0 here, so the store puts 0 at 0x2000, an address that final.ram leaves out, and
    // the vector passes.
    store.initial.prefetch[0] = 0x1080;  // MOVE.B D0,(A0)
    store.initial.ram = {{0x1000, 0x10}, {0x1001, 0x80}};
    store.final.ram = store.initial.ram;
    store.initial.a[0] = store.final.a[0] = 0x2000;
    store.cycles = 8;
    store.final.sr = 0x2704;  // Z: D0's low byte is 0
    EXPECT_EQ(m68kRunVector("MOVE.b", store).outcome, M68kVectorOutcome::Passed);
    // Now 0x55 is stored. The expected SR loses Z to match, which leaves the unlisted byte at
    // 0x2000 as the one mismatch.
    store.initial.d[0] = store.final.d[0] = 0x55;
    store.final.sr = 0x2700;
    EXPECT_EQ(m68kRunVector("MOVE.b", store).outcome, M68kVectorOutcome::Failed);
    store.final.ram.emplace_back(0x2000, 0x55);
    EXPECT_EQ(m68kRunVector("MOVE.b", store).outcome, M68kVectorOutcome::Passed);

    // Apart from the flag this is the passing NOP, so the Skipped outcome comes from addressError,
    // and the reported rule must be the first entry of the departures table.
    changed = nop;
    changed.addressError = true;
    const M68kVectorResult skipped = m68kRunVector("NOP", changed);
    EXPECT_EQ(skipped.outcome, M68kVectorOutcome::Skipped);
    ASSERT_NE(skipped.skipRule, nullptr);
    EXPECT_EQ(std::string(skipped.skipRule), M68K_DEPARTURES[0].rule);
    m68kFlatBusRemove();
}

// The names contain dots, which GoogleTest does not accept in a test name, so the suites pass
// m68kVectorFileTestName as the name generator.
INSTANTIATE_TEST_SUITE_P(Move, M68kVectorFile,
                         ::testing::Values("MOVE.b", "MOVE.w", "MOVE.l", "MOVEA.w", "MOVEA.l", "MOVE.q", "LEA", "PEA",
                                           "EXG", "SWAP"),
                         m68kVectorFileTestName);
INSTANTIATE_TEST_SUITE_P(Movem, M68kVectorFile,
                         ::testing::Values("MOVEM.w", "MOVEM.l", "MOVEP.w", "MOVEP.l"), m68kVectorFileTestName);
INSTANTIATE_TEST_SUITE_P(System, M68kVectorFile,
                         ::testing::Values("ANDItoCCR", "ANDItoSR", "EORItoCCR", "EORItoSR", "ORItoCCR", "ORItoSR",
                                           "MOVEtoCCR", "MOVEtoSR", "MOVEfromSR", "MOVEfromUSP", "MOVEtoUSP", "RTE",
                                           "STOP", "TRAP", "TRAPV", "ILLEGAL_LINEA", "ILLEGAL_LINEF", "CHK", "NOP",
                                           "RESET"),
                         m68kVectorFileTestName);
INSTANTIATE_TEST_SUITE_P(Control, M68kVectorFile,
                         ::testing::Values("Bcc", "BSR", "DBcc", "Scc", "JMP", "JSR", "RTS", "RTR", "LINK", "UNLINK"),
                         m68kVectorFileTestName);

}  // namespace
