// The envelope generator: segment lengths from the rate tables, key scaling, release, and the
// loudness curve the segments run through.
#include "tests/sound/sound_test_support.h"

namespace {

// Steps channel 0's first operator directly instead of mixing. The mixer's refresh therefore does
// not run, and tests call ym2612RefreshChannel after their register writes to bring the increments
// up to date.
class Ym2612Envelope : public SoundTest {
protected:
    void SetUp() override { start(44100, 1); }
    Ym2612Operator& s1() { return ym2612Channels[0].op[0]; }
    // Steps until the state changes; the limit guards a test that goes wrong.
    uint32_t stepsUntilLeaving(uint32_t state)
    {
        uint32_t n = 0;
        while (s1().envState == state && n < 10000000) {
            ym2612EnvelopeStep(&s1());
            // The step that changes the state is counted too, which is why the expected lengths
            // are rounded up.
            ++n;
        }
        return n;
    }
};

// Steps of size b needed to cover a, a partial last step counting whole: ceilDiv(10, 4) = 3. b
// must not be 0, and a + b - 1 must fit in 32 bits.
uint32_t ceilDiv(uint32_t a, uint32_t b) { return (a + b - 1) / b; }

TEST_F(Ym2612Envelope, SegmentsRunAtTheirRates)
{
    patchCarrier(0, 0x200, 2, 0x00);  // key code 8: KS 0 picks scale 1
    ymWrite(0, 0x50, 0x0A);           // AR 10
    ymWrite(0, 0x60, 0x0C);           // D1R 12
    ymWrite(0, 0x70, 0x06);           // D2R 6
    ymWrite(0, 0x80, 0x43);           // SL 4, RR 3
    ym2612RefreshChannel(&ym2612Channels[0]);
    EXPECT_EQ(ym2612Channels[0].keyCode, 8);
    const Ym2612State& chip = ym2612State;
    EXPECT_EQ(s1().keyScale, 1);
    keyOn(0, 0x10);
    // A rate's table index is twice the register value plus the key scale: 2 * 10 + 1 = 21.
    EXPECT_EQ(stepsUntilLeaving(ym2612EnvStateAttack), ceilDiv(0x10000000, chip.attackRates[21]));
    EXPECT_EQ(s1().envState, ym2612EnvStateDecay);
    EXPECT_EQ(s1().envCounter, 0x10000000u);
    // One sustain level step is 0x800000, so SL 4 ends the decay at 0x10000000 + 0x02000000 =
    // 0x12000000. The index is 2 * 12 + 1 = 25.
    EXPECT_EQ(stepsUntilLeaving(ym2612EnvStateDecay), ceilDiv(4 * 0x800000, chip.decayRates[25]));
    EXPECT_EQ(s1().envState, ym2612EnvStateSustain);
    EXPECT_EQ(s1().envCounter, 0x12000000u);
    // Silence is at 0x20000000, which leaves 0x0E000000 to cover at index 2 * 6 + 1 = 13.
    EXPECT_EQ(stepsUntilLeaving(ym2612EnvStateSustain), ceilDiv(0x0E000000, chip.decayRates[13]))
        << "the sustain segment falls on to silence at D2R";
    EXPECT_EQ(s1().envState, ym2612EnvStateOff);
    EXPECT_EQ(ym2612EnvelopeStep(&s1()), 4095u);
}

TEST_F(Ym2612Envelope, ReleaseFromSustain)
{
    patchCarrier(0, 0x200, 2, 0x00);
    ymWrite(0, 0x60, 0x1F);  // D1R 31
    ymWrite(0, 0x80, 0x25);  // SL 2, RR 5
    ym2612RefreshChannel(&ym2612Channels[0]);
    keyOn(0, 0x10);
    // Enough steps to pass attack and decay at rate 31. D2R is 0 from patchCarrier, so the level
    // then stays put at SL.
    for (int i = 0; i < 40; ++i) ym2612EnvelopeStep(&s1());
    ASSERT_EQ(s1().envState, ym2612EnvStateSustain);
    EXPECT_EQ(ym2612EnvelopeStep(&s1()), 2u * 128) << "SL 2 is 256 units (6 dB)";
    keyOn(0, 0x00);
    // The four-bit release rate is widened to 2 * RR + 1, here 11, before the usual doubling and
    // key scale: 2 * 11 + 1 = 23.
    EXPECT_EQ(s1().envInc, ym2612State.decayRates[2 * 11 + 1]);
    EXPECT_EQ(stepsUntilLeaving(ym2612EnvStateRelease),
              ceilDiv(0x20000000 - 0x11000000, ym2612State.decayRates[23]));
    EXPECT_EQ(s1().envState, ym2612EnvStateOff);
}

TEST_F(Ym2612Envelope, AttackFollowsTheCurveDownToFullLevel)
{
    patchCarrier(0, 0x200, 2, 0x00);
    ymWrite(0, 0x50, 0x08);
    ym2612RefreshChannel(&ym2612Channels[0]);
    keyOn(0, 0x10);
    // Starts above the largest attenuation, 4095, so that the first step passes the comparison.
    uint32_t last = 4096;
    while (s1().envState == ym2612EnvStateAttack) {
        const uint32_t e = ym2612EnvelopeStep(&s1());
        ASSERT_LE(e, last);
        last = e;
    }
    EXPECT_EQ(last, 0u);
}

TEST_F(Ym2612Envelope, KeyScalePicksFasterRatesForHigherNotes)
{
    // The scale is the key code shifted right by 3 - KS. Fnum 0x7FF in block 7 has key code 31,
    // giving 3, 7, 15 and 31; fnum 0x100 in block 1 has key code 4, giving 4 at KS 3 and 0 at KS
    // 0.
    const struct { uint32_t ks; uint32_t fnum; uint32_t block; uint32_t scale; } cases[] = {
        {0, 0x7FF, 7, 3}, {1, 0x7FF, 7, 7}, {2, 0x7FF, 7, 15}, {3, 0x7FF, 7, 31},
        {3, 0x100, 1, 4}, {0, 0x100, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "KS " << c.ks << " fnum " << c.fnum);
        patchCarrier(0, c.fnum, c.block, 0x00);
        ymWrite(0, 0x50, (c.ks << 6) | 0x0A);
        ymWrite(0, 0x60, 0x05);
        ymWrite(0, 0x70, 0x03);
        ymWrite(0, 0x80, 0x07);
        ym2612RefreshChannel(&ym2612Channels[0]);
        EXPECT_EQ(s1().keyScale, c.scale);
        EXPECT_EQ(s1().attackInc, ym2612State.attackRates[20 + c.scale]);
        EXPECT_EQ(s1().decayInc, ym2612State.decayRates[10 + c.scale]);
        EXPECT_EQ(s1().sustainInc, ym2612State.decayRates[6 + c.scale]);
        // RR 7 widens to 15, hence 2 * 15 = 30 before the scale.
        EXPECT_EQ(s1().releaseInc, ym2612State.decayRates[30 + c.scale]);
    }
}

TEST_F(Ym2612Envelope, RateZeroHoldsTheSegment)
{
    patchCarrier(0, 0x200, 2, 0x00);
    ymWrite(0, 0x80, 0x30);  // SL 3, D1R 0
    ym2612RefreshChannel(&ym2612Channels[0]);
    keyOn(0, 0x10);
    // Takes the operator through the fastest attack into the decay, whose rate is still the 0 from
    // patchCarrier.
    for (int i = 0; i < 5; ++i) ym2612EnvelopeStep(&s1());
    // D1R 0 but SL 3: the decay segment stays at its start.
    ASSERT_EQ(s1().envState, ym2612EnvStateDecay);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ym2612EnvelopeStep(&s1()), 0u);
}

}  // namespace
