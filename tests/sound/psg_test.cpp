// The PSG: register writes, its tables, exact tone and noise samples at every rate, the tone's
// frequency from its spectrum, the noise's two types and its step rates, and periods shorter than
// a sample.
#include <array>
#include <cstring>
#include <vector>

#include "tests/sound/sound_test_support.h"

namespace {

class Psg : public SoundTest {
protected:
    void SetUp() override { start(44100, 1); }
};

TEST_F(Psg, PeriodBytes)
{
    psgWrite(0x8F);
    psgWrite(0x3F);
    EXPECT_EQ(psgState.tone[0], 0x3FFu);
    psgWrite(0x80);
    EXPECT_EQ(psgState.tone[0], 0x3F0u);
    psgWrite(0xC5);  // tone 2 low bits
    psgWrite(0x12);
    EXPECT_EQ(psgState.tone[2], 0x125u);
    psgWrite(0x7F);  // data bytes keep going to the latched register
    EXPECT_EQ(psgState.tone[2], 0x3F5u);
    EXPECT_EQ(psgState.tone[1], 0u);
}

TEST_F(Psg, VolumeAndNoiseBytes)
{
    psgWrite(0xB0);  // tone 1 volume 0
    EXPECT_EQ(psgState.volume[1], 0u);
    psgWrite(0x09);  // a data byte after a volume latch sets that volume
    EXPECT_EQ(psgState.volume[1], 9u);
    psgWrite(0xFA);
    EXPECT_EQ(psgState.noiseVolume, 10u);
    psgState.noiseShift = 0x1234;
    psgWrite(0xE7);
    EXPECT_EQ(psgState.noiseMask, 0x12000u);
    EXPECT_EQ(psgState.noiseRate, 3u);
    EXPECT_EQ(psgState.noiseShift, 0x1234u) << "a noise write does not restart the sequence";
    psgWrite(0xE1);
    EXPECT_EQ(psgState.noiseMask, 0x10000u);
    EXPECT_EQ(psgState.noiseRate, 1u);
    psgWritePort(0x1F0);  // the port takes the low byte
    EXPECT_EQ(psgState.latch, 7u);
    EXPECT_EQ(psgState.noiseVolume, 0u);
}

TEST_F(Psg, Reset)
{
    psgWrite(0x80 | 5);
    psgWrite(0x90);
    psgWrite(0xE5);
    psgState.noiseShift = 1;
    psgReset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(psgState.tone[i], 0u);
        EXPECT_EQ(psgState.volume[i], 15u);
    }
    EXPECT_EQ(psgState.noiseVolume, 15u);
    EXPECT_EQ(psgState.noiseMask, 0x10000u);
    EXPECT_EQ(psgState.noiseRate, 0u);
    EXPECT_EQ(psgState.noiseShift, 0x37F1u);
    EXPECT_EQ(psgState.latch, 6u) << "the latch survives a reset";
}

TEST_F(Psg, Tables)
{
    psgBuildTables(3579545, 44100);
    EXPECT_EQ(psgPeriodTable[0], 0u);
    EXPECT_EQ(psgPeriodTable[1], 13u);
    EXPECT_EQ(psgPeriodTable[16], 202u);
    EXPECT_EQ(psgPeriodTable[32], 404u);
    EXPECT_EQ(psgPeriodTable[64], 807u);
    EXPECT_EQ(psgPeriodTable[254], 3204u);
    EXPECT_EQ(psgPeriodTable[1023], 12906u);
    const uint32_t volumes[16] = {16777215, 12905549, 9927346, 7636420, 5874169, 4518591,
                                  3475839,  2673722,  2056709, 1582084, 1216988, 936144,
                                  720111,   553931,   426101,  0};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(psgVolumeTable[k], volumes[k]) << k;
}

TEST_F(Psg, SilentWithAllVolumesAtFifteen)
{
    psgWrite(0x81);
    psgWrite(0x00);
    psgWrite(0xE4);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(psgSample(), 0);
}

struct RateAndLayout {
    uint32_t rate;
    uint32_t channels;
};

// A silent stretch is skipped in one step: it must leave the generators exactly where as many
// single samples leave them (phases, outputs, noise register), for every kind of period and
// noise clock, including a phase left above a period that was just shortened.
TEST_F(Psg, AdvanceMatchesSampleBySample)
{
    struct Case {
        uint32_t tone[3];
        uint32_t noiseControl;  // the low three bits of the noise byte
        uint32_t phase;         // every tone phase and the noise phase beforehand
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},         {{1, 2, 3}, 3, 0},        {{254, 1023, 7}, 4, 5},
        {{254, 100, 0}, 7, 0},     {{9, 17, 40}, 7, 3},      {{300, 301, 302}, 5, 0},
        {{5, 6, 1}, 6, 0},         {{254, 254, 254}, 2, 0},  {{20, 20, 20}, 3, 100000},
        {{1000, 2, 3}, 1, 70000},
    };
    for (uint32_t rate : {11025u, 44100u}) {
        start(rate, 1);
        for (const Case& c : cases) {
            for (uint32_t n : {1u, 2u, 7u, 101u, 367u, 505u, 735u, 4410u}) {
                SCOPED_TRACE(::testing::Message() << "rate " << rate << " tones " << c.tone[0] << ","
                                                  << c.tone[1] << "," << c.tone[2] << " noise "
                                                  << c.noiseControl << " n " << n);
                psgReset();
                for (uint32_t t = 0; t < 3; ++t) {
                    psgWrite(0x80 | (t << 5) | (c.tone[t] & 15));
                    psgWrite((c.tone[t] >> 4) & 0x3F);
                    psgState.tonePhase[t] = c.phase;
                }
                psgState.toneOut[1] = 1;
                psgWrite(0xE0 | c.noiseControl);
                psgState.noisePhase = c.phase;
                psgState.noiseShift = 0x1ACE5;
                ASSERT_TRUE(psgSilent());
                const PsgState before = psgState;
                for (uint32_t k = 0; k < n; ++k) ASSERT_EQ(psgSample(), 0);
                const PsgState stepped = psgState;
                psgState = before;
                psgAdvance(n);
                EXPECT_EQ(std::memcmp(&psgState, &stepped, sizeof stepped), 0);
                EXPECT_EQ(psgState.noiseShift, stepped.noiseShift);
                EXPECT_EQ(psgState.toneOut[2], stepped.toneOut[2]);
                EXPECT_EQ(psgState.tonePhase[0], stepped.tonePhase[0]);
                EXPECT_EQ(psgState.noisePhase, stepped.noisePhase);
            }
        }
    }
}

// An audible stretch is mixed with the generators in locals: every sample must equal what
// psgSample gives, and the chip must end where as many single samples leave it, for every kind
// of period (0 standing still, shorter than a sample, long), noise clock and volume.
TEST_F(Psg, MixMatchesSampleBySample)
{
    struct Case {
        uint32_t tone[3];
        uint32_t volume[4];     // tones 0-2, noise
        uint32_t noiseControl;  // the low three bits of the noise byte
        uint32_t phase;         // every tone phase and the noise phase beforehand
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 3, 15, 2}, 7, 0},        {{1, 2, 3}, {0, 0, 0, 0}, 3, 0},
        {{254, 1023, 7}, {1, 15, 4, 9}, 4, 5},   {{254, 100, 0}, {15, 15, 15, 0}, 7, 0},
        {{9, 17, 40}, {2, 5, 8, 11}, 7, 3},      {{300, 301, 302}, {0, 1, 2, 3}, 5, 0},
        {{5, 6, 1}, {14, 13, 12, 15}, 6, 0},     {{20, 20, 20}, {0, 15, 0, 4}, 3, 100000},
        {{1000, 2, 3}, {7, 7, 7, 7}, 1, 70000},  {{64, 128, 200}, {0, 0, 0, 15}, 2, 0},
        // Silent generators that clock nothing are moved on apart from the runs: a silent noise
        // at each fixed rate, silent tones beside audible ones, and a silent tone 2 that clocks
        // an audible noise or a silent one.
        {{142, 181, 0}, {15, 5, 15, 15}, 4, 0},  {{100, 3, 50}, {4, 15, 15, 15}, 0, 70000},
        {{2, 1, 1023}, {15, 3, 15, 15}, 5, 90000}, {{7, 300, 9}, {15, 15, 2, 15}, 6, 1},
        {{100, 3, 50}, {4, 15, 15, 2}, 3, 0},    {{100, 3, 1}, {4, 15, 15, 15}, 7, 5},
        {{0, 3, 0}, {15, 15, 15, 1}, 3, 0},      {{12, 0, 600}, {15, 8, 15, 0}, 1, 33},
    };
    for (uint32_t rate : {11025u, 44100u}) {
        start(rate, 1);
        for (const Case& c : cases) {
            // The fixed noise clocks step once per half period of a tone of period 32, 64 or 128;
            // noise phases on either side of a multiple of a sample below that threshold.
            const uint32_t noiseRate = c.noiseControl & 3;
            const uint32_t threshold = noiseRate < 3 ? psgPeriodTable[32u << noiseRate] : 0;
            const uint32_t noisePhases[] = {c.phase, threshold - 64, threshold - 63, threshold - 65, threshold + 1};
            for (uint32_t run = 0; run < std::size(noisePhases) * 5; ++run) {
                const uint32_t noisePhase = noisePhases[run / 5];
                const uint32_t n = std::array<uint32_t, 5>{1, 2, 7, 256, 735}[run % 5];
                SCOPED_TRACE(::testing::Message() << "rate " << rate << " tones " << c.tone[0] << ","
                                                  << c.tone[1] << "," << c.tone[2] << " noise "
                                                  << c.noiseControl << " phase " << noisePhase << " n " << n);
                psgReset();
                for (uint32_t t = 0; t < 3; ++t) {
                    psgWrite(0x80 | (t << 5) | (c.tone[t] & 15));
                    psgWrite((c.tone[t] >> 4) & 0x3F);
                    psgWrite(0x90 | (t << 5) | c.volume[t]);
                    psgState.tonePhase[t] = c.phase;
                }
                psgState.toneOut[1] = 1;
                psgWrite(0xE0 | c.noiseControl);
                psgWrite(0xF0 | c.volume[3]);
                psgState.noisePhase = noisePhase;
                psgState.noiseShift = 0x1ACE5;
                const PsgState before = psgState;
                std::vector<int32_t> stepped(n);
                for (uint32_t k = 0; k < n; ++k) stepped[k] = 1000 + psgSample();
                const PsgState after = psgState;
                psgState = before;
                std::vector<int32_t> mixed(n, 1000);  // added to what is there
                psgMix(mixed.data(), n);
                EXPECT_EQ(mixed, stepped);
                EXPECT_EQ(std::memcmp(&psgState, &after, sizeof after), 0);
                EXPECT_EQ(psgState.noiseShift, after.noiseShift);
                EXPECT_EQ(psgState.tonePhase[2], after.tonePhase[2]);
                EXPECT_EQ(psgState.toneOut[0], after.toneOut[0]);
            }
        }
    }
}

TEST_F(Psg, SilentOnlyWhileEveryVolumeIsFifteen)
{
    psgReset();
    EXPECT_TRUE(psgSilent());
    for (uint32_t volumeByte : {0x9Eu, 0xBEu, 0xDEu, 0xFEu}) {
        SCOPED_TRACE(volumeByte);
        psgReset();
        psgWrite(volumeByte);  // one volume at 14
        EXPECT_FALSE(psgSilent());
        psgWrite(volumeByte | 1);
        EXPECT_TRUE(psgSilent());
    }
}


class PsgExact : public SoundTest, public ::testing::WithParamInterface<RateAndLayout> {};

// A square tone: its output at sample i is the parity of the half periods completed by then.
TEST_P(PsgExact, ToneSamples)
{
    const RateAndLayout p = GetParam();
    start(p.rate, p.channels);
    for (uint32_t period : {254u, 1u, 3u, 1000u}) {
        SCOPED_TRACE(period);
        psgReset();
        psgState.tonePhase[1] = 0;
        psgState.toneOut[1] = 0;
        psgWrite(0xA0 | (period & 15));
        psgWrite(period >> 4);
        psgWrite(0xB0);  // tone 1 volume 0
        const uint32_t half = psgPeriodTable[period];
        ASSERT_GT(half, 0u);
        const std::vector<int16_t> out = mixFrames(3000);
        for (uint32_t i = 0; i < 3000; ++i) {
            const bool high = ((uint64_t{i} * 64 / half) & 1) != 0;
            const int16_t expected = high ? 4095 : -4096;  // +-16777215 >> 12
            for (uint32_t c = 0; c < p.channels; ++c) ASSERT_EQ(out[i * p.channels + c], expected) << i;
        }
        EXPECT_LT(psgState.tonePhase[1], half) << "the phase stays inside its half period";
    }
}

// The noise: white noise is a 17-bit shift register fed with bit 0 XOR bit 2, periodic noise
// feeds bit 0 alone back into bit 15 (a 16-step pattern); the output is the bit shifted out of
// position 1. Rates 0-2 step once per full period of a tone of period 16, 32 or 64 (clock/512,
// /1024, /2048); rate 3 once per period of tone 2, as its output rises.
TEST_P(PsgExact, NoiseSamples)
{
    const RateAndLayout p = GetParam();
    start(p.rate, p.channels);
    for (uint32_t white : {0u, 1u}) {
        for (uint32_t rate : {0u, 1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << (white ? "white" : "periodic") << " rate " << rate);
            psgReset();
            psgState.tonePhase[2] = 0;
            psgState.toneOut[2] = 0;
            psgWrite(0xC0 | 5);  // tone 2 period 5, for noise rate 3
            psgWrite(0x00);
            psgWrite(0xE0 | (white << 2) | rate);
            psgWrite(0xF0);  // noise volume 0
            const uint32_t fixedThreshold = psgPeriodTable[rate == 3 ? 32 : 32u << rate];  // full periods
            const uint32_t toneHalf = psgPeriodTable[5];
            uint32_t shift = 0x37F1, out = 0, phase = 0, tonePhase = 0, toneOut = 0;
            const auto step = [&] {
                out = (shift >> 1) & 1;
                if (white) shift = (shift >> 1) | (((shift ^ (shift >> 2)) & 1) << 16);
                else shift = ((shift >> 1) & 0x7FFF) | ((shift & 1) << 15);
            };
            const std::vector<int16_t> samples = mixFrames(4000);
            for (uint32_t i = 0; i < 4000; ++i) {
                const int16_t expected = out ? 4095 : -4096;
                for (uint32_t c = 0; c < p.channels; ++c) ASSERT_EQ(samples[i * p.channels + c], expected) << i;
                if (rate == 3) {
                    tonePhase += 64;
                    while (tonePhase >= toneHalf) {
                        tonePhase -= toneHalf;
                        toneOut ^= 1;
                        if (toneOut) step();
                    }
                } else {
                    phase += 64;
                    while (phase > fixedThreshold) {
                        phase -= fixedThreshold;
                        step();
                    }
                }
            }
            EXPECT_EQ(psgState.noiseShift, shift);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PsgExact,
                         ::testing::Values(RateAndLayout{11025, 1}, RateAndLayout{11025, 2},
                                           RateAndLayout{22050, 1}, RateAndLayout{22050, 2},
                                           RateAndLayout{44100, 1}, RateAndLayout{44100, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) +
                                    (info.param.channels == 2 ? "Stereo" : "Mono");
                         });

// Periodic noise (control bit 2 clear) repeats every 16 steps; white noise (bit 2 set) does not.
// Rate 3 with tone 2 at period 0 steps the noise on every sample.
TEST_F(Psg, PeriodicAndWhiteNoiseDiffer)
{
    std::vector<int32_t> runs[2];
    for (uint32_t white : {0u, 1u}) {
        psgReset();
        psgWrite(0xE0 | (white << 2) | 3);
        psgWrite(0xF0);
        for (int i = 0; i < 600; ++i) runs[white].push_back(psgSample());
    }
    EXPECT_NE(runs[0], runs[1]);
    const auto repeatsEvery = [](const std::vector<int32_t>& run, size_t n) {
        for (size_t i = 20; i + n < run.size(); ++i)
            if (run[i] != run[i + n]) return false;
        return true;
    };
    EXPECT_TRUE(repeatsEvery(runs[0], 16)) << "periodic noise is a 16-step pattern";
    EXPECT_FALSE(repeatsEvery(runs[1], 16));
    EXPECT_FALSE(repeatsEvery(runs[1], 17));
    int ones = 0;
    for (size_t i = 20; i < 36; ++i) ones += runs[0][i] > 0;
    EXPECT_GT(ones, 0);
    EXPECT_LT(ones, 16);
}

// Steps of the noise register in one second of samples, at every output rate: clock/512,
// /1024 and /2048 for rates 0-2 and tone 2's frequency for rate 3; the tone's pitch stays.
class PsgNoiseRate : public SoundTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(PsgNoiseRate, StepsPerSecond)
{
    const uint32_t rate = GetParam();
    start(rate, 1);
    struct Case {
        uint32_t control, tone2;
        double steps;
    };
    const Case CASES[] = {
        {0xE4, 0, PSG_CLOCK / 512.0},
        {0xE5, 0, PSG_CLOCK / 1024.0},
        {0xE6, 0, PSG_CLOCK / 2048.0},
        {0xE7, 254, PSG_CLOCK / (32.0 * 254)},
        {0xE7, 100, PSG_CLOCK / (32.0 * 100)},
        {0xE0, 0, PSG_CLOCK / 512.0},  // periodic noise steps at the same rates
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << std::hex << c.control << std::dec << " tone 2 " << c.tone2);
        psgReset();
        psgWrite(0xC0 | (c.tone2 & 15));
        psgWrite(c.tone2 >> 4);
        psgWrite(c.control);
        // Count the register's steps: a stepped register always differs from the one before it
        // for these sequences (neither all zeros nor all ones).
        uint32_t steps = 0, last = psgState.noiseShift;
        for (uint32_t i = 0; i < rate; ++i) {
            psgSample();
            steps += psgState.noiseShift != last;
            last = psgState.noiseShift;
        }
        EXPECT_NEAR(steps, c.steps, c.steps * 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PsgNoiseRate, ::testing::Values(11025u, 22050u, 44100u),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(Psg, NoiseRateZeroStepsOnTheSeventhSampleAt44100)
{
    psgWrite(0xE0);
    psgState.noisePhase = 0;
    uint32_t last = psgState.noiseShift;
    for (int i = 0; i < 6; ++i) psgSample();
    EXPECT_EQ(psgState.noiseShift, last);
    psgSample();  // 448 > 404
    EXPECT_NE(psgState.noiseShift, last);
    EXPECT_EQ(psgState.noisePhase, 44u);
    last = psgState.noiseShift;
    for (int i = 0; i < 5; ++i) psgSample();
    EXPECT_EQ(psgState.noiseShift, last);
    psgSample();  // 44 + 384 = 428 > 404
    EXPECT_NE(psgState.noiseShift, last);
}

TEST_F(Psg, ShortPeriodsDoNotBuildUpPhase)
{
    // Period 1 at 11025 Hz is a half period of 3/64 sample: the tone flips many times a sample.
    start(11025, 1);
    psgWrite(0x81);
    psgWrite(0x00);
    for (int i = 0; i < 100000; ++i) psgSample();
    EXPECT_LT(psgState.tonePhase[0], psgPeriodTable[1]);
    // A later normal period plays at once at its own rate, without a burst.
    psgWrite(0x80 | (254 & 15));
    psgWrite(254 >> 4);
    psgWrite(0x90);
    psgState.toneOut[0] = 0;
    int flips = 0;
    int32_t last = psgSample();
    for (int i = 0; i < 1000; ++i) {
        const int32_t s = psgSample();
        flips += s != last;
        last = s;
    }
    EXPECT_NEAR(flips, 1000.0 / (psgPeriodTable[254] / 64.0), 2);

    // The same for the fixed noise rates: rate 0 at 11025 Hz steps more often than samples come.
    psgWrite(0xE0);
    for (int i = 0; i < 100000; ++i) psgSample();
    EXPECT_LE(psgState.noisePhase, psgPeriodTable[32]);
}

class PsgTone : public SoundTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(PsgTone, Period254Is440Hz)
{
    const uint32_t rate = GetParam();
    start(rate, 1);
    psgWrite(0x80 | (254 & 15));
    psgWrite(254 >> 4);
    psgWrite(0x90);
    const std::vector<int16_t> out = mixFrames(rate * 3 / 2);
    EXPECT_NEAR(dominantFrequency(out, rate), 440.4, 0.4);
}

INSTANTIATE_TEST_SUITE_P(Rates, PsgTone, ::testing::Values(11025u, 22050u, 44100u),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
