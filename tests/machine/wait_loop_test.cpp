// Wait loops that the 68000 passes in one step (a TST of memory, or a read of the VDP's status
// with a BTST, closed by BEQ/BNE, and a BRA to itself) must leave what the single steps leave:
// the same PC, registers, flags and budget, over a table of loops, entry points and budgets.
// A single-instruction slice never has room for a pass, so slices of budget 1 are the reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"

namespace {

constexpr uint32_t codeAddress = 0x200;
constexpr uint32_t ramCodeAddress = 0xFF1000;
constexpr uint16_t moveqOneD7 = 0x7E01;
constexpr uint16_t braToItself = 0x60FE;

struct CpuState {
    uint32_t pc;
    uint32_t d[8];
    uint32_t a[8];
    uint32_t c, v, z, n, x;
    int32_t left;
};

bool operator==(const CpuState& p, const CpuState& q)
{
    return p.pc == q.pc && std::memcmp(p.d, q.d, sizeof p.d) == 0 && std::memcmp(p.a, q.a, sizeof p.a) == 0 &&
           p.c == q.c && p.v == q.v && p.z == q.z && p.n == q.n && p.x == q.x && p.left == q.left;
}

std::string describe(const CpuState& s)
{
    char text[200];
    std::snprintf(text, sizeof text, "pc=%06X d0=%08X d1=%08X d7=%08X ccr(xnzvc)=%u%u%u%u%u left=%d", s.pc, s.d[0],
                  s.d[1], s.d[7], s.x, s.n, s.z, s.v, s.c, s.left);
    return text;
}

CpuState capture(int32_t left)
{
    CpuState s{};
    s.pc = m68kPc;
    for (int i = 0; i < 8; ++i) {
        s.d[i] = m68kD[i];
        s.a[i] = m68kA[i];
    }
    s.c = m68kFlagC;
    s.v = m68kFlagV;
    s.z = m68kFlagZ;
    s.n = m68kFlagN;
    s.x = m68kFlagX;
    s.left = left;
    return s;
}

struct LoopCase {
    const char* name;
    std::vector<uint16_t> loop;  // the loop; MOVEQ #1,D7 and a BRA to itself follow it
    uint32_t ramOffset;          // a work RAM word set to ramWord
    uint16_t ramWord;
    uint32_t a2;
    uint32_t vBlank;
};

const LoopCase LOOP_CASES[] = {
    {"TST.W abs.L, BEQ", {0x4A79, 0x00FF, 0x0000, 0x67F8}, 0x0000, 0x0000, 0, 0},
    {"TST.L abs.L, BEQ", {0x4AB9, 0x00FF, 0x0000, 0x67F8}, 0x0002, 0x0000, 0, 0},
    {"TST.B abs.W, BNE", {0x4A38, 0x8000, 0x66FA}, 0x8000, 0x8000, 0, 0},
    {"TST.W abs.L, BEQ falls through", {0x4A79, 0x00FF, 0x0000, 0x67F8}, 0x0000, 0x0100, 0, 0},
    {"MOVE.W status abs.L, BTST #3, BEQ", {0x3239, 0x00C0, 0x0004, 0x0801, 0x0003, 0x67F4}, 0, 0, 0, 0},
    {"MOVE.W status abs.L, BTST #3, BNE", {0x3239, 0x00C0, 0x0004, 0x0801, 0x0003, 0x66F4}, 0, 0, 0, 1},
    {"MOVE.W status (A2), BTST #9, BNE", {0x3012, 0x0800, 0x0009, 0x66F8}, 0, 0, 0xC00006, 0},
    {"MOVE.W abs.W RAM, BTST #20, BEQ", {0x3038, 0x8010, 0x0800, 0x0014, 0x67F6}, 0x8010, 0x1234, 0, 0},
    // D1's bit 16 is set: the loop is left at once, or entered at the BEQ with a stale Z.
    {"MOVE.W abs.W RAM, BTST #16 of D1, BEQ", {0x3238, 0x8010, 0x0801, 0x0010, 0x67F6}, 0x8010, 0x1234, 0, 0},
    {"MOVE.W abs.W RAM, BTST #15, BNE", {0x3038, 0x8010, 0x0800, 0x000F, 0x66F6}, 0x8010, 0x9234, 0, 0},
    {"BRA to itself", {0x60FE}, 0, 0, 0, 0},
    // Longer loops are watched: status and a RAM long read, a skipped step, arithmetic, CMPI, BLS.
    {"watched: MOVE.W status, MOVE.L RAM, BTST, BEQ over, ADD, SUB, CMPI, BLS",
     {0x3039, 0x00C0, 0x0004, 0x2239, 0x00FF, 0x0004, 0x0800, 0x0000, 0x6702, 0x5281, 0x2001, 0xD081, 0xD080,
      0x908A, 0x0C80, 0x0000, 0x012B, 0x63DC},
     0x0006, 0x0010, 0, 0},
    {"watched loop left at once", 
     {0x3039, 0x00C0, 0x0004, 0x2239, 0x00FF, 0x0004, 0x0800, 0x0000, 0x6702, 0x5281, 0x2001, 0xD081, 0xD080,
      0x908A, 0x0C80, 0x0000, 0x012B, 0x63DC},
     0x0006, 0x0010, 0x80000000u, 0},
    {"watched: TST.B (A2), BPL", {0x4A12, 0x6AFC}, 0x0300, 0x0000, 0xFF0300, 0},
    // No bus event, but D0 moves: left after 20 passes.
    {"watched: ADDQ.W, CMPI.W #20, BNE", {0x5240, 0x0C40, 0x0014, 0x66F8}, 0, 0, 0, 0},
};

const int32_t BUDGETS[] = {1, 2, 9, 10, 11, 19, 20, 21, 26, 27, 36, 37, 52, 53, 100, 250, 343, 488, 489, 3420};

class WaitLoopTest : public MachineTest {
protected:
    void load(const LoopCase& c, bool inRam)
    {
        std::vector<uint16_t> code = c.loop;
        code.push_back(moveqOneD7);
        code.push_back(braToItself);
        ASSERT_EQ(start(makeRom(code, codeAddress)), 1);
        if (inRam) {
            for (size_t i = 0; i < code.size(); ++i) {
                workRam[(ramCodeAddress & 0xFFFF) + 2 * i] = static_cast<uint8_t>(code[i] >> 8);
                workRam[(ramCodeAddress & 0xFFFF) + 2 * i + 1] = static_cast<uint8_t>(code[i]);
            }
        }
        loopCase = &c;
        base = inRam ? ramCodeAddress : codeAddress;
    }
    // Registers, flags and memory as each run starts; the flags are the opposite of what the loop
    // sets, so that a pass that forgets them shows.
    void prepare(uint32_t entryOffset)
    {
        for (uint32_t i = 0; i < 8; ++i) {
            m68kD[i] = 0x01010101u * i;
            m68kA[i] = 0x00FF0100u + 0x10 * i;
        }
        m68kA[2] = loopCase->a2;
        m68kFlagC = m68kFlagV = 1;
        m68kFlagN = m68kFlagX = 1;
        m68kFlagZ = 1;
        m68kStopped = 0;
        workRam[loopCase->ramOffset] = static_cast<uint8_t>(loopCase->ramWord >> 8);
        workRam[loopCase->ramOffset + 1] = static_cast<uint8_t>(loopCase->ramWord);
        vdpVBlank = loopCase->vBlank;
        vdpHBlank = 0;
        m68kPc = base + entryOffset;
    }
    CpuState runSlice(int32_t budget) { return capture(m68kExecute(budget)); }
    CpuState runSingleSteps(int32_t budget)
    {
        int32_t left = budget;
        while (left > 0) left -= 1 - m68kExecute(1);
        return capture(left);
    }

    const LoopCase* loopCase = nullptr;
    uint32_t base = 0;
};

TEST_F(WaitLoopTest, APassedLoopLeavesWhatTheSingleStepsLeave)
{
    for (const LoopCase& c : LOOP_CASES) {
        for (bool inRam : {false, true}) {
            load(c, inRam);
            const uint32_t branchOffset = static_cast<uint32_t>(2 * (c.loop.size() - 1));
            for (uint32_t entry : {0u, branchOffset}) {
                for (int32_t budget : BUDGETS) {
                    prepare(entry);
                    const CpuState expected = runSingleSteps(budget);
                    prepare(entry);
                    const CpuState got = runSlice(budget);
                    EXPECT_TRUE(got == expected) << c.name << (inRam ? " in work RAM" : " in ROM") << ", entry +"
                                                 << entry << ", budget " << budget << ": got " << describe(got)
                                                 << ", single steps " << describe(expected);
                }
            }
        }
    }
}

// Between slices the Z80, an interrupt or the scheduler may change what the loop reads: the next
// slice reads it again and leaves the loop.
TEST_F(WaitLoopTest, ALoopLeftBetweenSlicesIsLeftInTheNextSlice)
{
    load(LOOP_CASES[0], false);
    prepare(0);
    m68kExecute(488);
    EXPECT_EQ(m68kD[7], 0x07070707u);
    workRam[1] = 1;  // the flag word at 0xFF0000 is set between the slices
    m68kExecute(488);
    EXPECT_EQ(m68kD[7], 1u);
    EXPECT_EQ(m68kPc, codeAddress + 10);  // on the BRA to itself after MOVEQ

    // The V-blank begins between the slices, whatever instruction the first slice ended on (also
    // just after the read, so that the next slice starts with the status read before): the two
    // slices leave what the single steps leave.
    const LoopCase statusLoops[] = {
        LOOP_CASES[4],
        {"watched: MOVEA.L #status,A0, MOVE.W (A0),D0, BTST #3, BEQ",
         {0x207C, 0x00C0, 0x0004, 0x3010, 0x0800, 0x0003, 0x67F2}, 0, 0, 0, 0},
    };
    for (const LoopCase& c : statusLoops) {
        load(c, false);
        for (int32_t first = 300; first < 800; first += 3) {
            CpuState after[2][2];
            for (int run = 0; run < 2; ++run) {
                prepare(0);
                vdpVBlankEnd();
                after[run][0] = run == 0 ? runSingleSteps(first) : runSlice(first);
                vdpVBlankStart();
                after[run][1] = run == 0 ? runSingleSteps(488) : runSlice(488);
            }
            EXPECT_EQ(after[1][0].d[7], 0x07070707u) << c.name << ", first slice " << first;
            EXPECT_EQ(after[1][1].d[7], 1u) << c.name << ", first slice " << first;
            EXPECT_TRUE(after[1][0] == after[0][0] && after[1][1] == after[0][1])
                << c.name << ", first slice " << first << ": got " << describe(after[1][1]) << ", single steps "
                << describe(after[0][1]);
        }
    }
}

// A watched cycle found in one slice is taken up again at the first arrival of a later slice, but
// only while nothing that it may read or meet has moved since: the VDP's status word (the loop
// reads it and leaves on bit 3, keeping no trace of it in a register), the interrupt level (the
// loop lowers its mask for one instruction each pass) and work RAM (the loop leaves on a flag
// byte that a write through the bus, as the Z80's bank window makes, sets). Slices as a frame's
// lines have them, with the blanking flags moved between them as the scheduler moves them, must
// leave what the single steps leave after every slice, wherever the first slice ends. The change
// comes just before an active slice, whose first arrival is the one that would take up the cycle.
TEST_F(WaitLoopTest, AWatchedCycleIsTakenUpInALaterSliceOnlyWhileNothingMoved)
{
    enum class Change { VBlank, HInt, RamWrite };
    struct Case {
        const char* name;
        std::vector<uint16_t> loop;
        Change change;
    };
    const Case cases[] = {
        // MOVE.W status,D0; BTST #3,D0; BNE out; MOVEQ #0,D0; BRA back
        {"status read, left on the V-blank", {0x3039, 0x00C0, 0x0004, 0x0800, 0x0003, 0x6604, 0x7000, 0x60F0},
         Change::VBlank},
        // MOVE #$2000,SR; MOVE #$2700,SR; BRA back: the H-interrupt comes in at the first MOVE
        {"mask lowered for one instruction", {0x46FC, 0x2000, 0x46FC, 0x2700, 0x60F6}, Change::HInt},
        // TST.B $FF0000; BNE out; MOVEQ #0,D0; BRA back
        {"RAM flag, left when it is set", {0x4A39, 0x00FF, 0x0000, 0x6604, 0x7000, 0x60F4}, Change::RamWrite},
    };
    constexpr uint32_t hIntHandler = 0x400;  // MOVEQ #2,D6; BRA to itself
    constexpr int32_t lineSlices[] = {35, 38, 410};
    constexpr int changeLine = 3;
    for (const Case& c : cases) {
        std::vector<uint16_t> code = c.loop;
        code.push_back(moveqOneD7);
        code.push_back(braToItself);
        std::vector<uint8_t> image = makeRom(code, codeAddress);
        putLong(image, 28 * 4, hIntHandler);
        const uint8_t handler[] = {0x7C, 0x02, 0x60, 0xFE};
        for (uint32_t i = 0; i < sizeof handler; ++i) image[hIntHandler + i] = handler[i];
        ASSERT_EQ(start(image), 1);
        vdpWriteCtrl(0x8014);  // H-interrupts enabled
        LoopCase plain = {c.name, c.loop, 0, 0, 0, 0};
        loopCase = &plain;
        base = codeAddress;
        for (int32_t first = 300; first < 420; first += 1) {
            std::vector<CpuState> after[2];
            for (int run = 0; run < 2; ++run) {
                prepare(0);
                m68kSr = 0x2700;
                m68kA[7] = 0xFF8000;
                vdpVBlankEnd();
                vdpHIntPending = 0;
                auto slice = [&](int32_t budget) {
                    after[run].push_back(run == 0 ? runSingleSteps(budget) : runSlice(budget));
                };
                slice(first);
                for (int line = 0; line < 6; ++line) {
                    vdpHBlankStart();
                    slice(lineSlices[0]);
                    slice(lineSlices[1]);
                    vdpHBlankEnd();
                    if (line == changeLine) {
                        if (c.change == Change::VBlank) vdpVBlankStart();
                        else if (c.change == Change::HInt) vdpRequestHInt();
                        else m68kWriteByte(0xFF0000, 1);
                    }
                    slice(lineSlices[2]);
                }
            }
            const CpuState& last = after[1].back();
            EXPECT_TRUE(c.change == Change::HInt ? last.d[6] == 2 : last.d[7] == 1) << c.name << ", first slice " << first;
            for (size_t i = 0; i < after[0].size(); ++i) {
                EXPECT_TRUE(after[1][i] == after[0][i]) << c.name << ", first slice " << first << ", slice " << i
                                                        << ": got " << describe(after[1][i]) << ", single steps "
                                                        << describe(after[0][i]);
            }
        }
    }
}

// The HV counter moves with the slice's cycles, so a loop that waits on it is run step by step:
// it leaves the loop when the H counter's bit 7 comes up, early in the slice. (4000 cycles end
// the slice with that bit clear again, so a loop passed on its first read would stay in it.)
TEST_F(WaitLoopTest, ALoopOnTheHvCounterIsNotPassed)
{
    const LoopCase hv = {"MOVE.W HV abs.L, BTST #7, BEQ", {0x3039, 0x00C0, 0x0008, 0x0800, 0x0007, 0x67F4}, 0, 0, 0, 0};
    load(hv, false);
    prepare(0);
    m68kExecute(4000);
    EXPECT_EQ(m68kD[7], 1u);
    EXPECT_EQ(m68kPc, codeAddress + 14);
}

// A loop that writes a device leaves the CPU's registers as they were, but not the device: it is
// run pass by pass. Each pass stores D0 through the VDP's data port into the next VRAM word.
TEST_F(WaitLoopTest, ALoopThatWritesADeviceIsRunPassByPass)
{
    const LoopCase store = {"MOVE.W D0,VDP data, BRA", {0x33C0, 0x00C0, 0x0000, 0x60F8}, 0, 0, 0, 0};
    auto wordsStored = [](uint16_t value) {
        uint32_t n = 0;
        while (n < 0x8000 && vdpReadVram(static_cast<uint16_t>(2 * n)) == value) ++n;
        return n;
    };
    uint32_t counts[2] = {};
    for (int run = 0; run < 2; ++run) {
        load(store, false);
        vdpWriteCtrl(0x8F02);  // auto-increment 2
        vdpWriteCtrl(0x4000);  // VRAM write from 0
        vdpWriteCtrl(0x0000);
        prepare(0);
        m68kD[0] = 0x5A5A;
        if (run == 0) runSingleSteps(2000);
        else runSlice(2000);
        counts[run] = wordsStored(0x5A5A);
    }
    EXPECT_GT(counts[0], 40u);
    EXPECT_EQ(counts[1], counts[0]);
}

}  // namespace
