// The YM2612's generated tables against their quoted values, per output rate.
#include <algorithm>

#include "tests/sound/sound_test_support.h"

namespace {

class Ym2612Tables : public SoundTest {};

// The return value is 1 whether or not a build took place, so the saved pointer is what shows that
// the second call did nothing. ym2612SineTable holds pointers into this block, so its address must
// stay put once built.
TEST_F(Ym2612Tables, RateIndependentTablesAreBuiltOnce)
{
    ASSERT_EQ(ym2612BuildTables(), 1);
    const int32_t* lin = ym2612LinTable;
    ASSERT_NE(lin, nullptr);
    EXPECT_EQ(ym2612TablesBuilt, 1);
    EXPECT_EQ(ym2612BuildTables(), 1);
    EXPECT_EQ(ym2612LinTable, lin) << "a second call must not build a new table";
}

// Indices 0 to 4094 hold positive amplitudes that fall as attenuation grows, and the same run
// negated starts at 0x4000. The rest of each half is zero, which lets a large attenuation be added
// to an index without a range check.
TEST_F(Ym2612Tables, AmplitudeTable)
{
    ASSERT_EQ(ym2612BuildTables(), 1);
    const int32_t* lin = ym2612LinTable;
    EXPECT_EQ(lin[0], 67108863);
    EXPECT_EQ(lin[1], 66928024);
    EXPECT_EQ(lin[128], 47509436);
    EXPECT_EQ(lin[4094], 1069);
    for (int i : {0, 1, 128, 2000, 4094}) EXPECT_EQ(lin[0x4000 + i], -lin[i]) << i;
    for (int i : {4095, 5000, 0x3FFF, 0x4000 + 4095, 0x7FFF}) EXPECT_EQ(lin[i], 0) << i;
    for (int i = 1; i < 4095; ++i) ASSERT_LE(lin[i], lin[i - 1]) << i;
}

TEST_F(Ym2612Tables, SineTablePointsAtAttenuations)
{
    ASSERT_EQ(ym2612BuildTables(), 1);
    const int32_t* lin = ym2612LinTable;
    // The sine table stores pointers, so subtracting the table base turns an entry back into an
    // attenuation index, with 0x4000 added for the negative half.
    const auto att = [&](int step) { return static_cast<int>(ym2612SineTable[step] - lin); };
    EXPECT_EQ(att(0), 4095);
    EXPECT_EQ(att(1024), 4095);
    EXPECT_EQ(att(1), 2144);
    EXPECT_EQ(att(2), 1887);
    // Step 256 is an eighth of the 2048-step period, where the sine is about 0.707; lin[128] /
    // lin[0] = 47509436 / 67108863, about 0.708.
    EXPECT_EQ(att(256), 128);
    EXPECT_EQ(att(511), 0);
    EXPECT_EQ(att(512), 0);
    // Symmetry: the second quarter mirrors the first, the second half is negative.
    for (int i = 1; i <= 512; ++i) {
        ASSERT_EQ(att(1024 - i), att(i)) << i;
        ASSERT_EQ(att(1024 + i), 0x4000 + att(i)) << i;
        ASSERT_EQ(att(2048 - i), 0x4000 + att(i)) << i;
    }
    // A zero step stays zero whatever envelope value is added.
    EXPECT_EQ(ym2612SineTable[0][4094], 0);
    EXPECT_EQ(ym2612SineTable[1024][0], 0);
}

// The mixer adds S2-S4 without testing them for silence: every sine step must read 0 at every
// total attenuation from silence up to the largest envelope value plus the largest total level.
TEST_F(Ym2612Tables, SineTableIsSilentAtEveryAttenuationPastSilence)
{
    ASSERT_EQ(ym2612BuildTables(), 1);
    uint32_t largestCurve = 0;
    for (uint32_t v : ym2612EnvCurve) largestCurve = std::max(largestCurve, v);
    // 0x7F * 129 is 16383, and shifted right by 2 that gives 4095, the silence value. The sum can
    // therefore reach 8190; on top of a sine offset of 4095 that is index 12285, still below the
    // negative half at 0x4000.
    const uint32_t largestLevel = (0x7Fu * 129) >> 2;  // register 0x40-0x4F at 0x7F
    ASSERT_EQ(largestCurve, ym2612Silence);
    ASSERT_EQ(largestLevel, ym2612Silence);
    for (int step = 0; step < 2048; ++step)
        for (uint32_t e = ym2612Silence; e <= largestCurve + largestLevel; ++e)
            ASSERT_EQ(ym2612SineTable[step][e], 0) << "step " << step << " attenuation " << e;
}

// Three runs of 4096 entries lie end to end: a curved fall for the attack (4088, 408, 15, 0), a
// straight rise where entry 4096 + n is n, and a run from 4095 back to 0. One closing entry at
// 12288 is silent.
TEST_F(Ym2612Tables, EnvelopeCurve)
{
    ASSERT_EQ(ym2612BuildTables(), 1);
    EXPECT_EQ(ym2612EnvCurve[0], 4088u);
    EXPECT_EQ(ym2612EnvCurve[1024], 408u);
    EXPECT_EQ(ym2612EnvCurve[2048], 15u);
    EXPECT_EQ(ym2612EnvCurve[3072], 0u);
    EXPECT_EQ(ym2612EnvCurve[4095], 0u);
    EXPECT_EQ(ym2612EnvCurve[4096], 0u);
    EXPECT_EQ(ym2612EnvCurve[4096 + 1000], 1000u);
    EXPECT_EQ(ym2612EnvCurve[8191], 4095u);
    EXPECT_EQ(ym2612EnvCurve[8192], 4095u);
    EXPECT_EQ(ym2612EnvCurve[12287], 0u);
    EXPECT_EQ(ym2612EnvCurve[12288], 4095u);
}

// Doubling the output rate halves freqBase, and inc1 is freqBase / 8 with the fraction dropped:
// 19607 / 8 gives 2450.
struct RateCase {
    uint32_t rate;
    uint32_t freqBase;
    uint32_t inc1;
};

class Ym2612RateTables : public SoundTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Ym2612RateTables, FollowTheOutputRate)
{
    const RateCase c = GetParam();
    start(c.rate, 2);
    const Ym2612State& chip = ym2612State;
    EXPECT_EQ(chip.freqBase, c.freqBase);
    EXPECT_EQ(ym2612IncTable[1], c.inc1);
    EXPECT_EQ(ym2612IncTable[0], 0u);
    // The two fastest attacks have a fixed increment that does not scale with the output rate.
    EXPECT_EQ(chip.attackRates[62], 0x0FFFFFFFu);
    EXPECT_EQ(chip.attackRates[63], 0x0FFFFFFFu);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(chip.attackRates[r], 0u);
        EXPECT_EQ(chip.decayRates[r], 0u);
    }
    // The chip doubles a rate of up to 31 and adds a key-scale offset of up to 31, so the highest
    // index is 62 + 31 = 93. Repeating entry 63 up to there makes a clamp unnecessary.
    for (int r = 64; r < 94; ++r) {
        EXPECT_EQ(chip.attackRates[r], chip.attackRates[63]) << r;
        EXPECT_EQ(chip.decayRates[r], chip.decayRates[63]) << r;
    }
    // Detune rows 4-7 are the negatives of rows 0-3.
    const int32_t top = static_cast<int32_t>(8.0 * c.freqBase / 512);
    EXPECT_EQ(chip.detune[1][31], top);
    EXPECT_EQ(chip.detune[5][31], -top);
    for (int d = 0; d < 4; ++d)
        for (int k = 0; k < 32; ++k) ASSERT_EQ(chip.detune[4 + d][k], -chip.detune[d][k]);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(chip.detune[0][k], 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, Ym2612RateTables,
                         ::testing::Values(RateCase{11025, 78431, 9803}, RateCase{22050, 39215, 4901},
                                           RateCase{44100, 19607, 2450}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

TEST_F(Ym2612Tables, EnvelopeRatesAt44100)
{
    start(44100, 2);
    const Ym2612State& chip = ym2612State;
    // Within a group of four the rates stand as 4:5:6:7, and each further group doubles them.
    // Index 32 is seven groups above index 4, so about 804.9 * 128 = 103021.
    const uint32_t attack[] = {804, 1006, 1207, 1408};
    const uint32_t decay[] = {58, 72, 87, 101};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chip.attackRates[4 + i], attack[i]);
        EXPECT_EQ(chip.decayRates[4 + i], decay[i]);
    }
    EXPECT_EQ(chip.attackRates[32], 103021u);
    EXPECT_EQ(chip.decayRates[32], 7456u);
    EXPECT_EQ(chip.attackRates[60], 13186782u);
    EXPECT_EQ(chip.attackRates[61], 13186782u);
    // The top group has no steps inside it: all four decay rates are equal.
    for (int r = 60; r < 64; ++r) EXPECT_EQ(chip.decayRates[r], 954449u) << r;
}

TEST_F(Ym2612Tables, ResetLeavesEveryChannelQuiet)
{
    start(44100, 2);
    for (const Ym2612Channel& ch : ym2612Channels) {
        EXPECT_EQ(ch.algorithm, 0u);
        EXPECT_EQ(ch.feedbackShift, 0);
        EXPECT_EQ(ch.panAcc, &soundMixCentre);
        EXPECT_EQ(ch.fnum, 0u);
        for (const Ym2612Operator& op : ch.op) {
            EXPECT_EQ(op.envState, ym2612EnvStateOff);
            EXPECT_EQ(op.envCounter, ym2612EnvOff);
            EXPECT_EQ(op.totalLevel, 0u);
            EXPECT_EQ(op.attackRow, ym2612ZeroRates);
            EXPECT_EQ(op.decayRow, ym2612ZeroRates);
            EXPECT_EQ(op.sustainRow, ym2612ZeroRates);
            // Release is the one row not parked on ym2612ZeroRates. The chip reads a release value
            // R as rate 4R + 2, so a cleared register selects index 2.
            EXPECT_EQ(op.releaseRow, ym2612State.decayRates + 2);
        }
    }
    EXPECT_EQ(ym2612State.mode, 0u);
    EXPECT_EQ(ym2612State.status, 0);
    // Timer A's period is (1024 - NA) * 72 and timer B's (256 - NB) * 1152, so these are the
    // longest periods, for timer values of 0.
    EXPECT_EQ(ym2612State.periodA, 1024u * 72);
    EXPECT_EQ(ym2612State.periodB, 256u * 1152);
    EXPECT_EQ(ym2612DacCount, 0u);
    for (const int16_t s : mixFrames(735)) ASSERT_EQ(s, 0);
}

// A low byte takes its block and upper bits from the latch. With 0x3F still latched, clearing the
// low byte would give fnum 0x700 in block 7 instead of 0, so latches and frequencies must both end
// at zero.
TEST_F(Ym2612Tables, ResetClearsFrequenciesWhateverWasLatched)
{
    start(44100, 2);
    patchCarrier(0, 1084, 4);
    ymWrite(1, 0xA5, 0x3F);  // channel 5: a high byte waiting for its low byte
    ymWrite(0, 0x27, 0x40);
    // Unlike the lone high byte above, this pair is complete, so a channel 3 slot holds a
    // frequency as well as a latch when the reset comes.
    ymWrite(0, 0xAD, 0x2C);
    ymWrite(0, 0xA9, 0x55);
    ym2612Reset();
    for (const Ym2612Channel& ch : ym2612Channels) {
        EXPECT_EQ(ch.fnum, 0u);
        EXPECT_EQ(ch.block, 0u);
        EXPECT_EQ(ch.baseInc, 0u);
        EXPECT_EQ(ch.blockLatch, 0);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ym2612Ch3Inc[k], 0u);
        EXPECT_EQ(ym2612Ch3Latch[k], 0);
    }
}

}  // namespace
