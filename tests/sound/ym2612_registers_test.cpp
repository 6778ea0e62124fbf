// The YM2612's ports and register decoder: what each write changes in the chip state.
#include "tests/sound/sound_test_support.h"

namespace {

class Ym2612Registers : public SoundTest {
protected:
    void SetUp() override { start(44100, 2); }
};

TEST_F(Ym2612Registers, FrequencyTakesTheLatchedHighByteAtTheLowWrite)
{
    mixFrames(1);  // the refresh clears the reset's marks
    ymWrite(0, 0xA4, (4 << 3) | 4);  // block 4, fnum bits 8-10 = 4
    EXPECT_EQ(ym2612Channels[0].fnum, 0u) << "the high byte alone changes nothing";
    // The mixed sample above cleared the mark, so finding it here would mean that the high byte
    // alone had asked for a refresh.
    EXPECT_NE(ym2612Channels[0].op[0].phaseInc, ym2612RefreshMark);
    ymWrite(0, 0xA0, 0x3C);
    const Ym2612Channel& ch = ym2612Channels[0];
    // The latched 4 supplies bits 8-10 and the low write the rest: 0x400 + 0x3C = 1084.
    EXPECT_EQ(ch.fnum, 1084u);
    EXPECT_EQ(ch.block, 4u);
    EXPECT_EQ(ch.keyCode, (4 << 2) | 2);  // fnum >> 7 = 8
    // The table increment is shifted right by 7 - block, so each block up doubles the frequency.
    EXPECT_EQ(ch.baseInc, ym2612IncTable[1084] >> 3);
    EXPECT_EQ(ch.op[0].phaseInc, ym2612RefreshMark);
    // A second low write reuses the last latch.
    ymWrite(0, 0xA0, 0x00);
    EXPECT_EQ(ym2612Channels[0].fnum, 1024u);
    EXPECT_EQ(ym2612Channels[0].block, 4u);
}

TEST_F(Ym2612Registers, ChannelAddressingAcrossBanks)
{
    // The low two bits of the register give 2, and bank 1 adds 3. The value 0x11 holds block 2 and
    // fnum high bits 1, which with 0x80 makes 0x180.
    ymWrite(1, 0xA6, 0x11);  // bank 1, channel index 5
    ymWrite(1, 0xA2, 0x80);
    EXPECT_EQ(ym2612Channels[5].fnum, 0x180u);
    EXPECT_EQ(ym2612Channels[5].block, 2u);
    // Channel 2 has the same register number in bank 0 and must stay untouched.
    EXPECT_EQ(ym2612Channels[2].fnum, 0u);
    // reg & 3 = 3 addresses no channel.
    ymWrite(0, 0xB3, 0x07);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(ym2612Channels[c].algorithm, 0u) << c;
    // Globals exist in bank 0 only.
    ymWrite(1, 0x26, 0x80);
    EXPECT_EQ(ym2612State.NB, 0u);
    ymWrite(0, 0x26, 0x80);
    EXPECT_EQ(ym2612State.NB, 0x80u);
    // Timer B counts up from NB to 256 in steps of 1152: 128 * 1152 = 147456.
    EXPECT_EQ(ym2612State.periodB, (256u - 0x80) * 1152);
}

TEST_F(Ym2612Registers, Z80PortsReachTheSameChip)
{
    // 0x4002 selects the register in bank 1 and 0x4003 carries its data.
    ym2612WriteZ80(0x4002, 0xB1);
    ym2612WriteZ80(0x4003, 0x3D);  // channel index 4: algorithm 5, FB 7
    EXPECT_EQ(ym2612Channels[4].algorithm, 5u);
    // The shift is 8 - FB, so the strongest feedback, 7, shifts by 1.
    EXPECT_EQ(ym2612Channels[4].feedbackShift, 1);
    EXPECT_EQ(ym2612Regs[1][0xB1], 0x3D);
    // The status is planted directly to show that reads at different ports, from either processor,
    // return the same value.
    ym2612State.status = 3;
    EXPECT_EQ(ym2612ReadZ80(0x4000), 3);
    EXPECT_EQ(ym2612ReadZ80(0x4003), 3);
    EXPECT_EQ(ym2612Read68k(0xA04001), 3);
}

TEST_F(Ym2612Registers, TimerRegisters)
{
    // NA has ten bits: this register holds the upper eight, 0xFF << 2 = 0x3FC, and 0x25 the lower
    // two.
    ymWrite(0, 0x24, 0xFF);
    EXPECT_EQ(ym2612State.NA, 0x3FCu);
    ymWrite(0, 0x25, 0x03);
    EXPECT_EQ(ym2612State.NA, 0x3FFu);
    EXPECT_EQ(ym2612State.periodA, 72u);
    ymWrite(0, 0x24, 0x00);
    EXPECT_EQ(ym2612State.NA, 3u) << "0x24 keeps the low two bits";
    // Both flags are planted so that each clear below shows it leaves the other flag alone.
    ym2612State.status = 3;
    ymWrite(0, 0x27, 0x10);
    EXPECT_EQ(ym2612State.status, 2) << "bit 4 clears flag A";
    ymWrite(0, 0x27, 0x20);
    EXPECT_EQ(ym2612State.status, 0) << "bit 5 clears flag B";
    EXPECT_EQ(ym2612State.mode, 0x20u);
}

TEST_F(Ym2612Registers, KeyOnFieldsAndOperatorOrder)
{
    // The low three bits of the value, 4, mean channel index 3, because the value 3 is skipped.
    ymWrite(0, 0x28, 0xF4);  // all four operators of channel index 3
    for (const Ym2612Operator& op : ym2612Channels[3].op) EXPECT_EQ(op.envState, ym2612EnvStateAttack);
    for (int c : {0, 1, 2, 4, 5})
        for (const Ym2612Operator& op : ym2612Channels[c].op) EXPECT_EQ(op.envState, ym2612EnvStateOff);

    // Low bits 3 and 7 name no channel. Channel index 3 is left out of the check because it is
    // still in the attack begun above.
    for (uint32_t v : {0xF3u, 0xF7u}) {
        ymWrite(0, 0x28, v);
        for (const Ym2612Channel& ch : ym2612Channels)
            for (int r = 0; r < 4; ++r)
                if (&ch != &ym2612Channels[3]) {
                    EXPECT_EQ(ch.op[r].envState, ym2612EnvStateOff);
                }
    }

    // Bits 4, 5, 6, 7 key records 0, 2, 1, 3.
    const struct { uint32_t bit; int record; } order[] = {{0x10, 0}, {0x20, 2}, {0x40, 1}, {0x80, 3}};
    for (const auto& o : order) {
        ymWrite(0, 0x28, 0x00);
        ymWrite(0, 0x28, o.bit | 0x00);
        for (int r = 0; r < 4; ++r) {
            const uint32_t state = ym2612Channels[0].op[r].envState;
            if (r == o.record) EXPECT_EQ(state, ym2612EnvStateAttack) << o.bit;
            else EXPECT_NE(state, ym2612EnvStateAttack) << o.bit << " record " << r;
        }
        // Release all four again and let them fall silent.
        ymWrite(0, 0x28, 0x00);
        // A key off only takes an operator to release, and no samples are computed here to finish
        // it. Setting the state by hand starts the next round from silence.
        for (Ym2612Operator& op : ym2612Channels[0].op) {
            op.envState = ym2612EnvStateOff;
            op.envCounter = ym2612EnvOff;
        }
    }
}

TEST_F(Ym2612Registers, CsmModeIgnoresKeyWritesOfChannelThree)
{
    // Bit 7 of the mode register turns CSM on.
    ymWrite(0, 0x27, 0x80);
    ymWrite(0, 0x28, 0xF2);
    for (const Ym2612Operator& op : ym2612Channels[2].op) EXPECT_EQ(op.envState, ym2612EnvStateOff);
    ymWrite(0, 0x27, 0x00);
    // Keyed in normal mode first, so that the key off written under CSM has a running attack it
    // could wrongly end.
    ymWrite(0, 0x28, 0xF2);
    ymWrite(0, 0x27, 0x80);
    ymWrite(0, 0x28, 0x02);  // a key off is ignored too
    for (const Ym2612Operator& op : ym2612Channels[2].op) EXPECT_EQ(op.envState, ym2612EnvStateAttack);
    ymWrite(0, 0x28, 0xF1);  // other channels still work
    EXPECT_EQ(ym2612Channels[1].op[0].envState, ym2612EnvStateAttack);
}

// A TL write alone changes a held note's level from the next sample the chip computes, in the
// same frame: fades and level changes of a held note are heard (they used to wait for another
// write that marks the channel).
TEST_F(Ym2612Registers, TotalLevelWriteIsHeardFromTheNextSample)
{
    // The default key mask 0x10 sounds S1 alone, which algorithm 7 sends straight to the output.
    patchCarrier(0, 1084, 4);
    const auto peakOf = [](const std::vector<int16_t>& v) {
        int peak = 0;
        for (int16_t s : v) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    };
    const int full = peakOf(mixFrames(735));
    EXPECT_GT(full, 10000);
    const Ym2612Operator& op = ym2612Channels[0].op[0];
    // Mixing has cleared the refresh mark, so the level writes below must take effect without it.
    EXPECT_NE(op.phaseInc, ym2612RefreshMark);

    ymWrite(0, 0x40, 0x7F);  // the held note's only level write: silence
    // TL is scaled as (TL * 129) >> 2, and 127 * 129 = 16383 gives 4095, the silent end of the
    // scale.
    EXPECT_EQ(op.totalLevel, 4095u);
    EXPECT_EQ(op.attenuation, 4095u);
    for (int16_t s : mixFrames(735)) ASSERT_EQ(s, 0);

    // A fade: each step down in level is heard in the frame it was written in.
    int last = 0;
    // TL is an attenuation, so these falling values must give rising peaks. Starting from 0 also
    // requires the first one to be audible.
    for (uint32_t tl : {0x30u, 0x18u, 0x08u, 0x00u}) {
        SCOPED_TRACE(tl);
        ymWrite(0, 0x40, tl);
        const int peak = peakOf(mixFrames(735));
        EXPECT_GT(peak, last);
        last = peak;
    }
    // The two frames start at different phases and may sample the crest slightly differently,
    // hence the small tolerance.
    EXPECT_NEAR(last, full, 2);

    // CSM mode and other channels alike.
    ymWrite(0, 0x27, 0x80);
    // Channel 2 has been neither patched nor mixed since, so its attenuation, 16 * 129 >> 2 = 516,
    // must come from the write itself.
    ymWrite(0, 0x42, 0x10);
    EXPECT_EQ(ym2612Channels[2].op[0].attenuation, (0x10u * 129) >> 2);
    ymWrite(0, 0x41, 0x10);
    EXPECT_EQ(ym2612Channels[1].op[0].attenuation, (0x10u * 129) >> 2);
}

TEST_F(Ym2612Registers, PanSelectsTheAccumulator)
{
    // Bits 6 and 7 alone choose the target; 0x3F and 0x7F set the lower bits to show that they do
    // not count. The test compares addresses, not accumulated values.
    const struct { uint32_t value; int32_t* acc; } cases[] = {
        {0x40, &soundMixRight}, {0x80, &soundMixLeft}, {0xC0, &soundMixCentre}, {0x00, &soundMixMuted},
        {0x3F, &soundMixMuted}, {0x7F, &soundMixRight}};
    for (const auto& c : cases) {
        ymWrite(0, 0xB4, c.value);
        EXPECT_EQ(ym2612Channels[0].panAcc, c.acc) << c.value;
    }
}

TEST_F(Ym2612Registers, AlgorithmRoutesAndFeedback)
{
    int32_t* const m0 = &ym2612ModIn[0];
    int32_t* const m1 = &ym2612ModIn[1];
    int32_t* const m2 = &ym2612ModIn[2];
    int32_t* const acc = &ym2612ChannelAcc;
    // Columns are S1, S2, S3, unlike the operator records, which run S1, S3, S2, S4. m0, m1 and m2
    // are the modulation inputs of S2, S3 and S4, and acc is the channel's output. In algorithm 5
    // S1 feeds all three others, which one pointer cannot express, so its entry is null.
    const int32_t* routes[8][3] = {{m0, m1, m2},  {m1, m1, m2},        {m2, m1, m2},  {m0, m2, m2},
                                   {m0, acc, m2}, {nullptr, acc, acc}, {m0, acc, acc}, {acc, acc, acc}};
    for (uint32_t a = 0; a < 8; ++a) {
        // A nonzero value is planted each round so that the clearing by the register write can be
        // seen.
        ym2612Channels[1].feedbackMemory = 1234;
        ymWrite(0, 0xB1, (a << 3) | a);  // FB = algorithm number
        const Ym2612Channel& ch = ym2612Channels[1];
        EXPECT_EQ(ch.algorithm, a);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ch.out[i], routes[a][i]) << a << " " << i;
        // FB 0 is stored as 0 and does not follow 8 - FB, which would give 8.
        EXPECT_EQ(ch.feedbackShift, a == 0 ? 0 : 8 - a);
        EXPECT_EQ(ch.feedbackMemory, 0);
    }
}

TEST_F(Ym2612Registers, OperatorParameters)
{
    ymWrite(0, 0x34, 0x5A);  // channel 0, record 1 (S3): DT 5, MUL 10
    const Ym2612Operator& s3 = ym2612Channels[0].op[1];
    // MUL is stored doubled so that the one half of MUL 0 fits an integer: 10 becomes 20 and 0
    // becomes 1.
    EXPECT_EQ(s3.mul, 20u);
    EXPECT_EQ(s3.detuneRow, ym2612State.detune[5]);
    ymWrite(0, 0x38, 0x00);
    EXPECT_EQ(ym2612Channels[0].op[2].mul, 1u) << "MUL 0 counts as one half";

    ymWrite(0, 0x5C, 0xC5);  // record 3: KS 3, AR 5
    const Ym2612Operator& s4 = ym2612Channels[0].op[3];
    // The stored shift is 3 - KS.
    EXPECT_EQ(s4.keyScaleShift, 0);
    // A row pointer leaves out the key scale, which is added as an index later: AR 5 starts at 2 *
    // 5 = 10.
    EXPECT_EQ(s4.attackRow, ym2612State.attackRates + 10);
    ymWrite(0, 0x6C, 0x9F);  // AM bit ignored, D1R 31
    EXPECT_EQ(s4.decayRow, ym2612State.decayRates + 62);
    ymWrite(0, 0x7C, 0x00);
    // Rate 0 points to a row of its own, so that adding the key scale cannot make the segment
    // move.
    EXPECT_EQ(s4.sustainRow, ym2612ZeroRates);
    ymWrite(0, 0x8C, 0xF7);
    // SL 15 is a special case that stands for 31 steps: 0x10000000 + 31 * 0x800000 = 0x1F800000.
    // SL 3 below is a plain 3 steps.
    EXPECT_EQ(s4.sustainLevel, 0x1F800000u);
    // RR 7 widens to 2 * 7 + 1 = 15, which doubles to 30; RR 0 still widens to 1, giving 2.
    EXPECT_EQ(s4.releaseRow, ym2612State.decayRates + 30);
    ymWrite(0, 0x8C, 0x30);
    EXPECT_EQ(s4.sustainLevel, 0x11800000u);
    EXPECT_EQ(s4.releaseRow, ym2612State.decayRates + 2) << "release rate 0 never picks the zero row";
    ymWrite(0, 0x9C, 0xFB);
    // Only the low four bits are kept: 0xFB becomes 0x0B.
    EXPECT_EQ(s4.ssgEg, 0x0Bu);
}

TEST_F(Ym2612Registers, RateWritesUpdateTheRunningSegment)
{
    patchCarrier(0, 1084, 4, 0x00);
    ym2612RefreshChannel(&ym2612Channels[0]);
    Ym2612Operator& op = ym2612Channels[0].op[0];
    // Key code 18 shifted right by 3 gives 2, the amount added to the rate indices below.
    ASSERT_EQ(op.keyScale, 2) << "key code 18 at KS 0";
    ymWrite(0, 0x50, 0x05);
    ymWrite(0, 0x28, 0x10);
    EXPECT_EQ(op.envInc, op.attackInc);
    // 2 * 5 + 2 = 12; after the next AR write it is 2 * 8 + 2 = 18.
    EXPECT_EQ(op.attackInc, ym2612State.attackRates[12]);
    ymWrite(0, 0x50, 0x08);
    EXPECT_EQ(op.envInc, ym2612State.attackRates[18]) << "the attack picks up its new rate";
    ymWrite(0, 0x60, 0x04);
    EXPECT_EQ(op.envInc, ym2612State.attackRates[18]) << "D1R does not touch a running attack";
    // The new decay rate is stored at once, 2 * 4 + 2 = 10, ready for when the decay begins.
    EXPECT_EQ(op.decayInc, ym2612State.decayRates[10]);
}

TEST_F(Ym2612Registers, DacBytesQueueForTheFrame)
{
    // More than 256 bytes, so the values repeat while the queue index has to keep counting.
    for (uint32_t i = 0; i < 300; ++i) ymWrite(0, 0x2A, i & 0xFF);
    EXPECT_EQ(ym2612DacCount, 300u);
    for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(ym2612DacQueue[i], i & 0xFF);
    // The count is set by hand to the queue's capacity. It goes on rising past that, while the
    // write index wraps.
    ym2612DacCount = 65536;
    ymWrite(0, 0x2A, 0xEE);
    EXPECT_EQ(ym2612DacQueue[0], 0xEE) << "the 65,537th byte of a frame lands on index 0";
    EXPECT_EQ(ym2612DacCount, 65537u);
    ymWrite(1, 0x2A, 0x11);  // bank 1 has no DAC register
    EXPECT_EQ(ym2612DacCount, 65537u);
    ymWrite(0, 0x2B, 0x80);
    EXPECT_EQ(ym2612State.dacEnable, 0x80u);
}

TEST_F(Ym2612Registers, KeyOnDoesNotRestartASoundingOperator)
{
    patchCarrier(0, 1084, 4, 0x00);
    Ym2612Operator& op = ym2612Channels[0].op[0];
    for (uint32_t state : {ym2612EnvStateDecay, ym2612EnvStateSustain, ym2612EnvStateAttack}) {
        op.envState = state;
        // Arbitrary marker values: a restart would overwrite the counter and the phase with 0.
        op.envCounter = 0x12345678;
        op.phase = 777;
        ym2612KeyOn(0, 0);
        EXPECT_EQ(op.envState, state);
        EXPECT_EQ(op.envCounter, 0x12345678u);
        EXPECT_EQ(op.phase, 777u);
    }
    // From release it starts a new attack at phase 0 and clears S1's feedback memory.
    op.envState = ym2612EnvStateRelease;
    ym2612Channels[0].feedbackMemory = 99;
    ym2612KeyOn(0, 0);
    EXPECT_EQ(op.envState, ym2612EnvStateAttack);
    EXPECT_EQ(op.envCounter, 0u);
    // The attack runs from 0 to 0x10000000, where the linear segments begin.
    EXPECT_EQ(op.envTarget, 0x10000000u);
    EXPECT_EQ(op.phase, 0u);
    EXPECT_EQ(ym2612Channels[0].feedbackMemory, 0);
}

TEST_F(Ym2612Registers, KeyOff)
{
    patchCarrier(0, 1084, 4, 0x00);
    Ym2612Operator& op = ym2612Channels[0].op[0];
    // Off stays off.
    ym2612KeyOff(0, 0);
    EXPECT_EQ(op.envState, ym2612EnvStateOff);
    EXPECT_EQ(op.envCounter, ym2612EnvOff);

    // During the attack: the same loudness on the linear segment.
    op.envState = ym2612EnvStateAttack;
    // Halfway through the attack: 0x08000000 >> 16 is curve index 0x800. Adding 4096 to the
    // attenuation read there puts it on the linear half, which starts at 4096 << 16 = 0x10000000,
    // so the level does not jump.
    op.envCounter = 0x08000000;
    ym2612KeyOff(0, 0);
    EXPECT_EQ(op.envState, ym2612EnvStateRelease);
    EXPECT_EQ(op.envCounter, (ym2612EnvCurve[0x800] + 4096) << 16);
    EXPECT_EQ(op.envTarget, 0x20000000u);
    EXPECT_EQ(op.envInc, op.releaseInc);

    // In decay the position is kept.
    op.envState = ym2612EnvStateDecay;
    // Decay already runs on the linear half, so its counter needs no conversion for the release.
    op.envCounter = 0x14000000;
    ym2612KeyOff(0, 0);
    EXPECT_EQ(op.envState, ym2612EnvStateRelease);
    EXPECT_EQ(op.envCounter, 0x14000000u);
}

TEST_F(Ym2612Registers, SsgEgWithoutAttackHoldsTheOperator)
{
    patchCarrier(0, 1084, 4, 0x00);
    ymWrite(0, 0x50, 0x00);  // AR 0
    // Bit 3 set together with an attack rate of 0 is the combination that makes the key on hold
    // the operator instead of starting an attack.
    ymWrite(0, 0x90, 0x08);
    ymWrite(0, 0x28, 0x10);
    Ym2612Operator& op = ym2612Channels[0].op[0];
    EXPECT_EQ(op.envState, ym2612EnvStateHeld);
    EXPECT_EQ(op.envInc, 0u);
    ymWrite(0, 0x50, 0x1F);  // no register write moves a held operator
    EXPECT_EQ(op.envInc, 0u);
    // The envelope must not move while samples are mixed, so the counter stays at 0.
    mixFrames(100);
    EXPECT_EQ(op.envCounter, 0u);
    // A key off still leads out of the held state.
    ymWrite(0, 0x28, 0x00);
    EXPECT_EQ(op.envState, ym2612EnvStateRelease);
}

}  // namespace
