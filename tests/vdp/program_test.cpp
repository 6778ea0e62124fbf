// Small hand-assembled 68000 programs that drive the VDP as a cartridge does, run by the frame
// scheduler: H-interrupt lines, interrupts held by the mask and taken later, V before H, the
// three DMA kinds started from the bus, the odd VRAM address write and the frame-mode latch shift.
#include <gtest/gtest.h>

#include <vector>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "machine/scheduler.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"

namespace {

constexpr uint32_t mainCode = 0x200;
constexpr uint32_t vIntCode = 0x300;
constexpr uint32_t hIntCode = 0x400;
constexpr uint32_t romPatternStart = 0x10000;
constexpr uint32_t vdpData = 0xC00000;
constexpr uint32_t vdpCtrl = 0xC00004;
constexpr uint32_t vdpHv = 0xC00008;
constexpr uint32_t logStart = 0xFF0100;    // bytes the handlers append through A0
constexpr uint32_t vIntCount = 0xFF0080;   // a word the V handler counts in
constexpr uint32_t statusSeen = 0xFF0082;  // the status word the V handler saw
constexpr uint32_t vSeen = 0xFF0084;       // the V counter byte the V handler saw

uint8_t romPattern(uint32_t address)
{
    return static_cast<uint8_t>((address & 0xFF) ^ 0xC3);
}

// A tiny assembler for the few instructions these programs need.
struct Code {
    std::vector<uint16_t> words;
    Code& w(uint16_t v) { words.push_back(v); return *this; }
    Code& l(uint32_t v) { return w(static_cast<uint16_t>(v >> 16)).w(static_cast<uint16_t>(v)); }
    Code& moveSr(uint16_t sr) { return w(0x46FC).w(sr); }                           // MOVE.W #sr,SR
    Code& moveW(uint16_t v, uint32_t to) { return w(0x33FC).w(v).l(to); }          // MOVE.W #v,(xxx).L
    Code& moveL(uint32_t v, uint32_t to) { return w(0x23FC).l(v).l(to); }          // MOVE.L #v,(xxx).L
    Code& moveWAbs(uint32_t from, uint32_t to) { return w(0x33F9).l(from).l(to); } // MOVE.W (xxx).L,(xxx).L
    Code& moveBAbs(uint32_t from, uint32_t to) { return w(0x13F9).l(from).l(to); } // MOVE.B (xxx).L,(xxx).L
    Code& moveBToLog(uint32_t from) { return w(0x10F9).l(from); }                  // MOVE.B (xxx).L,(A0)+
    Code& markLog(uint8_t v) { return w(0x10FC).w(v); }                            // MOVE.B #v,(A0)+
    Code& leaA0(uint32_t a) { return w(0x41F9).l(a); }                             // LEA (xxx).L,A0
    Code& addqW(uint32_t at) { return w(0x5279).l(at); }                           // ADDQ.W #1,(xxx).L
    Code& moveWD0(uint16_t v) { return w(0x303C).w(v); }                           // MOVE.W #v,D0
    Code& addqBD0() { return w(0x5200); }                                          // ADDQ.B #1,D0
    Code& moveD0(uint32_t to) { return w(0x33C0).l(to); }                          // MOVE.W D0,(xxx).L
    Code& reg(int n, uint8_t v) { return moveW(static_cast<uint16_t>(0x8000 | n << 8 | v), vdpCtrl); }
    // Spin until the V counter reads v: CMPI.B #v,(xxx).L; BNE.S back.
    Code& waitV(uint8_t v) { return w(0x0C39).w(v).l(vdpHv).w(0x66F6); }
    Code& spin() { return w(0x60FE); }  // BRA.S *
    Code& rte() { return w(0x4E73); }
};

class VdpProgramTest : public MachineTest {
protected:
    int load(const Code& program, const Code& vInt = Code().rte(), const Code& hInt = Code().rte())
    {
        std::vector<uint8_t> rom = makeRom(program.words, mainCode, 0x00FF8000, 0x20000);
        putLong(rom, 30 * 4, vIntCode);
        putLong(rom, 28 * 4, hIntCode);
        for (size_t i = 0; i < vInt.words.size(); ++i) putWord(rom, vIntCode + 2 * static_cast<uint32_t>(i), vInt.words[i]);
        for (size_t i = 0; i < hInt.words.size(); ++i) putWord(rom, hIntCode + 2 * static_cast<uint32_t>(i), hInt.words[i]);
        for (uint32_t a = romPatternStart; a < rom.size(); ++a) rom[a] = romPattern(a);
        return start(rom);
    }
    static void frame()
    {
        ASSERT_EQ(runVBlankLines(), 0);
        ASSERT_EQ(runActiveLines(), 0);
        ASSERT_EQ(m68kIsHalted(), 0u) << "unknown opcode near " << std::hex << m68kPc;
    }
    static std::vector<uint8_t> logged() { return {workRam + (logStart & 0xFFFF), workRam + (m68kA[0] & 0xFFFF)}; }
    static uint16_t ramWord(uint32_t a) { return m68kReadWord(a); }
};

// The H handler logs the V counter; during line L's H-blank it reads L - 1 (line 0: 0).
class VdpProgramHIntTest : public VdpProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(VdpProgramHIntTest, HInterruptLinesFollowRegister10)
{
    const int n = GetParam();
    Code program;
    program.leaA0(logStart).reg(0, 0x14).reg(10, static_cast<uint8_t>(n)).moveSr(0x2000).spin();
    ASSERT_EQ(load(program, Code().rte(), Code().moveBToLog(vdpHv).rte()), 1);
    frame();  // the set-up runs in this frame's V-blank
    std::vector<uint8_t> expected;
    for (int line = n; line < 225; line += n + 1) expected.push_back(static_cast<uint8_t>(line == 0 ? 0 : line - 1));
    EXPECT_EQ(logged(), expected);
    // None in V-blank: the next frame logs the same lines again, nothing more.
    m68kA[0] = logStart;
    frame();
    EXPECT_EQ(logged(), expected);
}

INSTANTIATE_TEST_SUITE_P(Register10, VdpProgramHIntTest, ::testing::Values(0, 7, 223));

TEST_F(VdpProgramTest, VInterruptMaskedAtVBlankIsTakenWhenTheMaskDrops)
{
    Code program;
    program.reg(1, 0x64)  // display, V-interrupt enable
        .waitV(0x10)      // this frame's line 16
        .waitV(0xE8)      // inside the next V-blank: the request is now pending at mask 7
        .waitV(0x10)      // and that frame's line 16
        .moveSr(0x2300)
        .spin();
    Code vInt;
    vInt.addqW(vIntCount).moveWAbs(vdpCtrl, statusSeen).moveBAbs(vdpHv, vSeen).rte();
    ASSERT_EQ(load(program, vInt), 1);
    frame();
    EXPECT_EQ(ramWord(vIntCount), 0);
    frame();
    EXPECT_EQ(ramWord(vIntCount), 1);
    EXPECT_EQ(m68kReadByte(vSeen), 0x10);
    EXPECT_EQ(ramWord(statusSeen) & 0x88, 0x80);  // taken: bit 7, though V-blank is over
    frame();  // mask 3 now: taken at V-blank start
    EXPECT_EQ(ramWord(vIntCount), 2);
    EXPECT_EQ(m68kReadByte(vSeen), 0xE0);
    EXPECT_EQ(ramWord(statusSeen) & 0x88, 0x88);
}

TEST_F(VdpProgramTest, PendingVIsTakenBeforePendingH)
{
    Code program;
    program.leaA0(logStart).reg(0, 0x14).reg(10, 0).reg(1, 0x64).waitV(0x10).waitV(0xE8).waitV(0x10).moveSr(0x2300).spin();
    ASSERT_EQ(load(program, Code().markLog('V').rte(), Code().markLog('H').rte()), 1);
    frame();
    frame();
    const std::vector<uint8_t> got = logged();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], 'V');
    EXPECT_EQ(got[1], 'H');  // taken when the V handler's RTE lowers the mask to 3
    EXPECT_EQ(got[2], 'H');  // the next line's own request
    // Lines 17..224 of this frame each took one H-interrupt after the pair.
    EXPECT_EQ(got.size(), 2u + (224 - 16));
}

class VdpProgramDmaTest : public VdpProgramTest {
protected:
    // Runs the program's first `setUp` instructions, then exactly one more, the one under test,
    // and returns the cycles that instruction cost, its DMA time included.
    static int32_t runOneAfter(int setUp)
    {
        for (int i = 0; i < setUp; ++i) m68kExecute(0);
        const uint16_t opcode = m68kReadWord(m68kPc);
        const int32_t spent = -m68kExecute(0);
        EXPECT_EQ(m68kIsHalted(), 0u);
        return spent - static_cast<int32_t>(m68kCycleTable[opcode]);
    }
};

TEST_F(VdpProgramDmaTest, FillFromTheDataPort)
{
    Code program;
    program.reg(15, 1).reg(19, 4).reg(20, 0).reg(23, 0x80).moveL(0x40000080, vdpCtrl).moveW(0xAB12, vdpData).spin();
    ASSERT_EQ(load(program), 1);
    const int32_t dma = runOneAfter(5);
    EXPECT_EQ(dma, 4 * 484 / 166);  // H32, display off: the blanking fill rate
    const uint8_t expected[6] = {0x12, 0xAB, 0xAB, 0xAB, 0xAB, 0x00};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vram[i], expected[i]) << "byte " << i;
}

TEST_F(VdpProgramDmaTest, CopyWithinVram)
{
    Code program;
    program.reg(1, 0x44).reg(15, 1).reg(19, 3).reg(20, 0).reg(21, 0x00).reg(22, 0x20).reg(23, 0xC0)
        .moveL(0x000000C1, vdpCtrl)  // code 0x30 at 0x4000
        .spin();
    ASSERT_EQ(load(program), 1);
    vram[0x2000] = 0x11;
    vram[0x2001] = 0x22;
    vram[0x2002] = 0x33;
    const int32_t dma = runOneAfter(7);
    EXPECT_EQ(dma, 3 * 484 / 8);  // display on, outside V-blank: the active copy rate
    EXPECT_EQ(vram[0x4000], 0x11);
    EXPECT_EQ(vram[0x4001], 0x22);
    EXPECT_EQ(vram[0x4002], 0x33);
    EXPECT_EQ(vram[0x4003], 0x00);
}

struct TransferCase {
    const char* name;
    uint32_t command;
    uint8_t* (*memory)();
    uint32_t target;
    uint32_t words;
    uint32_t charged;  // length argument of the charge
};

void PrintTo(const TransferCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdpProgramTransferTest : public VdpProgramDmaTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(VdpProgramTransferTest, TransferFromRom)
{
    const TransferCase& c = GetParam();
    Code program;
    program.reg(12, 0x81).reg(15, 2).reg(19, static_cast<uint8_t>(c.words)).reg(20, 0)
        .reg(21, static_cast<uint8_t>(romPatternStart >> 1)).reg(22, static_cast<uint8_t>(romPatternStart >> 9))
        .reg(23, static_cast<uint8_t>(romPatternStart >> 17))
        .moveL(c.command, vdpCtrl)
        .spin();
    ASSERT_EQ(load(program), 1);
    const int32_t dma = runOneAfter(7);
    EXPECT_EQ(dma, static_cast<int32_t>(c.charged * 484 / 205));  // H40, display off
    const uint8_t* memory = c.memory();
    for (uint32_t i = 0; i < 2 * c.words; ++i)
        EXPECT_EQ(memory[c.target + i], romPattern(romPatternStart + i)) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, VdpProgramTransferTest,
    ::testing::Values(TransferCase{"Vram", 0x48000080, [] { return vram; }, 0x0800, 16, 32},
                      TransferCase{"Cram", 0xC0000080, [] { return &cram[0]; }, 0x0000, 16, 16},
                      TransferCase{"Vsram", 0x40000090, [] { return &vsram[0]; }, 0x0000, 16, 16}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return info.param.name; });

TEST_F(VdpProgramTest, WordWriteAtAnOddVramAddress)
{
    Code program;
    program.reg(15, 2).moveL(0x41010000, vdpCtrl).moveW(0x1234, vdpData).moveW(0x5678, vdpData).spin();
    ASSERT_EQ(load(program), 1);
    frame();
    EXPECT_EQ(vram[0x0101], 0x12);
    EXPECT_EQ(vram[0x0100], 0x34);
    EXPECT_EQ(vram[0x0103], 0x56);
    EXPECT_EQ(vram[0x0102], 0x78);
}

// The H handler sets register 2 to its line number (D0 counts from 0xFF, reset by the V handler).
class VdpProgramLatchTest : public VdpProgramTest {
protected:
    void SetUp() override
    {
        VdpProgramTest::SetUp();
        Code program;
        program.moveWD0(0x82FF).reg(0, 0x14).reg(10, 0).reg(1, 0x64).moveSr(0x2300).spin();
        Code vInt;
        vInt.moveWD0(0x82FF).rte();
        Code hInt;
        hInt.addqBD0().moveD0(vdpCtrl).rte();
        ASSERT_EQ(load(program, vInt, hInt), 1);
        frame();
        for (LineRegs& slot : vdpLineRegs) slot.regs[2] = 0xAA;
    }
};

TEST_F(VdpProgramLatchTest, FrameModeSlotKHoldsLineKPlusOne)
{
    ASSERT_EQ(runVBlankLines(), 0);
    ASSERT_EQ(runActiveLinesFrameMode(1), 0);
    for (int k = 0; k < 224; ++k) EXPECT_EQ(vdpGetLineReg(2, k), k + 1) << "slot " << k;
    EXPECT_EQ(vdpGetLineReg(2, 224), 0xAA);
}

TEST_F(VdpProgramLatchTest, LineModeSlotLHoldsLineL)
{
    ASSERT_EQ(runVBlankLines(), 0);
    ASSERT_EQ(runActiveLinesLineMode(), 0);
    for (int line = 0; line < 225; ++line) EXPECT_EQ(vdpGetLineReg(2, line), line) << "slot " << line;
}

}  // namespace
