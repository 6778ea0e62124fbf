// The frame and line scheduler: slice budgets and carries, the V counter per slice, blanking
// flags, the H-interrupt counter, V-interrupt timing and which latch slot is filled when.
//
// The 68000 runs stand-in instructions installed in its dispatch table: each records the slice
// it starts (its budget and the VDP state), costs a chosen number of cycles and loops in place;
// the interrupt stand-ins record their entry and return like RTE. That pins the scheduler's
// behaviour down to the cycle without depending on any instruction family.
#include <gtest/gtest.h>

#include <vector>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "machine/scheduler.h"
#include "machine/z80_bus.h"
#include "sound/ym2612.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"
#include "z80/z80.h"

namespace {

constexpr uint16_t opSpin = 0xA001;
constexpr uint16_t opVInt = 0xA002;
constexpr uint16_t opHInt = 0xA003;
constexpr uint32_t mainLoop = 0x200;
constexpr uint32_t vIntHandler = 0x300;
constexpr uint32_t hIntHandler = 0x400;
constexpr uint32_t stackTop = 0x00FF8000;

struct Slice {
    int32_t budget;
    uint32_t vBlank;
    uint32_t hBlank;
    uint8_t v;
    int line;  // active line, -1 in V-blank
};

struct Entry {
    int line;
    uint8_t v;
    uint16_t status;
    int sliceIndex;
};

// What the stand-in instructions see and do.
std::vector<Slice> slices;
std::vector<Entry> vIntEntries;
std::vector<Entry> hIntEntries;
int activeLine;
uint32_t spinCost;
uint32_t vIntCost;
// Called at the first instruction of every slice; the test decides what that instruction does.
void (*onSliceStart)(const Slice&);
// Called at every spin instruction.
void (*onSpin)();

void observe()
{
    if (m68kSliceCycles() != 0) return;  // not the first instruction of its slice
    // An active line starts with the first H-blank slice, whose budget is always 35.
    if (vdpHBlank && m68kCycleBudget == 35) ++activeLine;
    const Slice s{m68kCycleBudget, vdpVBlank, vdpHBlank, vdpReadVCounter(), vdpVBlank ? -1 : activeLine};
    slices.push_back(s);
    if (onSliceStart) onSliceStart(s);
}

void setCost(uint32_t cycles)
{
    m68kCycleTable[m68kOpcode] = cycles;
}

void returnFromException()
{
    const uint16_t sr = m68kReadWord(m68kA[7]);
    m68kPc = m68kReadLong(m68kA[7] + 2);
    m68kA[7] += 6;
    m68kSr = sr;
    m68kSplitCcr(sr);
    m68kSrChanged();
}

void fakeSpin()
{
    m68kPc -= 2;  // loop in place; an interrupt entered from here returns to this instruction
    observe();
    setCost(spinCost);
    if (onSpin) onSpin();
}

void recordEntry(std::vector<Entry>& into)
{
    into.push_back({vdpVBlank ? -1 : activeLine, vdpReadVCounter(), vdpReadStatus(),
                    static_cast<int>(slices.size()) - 1});
}

void fakeVInt()
{
    observe();
    recordEntry(vIntEntries);
    setCost(vIntCost);
    returnFromException();
}

void fakeHInt()
{
    observe();
    recordEntry(hIntEntries);
    setCost(spinCost);
    returnFromException();
}

class SchedulerTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        std::vector<uint8_t> rom = makeRom({opSpin}, mainLoop, stackTop);
        putLong(rom, 30 * 4, vIntHandler);
        putLong(rom, 28 * 4, hIntHandler);
        putWord(rom, vIntHandler, opVInt);
        putWord(rom, hIntHandler, opHInt);
        ASSERT_EQ(start(rom), 1);
        m68kOpTable[opSpin] = fakeSpin;
        m68kOpTable[opVInt] = fakeVInt;
        m68kOpTable[opHInt] = fakeHInt;
        slices.clear();
        vIntEntries.clear();
        hIntEntries.clear();
        spinCost = 1;
        vIntCost = 1;
        onSliceStart = nullptr;
        onSpin = nullptr;
        setMask(0);
    }
    void TearDown() override
    {
        onSliceStart = nullptr;
        onSpin = nullptr;
        MachineTest::TearDown();
    }
    static void setMask(int level)
    {
        m68kSr = static_cast<uint16_t>(0x2000 | (level << 8));
        m68kSrChanged();
    }
    static void setReg(int index, uint8_t value)
    {
        vdpWriteCtrl(static_cast<uint16_t>(0x8000 | (index << 8) | value));
    }
    // One whole frame with the given active-line loop; the slice record starts afresh.
    template <typename F>
    static void runFrame(F activeLoop)
    {
        slices.clear();
        activeLine = -1;
        ASSERT_EQ(runVBlankLines(), 0);
        ASSERT_EQ(activeLoop(), 0);
    }
    static void runPlainFrame() { runFrame([] { return runActiveLines(); }); }
    static std::vector<const Slice*> activeSlices(int line)
    {
        std::vector<const Slice*> out;
        for (const Slice& s : slices)
            if (s.line == line) out.push_back(&s);
        return out;
    }
};

TEST_F(SchedulerTest, PlainFrameSlicesBudgetsAndVCounter)
{
    const uint16_t framesBefore = frameCount;
    runPlainFrame();
    ASSERT_EQ(slices.size(), 38u + 225u * 3u);
    for (int i = 0; i < 38; ++i) {
        const Slice& s = slices[i];
        EXPECT_EQ(s.budget, 484) << "V-blank line " << i;
        EXPECT_EQ(s.vBlank, 1u);
        EXPECT_EQ(s.hBlank, 0u);
        EXPECT_EQ(s.v, i < 32 ? 224 + i : 0) << "V-blank line " << i;
    }
    for (int line = 0; line < 225; ++line) {
        const Slice* s = &slices[38 + 3 * line];
        const uint8_t previous = static_cast<uint8_t>(line == 0 ? 0 : line - 1);
        EXPECT_EQ(s[0].budget, 35);
        EXPECT_EQ(s[1].budget, 38);
        EXPECT_EQ(s[2].budget, 410);
        EXPECT_EQ(s[0].hBlank + s[1].hBlank + s[2].hBlank, 2u) << "line " << line;
        EXPECT_EQ(s[2].hBlank, 0u);
        EXPECT_EQ(s[0].v, previous) << "line " << line;
        EXPECT_EQ(s[1].v, previous) << "line " << line;
        EXPECT_EQ(s[2].v, line) << "line " << line;
        EXPECT_EQ(s[0].vBlank, 0u);
    }
    EXPECT_EQ(m68kFrameCycles, 38u * 484u + 225u * 483u);
    EXPECT_EQ(frameCount, static_cast<uint16_t>(framesBefore + 1));
    EXPECT_EQ(vdpHBlank, 0u);
    EXPECT_EQ(vdpReadVCounter(), 224);
}

TEST_F(SchedulerTest, OvershootIsCarriedWithinEachPartAndStartsAtZeroInTheActivePart)
{
    spinCost = 5;
    runPlainFrame();
    // V-blank: 484 / 5 leaves an overshoot of 1 that accumulates: 485, 485, 485, 485, 480.
    const int32_t vBlankBudgets[6] = {484, 483, 482, 481, 480, 484};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slices[i].budget, vBlankBudgets[i]) << "V-blank line " << i;
    EXPECT_EQ(slices[37].budget, 482);  // leaves -3 behind, which the active part does not see
    // Active: 35 runs 7 instructions exactly, 38 overshoots by 2; the third slice pays both.
    const int32_t thirdBudgets[4] = {408, 406, 404, 407};
    for (int line = 0; line < 4; ++line) {
        const std::vector<const Slice*> s = activeSlices(line);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0]->budget, 35);
        EXPECT_EQ(s[1]->budget, 38);
        EXPECT_EQ(s[2]->budget, thirdBudgets[line]) << "line " << line;
    }
    // And the next frame's V-blank starts without the active part's overshoot.
    runPlainFrame();
    EXPECT_EQ(slices[0].budget, 484);
}

TEST_F(SchedulerTest, VInterruptHandlerLongerThanALineRunsIntoTheNextLine)
{
    setReg(1, 0x20);
    vIntCost = 700;
    runPlainFrame();
    ASSERT_EQ(vIntEntries.size(), 1u);
    EXPECT_EQ(vIntEntries[0].sliceIndex, 0);
    EXPECT_EQ(vIntEntries[0].v, 224);
    EXPECT_EQ(vIntEntries[0].status, 0x0288);  // FIFO empty, V-interrupt, V-blank
    EXPECT_EQ(slices[0].budget, 484);
    EXPECT_EQ(slices[1].budget, 484 - 216);
    EXPECT_EQ(slices[2].budget, 484);
}

TEST_F(SchedulerTest, VInterruptMaskedAtVBlankIsTakenWhenTheProgramLowersTheMask)
{
    setReg(1, 0x20);
    setMask(7);
    // Line 10's active-display slice lowers the mask, as a MOVE to SR would.
    onSliceStart = [](const Slice& s) {
        if (s.line == 10 && !s.hBlank) {
            m68kSr = 0x2000;
            m68kSrChanged();
        }
    };
    runPlainFrame();
    ASSERT_EQ(vIntEntries.size(), 1u);
    EXPECT_EQ(vIntEntries[0].line, 10);
    EXPECT_EQ(vIntEntries[0].status & 0x0088, 0x0080);  // taken: bit 7, though V-blank is over
    EXPECT_EQ(vdpVIntPending, 0u);
    // Bit 7 stands until the next V-blank ends.
    EXPECT_EQ(vdpReadStatus() & 0x80, 0x80);
    onSliceStart = nullptr;
    runPlainFrame();
    EXPECT_EQ(vIntEntries.size(), 2u);
    EXPECT_EQ(vdpReadStatus() & 0x80, 0);
}

struct HIntCase {
    uint8_t reg10;
    std::vector<int> lines;
};

std::vector<int> everyNPlusOne(int n)
{
    std::vector<int> lines;
    for (int line = n; line < 225; line += n + 1) lines.push_back(line);
    return lines;
}

class SchedulerHIntTest : public SchedulerTest, public ::testing::WithParamInterface<HIntCase> {};

TEST_P(SchedulerHIntTest, HInterruptComesOnTheCounterLines)
{
    setReg(0, 0x10);
    setReg(10, GetParam().reg10);
    runPlainFrame();
    std::vector<int> lines;
    for (const Entry& e : hIntEntries) {
        lines.push_back(e.line);
        // Requested at the start of the line's H-blank, before the first slice.
        EXPECT_EQ(slices[e.sliceIndex].budget, 35);
        EXPECT_EQ(e.status & 0x0C, 0x04);
        EXPECT_EQ(e.v, e.line == 0 ? 0 : e.line - 1);
    }
    EXPECT_EQ(lines, GetParam().lines);
    // The same lines again in the next frame: the counter starts from register 10 each frame.
    hIntEntries.clear();
    runPlainFrame();
    EXPECT_EQ(hIntEntries.size(), GetParam().lines.size());
}

INSTANTIATE_TEST_SUITE_P(Counters, SchedulerHIntTest,
                         ::testing::Values(HIntCase{0, everyNPlusOne(0)}, HIntCase{5, everyNPlusOne(5)},
                                           HIntCase{100, {100, 201}}, HIntCase{223, {223}},
                                           HIntCase{224, {224}}, HIntCase{255, {}}));

TEST_F(SchedulerTest, HInterruptCounterReloadsFromTheLiveRegisterAfterTheFirstSlice)
{
    setReg(0, 0x10);
    setReg(10, 2);
    // The handler of line 2 sets register 10 to 0 inside the first slice: the reload takes it.
    onSpin = [] {
        if (activeLine == 2 && vdpHBlank) setReg(10, 0);
    };
    runPlainFrame();
    ASSERT_GE(hIntEntries.size(), 3u);
    EXPECT_EQ(hIntEntries[0].line, 2);
    EXPECT_EQ(hIntEntries[1].line, 3);
    EXPECT_EQ(hIntEntries[2].line, 4);
}

TEST_F(SchedulerTest, InterlaceFormOfTheVCounter)
{
    setReg(12, 0x06);
    for (int frame = 0; frame < 2; ++frame) {
        const uint16_t field = frameCount & 1;
        runPlainFrame();
        for (int line = 1; line < 225; ++line) {
            const std::vector<const Slice*> s = activeSlices(line);
            ASSERT_EQ(s.size(), 3u);
            EXPECT_EQ(s[0]->v, ((line - 1) & 0xFE) | field) << "line " << line;
            EXPECT_EQ(s[2]->v, line);
        }
    }
    // Line mode uses the same form; frame mode the plain line number.
    const uint16_t field = frameCount & 1;
    runFrame([] { return runActiveLinesLineMode(); });
    EXPECT_EQ(activeSlices(3)[0]->v, 2 | field);
    runFrame([] { return runActiveLinesFrameMode(1); });
    for (int line = 1; line < 225; ++line) EXPECT_EQ(activeSlices(line)[0]->v, line - 1) << "line " << line;
}

class SchedulerLatchTest : public SchedulerTest {
protected:
    static constexpr uint8_t untouched = 0xAA;
    void SetUp() override
    {
        SchedulerTest::SetUp();
        for (LineRegs& slot : vdpLineRegs) slot.regs[2] = untouched;
        for (uint32_t i = 0; i < displayCramSize; ++i) displayCram[i] = untouched;
        for (uint32_t i = 0; i < displayVsramSize; ++i) displayVsram[i] = untouched;
        // Each line's H-blank sets register 2 and CRAM byte 1 to the line number; its active
        // display sets them to 0xEE. V-blank leaves them at 0x55.
        onSliceStart = [](const Slice& s) {
            const uint8_t value = s.vBlank ? 0x55 : s.hBlank ? static_cast<uint8_t>(s.line) : 0xEE;
            if (s.vBlank || s.budget != 38) {
                setReg(2, value);
                cram[1] = value;
                vsram[1] = value;
            }
        };
    }
    static uint8_t cramSlot(int line) { return displayCram[line * displayCramSlotSize + 1]; }
    static uint8_t vsramSlot(int line) { return displayVsram[line * displayVsramSlotSize + 1]; }
};

TEST_F(SchedulerLatchTest, LineModeFillsEverySlotAfterTheFirstSlice)
{
    runFrame([] { return runActiveLinesLineMode(); });
    for (int line = 0; line < 225; ++line) {
        EXPECT_EQ(vdpGetLineReg(2, line), line) << "line " << line;
        EXPECT_EQ(cramSlot(line), line) << "line " << line;
        EXPECT_EQ(vsramSlot(line), line) << "line " << line;
    }
    EXPECT_EQ(vdpGetLineReg(2, 225), untouched);
}

TEST_F(SchedulerLatchTest, FrameModeFillsRegisterSlotKWithLineKPlusOne)
{
    runFrame([] { return runActiveLinesFrameMode(1); });
    // Slot 0 was latched before line 0 from V-blank's state, then again during line 1.
    for (int k = 0; k < 224; ++k) EXPECT_EQ(vdpGetLineReg(2, k), k + 1) << "slot " << k;
    EXPECT_EQ(vdpGetLineReg(2, 224), untouched);
    EXPECT_EQ(cramSlot(0), 0x55);
    EXPECT_EQ(vsramSlot(0), 0x55);
    for (int line = 1; line < 225; ++line) {
        EXPECT_EQ(cramSlot(line), untouched) << "line " << line;
        EXPECT_EQ(vsramSlot(line), untouched) << "line " << line;
    }
}

TEST_F(SchedulerLatchTest, FramesThatAreNotShownLatchNothing)
{
    runFrame([] { return runActiveLines(); });
    runFrame([] { return runActiveLinesFrameMode(0); });
    for (int line = 0; line < vdpLineSlots; ++line) {
        ASSERT_EQ(vdpGetLineReg(2, line), untouched) << "line " << line;
        ASSERT_EQ(cramSlot(line), untouched) << "line " << line;
    }
}

// Line mode copies a line's registers, VSRAM and CRAM only when they changed since its slot was
// last filled. Whatever path changes them, between lines, in V-blank or not at all for a frame,
// every slot must hold what the sources held at its latch point (the start of the line's second
// H-blank slice, right after the latch), including the lines before a change on later frames.
enum class LatchChange { reg, cramWord, cramByte, vsramWord, vsramByte, dmaToCram, dmaToVsram };

struct LatchedLine {
    std::vector<uint8_t> regs, vsramBytes, cramBytes;
};
std::vector<LatchedLine> latchPoints;
LatchChange latchChange;
uint32_t latchSeed;

uint32_t nextRandom()
{
    latchSeed = latchSeed * 1103515245u + 12345u;
    return latchSeed >> 8;
}

void changeLatchedState()
{
    auto setReg = [](int index, uint8_t value) { vdpWriteCtrl(static_cast<uint16_t>(0x8000 | index << 8 | value)); };
    // A two-word command: code CD5-CD0 and a 16-bit address.
    auto command = [](uint8_t code, uint16_t address) {
        vdpWriteCtrl(static_cast<uint16_t>((code & 3) << 14 | (address & 0x3FFF)));
        vdpWriteCtrl(static_cast<uint16_t>((code & 0x3C) << 2 | address >> 14));
    };
    // Only the change itself reaches the VDP: the auto-increment and the DMA's length and
    // source are set before the frames, so no register write hides a missed change.
    const uint16_t value = static_cast<uint16_t>(nextRandom());
    switch (latchChange) {
    case LatchChange::reg: setReg(2 + static_cast<int>(nextRandom() % 3), static_cast<uint8_t>(value)); break;
    case LatchChange::cramWord: command(0x03, static_cast<uint16_t>(nextRandom() % 64 * 2)); vdpWriteData(value); break;
    case LatchChange::cramByte: command(0x03, static_cast<uint16_t>(nextRandom() % 128)); vdpWriteDataByte(static_cast<uint8_t>(value)); break;
    case LatchChange::vsramWord: command(0x05, static_cast<uint16_t>(nextRandom() % 40 * 2)); vdpWriteData(value); break;
    case LatchChange::vsramByte: command(0x05, static_cast<uint16_t>(nextRandom() % 80)); vdpWriteDataByte(static_cast<uint8_t>(value)); break;
    case LatchChange::dmaToCram:
    case LatchChange::dmaToVsram: {
        for (uint32_t i = 0; i < 16; i += 2) m68kWriteWord(0xFF0000 + i, static_cast<uint16_t>(nextRandom()));
        command(latchChange == LatchChange::dmaToCram ? 0x23 : 0x25, static_cast<uint16_t>(nextRandom() % 32 * 2));
        break;
    }
    }
}

class LineLatchChangeTest : public SchedulerLatchTest, public ::testing::WithParamInterface<LatchChange> {};

TEST_P(LineLatchChangeTest, EverySlotHoldsTheStateAtItsLatchPoint)
{
    latchChange = GetParam();
    latchSeed = 2400 + static_cast<uint32_t>(GetParam());
    setReg(1, 0x54);  // display and DMA on
    setReg(15, 2);
    setReg(19, 8);    // a DMA moves 8 words from work RAM at 0xFF0000
    setReg(20, 0);
    setReg(21, 0x00);
    setReg(22, 0x80);
    setReg(23, 0x7F);
    for (int frame = 0; frame < 6; ++frame) {
        latchPoints.assign(225, {});
        // Frame 2 changes nothing; frame 4 changes only in V-blank; the others on random lines.
        static int shownFrame;
        shownFrame = frame;
        onSliceStart = [](const Slice& s) {
            if (s.vBlank) {
                if (shownFrame != 2 && nextRandom() % 8 == 0) changeLatchedState();
                return;
            }
            if (s.line < 0 || s.line >= 225 || !s.hBlank) return;
            if (s.budget == 35 && shownFrame != 2 && shownFrame != 4 && nextRandom() % 6 == 0) changeLatchedState();
            if (s.budget == 38)
                latchPoints[s.line] = {std::vector<uint8_t>(vdpRegs, vdpRegs + vdpRegCount),
                                       std::vector<uint8_t>(vsram, vsram + vsramSize),
                                       std::vector<uint8_t>(cram, cram + cramSize)};
        };
        runFrame([] { return runActiveLinesLineMode(); });
        for (int line = 0; line < 225; ++line) {
            const LatchedLine& want = latchPoints[line];
            ASSERT_EQ(want.regs.size(), static_cast<size_t>(vdpRegCount)) << "line " << line << " never latched";
            const uint8_t* vs = displayVsram + line * displayVsramSlotSize;
            const uint8_t* cr = displayCram + line * displayCramSlotSize;
            ASSERT_EQ(std::vector<uint8_t>(vdpLineRegs[line].regs, vdpLineRegs[line].regs + vdpRegCount), want.regs)
                << "frame " << frame << " line " << line;
            ASSERT_EQ(std::vector<uint8_t>(vs, vs + vsramSize), want.vsramBytes) << "frame " << frame << " line " << line;
            ASSERT_EQ(std::vector<uint8_t>(cr, cr + cramSize), want.cramBytes) << "frame " << frame << " line " << line;
        }
    }
}

std::string latchChangeName(const ::testing::TestParamInfo<LatchChange>& info)
{
    static const char* const NAMES[] = {"Register", "CramWord", "CramByte", "VsramWord", "VsramByte", "DmaToCram", "DmaToVsram"};
    return NAMES[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Changes, LineLatchChangeTest,
                         ::testing::Values(LatchChange::reg, LatchChange::cramWord, LatchChange::cramByte,
                                           LatchChange::vsramWord, LatchChange::vsramByte, LatchChange::dmaToCram,
                                           LatchChange::dmaToVsram),
                         latchChangeName);

TEST_F(SchedulerTest, DmaDebtEmptiesTheActiveSlicesUntilPaidButNotTheHBlankSlices)
{
    setReg(1, 0x40);  // display on: the active copy rate, 8 bytes a line in H32
    onSliceStart = [](const Slice& s) {
        if (s.line == 10 && s.budget == 35) vdpDmaStall(40, 0, 2);  // 40 x 484 / 8 = 2420
    };
    runPlainFrame();
    // 35 - 2420 - 1 = -2386 left by the first slice; each line's 410 pays part of it.
    for (int line = 10; line <= 14; ++line) {
        const std::vector<const Slice*> s = activeSlices(line);
        ASSERT_EQ(s.size(), 2u) << "line " << line;
        EXPECT_EQ(s[0]->budget, 35);
        EXPECT_EQ(s[1]->budget, 38);
    }
    const std::vector<const Slice*> paid = activeSlices(15);
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_EQ(paid[2]->budget, 410 * 6 - 2386);
    EXPECT_EQ(activeSlices(16)[2]->budget, 410);
}

TEST_F(SchedulerTest, DebtLeftAtTheEndOfAPartDoesNotReachTheNextPart)
{
    setReg(1, 0x40);
    onSliceStart = [](const Slice& s) {
        if (s.line == 224 && s.budget == 35) vdpDmaStall(4000, 0, 2);
    };
    runPlainFrame();
    onSliceStart = nullptr;
    runPlainFrame();
    for (int i = 0; i < 38; ++i) EXPECT_EQ(slices[i].budget, 484) << "V-blank line " << i;
}

// DMA debts far larger than a frame: the carry must neither overflow nor ever turn into a budget.
TEST_F(SchedulerTest, HugeDmaDebtsKeepTheCarryBounded)
{
    setReg(1, 0x40);
    onSliceStart = [](const Slice& s) {
        if (s.hBlank) {
            vdpDmaStall(0xFFFF, 0, 2);
            vdpDmaStall(0xFFFF, 0, 2);
        }
    };
    runPlainFrame();
    int hBlankSlices = 0;
    for (const Slice& s : slices) {
        if (s.vBlank) continue;
        EXPECT_TRUE(s.hBlank) << "an active-display slice ran at line " << s.line;
        ++hBlankSlices;
    }
    EXPECT_EQ(hBlankSlices, 2 * 225);
}

TEST_F(SchedulerTest, CycleClockFoldsFrameCyclesAndStaysBelowTheWrap)
{
    m68kTotalCycles = 0x3FFFFFF0;
    m68kFrameCycles = 0x20;
    runVBlankLines();
    EXPECT_EQ(m68kTotalCycles, 0x10);
    EXPECT_EQ(m68kFrameCycles, 38u * 484u);
    // A frame of huge DMA charges adds more than the wrap at once; the clock keeps its residue.
    m68kTotalCycles = 0x3FFFFFF0;
    m68kFrameCycles = 0xFFFFFF00;
    runVBlankLines();
    EXPECT_EQ(m68kTotalCycles, 0x3FFFFEF0);
    runVBlankLines();
    EXPECT_EQ(m68kTotalCycles, 0x46C8);  // 0x3FFFFEF0 + 38 x 484 - 0x40000000
}

// A real program that waits for each V-interrupt with STOP: it counts its passes in D0 and the
// V-interrupt handler counts its entries in D1.
class StopLoopTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // loop: ADDQ.L #1,D0; STOP #imm; BRA.S loop
        std::vector<uint8_t> rom = makeRom({0x5280, 0x4E72, 0x2300, 0x60F8}, mainLoop, stackTop);
        putLong(rom, 30 * 4, vIntHandler);
        putWord(rom, vIntHandler, 0x5281);      // ADDQ.L #1,D1
        putWord(rom, vIntHandler + 2, 0x4E73);  // RTE
        image = rom;
    }
    void startWithStopMask(uint16_t sr)
    {
        putWord(image, mainLoop + 4, sr);
        ASSERT_EQ(start(image), 1);
        vdpWriteCtrl(0x8164);  // display and V-interrupt on
    }
    static void frame()
    {
        ASSERT_EQ(runVBlankLines(), 0);
        ASSERT_EQ(runActiveLines(), 0);
    }
    std::vector<uint8_t> image;
};

TEST_F(StopLoopTest, AStopLoopRunsOncePerInterrupt)
{
    startWithStopMask(0x2300);
    for (int f = 1; f <= 10; ++f) {
        frame();
        EXPECT_EQ(m68kD[1], static_cast<uint32_t>(f)) << "one V-interrupt a frame";
        EXPECT_EQ(m68kD[0], m68kD[1] + 1) << "the pass before the first interrupt, then one per interrupt";
        EXPECT_EQ(m68kPc, mainLoop + 6) << "stopped after STOP";
    }
}

// With every level masked the 68000 stays stopped; each slice is spent whole, so every frame
// comes to the full 38 x 484 + 225 x (35 + 38 + 410) cycles with nothing carried.
TEST_F(StopLoopTest, StopWithEveryLevelMaskedStaysStoppedAndSpendsEveryFrameWhole)
{
    startWithStopMask(0x2700);
    for (int f = 0; f < 3; ++f) {
        frame();
        EXPECT_EQ(m68kFrameCycles, 38u * 484u + 225u * 483u);
    }
    EXPECT_EQ(m68kD[0], 1u);
    EXPECT_EQ(m68kD[1], 0u);
    EXPECT_EQ(m68kPc, mainLoop + 6);
    EXPECT_EQ(vdpVIntPending, 1u);
    // A reset ends the wait: the program starts again from its reset vector.
    resetMachine();
    frame();
    EXPECT_EQ(m68kD[0], 1u);
    EXPECT_EQ(m68kPc, mainLoop + 6);
}

}  // namespace

// While the 68000 holds the Z80's bus the Z80 gets no cycles and no V-blank interrupt, but the
// YM2612 timers still advance by 222 Z80 cycles a line.
TEST_F(SchedulerTest, HeldZ80BusStopsTheZ80ButNotTheYmTimers)
{
    m68kWriteWord(0xA11200, 0x0100);  // the program releases the Z80's reset, held since power-on
    z80Ram[0] = 0x18;  // JR -2: the Z80 loops at 0
    z80Ram[1] = 0xFE;
    ym2612State.mode = 0x02;  // timer B runs, flags off
    ym2612State.NB = 0;
    ym2612State.periodB = 0xFFFFFFFF;
    ym2612State.countB = 0;
    z80Regs.intPending = 0;
    const uint32_t fetches = z80Regs.r;
    z80BusRequest = 1;
    runPlainFrame();
    z80BusRequest = 0;
    EXPECT_EQ(z80Regs.r, fetches);
    EXPECT_EQ(z80Regs.intPending, 0u);
    EXPECT_EQ(ym2612State.countB, 263u * (222u * 3800000u / 3489840u));

    runPlainFrame();
    EXPECT_GT(z80Regs.r, fetches + 263u * 10u);  // the Z80 ran every line
    EXPECT_EQ(z80Regs.intPending, 1u);          // requested at V-blank, held: interrupts are off after reset
    ym2612State.mode = 0;
}

// Real cartridges wait for V-blank and take V-interrupts: they run frame after frame through
// every active-line loop without halting, and a V-interrupt they enable is never left waiting
// while the 68000's mask would take it.
TEST(SchedulerCartridges, SharedRomsRunFramesAndTakeTheirVInterrupts)
{
    const std::string dir = sharedRomsDir();
    if (dir.empty()) GTEST_SKIP() << "no ../shared/roms folder";
    TempDir temp;
    headlessSetSaveDirectory(temp.path().c_str());
    int cartridges = 0;
    for (const char* name : {"sega-2048.bin", "demo-console.bin", "demo-wobble.bin", "game-music.bin"}) {
        const std::string path = dir + "/" + name;
        if (!fileExists(path)) continue;
        ++cartridges;
        ASSERT_EQ(startMachine(path.c_str()), 1) << name;
        constexpr int frames = 120;
        int taken = 0;
        for (int f = 0; f < frames; ++f) {
            const bool enabled = (vdpGetReg(1) & 0x20) != 0;
            ASSERT_EQ(runVBlankLines(), 0);
            if (enabled && vdpVIntPending == 0) ++taken;
            const bool held = vdpVIntPending != 0;
            EXPECT_FALSE(held && (m68kSr & 0x700) < 0x600) << name << " frame " << f;
            const int loop = f % 4;
            const int result = loop == 0   ? runActiveLinesLineMode()
                               : loop == 1 ? runActiveLinesFrameMode(1)
                               : loop == 2 ? runActiveLinesFrameMode(0)
                                           : runActiveLines();
            ASSERT_EQ(result, 0);
            ASSERT_EQ(m68kIsHalted(), 0u) << name << " halted in frame " << f << " near " << std::hex << m68kPc;
        }
        EXPECT_EQ(errorCode, ERROR_NONE) << name;
        EXPECT_GT(taken, 0) << name;
        stopMachine();
        clearError();
    }
    if (cartridges == 0) GTEST_SKIP() << "none of the four cartridges is in " << dir;
}
