// The Z80 core on its own 8 KB RAM: flag tables, the run loop's budget and overshoot, the
// instruction stream's mirroring, interrupt acceptance in modes 0-2, HALT, the prefixes and the
// T-states charged by the default entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "sound/ym2612.h"
#include "z80/z80.h"

namespace {

constexpr uint32_t stackTop = 0x1F00;

class Z80CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(ram, 0, sizeof ram);
        z80BusRequest = 0;
        z80Init(ram);
    }
    void TearDown() override { z80BusRequest = 0; }

    void put(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes) ram[address++ & 0x1FFF] = b;
    }
    // One instruction: a budget of 1 runs exactly one and leaves 1 minus its T-states.
    uint32_t step() { return static_cast<uint32_t>(1 - z80Run(1)); }
    uint32_t word(uint32_t address) const { return ram[address] | (ram[address + 1] << 8); }
    uint32_t a() const { return z80Regs.af >> 8; }
    uint32_t f() const { return z80Regs.af & 0xFF; }

    uint8_t ram[8192];
};

TEST_F(Z80CoreTest, FlagTablesHoldSignZeroAndParity)
{
    EXPECT_EQ(z80SzpFlagTable[0x00], 0x44);
    EXPECT_EQ(z80SzpFlagTable[0x80], 0x80);
    EXPECT_EQ(z80SzpFlagTable[0xFF], 0x84);
    EXPECT_EQ(z80SzpFlagTable[0x01], 0x00);
    EXPECT_EQ(z80SzpFlagTable[0x03], 0x04);
    EXPECT_EQ(z80SzFlagTable[0x00], 0x40);
    EXPECT_EQ(z80SzFlagTable[0x03], 0x00);
    EXPECT_EQ(z80SzFlagTable[0xC0], 0x80);
}

// The 8-bit ALU's flags come from tables built at z80Init: every carry in, A and operand of
// ADD, ADC, SUB, SBC, CP, INC and DEC is checked against the flags worked out digit by digit
// (half carry from the low nibbles, overflow from the signed values).
TEST_F(Z80CoreTest, EightBitArithmeticFlagsForEveryOperand)
{
    struct Op {
        const char* name;
        uint8_t opcode;
        bool subtract, useCarry, keepA;
    };
    const Op ops[] = {
        {"ADD A,B", 0x80, false, false, false}, {"ADC A,B", 0x88, false, true, false},
        {"SUB B", 0x90, true, false, false},    {"SBC A,B", 0x98, true, true, false},
        {"CP B", 0xB8, true, false, true},
    };
    const auto signedByte = [](uint32_t v) { return static_cast<int32_t>(static_cast<int8_t>(v)); };
    for (const Op& op : ops) {
        put(0, {op.opcode});
        for (uint32_t carryIn = 0; carryIn < 2; ++carryIn) {
            for (uint32_t a = 0; a < 256; ++a) {
                for (uint32_t b = 0; b < 256; ++b) {
                    const uint32_t c = op.useCarry ? carryIn : 0;
                    int32_t wide, narrow;
                    bool half;
                    if (op.subtract) {
                        wide = static_cast<int32_t>(a) - static_cast<int32_t>(b) - static_cast<int32_t>(c);
                        narrow = signedByte(a) - signedByte(b) - static_cast<int32_t>(c);
                        half = (a & 15) < (b & 15) + c;
                    } else {
                        wide = static_cast<int32_t>(a + b + c);
                        narrow = signedByte(a) + signedByte(b) + static_cast<int32_t>(c);
                        half = (a & 15) + (b & 15) + c > 15;
                    }
                    const uint32_t result = static_cast<uint32_t>(wide) & 0xFF;
                    const uint32_t wantF = (result & 0x80) | (result == 0 ? 0x40 : 0) | (half ? 0x10 : 0) |
                                           (narrow < -128 || narrow > 127 ? 0x04 : 0) | (op.subtract ? 0x02 : 0) |
                                           (wide < 0 || wide > 255 ? 0x01 : 0);
                    z80Regs.pc = 0;
                    z80Regs.af = (a << 8) | carryIn;
                    z80Regs.bc = b << 8;
                    step();
                    ASSERT_EQ(f(), wantF) << op.name << " A " << a << " B " << b << " carry " << carryIn;
                    ASSERT_EQ(this->a(), op.keepA ? a : result) << op.name << " A " << a << " B " << b << " carry " << carryIn;
                }
            }
        }
    }
    for (uint32_t carryIn = 0; carryIn < 2; ++carryIn) {
        for (uint32_t a = 0; a < 256; ++a) {
            put(0, {0x3C});  // INC A
            z80Regs.pc = 0;
            z80Regs.af = (a << 8) | carryIn;
            step();
            uint32_t result = (a + 1) & 0xFF;
            ASSERT_EQ(this->a(), result);
            ASSERT_EQ(f(), (result & 0x80) | (result == 0 ? 0x40 : 0) | ((a & 15) == 15 ? 0x10 : 0) |
                               (a == 0x7F ? 0x04 : 0) | carryIn)
                << "INC A from " << a;
            put(0, {0x3D});  // DEC A
            z80Regs.pc = 0;
            z80Regs.af = (a << 8) | carryIn;
            step();
            result = (a - 1) & 0xFF;
            ASSERT_EQ(this->a(), result);
            ASSERT_EQ(f(), (result & 0x80) | (result == 0 ? 0x40 : 0) | ((a & 15) == 0 ? 0x10 : 0) |
                               (a == 0x80 ? 0x04 : 0) | 0x02 | carryIn)
                << "DEC A from " << a;
        }
    }
}

TEST_F(Z80CoreTest, ResetClearsEverySlot)
{
    std::memset(&z80Regs, 0xFF, sizeof z80Regs);
    z80Reset();
    const Z80Regs zero{};
    EXPECT_EQ(std::memcmp(&z80Regs, &zero, sizeof zero), 0);
}

TEST_F(Z80CoreTest, BudgetOfZeroOrLessRunsNothing)
{
    EXPECT_EQ(z80Run(0), 0);
    EXPECT_EQ(z80Run(-7), -7);
    EXPECT_EQ(z80Regs.pc, 0u);
    EXPECT_EQ(z80Regs.r, 0u);
    EXPECT_EQ(z80CyclesSinceSync, 0u);
}

TEST_F(Z80CoreTest, OvershootIsReturnedAndNotCarried)
{
    // RAM full of NOPs: 222 cycles run 56 of them and overshoot by 2.
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), -2);
    EXPECT_EQ(z80Regs.pc, 56u);
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), -2);
    EXPECT_EQ(z80Regs.pc, 112u);
    EXPECT_EQ(z80Regs.r, 112u);
}

// A jump onto itself (JP $, JR $) ends the run where passing through it one jump at a time
// would: the same overshoot, one R count per pass, and every pass's cycles left for the hand-over
// to the timers.
// A jump into the RAM's mirror reaches its own address only on the second pass.
TEST_F(Z80CoreTest, AJumpOntoItselfRunsOutTheBudgetPassByPass)
{
    struct Loop {
        std::vector<uint8_t> bytes;  // at 0x0100
        uint32_t cycles;             // of one pass
        uint32_t pc;                 // where the loop settles
    };
    const Loop loops[] = {
        {{0xC3, 0x00, 0x01}, 10, 0x0100},  // JP 0100h
        {{0x18, 0xFE}, 12, 0x0100},        // JR $
        {{0xC3, 0x00, 0x21}, 10, 0x2100},  // JP 2100h: the same bytes, then a jump onto itself
    };
    for (const Loop& loop : loops) {
        for (int32_t budget : {1, 9, 10, 11, 13, 222, 1000}) {
            SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << int(loop.bytes[0]) << std::dec
                                              << " budget " << budget);
            SetUp();
            for (size_t i = 0; i < loop.bytes.size(); ++i) ram[0x0100 + i] = loop.bytes[i];
            z80Regs.pc = 0x0100;
            z80Regs.r = 0x7E;
            z80Interrupt(Z80_INT_DATA);  // interrupts are off: the request waits through the loop
            ym2612State.mode = 0x02;     // timer B runs, with a period it never reaches
            ym2612State.periodB = 0xFFFFFFF0;
            ym2612State.countB = 0;
            const int32_t cycles = static_cast<int32_t>(loop.cycles);
            const int32_t passes = budget <= cycles ? 1 : (budget + cycles - 1) / cycles;
            EXPECT_EQ(z80Run(budget), budget - passes * cycles);
            EXPECT_EQ(z80Regs.pc, loop.pc);
            EXPECT_EQ(z80Regs.r, 0x7Eu + static_cast<uint32_t>(passes));
            EXPECT_EQ(z80Regs.intPending, 1u);
            EXPECT_EQ(z80CyclesSinceSync, static_cast<uint32_t>(passes * cycles));
            z80SyncTimers();  // the board's hand-over when the run returns
            EXPECT_EQ(z80CyclesSinceSync, 0u);
            const uint64_t units = uint64_t{static_cast<uint32_t>(passes * cycles)} * 3800000 / 3489840;
            EXPECT_EQ(ym2612State.countB, units);
        }
    }
    ym2612State = Ym2612State{};

    // The largest budget: charged in steps that stay within the budget's type.
    SetUp();
    put(0x0100, {0xC3, 0x00, 0x01});
    z80Regs.pc = 0x0100;
    EXPECT_EQ(z80Run(INT32_MAX), -3);  // 2^31 - 1 - 214,748,365 passes of 10
    EXPECT_EQ(z80Regs.r, 214748365u);
    ym2612State = Ym2612State{};
}

// A run that starts on JP $ with nothing to take it elsewhere is passed in one step; it must end
// as the run loop would end it on reaching the jump from the instruction before (a NOP, 4 T-states
// and one R count more): the same budget left, PC and pending request, with the cycles for the
// timers. With the bus held nothing runs at all.
TEST_F(Z80CoreTest, ARunParkedOnJpItselfEndsAsTheLoopWouldEndIt)
{
    struct Case {
        uint32_t intPending, iff1, busRequest;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        for (int32_t budget : {1, 6, 10, 11, 20, 21, 222, 1000, 123457}) {
            SCOPED_TRACE(::testing::Message() << "pending " << c.intPending << " iff1 " << c.iff1 << " bus "
                                              << c.busRequest << " budget " << budget);
            struct End {
                int32_t left;
                uint32_t pc, r, cycles, intPending;
            };
            const auto runFrom = [&](uint32_t pc, int32_t cycles) {
                SetUp();
                put(0x00FF, {0x00, 0xC3, 0x00, 0x01});  // NOP; JP 0100h
                z80Regs.pc = pc;
                z80Regs.r = 0x7E;
                z80Regs.im = 1;
                z80Regs.intPending = c.intPending;
                z80Regs.iff1 = z80Regs.iff2 = c.iff1;
                z80BusRequest = c.busRequest;
                const int32_t left = z80Run(cycles);
                return End{left, z80Regs.pc, z80Regs.r, z80CyclesSinceSync, z80Regs.intPending};
            };
            const End parked = runFrom(0x0100, budget);
            const End looped = runFrom(0x00FF, budget + 4);
            if (c.busRequest != 0) {
                EXPECT_EQ(parked.left, 0);
                EXPECT_EQ(parked.pc, 0x0100u);
                EXPECT_EQ(parked.r, 0x7Eu);
                EXPECT_EQ(parked.cycles, static_cast<uint32_t>(budget));
                continue;
            }
            EXPECT_EQ(parked.left, looped.left);
            EXPECT_EQ(parked.pc, 0x0100u);
            EXPECT_EQ(looped.pc, 0x0100u);
            EXPECT_EQ(parked.r + 1, looped.r);
            EXPECT_EQ(parked.cycles + 4, looped.cycles);
            EXPECT_EQ(parked.intPending, c.intPending);
            EXPECT_EQ(looped.intPending, c.intPending);
        }
    }
}

// The shortcut looks at the state every run: a request that interrupts are on for is taken before
// the jump, and code the 68000 writes over the jump between runs runs in the next.
TEST_F(Z80CoreTest, ARunOnJpItselfTakesTheInterruptAndFollowsNewCode)
{
    put(0x0038, {0xC3, 0x38, 0x00});  // JP 0038h
    put(0x0100, {0xC3, 0x00, 0x01});  // JP 0100h
    z80Regs.pc = 0x0100;
    z80Regs.sp = stackTop;
    z80Regs.im = 1;
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), -8);  // 23 passes
    EXPECT_EQ(z80Regs.r, 23u);
    z80Regs.iff1 = z80Regs.iff2 = 1;
    z80Interrupt(Z80_INT_DATA);  // taken at once: the CPU is in the loop at 0100
    EXPECT_EQ(z80Regs.pc, 0x0038u);
    z80Regs.pc = 0x0100;
    z80Regs.iff1 = z80Regs.iff2 = 1;
    z80Regs.intPending = 1;  // a request the next run must take before the jump
    z80Regs.sp = stackTop;
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), -1);  // 13 for the acceptance, 21 passes at 0038
    EXPECT_EQ(z80Regs.pc, 0x0038u);
    EXPECT_EQ(z80Regs.intPending, 0u);
    EXPECT_EQ(word(stackTop - 2), 0x0100u);
    EXPECT_EQ(z80Regs.r, 23u + 21u);

    put(0x0100, {0xC3, 0x00, 0x02});  // the jump now leads on: JP 0200h
    put(0x0200, {0x3C, 0x76});        // INC A; HALT
    z80Regs.pc = 0x0100;
    z80Regs.af = 0x4100;
    z80Run(Z80_LINE_CYCLES);
    EXPECT_EQ(a(), 0x42u);
    EXPECT_EQ(z80Regs.halted, 1u);
}

// The stack and LD rr,(nn) read and write words in the RAM directly; a word at the RAM's edge or
// past it must come and go exactly as its two bytes through the data path.
TEST_F(Z80CoreTest, StackWordsAtTheRamsEdgeGoAsTheirBytesWould)
{
    for (uint32_t sp : {0x0002u, 0x0001u, 0x0000u, 0x1FFFu, 0x2000u, 0x2001u, 0x1F00u}) {
        SCOPED_TRACE(::testing::Message() << "SP " << std::hex << sp);
        // The bytes as z80WriteByte and z80ReadByte move them.
        SetUp();
        for (uint32_t i = 0; i < sizeof ram; ++i) ram[i] = static_cast<uint8_t>(i * 7 + 3);
        z80WriteByte((sp - 2) & 0xFFFF, 0x34);
        z80WriteByte((sp - 1) & 0xFFFF, 0x12);
        const uint32_t popped = z80ReadByte((sp - 2) & 0xFFFF) | (z80ReadByte((sp - 1) & 0xFFFF) << 8);
        const uint32_t loaded = z80ReadByte(sp) | (z80ReadByte((sp + 1) & 0xFFFF) << 8);
        std::vector<uint8_t> expected(ram, ram + sizeof ram);

        // PUSH BC; POP DE; LD HL,(nn) with nn = SP.
        SetUp();
        for (uint32_t i = 0; i < sizeof ram; ++i) ram[i] = static_cast<uint8_t>(i * 7 + 3);
        put(0x0300, {0xC5, 0xD1, 0x2A, static_cast<uint8_t>(sp), static_cast<uint8_t>(sp >> 8)});
        z80Regs.pc = 0x0300;
        z80Regs.sp = sp;
        z80Regs.bc = 0x1234;
        step();
        step();
        step();
        EXPECT_EQ(z80Regs.de, popped);
        EXPECT_EQ(z80Regs.hl, loaded);
        EXPECT_EQ(z80Regs.sp, sp);
        put(0x0300, {0xC5, 0xD1, 0x2A, static_cast<uint8_t>(sp), static_cast<uint8_t>(sp >> 8)});
        expected[0x0300] = 0xC5;
        expected[0x0301] = 0xD1;
        expected[0x0302] = 0x2A;
        expected[0x0303] = static_cast<uint8_t>(sp);
        expected[0x0304] = static_cast<uint8_t>(sp >> 8);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ram));
    }
}

// DJNZ $ counts B down in place, 13 T-states a pass and 8 for the one that falls through onto
// the HALT after it. One long run must end as the passes taken one by one would leave it: B, PC,
// R, the cycles left and those handed to the timers.
TEST_F(Z80CoreTest, ADelayLoopOnDjnzRunsAsSinglePassesWould)
{
    for (uint32_t b : {0u, 1u, 2u, 3u, 17u, 255u}) {
        for (int32_t budget : {1, 8, 13, 14, 26, 27, 39, 40, 222, 3000, 3328, 3329, 5000}) {
            SCOPED_TRACE(::testing::Message() << "B " << b << " budget " << budget);
            // The passes one by one, as the instruction is defined.
            uint32_t regB = b, pc = 0x0100, r = 0x7E, halted = 0, ran = 0;
            int32_t left = budget;
            while (left > 0) {
                ++r;
                uint32_t n;
                if (halted) {
                    n = static_cast<uint32_t>(left);
                    --r;  // halted: nothing is fetched
                } else if (pc == 0x0102) {
                    halted = 1;  // HALT
                    n = 4;
                } else {
                    regB = (regB - 1) & 0xFF;
                    n = regB != 0 ? 13 : 8;
                    if (regB == 0) pc = 0x0102;
                }
                left -= static_cast<int32_t>(n);
                ran += n;
            }

            SetUp();
            put(0x0100, {0x10, 0xFE, 0x76});  // DJNZ $; HALT
            z80Regs.pc = 0x0100;
            z80Regs.bc = (b << 8) | 0xA5;
            z80Regs.r = 0x7E;
            EXPECT_EQ(z80Run(budget), left);
            EXPECT_EQ(z80CyclesSinceSync, ran);
            EXPECT_EQ(z80Regs.bc, (regB << 8) | 0xA5);
            EXPECT_EQ(z80Regs.pc, pc);
            EXPECT_EQ(z80Regs.r, r);
            EXPECT_EQ(z80Regs.halted, halted);
        }
    }
}

// Within one long run the loop must still notice what EI, RETN and HALT change: a request waiting
// for interrupts is taken before the instruction after EI or RETN, and HALT idles the rest.
TEST_F(Z80CoreTest, ALongRunTakesTheRequestRightAfterEiOrRetnAndStopsAtHalt)
{
    // IM 1; EI; INC A; with NOPs at 0x38 onwards, which the rest of the budget runs through.
    put(0x0000, {0xED, 0x56, 0xFB, 0x3C});
    z80Regs.sp = stackTop;
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 222 - 8 - 4 - 13 - 4 * 50);
    EXPECT_EQ(word(stackTop - 2), 0x0003u) << "the interrupt comes before the INC A after EI";
    EXPECT_EQ(a(), 0u);
    EXPECT_EQ(z80Regs.pc, 0x38u + 50u);

    // RETN restores iff1 from iff2; a waiting request is taken before the instruction it returns to.
    SetUp();
    put(0x0000, {0xED, 0x56, 0xED, 0x45});  // IM 1; RETN (to 0100h)
    put(0x0100, {0x3C});                    // INC A
    put(stackTop, {0x00, 0x01});
    z80Regs.sp = stackTop;
    z80Regs.iff2 = 1;
    z80Interrupt(Z80_INT_DATA);
    z80Run(100);
    EXPECT_EQ(word(stackTop), 0x0100u) << "the interrupt pushes the return address of RETN";
    EXPECT_EQ(a(), 0u);

    // NOP; HALT; INC A: the run idles at the HALT with its first fetch counted once.
    SetUp();
    put(0x0000, {0x00, 0x76, 0x3C});
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 0);
    EXPECT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(z80Regs.pc, 1u);
    EXPECT_EQ(z80Regs.r, 2u);
    EXPECT_EQ(z80CyclesSinceSync, 222u);
    EXPECT_EQ(a(), 0u);
}

TEST_F(Z80CoreTest, InstructionStreamIsTheRamMirroredEvery8K)
{
    put(0x0000, {0x3E, 0x5A});  // LD A,5Ah
    z80Regs.pc = 0x2000;
    EXPECT_EQ(step(), 7u);
    EXPECT_EQ(a(), 0x5Au);
    EXPECT_EQ(z80Regs.pc, 0x2002u);

    // PC at 0xFFFF fetches the last RAM byte and wraps to 0.
    put(0x1FFF, {0x3E});
    put(0x0000, {0x77});
    z80Regs.pc = 0xFFFF;
    step();
    EXPECT_EQ(a(), 0x77u);
    EXPECT_EQ(z80Regs.pc, 0x0001u);

    // Data reads do not mirror: 0x2000 is not the RAM.
    EXPECT_EQ(z80ReadByte(0x2000), 0);
    EXPECT_EQ(z80ReadByte(0x0000), 0x77);
}

TEST_F(Z80CoreTest, UnmappedDataAddressesReadZeroAndDropWrites)
{
    put(0x0000, {0xAA, 0xBB});
    for (uint32_t address : {0x2000u, 0x3FFFu, 0x4004u, 0x5FFFu, 0x6000u, 0x7F10u, 0x7F11u, 0x7FFFu})
        EXPECT_EQ(z80ReadByte(address), 0) << std::hex << address;
    // A word at the RAM's end: its high byte goes to 0x2000 and is dropped.
    z80WriteWord(0x1FFF, 0x1234);
    EXPECT_EQ(ram[0x1FFF], 0x34);
    EXPECT_EQ(ram[0x0000], 0xAA);
    EXPECT_EQ(z80ReadWord(0x1FFF), 0x0034);
    EXPECT_EQ(z80ReadWord(0x0000), 0xBBAA);
}

TEST_F(Z80CoreTest, RequestWaitsForEiAndIsTakenBeforeTheNextInstruction)
{
    put(0x0000, {0xED, 0x56, 0xFB, 0x3C});  // IM 1; EI; INC A
    z80Regs.sp = stackTop;
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Regs.intPending, 1u);
    EXPECT_EQ(z80Regs.pc, 0u);
    EXPECT_EQ(step(), 8u);  // IM 1: still pending, interrupts are off
    EXPECT_EQ(z80Regs.intPending, 1u);
    EXPECT_EQ(step(), 4u);  // EI
    // Accepted at once (13 T-states), then the NOP at 0x38 runs in the same step.
    EXPECT_EQ(step(), 13u + 4u);
    EXPECT_EQ(z80Regs.intPending, 0u);
    EXPECT_EQ(z80Regs.pc, 0x39u);
    EXPECT_EQ(a(), 0u) << "the INC A after EI must not run before the interrupt";
    EXPECT_EQ(z80Regs.sp, stackTop - 2);
    EXPECT_EQ(word(stackTop - 2), 0x0003u);
    EXPECT_EQ(z80Regs.iff1, 0u);
    EXPECT_EQ(z80Regs.iff2, 0u);
}

// An accepted interrupt hands the cycles before it and its own cost to the timers at once; what
// runs after it in the same run waits for the board's hand-over when the run returns. Each hand-over
// drops the remainder of its conversion to timer units, so where they happen shapes the timers.
TEST_F(Z80CoreTest, AnAcceptedInterruptHandsItsCyclesOverAtOnce)
{
    ym2612State.mode = 0x02;  // timer B runs, with a period it never reaches
    ym2612State.periodB = 0xFFFFFFF0;
    ym2612State.countB = 0;
    put(0x0000, {0xED, 0x56, 0xFB});  // IM 1; EI; then NOPs, and NOPs at 0x38
    z80Regs.sp = stackTop;
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Run(13), 13 - 8 - 4 - 13 - 4);
    EXPECT_EQ(z80CyclesSinceSync, 4u) << "only the NOP after the interrupt's entry is left";
    const uint32_t atEntry = (8 + 4 + 13) * 3800000 / 3489840;
    EXPECT_EQ(ym2612State.countB, atEntry);
    z80SyncTimers();
    EXPECT_EQ(ym2612State.countB, atEntry + 4 * 3800000 / 3489840);
    ym2612State = Ym2612State{};
}

TEST_F(Z80CoreTest, HeldBusChargesTheBudgetAndKeepsTheRequestPending)
{
    z80Regs.im = 1;
    z80Regs.iff1 = z80Regs.iff2 = 1;
    z80Regs.sp = stackTop;
    z80BusRequest = 1;
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 0);
    EXPECT_EQ(z80Regs.pc, 0u);
    EXPECT_EQ(z80Regs.r, 0u);
    EXPECT_EQ(z80Regs.intPending, 1u);

    z80BusRequest = 0;
    EXPECT_EQ(step(), 13u + 4u);
    EXPECT_EQ(z80Regs.pc, 0x39u);
    EXPECT_EQ(word(stackTop - 2), 0x0000u);
}

TEST_F(Z80CoreTest, HaltIdlesUntilAnInterruptStepsOverIt)
{
    put(0x0000, {0xED, 0x56, 0xFB, 0x76, 0x3C});  // IM 1; EI; HALT; INC A
    z80Regs.sp = stackTop;
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 0);  // the rest of the budget is charged while halted
    EXPECT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(z80Regs.pc, 3u);
    EXPECT_EQ(z80Run(100), 0);
    EXPECT_EQ(z80Regs.pc, 3u);

    z80Interrupt(Z80_INT_DATA);  // as the scheduler does at the start of V-blank
    EXPECT_EQ(z80Regs.halted, 0u);
    EXPECT_EQ(z80Regs.pc, 0x38u);
    EXPECT_EQ(word(stackTop - 2), 0x0004u);
    EXPECT_EQ(z80Regs.iff1, 0u);
    EXPECT_EQ(z80Regs.iff2, 0u);
}

TEST_F(Z80CoreTest, HaltWithInterruptsOffHoldsUntilReset)
{
    put(0x0000, {0xF3, 0x76});  // DI; HALT
    z80Regs.im = 1;
    z80Run(Z80_LINE_CYCLES);
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Run(Z80_LINE_CYCLES), 0);
    EXPECT_EQ(z80Regs.halted, 1u);
    EXPECT_EQ(z80Regs.intPending, 1u);
    EXPECT_EQ(z80Regs.pc, 1u);
    z80Reset();
    EXPECT_EQ(z80Regs.halted, 0u);
    EXPECT_EQ(z80Regs.intPending, 0u);
}

TEST_F(Z80CoreTest, ModeTwoJumpsThroughTheVectorAtIAndTheDataByte)
{
    put(0x1F38, {0x34, 0x12});
    put(0x1234, {0x00});
    z80Regs.i = 0x1F;
    z80Regs.im = 2;
    z80Regs.iff1 = z80Regs.iff2 = 1;
    z80Regs.pc = 0x0100;
    z80Regs.sp = stackTop;
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Regs.pc, 0x1234u);
    EXPECT_EQ(word(stackTop - 2), 0x0100u);

    // Accepted inside a run, the entry costs 19 T-states.
    z80Regs.pc = 0x0100;
    z80Regs.sp = stackTop;
    z80Regs.iff1 = 1;
    z80Regs.intPending = 1;
    EXPECT_EQ(step(), 19u + 4u);
    EXPECT_EQ(z80Regs.pc, 0x1235u);
}

// Nothing drives the data bus during the acknowledge on the console: it reads 0xFF, RST 38h,
// and only the acceptance's 6 T-states are charged.
TEST_F(Z80CoreTest, ModeZeroRunsRst38AtSixCycles)
{
    z80Regs.pc = 0x0100;
    z80Regs.sp = stackTop;
    z80Regs.iff1 = z80Regs.iff2 = 1;
    z80Regs.intPending = 1;
    EXPECT_EQ(step(), 6u + 4u);  // then the NOP at 0x38
    EXPECT_EQ(z80Regs.pc, 0x39u);
    EXPECT_EQ(word(stackTop - 2), 0x0100u);
    EXPECT_EQ(z80Regs.iff1, 0u);
}

// Each default entry charges its own count, not what the instruction before it left behind.
TEST_F(Z80CoreTest, DefaultEntriesChargeTheirOwnCounts)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t cycles;  // of the first step
        uint32_t pc;      // after it
        uint32_t r;       // fetches counted
    };
    const Case cases[] = {
        {{0xED, 0x00}, 8, 2, 2},
        {{0xED, 0x77}, 8, 2, 2},
        {{0xED, 0x70}, 8, 2, 2},
        {{0xDD, 0xCB, 0x05, 0x00}, 23, 4, 2},
        {{0xFD, 0xCB, 0x05, 0xFF}, 23, 4, 2},
        {{0xDD, 0xCB, 0x05, 0x40}, 20, 4, 2},
        {{0xFD, 0xCB, 0x05, 0x7F}, 20, 4, 2},
        {{0xDD, 0x00}, 4, 1, 2},  // the prefix alone; the NOP is the next step
        {{0xFD, 0x3C}, 4, 1, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        put(0x0000, {0xDD, 0x36, 0x00, 0x00});  // LD (IX+0),0: leaves 19 behind
        for (size_t i = 0; i < c.bytes.size(); ++i) ram[0x10 + i] = c.bytes[i];
        z80Regs.ix = 0x1800;
        z80Regs.iy = 0x1800;
        ASSERT_EQ(step(), 19u);
        z80Regs.pc = 0x10;
        z80Regs.r = 0;
        const uint32_t before = z80Regs.af;
        EXPECT_EQ(step(), c.cycles) << std::hex << int(c.bytes[0]) << " " << int(c.bytes[1]);
        EXPECT_EQ(z80Regs.pc, 0x10 + c.pc);
        EXPECT_EQ(z80Regs.r, c.r);
        EXPECT_EQ(z80Regs.af, before);
        EXPECT_EQ(ram[0x1805], 0) << "an undefined DD CB / FD CB form writes nothing";
    }
}

TEST_F(Z80CoreTest, IgnoredPrefixRunsTheNextOpcodeUnprefixed)
{
    put(0x0000, {0xDD, 0x3C});  // DD, INC A
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(a(), 1u);
    EXPECT_EQ(z80Regs.pc, 2u);
    EXPECT_EQ(z80Regs.r, 3u);  // DD, INC A, and INC A again after stepping back
}

TEST_F(Z80CoreTest, OnlyTheLastOfARunOfPrefixesApplies)
{
    put(0x0000, {0xFD, 0xDD, 0x21, 0x34, 0x12});  // FD DD LD IX,1234h
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(step(), 14u);
    EXPECT_EQ(z80Regs.ix, 0x1234u);
    EXPECT_EQ(z80Regs.iy, 0u);
    EXPECT_EQ(z80Regs.pc, 5u);
}

TEST_F(Z80CoreTest, RCountsEveryOpcodeFetch)
{
    put(0x0000, {0xED, 0x5F, 0x47, 0x00, 0xED, 0x5F});  // LD A,R; LD B,A; NOP; LD A,R
    z80Regs.r = 0x7E;
    step();
    step();
    step();
    step();
    EXPECT_EQ(a() - (z80Regs.bc >> 8), 4u);  // LD B,A, NOP, and the second LD A,R's two fetches
    EXPECT_EQ(z80Regs.bc >> 8, 0x80u) << "all eight bits count";

    put(0x0010, {0x3E, 0xF0, 0xED, 0x4F, 0x00});  // LD A,F0h; LD R,A; NOP
    z80Regs.pc = 0x10;
    z80Regs.r = 0x12345;
    step();
    step();
    EXPECT_EQ(z80Regs.r, 0x100F0u);
    step();
    EXPECT_EQ(z80Regs.r, 0x100F1u);
}

// The chip's DAA: both corrections are decided on the A before the instruction.
TEST_F(Z80CoreTest, DaaCorrectsBothDigitsOfAnAddition)
{
    struct Case {
        uint8_t a, n;
        uint8_t sum, flags;  // after ADD A,n; DAA (F through 0xD7)
    };
    const Case cases[] = {
        {0x61, 0x99, 0x60, 0x15},  // 0xFA: low digit and high digit corrected, carry out
        {0x15, 0x27, 0x42, 0x14},  // 0x3C: low digit corrected, half carry
        {0x99, 0x01, 0x00, 0x55},
        {0x50, 0x50, 0x00, 0x45},  // 0xA0
        {0x09, 0x08, 0x17, 0x04},  // H from the addition
    };
    for (const Case& c : cases) {
        SetUp();
        put(0x0000, {0x3E, c.a, 0xC6, c.n, 0x27});
        step();
        step();
        EXPECT_EQ(step(), 4u);
        EXPECT_EQ(a(), c.sum) << std::hex << int(c.a) << " + " << int(c.n);
        EXPECT_EQ(f() & 0xD7, c.flags) << std::hex << int(c.a) << " + " << int(c.n);
    }
}

TEST_F(Z80CoreTest, DaaAfterSubtraction)
{
    // 0x10 - 0x01 = 0x0F with H: the low digit is corrected down to 0x09.
    put(0x0000, {0x3E, 0x10, 0xD6, 0x01, 0x27});
    step();
    step();
    step();
    EXPECT_EQ(a(), 0x09u);
    EXPECT_EQ(f() & (0x01 | 0x02), 0x02u);
    // 0x00 - 0x01 = 0xFF with borrow: 0x99 and the borrow stays.
    SetUp();
    put(0x0000, {0xAF, 0xD6, 0x01, 0x27});
    step();
    step();
    step();
    EXPECT_EQ(a(), 0x99u);
    EXPECT_EQ(f() & 0x01, 0x01u);
}

TEST_F(Z80CoreTest, RepeatingBlockTransferTakesInterruptsBetweenIterations)
{
    // LDIR of 3 bytes 0x1000 -> 0x1100; the handler at 0x38 is EI; RET.
    put(0x0100, {0xED, 0xB0, 0x76});
    put(0x0038, {0xFB, 0xC9});
    put(0x1000, {1, 2, 3});
    z80Regs.pc = 0x0100;
    z80Regs.hl = 0x1000;
    z80Regs.de = 0x1100;
    z80Regs.bc = 3;
    z80Regs.sp = stackTop;
    z80Regs.im = 1;
    z80Regs.iff1 = z80Regs.iff2 = 1;
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(z80Regs.pc, 0x0100u);
    z80Interrupt(Z80_INT_DATA);
    EXPECT_EQ(z80Regs.pc, 0x38u);
    EXPECT_EQ(word(stackTop - 2), 0x0100u);
    EXPECT_EQ(step(), 4u);   // EI
    EXPECT_EQ(step(), 10u);  // RET
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(z80Regs.pc, 0x0102u);
    EXPECT_EQ(z80Regs.bc, 0u);
    EXPECT_EQ(f() & 0x04, 0u);
    EXPECT_EQ(ram[0x1100], 1);
    EXPECT_EQ(ram[0x1101], 2);
    EXPECT_EQ(ram[0x1102], 3);
}

TEST_F(Z80CoreTest, InputsReadZeroFromTheOpenPorts)
{
    put(0x0000, {0xED, 0x78});  // IN A,(C)
    z80Regs.af = 0xFF01;
    EXPECT_EQ(step(), 12u);
    EXPECT_EQ(a(), 0u);
    EXPECT_EQ(f(), 0x45u);  // Z, P/V, C kept
    EXPECT_EQ(z80Regs.pc, 2u);

    // INIR with B = 3 stores three zeros in 21 + 21 + 16 T-states and ends with Z set.
    SetUp();
    put(0x0000, {0xED, 0xB2});
    put(0x1000, {9, 9, 9, 9});
    z80Regs.hl = 0x1000;
    z80Regs.bc = 0x0300;
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(step(), 21u);
    EXPECT_EQ(step(), 16u);
    EXPECT_EQ(z80Regs.pc, 2u);
    EXPECT_EQ(f() & 0x40, 0x40u);
    EXPECT_EQ(ram[0x1000] | ram[0x1001] | ram[0x1002], 0);
    EXPECT_EQ(ram[0x1003], 9);
}

TEST_F(Z80CoreTest, CallAtTheRamEndReturnsIntoTheMirror)
{
    put(0x1FFD, {0xCD, 0x00, 0x10});  // CALL 1000h
    put(0x1000, {0xC9});              // RET
    put(0x0000, {0x3C});              // INC A, reached at 0x2000
    z80Regs.pc = 0x1FFD;
    z80Regs.sp = stackTop;
    EXPECT_EQ(step(), 17u);
    EXPECT_EQ(word(stackTop - 2), 0x2000u);
    EXPECT_EQ(step(), 10u);
    EXPECT_EQ(z80Regs.pc, 0x2000u);
    step();
    EXPECT_EQ(a(), 1u);
}

TEST_F(Z80CoreTest, RetnInsideTheHandlerLeavesInterruptsOff)
{
    put(0x0038, {0xED, 0x57, 0xED, 0x45});  // LD A,I; RETN
    z80Regs.im = 1;
    z80Regs.iff1 = z80Regs.iff2 = 1;
    z80Regs.sp = stackTop;
    z80Regs.i = 0x80;
    z80Interrupt(Z80_INT_DATA);
    step();
    EXPECT_EQ(a(), 0x80u);
    EXPECT_EQ(f() & 0x04, 0u) << "IFF2 is 0 inside the handler";
    step();
    EXPECT_EQ(z80Regs.pc, 0u);
    EXPECT_EQ(z80Regs.iff1, 0u);
}

}  // namespace
