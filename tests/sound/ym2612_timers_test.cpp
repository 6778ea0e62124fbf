// YM2612 timers A and B, their flags, CSM, and the register image of a sound restart.
#include "tests/sound/sound_test_support.h"

namespace {

class Ym2612Timers : public SoundTest {
protected:
    void SetUp() override { start(44100, 2); }
};

TEST_F(Ym2612Timers, TimerAWithTheShortestPeriodOverflowsInOneLine)
{
    ymWrite(0, 0x24, 0xFF);
    ymWrite(0, 0x25, 0x03);  // NA 1023: 72 units
    ymWrite(0, 0x27, 0x05);  // run A, flag A
    ym2612AdvanceTimers(222);
    EXPECT_EQ(ym2612ReadStatus(), 1);
    EXPECT_EQ(ym2612State.countA, 0u) << "the units beyond the period are dropped";
}

TEST_F(Ym2612Timers, TimerBOverflowsOnlyPastItsPeriod)
{
    ymWrite(0, 0x26, 0x00);  // NB 0: 294,912 units
    ymWrite(0, 0x27, 0x0A);  // run B, flag B
    for (int line = 1; line <= 1223; ++line) {
        ym2612AdvanceTimers(222);
        ASSERT_EQ(ym2612ReadStatus(), 0) << "line " << line;
    }
    EXPECT_EQ(ym2612State.countB, 1223u * 241);
    ym2612AdvanceTimers(222);
    EXPECT_EQ(ym2612ReadStatus(), 2);
    EXPECT_EQ(ym2612State.countB, 0u);
}

TEST_F(Ym2612Timers, EqualToThePeriodIsNoOverflow)
{
    ymWrite(0, 0x24, 0xFF);
    ymWrite(0, 0x25, 0x01);  // NA 1021: 216 units
    ymWrite(0, 0x27, 0x05);
    // 198 cycles give trunc(198 x 3.8 / 3.48984) = 215 units, 1 cycle gives 1.
    ym2612AdvanceTimers(198);
    ym2612AdvanceTimers(1);
    EXPECT_EQ(ym2612State.countA, 216u);
    EXPECT_EQ(ym2612ReadStatus(), 0);
    ym2612AdvanceTimers(1);
    EXPECT_EQ(ym2612ReadStatus(), 1);
}

TEST_F(Ym2612Timers, CycleConversionHoldsForLongRuns)
{
    // Products of 566 cycles and more no longer fit 32 bits; the count must still be right.
    const struct { int32_t cycles; uint32_t units; } cases[] = {
        {1, 1}, {222, 241}, {565, 615}, {566, 616}, {10000, 10888}, {1000000, 1088875},
    };
    ymWrite(0, 0x26, 0x00);
    ymWrite(0, 0x27, 0x02);  // run B, no flag
    for (const auto& c : cases) {
        ym2612State.periodB = 0xFFFFFFF0;
        ym2612State.countB = 0;
        ym2612AdvanceTimers(c.cycles);
        EXPECT_EQ(ym2612State.countB, c.units) << c.cycles;
    }
    ym2612State.countB = 0;
    ym2612AdvanceTimers(0);
    ym2612AdvanceTimers(-5);
    EXPECT_EQ(ym2612State.countB, 0u);
}

TEST_F(Ym2612Timers, FlagsNeedTheirEnableBitsAndStayUntilCleared)
{
    ymWrite(0, 0x24, 0xFF);
    ymWrite(0, 0x25, 0x03);
    ymWrite(0, 0x26, 0xFF);  // NB 255: 1152 units
    ymWrite(0, 0x27, 0x03);  // both run, no flags
    for (int i = 0; i < 7; ++i) ym2612AdvanceTimers(222);
    EXPECT_EQ(ym2612ReadStatus(), 0);
    EXPECT_LE(ym2612State.countA, 72u) << "timer A still counts and wraps";
    EXPECT_GT(ym2612State.countB, 0u);
    // Every line above overran timer A's period and left its count at 0, which a timer that did
    // not count would show too: a run shorter than the period shows the count itself.
    ym2612AdvanceTimers(30);  // trunc(30 x 3.8 / 3.48984) = 32 units
    EXPECT_EQ(ym2612State.countA, 32u);
    ym2612AdvanceTimers(222);
    EXPECT_EQ(ym2612State.countA, 0u) << "32 + 241 units pass the period of 72";
    EXPECT_EQ(ym2612ReadStatus(), 0);

    ymWrite(0, 0x27, 0x0F);
    for (int i = 0; i < 10; ++i) ym2612AdvanceTimers(222);
    EXPECT_EQ(ym2612ReadStatus(), 3);
    ymWrite(0, 0x27, 0x00);  // stop both: flags and counts stay
    const uint32_t countB = ym2612State.countB;
    ym2612AdvanceTimers(222);
    EXPECT_EQ(ym2612ReadStatus(), 3);
    EXPECT_EQ(ym2612State.countB, countB);
    ymWrite(0, 0x27, 0x30);
    EXPECT_EQ(ym2612ReadStatus(), 0);
    // A new timer value changes the period only.
    ymWrite(0, 0x26, 0x00);
    EXPECT_EQ(ym2612State.countB, countB);
}

TEST_F(Ym2612Timers, CsmKeysChannelThreeOnEveryTimerAOverflow)
{
    patchCarrier(2, 1084, 4, 0x00);
    ymWrite(0, 0x24, 0xFF);
    ymWrite(0, 0x25, 0x03);
    ymWrite(0, 0x27, 0x85);  // CSM, run A, flag A
    for (const Ym2612Operator& op : ym2612Channels[2].op) ASSERT_EQ(op.envState, ym2612EnvStateOff);
    ymWrite(0, 0x42, 0x20);  // in CSM mode the level applies at once
    ym2612AdvanceTimers(222);
    for (const Ym2612Operator& op : ym2612Channels[2].op) {
        EXPECT_EQ(op.envState, ym2612EnvStateAttack);
        EXPECT_EQ(op.phase, 0u);
        EXPECT_EQ(op.attenuation, op.totalLevel);
    }
    // Into the sustain, then the next overflow restarts every operator's attack.
    mixFrames(50);
    for (const Ym2612Operator& op : ym2612Channels[2].op) ASSERT_NE(op.envState, ym2612EnvStateAttack);
    ym2612AdvanceTimers(222);
    for (const Ym2612Operator& op : ym2612Channels[2].op) {
        EXPECT_EQ(op.envState, ym2612EnvStateAttack);
        EXPECT_EQ(op.envCounter, 0u);
    }
    for (int c : {0, 1, 3, 4, 5})
        for (const Ym2612Operator& op : ym2612Channels[c].op) EXPECT_EQ(op.envState, ym2612EnvStateOff);
}

TEST_F(Ym2612Timers, NoCsmWithoutTheFlagEnableOrTheModeBit)
{
    patchCarrier(2, 1084, 4, 0x00);
    ymWrite(0, 0x24, 0xFF);
    ymWrite(0, 0x25, 0x03);
    for (uint32_t mode : {0x81u, 0x05u}) {
        ymWrite(0, 0x27, mode);
        ym2612AdvanceTimers(222);
        for (const Ym2612Operator& op : ym2612Channels[2].op) EXPECT_EQ(op.envState, ym2612EnvStateOff) << mode;
    }
}

TEST_F(Ym2612Timers, SaveCopiesBothBanks)
{
    ymWrite(0, 0x30, 0x71);
    ymWrite(1, 0x30, 0x72);
    ymWrite(0, 0xB4, 0x80);
    ymWrite(1, 0xFF, 0x5A);
    uint8_t image[512];
    ym2612SaveRegisters(image);
    EXPECT_EQ(image[0x30], 0x71);
    EXPECT_EQ(image[256 + 0x30], 0x72);
    EXPECT_EQ(image[0xB4], 0x80);
    EXPECT_EQ(image[256 + 0xFF], 0x5A);
}

TEST_F(Ym2612Timers, RestoreAppliesHighBytesBeforeLowBytes)
{
    ymWrite(0, 0xA5, (4 << 3) | 4);
    ymWrite(0, 0xA1, 0x3C);  // channel 1: fnum 1084, block 4
    ymWrite(1, 0xA6, (3 << 3) | 2);
    ymWrite(1, 0xA2, 0x10);  // channel 5: fnum 0x210, block 3
    ymWrite(0, 0xAC, (5 << 3) | 1);
    ymWrite(0, 0xA8, 0x23);  // channel 3 slot 0: fnum 0x123, block 5
    ymWrite(0, 0xA6, 0x3F);  // a latched high byte that no low write has used yet
    uint8_t image[512];
    ym2612SaveRegisters(image);
    const uint32_t slotInc = ym2612Ch3Inc[0];

    ym2612Reset();
    ASSERT_EQ(ym2612Channels[1].fnum, 0u);
    ym2612RestoreRegisters(image);
    EXPECT_EQ(ym2612Channels[1].fnum, 1084u);
    EXPECT_EQ(ym2612Channels[1].block, 4u);
    EXPECT_EQ(ym2612Channels[5].fnum, 0x210u);
    EXPECT_EQ(ym2612Channels[5].block, 3u);
    EXPECT_EQ(ym2612Ch3Inc[0], slotInc) << "bank 1's replay must not clear the slots";
    EXPECT_EQ(ym2612Ch3Latch[0], (5 << 3) | 1);
    // Channel 2's frequency low byte (0) is replayed after its high byte 0x3F.
    EXPECT_EQ(ym2612Channels[2].fnum, 0x700u);
    EXPECT_EQ(ym2612Channels[2].block, 7u);
}

TEST_F(Ym2612Timers, RestoreReplaysTheLastKeyOn)
{
    patchCarrier(4, 1084, 4, 0xF0);
    uint8_t image[512];
    ym2612SaveRegisters(image);
    EXPECT_EQ(image[0x28], 0xF5);
    ym2612Reset();
    for (const Ym2612Operator& op : ym2612Channels[4].op) ASSERT_EQ(op.envState, ym2612EnvStateOff);
    ym2612RestoreRegisters(image);
    for (const Ym2612Operator& op : ym2612Channels[4].op) EXPECT_EQ(op.envState, ym2612EnvStateAttack);
    EXPECT_EQ(ym2612Channels[4].op[0].envInc, 0x0FFFFFFFu) << "the later AR write reaches the attack";
    EXPECT_EQ(ym2612DacCount, 1u) << "register 0x2A is replayed as well";
}

}  // namespace
