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
};

const int32_t BUDGETS[] = {1, 2, 9, 10, 11, 19, 20, 21, 26, 27, 36, 37, 52, 53, 100, 343, 488, 489, 3420};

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

    load(LOOP_CASES[4], false);
    prepare(0);
    m68kExecute(488);
    EXPECT_EQ(m68kD[7], 0x07070707u);
    vdpVBlankStart();  // the V-blank begins between the slices
    m68kExecute(488);
    EXPECT_EQ(m68kD[7], 1u);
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

}  // namespace
