// YM2612 synthesis and mixing: exact sample buffers after scripted register writes, the tone's
// frequency from its spectrum, operator routing, feedback, channel 3's special mode, the DAC.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/sound/sound_test_support.h"

namespace {

class Ym2612Synthesis : public SoundTest {};

int peakOf(const std::vector<int16_t>& s) { return *std::max_element(s.begin(), s.end()); }
int troughOf(const std::vector<int16_t>& s) { return *std::min_element(s.begin(), s.end()); }

TEST_F(Ym2612Synthesis, OneCarrierExactSamplesStereoAndMono)
{
    for (uint32_t channels : {2u, 1u}) {
        SCOPED_TRACE(channels);
        start(44100, channels);
        patchCarrier(0, 1084, 4);  // S1 alone, algorithm 7
        const std::vector<int16_t> out = mixFrames(2000);
        const uint32_t inc = (ym2612IncTable[1084] >> 3) * 2;
        ASSERT_EQ(ym2612Channels[0].op[0].phaseInc, inc);
        for (uint32_t i = 0; i < 2000; ++i) {
            const uint32_t phase = (i + 1) * inc;
            const int expected = ym2612SineTable[(phase >> 15) & 0x7FF][0] >> 12;
            const double ideal = 16383.0 * std::sin(2 * std::numbers::pi * phase / 67108864.0);
            for (uint32_t c = 0; c < channels; ++c) ASSERT_EQ(out[i * channels + c], expected) << i;
            ASSERT_NEAR(expected, ideal, 100) << i;
        }
        EXPECT_EQ(peakOf(out), 16383);
        EXPECT_EQ(troughOf(out), -16384);
        soundRelease();
    }
}

TEST_F(Ym2612Synthesis, SixCentredCarriersClip)
{
    start(44100, 2);
    for (int c = 0; c < 6; ++c) patchCarrier(c, 1084, 4);
    const std::vector<int16_t> out = mixFrames(1000);
    EXPECT_EQ(peakOf(out), 32767);
    EXPECT_EQ(troughOf(out), -32767);
}

TEST_F(Ym2612Synthesis, PanPutsTheChannelOnOneSideAndThePsgOnBoth)
{
    start(44100, 2);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB4, 0x40);  // right only
    psgWrite(0x80 | 0x0E);   // tone 0 period 0x0FE
    psgWrite(0x0F);
    psgWrite(0x90);          // tone 0 volume 0
    std::vector<int16_t> withPsg = mixFrames(500);
    const std::vector<int16_t> left = channelOf(withPsg, 0, 2);
    const std::vector<int16_t> right = channelOf(withPsg, 1, 2);

    // The same frame without the PSG, from the same starting state.
    start(44100, 2);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB4, 0x40);
    const std::vector<int16_t> fmOnly = mixFrames(500);
    for (size_t i = 0; i < 500; ++i) {
        ASSERT_EQ(fmOnly[2 * i], 0) << "nothing of the channel on the left";
        ASSERT_TRUE(left[i] == 4095 || left[i] == -4096) << left[i];
        // 12-bit shifts of sums and of parts differ by at most one.
        ASSERT_NEAR(right[i], fmOnly[2 * i + 1] + left[i], 1) << i;
    }

    start(44100, 2);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB4, 0x80);  // left only
    const std::vector<int16_t> leftOnly = mixFrames(500);
    for (size_t i = 0; i < 500; ++i) {
        ASSERT_EQ(leftOnly[2 * i + 1], 0);
        ASSERT_EQ(leftOnly[2 * i], fmOnly[2 * i + 1]);
    }
}

// Pan bits 7-6: 00 silent on both sides (programs mute channels so), 01 right, 10 left, 11 both;
// mono hears a channel unless its pan is 00. The channel's generators run on while muted, and
// the DAC takes channel 6's pan. The PSG is in both sides whatever the pans say.
TEST_F(Ym2612Synthesis, PanZeroMutesTheChannelInStereoAndMono)
{
    struct Case {
        uint32_t pan;
        bool left, right;
    };
    for (const Case c : {Case{0x00, false, false}, Case{0x40, false, true}, Case{0x80, true, false},
                         Case{0xC0, true, true}}) {
        for (uint32_t channels : {2u, 1u}) {
            for (bool dac : {false, true}) {
                SCOPED_TRACE(testing::Message() << std::hex << c.pan << (channels == 2 ? " stereo" : " mono")
                                                << (dac ? " DAC" : " FM"));
                start(44100, channels);
                patchCarrier(dac ? 5 : 0, 1084, 4);
                ymWrite(dac ? 1 : 0, dac ? 0xB6 : 0xB4, c.pan);
                if (dac) {
                    ymWrite(0, 0x2B, 0x80);
                    for (int i = 0; i < 735; ++i) ymWrite(0, 0x2A, i % 2 ? 0xFF : 0x00);
                }
                const uint32_t phaseBefore = ym2612Channels[0].op[0].phase;
                const std::vector<int16_t> out = mixFrames(735);
                int peakL = 0, peakR = 0;
                for (size_t i = 0; i < 735; ++i) {
                    peakL = std::max(peakL, std::abs(static_cast<int>(out[i * channels])));
                    peakR = std::max(peakR, std::abs(static_cast<int>(out[i * channels + channels - 1])));
                }
                if (channels == 2) {
                    EXPECT_EQ(peakL > 10000, c.left) << peakL;
                    EXPECT_EQ(peakR > 10000, c.right) << peakR;
                    if (!c.left) {
                        EXPECT_EQ(peakL, 0);
                    }
                    if (!c.right) {
                        EXPECT_EQ(peakR, 0);
                    }
                } else if (c.left || c.right) {
                    EXPECT_GT(peakL, 10000);
                } else {
                    EXPECT_EQ(peakL, 0);
                }
                if (!dac) {
                    EXPECT_NE(ym2612Channels[0].op[0].phase, phaseBefore) << "a muted channel runs on";
                }
            }
        }
    }
    // The PSG is heard with every FM channel muted.
    start(44100, 2);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB4, 0x00);
    psgWrite(0x80 | 0x0E);
    psgWrite(0x0F);
    psgWrite(0x90);
    const std::vector<int16_t> psgOnly = mixFrames(500);
    for (int16_t s : psgOnly) ASSERT_TRUE(s == 4095 || s == -4096) << s;
}

// After a chip reset every channel is heard on both sides until a program sets its pan.
TEST_F(Ym2612Synthesis, ResetLeavesEveryChannelOnBothSides)
{
    start(44100, 2);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(ym2612Channels[c].panAcc, &soundMixCentre) << c;
    soundResetChips();
    for (int c = 0; c < 6; ++c) EXPECT_EQ(ym2612Channels[c].panAcc, &soundMixCentre) << c;
}

class Ym2612Tone : public SoundTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Ym2612Tone, Fnum1084Block4IsA436HzTone)
{
    const uint32_t rate = GetParam();
    start(rate, 1);
    patchCarrier(0, 1084, 4);
    const std::vector<int16_t> out = mixFrames(rate * 3 / 2);
    EXPECT_NEAR(dominantFrequency(out, rate), 436.46, 0.3);
}

INSTANTIATE_TEST_SUITE_P(Rates, Ym2612Tone, ::testing::Values(11025u, 22050u, 44100u),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(Ym2612Synthesis, MulAndBlockScaleTheFrequency)
{
    start(44100, 1);
    patchCarrier(0, 1084, 3);
    ymWrite(0, 0x30, 0x02);  // MUL 2
    EXPECT_NEAR(dominantFrequency(mixFrames(65536), 44100), 436.46, 0.4);
    start(44100, 1);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0x30, 0x00);  // MUL 0: one half
    EXPECT_NEAR(dominantFrequency(mixFrames(65536), 44100), 436.46 / 2, 0.3);
}

// What keying one operator X together with S4 does, against S4 alone and X alone.
enum class Pair { s4Alone, sum, modulated };

std::vector<int16_t> renderKeyed(uint32_t algorithm, uint32_t keyMask)
{
    memoryStreamReset();
    EXPECT_EQ(soundInit(60, 1, 44100, 16), 1);
    patchCarrier(0, 0x300, 4, keyMask, algorithm);
    // Give the modulators a distinct ratio so that their effect on S4 is not a plain sum.
    ymWrite(0, 0x30, 0x03);
    ymWrite(0, 0x34, 0x05);
    ymWrite(0, 0x38, 0x07);
    return mixFrames(400);
}

TEST_F(Ym2612Synthesis, AlgorithmsRouteTheOperators)
{
    // Which of S1, S2, S3 is a carrier, and which reaches S4's modulation input directly.
    const bool carrier[8][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                {0, 1, 0}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1}};
    const bool modulatesS4[8][3] = {{0, 0, 1}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1},
                                    {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const uint32_t bitOf[3] = {0x10, 0x20, 0x40};  // S1, S2, S3
    for (uint32_t a = 0; a < 8; ++a) {
        const std::vector<int16_t> s4 = renderKeyed(a, 0x80);
        ASSERT_GT(peakOf(s4), 10000) << "S4 is always a carrier";
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(::testing::Message() << "algorithm " << a << " S" << x + 1);
            const std::vector<int16_t> alone = renderKeyed(a, bitOf[x]);
            const std::vector<int16_t> both = renderKeyed(a, bitOf[x] | 0x80);
            if (carrier[a][x]) EXPECT_GT(peakOf(alone), 10000);
            else EXPECT_EQ(peakOf(alone), 0) << "a modulator alone is not heard";
            bool equalsS4 = true, equalsSum = true;
            for (size_t i = 0; i < s4.size(); ++i) {
                equalsS4 = equalsS4 && both[i] == s4[i];
                equalsSum = equalsSum && std::abs(both[i] - (s4[i] + alone[i])) <= 1;
            }
            if (modulatesS4[a][x]) {
                EXPECT_FALSE(equalsS4);
                EXPECT_FALSE(equalsSum);
            } else if (carrier[a][x]) {
                EXPECT_TRUE(equalsSum);
            } else {
                EXPECT_TRUE(equalsS4);
            }
        }
    }
}

TEST_F(Ym2612Synthesis, FeedbackFeedsS1ItsLastTwoOutputs)
{
    start(44100, 1);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB0, (5 << 3) | 7);  // FB 5: shift 3
    const std::vector<int16_t> out = mixFrames(300);
    const uint32_t inc = (ym2612IncTable[1084] >> 3) * 2;
    int32_t memory = 0;
    for (uint32_t i = 0; i < 300; ++i) {
        const uint32_t phase = (i + 1) * inc;
        const uint32_t step = ((static_cast<uint32_t>(memory >> 3) + (phase >> 2)) >> 13) & 0x7FF;
        const int32_t raw = ym2612SineTable[step][0];
        const int32_t value = (raw + memory) / 2;
        memory = raw;
        ASSERT_EQ(out[i], value >> 12) << i;
    }
    EXPECT_EQ(ym2612Channels[0].feedbackMemory, memory);
    // Feedback adds harmonics; the fundamental stays.
    start(44100, 1);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB0, (5 << 3) | 7);
    EXPECT_NEAR(dominantFrequency(mixFrames(65536), 44100), 436.46, 0.3);
}

// A channel whose operators are all off adds nothing, and its phases still move by one increment
// per sample, in every layout; one that falls silent during a frame is followed to its end.
TEST_F(Ym2612Synthesis, ChannelsThatAreOffAddNothingAndTheirPhasesMove)
{
    for (uint32_t channels : {2u, 1u}) {
        SCOPED_TRACE(channels);
        start(44100, channels);
        patchCarrier(0, 1084, 4);
        const std::vector<int16_t> alone = mixFrames(300);

        start(44100, channels);
        patchCarrier(0, 1084, 4);
        patchCarrier(4, 0x2C0, 5, 0x00);  // patched, never keyed
        ymWrite(1, 0x35, 0x07);            // distinct MULs: distinct increments
        ymWrite(1, 0x39, 0x0B);
        mixFrames(1);
        Ym2612Channel& off = ym2612Channels[4];
        uint32_t phase[4], inc[4];
        for (int r = 0; r < 4; ++r) {
            ASSERT_EQ(off.op[r].envState, ym2612EnvStateOff);
            ASSERT_NE(off.op[r].phaseInc, 0u);
            phase[r] = off.op[r].phase;
            inc[r] = off.op[r].phaseInc;
        }
        const std::vector<int16_t> withOff = mixFrames(299);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(off.op[r].phase, phase[r] + 299 * inc[r]) << "record " << r;
        // Channel 0's 300 samples are the same with the channel that is off beside it.
        for (size_t i = 0; i < withOff.size(); ++i) ASSERT_EQ(withOff[i], alone[channels + i]) << i;
        soundRelease();
    }

    // Keyed off with the fastest release (about 280 samples), channel 0 falls silent within the
    // frame and is heard until then.
    start(44100, 1);
    patchCarrier(0, 1084, 4);
    mixFrames(100);
    keyOn(0, 0x00);
    const std::vector<int16_t> out = mixFrames(400);
    int early = 0;
    for (size_t i = 0; i < 100; ++i) early = std::max(early, std::abs(static_cast<int>(out[i])));
    EXPECT_GT(early, 1000);
    EXPECT_EQ(ym2612Channels[0].op[0].envState, ym2612EnvStateOff);
    for (size_t i = 300; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

// With every channel off and the PSG at volume 15 the mixer writes the frame's zeros at once. The
// reference makes the same frame sample by sample: channel 2 sounds there, on neither side (pan
// 00). Both must give n sample frames of zeros, and the frame after, with the PSG's tone turned
// up (channel 2 still on neither side), must be the same: the PSG's generators moved on alike.
TEST_F(Ym2612Synthesis, ASilentFrameIsZerosAndTheNextFrameIsUnchanged)
{
    for (uint32_t channels : {2u, 1u}) {
        for (uint32_t n : {1u, 255u, 256u, 257u, 735u}) {
            SCOPED_TRACE(::testing::Message() << "channels " << channels << " n " << n);
            std::vector<int16_t> frame[2], next[2];
            for (int sounding = 0; sounding < 2; ++sounding) {
                start(44100, channels);
                psgWritePort(0x80 | 0x05);  // tone 0 period 0x105 at volume 15
                psgWritePort(0x10);
                psgWritePort(0x9F);
                mixFrames(100);
                patchCarrier(1, 0x2C0, 5, sounding != 0 ? 0x10 : 0x00);  // keyed, or never keyed
                ymWrite(0, 0xB5, 0x00);  // channel 2 on neither side
                ASSERT_TRUE(psgSilent());
                const uint32_t phase = ym2612Channels[1].op[3].phase;
                frame[sounding] = mixFrames(n);
                if (sounding == 0) {
                    EXPECT_EQ(ym2612Channels[1].op[3].phase, phase + n * ym2612Channels[1].op[3].phaseInc);
                }
                psgWritePort(0x90);  // tone 0 at full volume
                next[sounding] = mixFrames(300);
                soundRelease();
            }
            ASSERT_EQ(frame[0].size(), static_cast<size_t>(n) * channels);
            for (size_t i = 0; i < frame[0].size(); ++i) ASSERT_EQ(frame[0][i], 0) << i;
            EXPECT_EQ(frame[0], frame[1]);
            EXPECT_EQ(next[0], next[1]);
            int loud = 0;
            for (int16_t v : next[0]) loud = std::max(loud, std::abs(static_cast<int>(v)));
            EXPECT_GT(loud, 100) << "the PSG tone is heard after the silent frame";
        }
    }
}

TEST_F(Ym2612Synthesis, SilentS1KeepsItsFeedbackMemory)
{
    start(44100, 1);
    patchCarrier(0, 1084, 4);
    ymWrite(0, 0xB0, (7 << 3) | 7);
    ymWrite(0, 0x40, 0x7F);  // TL 127: 4095 units, silent
    ym2612Channels[0].feedbackMemory = 555;
    for (int16_t s : mixFrames(200)) ASSERT_EQ(s, 0);
    EXPECT_EQ(ym2612Channels[0].feedbackMemory, 555);
    EXPECT_EQ(ym2612Channels[0].op[0].phase, 200 * ym2612Channels[0].op[0].phaseInc)
        << "a silent operator's phase still advances";
}

TEST_F(Ym2612Synthesis, AttenuationAtSilenceContributesNothing)
{
    start(44100, 1);
    patchCarrier(0, 1084, 4, 0x80);
    ymWrite(0, 0x4C, 0x7E);  // TL 126: 4063 units, just audible
    // Full scale at -95 dB is below one 16-bit step (the shift floors negatives to -1).
    for (int16_t s : mixFrames(200)) ASSERT_TRUE(s == 0 || s == -1) << s;
    // The raw channel output shows the difference between 4063 and 4095 units.
    Ym2612Operator& s4 = ym2612Channels[0].op[3];
    EXPECT_EQ(s4.attenuation, (126u * 129) >> 2);
    int32_t raw = 0;
    for (int i = 0; i < 100; ++i) raw = std::max(raw, ym2612ChannelOutput(&ym2612Channels[0]));
    EXPECT_GT(raw, 0);
    ymWrite(0, 0x4C, 0x7F);
    ymWrite(0, 0x3C, 0x01);  // refresh
    ym2612RefreshChannel(&ym2612Channels[0]);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ym2612ChannelOutput(&ym2612Channels[0]), 0);
}

TEST_F(Ym2612Synthesis, ChannelThreeSpecialModeUsesTheExtraFrequencies)
{
    const auto setup = [](uint32_t mode) {
        memoryStreamReset();
        ASSERT_EQ(soundInit(60, 1, 44100, 16), 1);
        patchCarrier(2, 1084, 4, 0x00);  // channel 3's own frequency: 436 Hz
        ymWrite(0, 0x27, mode);
        ymWrite(0, 0xAD, (5 << 3) | 4);  // slot 1 (0xA9): fnum 1084, block 5: 873 Hz
        ymWrite(0, 0xA9, 0x3C);
        keyOn(2, 0x20);                  // S2 only
    };
    setup(0x40);
    const Ym2612Channel& ch = ym2612Channels[2];
    mixFrames(1);
    EXPECT_EQ(ch.op[2].phaseInc, (ym2612IncTable[1084] >> 2) * 2);
    EXPECT_EQ(ch.op[1].phaseInc, 0u) << "slot 2 (0xAA) is unset";
    EXPECT_EQ(ch.op[3].phaseInc, 0u) << "slot 0 (0xA8) is unset";
    EXPECT_EQ(ch.op[0].phaseInc, (ym2612IncTable[1084] >> 3) * 2);
    EXPECT_NEAR(dominantFrequency(mixFrames(65536), 44100), 872.93, 0.4);

    setup(0x00);  // normal mode: S2 follows the channel
    EXPECT_NEAR(dominantFrequency(mixFrames(65536), 44100), 436.46, 0.3);

    // Slots 2 and 0 go to S3 and S4.
    setup(0x40);
    ymWrite(0, 0xAE, (3 << 3) | 4);
    ymWrite(0, 0xAA, 0x3C);
    ymWrite(0, 0xAC, (2 << 3) | 4);
    ymWrite(0, 0xA8, 0x3C);
    mixFrames(1);
    EXPECT_EQ(ch.op[1].phaseInc, (ym2612IncTable[1084] >> 4) * 2);
    EXPECT_EQ(ch.op[3].phaseInc, (ym2612IncTable[1084] >> 5) * 2);
}

// The mixer makes a frame channel by channel with each algorithm's routing built in; it must give
// the bytes (and leave the chip state) of the per-sample path through the channels' out pointers:
// every algorithm, with feedback, envelopes ending segments inside the frame, all four pans, the
// PSG on, over several frames, stereo and mono.
TEST_F(Ym2612Synthesis, MixedFramesEqualTheSampleBySamplePath)
{
    const auto clamp = [](int32_t v) {
        v = std::clamp(v, -0x7FFF000, 0x7FFF000);
        return static_cast<int16_t>(v >> 12);
    };
    for (uint32_t channels : {2u, 1u}) {
        for (uint32_t firstAlgorithm : {0u, 6u}) {
            SCOPED_TRACE(::testing::Message() << "channels " << channels << " algorithms from " << firstAlgorithm);
            start(44100, channels);
            for (int c = 0; c < 6; ++c) {
                const uint32_t algorithm = (firstAlgorithm + static_cast<uint32_t>(c)) & 7;
                patchCarrier(c, 600 + 97 * static_cast<uint32_t>(c), 3 + static_cast<uint32_t>(c % 2), 0xF0, algorithm);
                const int bank = c / 3;
                const uint32_t o = static_cast<uint32_t>(c % 3);
                const uint32_t mul[4] = {1, 2, 3, 5}, level[4] = {0x00, 0x10, 0x08, 0x18};
                for (uint32_t slot = 0; slot < 4; ++slot) {
                    ymWrite(bank, 0x30 + o + 4 * slot, mul[slot]);
                    ymWrite(bank, 0x40 + o + 4 * slot, level[slot]);
                    ymWrite(bank, 0x50 + o + 4 * slot, 0x14 + slot);
                    ymWrite(bank, 0x60 + o + 4 * slot, 0x0C);
                    ymWrite(bank, 0x70 + o + 4 * slot, 0x06);
                    ymWrite(bank, 0x80 + o + 4 * slot, 0x3A);
                }
                ymWrite(bank, 0xB0 + o, ((1 + static_cast<uint32_t>(c)) << 3) | algorithm);  // feedback 1-6
                ymWrite(bank, 0xB4 + o, (static_cast<uint32_t>(c) % 4) << 6);
                keyOn(c, 0x00);
                keyOn(c, 0xF0);
            }
            psgWrite(0x80 | 0x05);  // tone 0 period 0x105, volume 2
            psgWrite(0x10);
            psgWrite(0x92);
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(frame);
                if (frame == 2)
                    for (int c = 0; c < 6; c += 2) keyOn(c, 0x00);  // half the channels released
                Ym2612Channel saved[6];
                std::memcpy(saved, ym2612Channels, sizeof saved);
                const PsgState psg = psgState;
                const uint32_t n = 1000;
                const std::vector<int16_t> mixed = mixFrames(n);
                Ym2612Channel after[6];
                std::memcpy(after, ym2612Channels, sizeof after);

                std::memcpy(ym2612Channels, saved, sizeof saved);
                psgState = psg;
                for (Ym2612Channel& ch : ym2612Channels) ym2612RefreshChannel(&ch);  // as the mixer does first
                std::vector<int16_t> reference;
                for (uint32_t i = 0; i < n; ++i) {
                    soundMixLeft = soundMixRight = soundMixCentre = soundMixMuted = 0;
                    for (Ym2612Channel& ch : ym2612Channels) *ch.panAcc += ym2612ChannelOutput(&ch);
                    soundMixCentre += psgSample();
                    if (channels == 2) {
                        reference.push_back(clamp(soundMixLeft + soundMixCentre));
                        reference.push_back(clamp(soundMixRight + soundMixCentre));
                    } else {
                        reference.push_back(clamp(soundMixLeft + soundMixRight + soundMixCentre));
                    }
                }
                ASSERT_EQ(mixed.size(), reference.size());
                size_t firstDifference = 0;
                while (firstDifference < mixed.size() && mixed[firstDifference] == reference[firstDifference])
                    ++firstDifference;
                EXPECT_EQ(firstDifference, mixed.size()) << "the mixes part at this sample";
                EXPECT_EQ(std::memcmp(after, ym2612Channels, sizeof after), 0) << "the chip state after the frame";
                EXPECT_NE(std::count(mixed.begin(), mixed.end(), int16_t{0}), static_cast<long>(mixed.size()));
            }
            soundRelease();
        }
    }
}

TEST_F(Ym2612Synthesis, EightBitOutputWritesNothing)
{
    start(44100, 2, 8);
    EXPECT_EQ(sound16Bit, 0u);
    EXPECT_EQ(soundRingBytes, 17640u);
    patchCarrier(0, 1084, 4);
    std::vector<int16_t> out(200, 0x5A5A);
    soundMixSamples(out.data(), 100);
    for (int16_t s : out) ASSERT_EQ(s, 0x5A5A);
}

class Ym2612Dac : public SoundTest {
protected:
    static int16_t dacLevel(uint32_t byte) { return static_cast<int16_t>((static_cast<int>(byte) - 127) * 128); }
};

TEST_F(Ym2612Dac, OneByteHoldsForTheFrameThenSilence)
{
    for (uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        start(44100, channels);
        ymWrite(0, 0x2B, 0x80);
        ymWrite(0, 0x2A, 0xFF);
        soundRenderFrame();
        soundRenderFrame();
        std::vector<int16_t> ring(soundRingBytes / 2);
        std::memcpy(ring.data(), soundRing, soundRingBytes);
        const size_t frame = 735 * channels;
        for (size_t i = 0; i < frame; ++i) ASSERT_EQ(ring[i], 16384) << i;
        for (size_t i = frame; i < 2 * frame; ++i) ASSERT_EQ(ring[i], 0) << i;
        soundRelease();
    }
}

TEST_F(Ym2612Dac, ReplacesChannelSixAndStopsItsOperators)
{
    start(44100, 2);
    patchCarrier(5, 1084, 4);
    mixFrames(10);
    const uint32_t phase = ym2612Channels[5].op[0].phase;
    ymWrite(0, 0x2B, 0x80);
    ym2612DacCount = 0;
    ym2612DacQueue[0] = 127;
    for (int16_t s : mixFrames(300)) ASSERT_EQ(s, 0);
    EXPECT_EQ(ym2612Channels[5].op[0].phase, phase);
    // The DAC follows channel 6's pan.
    ymWrite(1, 0xB6, 0x80);
    ymWrite(0, 0x2A, 200);
    const std::vector<int16_t> out = mixFrames(10);
    for (size_t i = 0; i < 10; ++i) {
        ASSERT_EQ(out[2 * i], dacLevel(200));
        ASSERT_EQ(out[2 * i + 1], 0);
    }
}

TEST_F(Ym2612Dac, BytesSpreadEvenlyOverTheFrame)
{
    start(22050, 1);
    ymWrite(0, 0x2B, 0x80);
    for (uint32_t count : {367u, 734u, 100u}) {
        SCOPED_TRACE(count);
        ym2612DacCount = 0;
        for (uint32_t i = 0; i < count; ++i) ymWrite(0, 0x2A, (i * 7) & 0xFF);
        const std::vector<int16_t> out = mixFrames(367);
        for (uint32_t s = 0; s < 367; ++s) {
            // Byte k at sample s: k = floor(s * count / N) for these counts.
            const uint32_t k = s * count / 367;
            ASSERT_EQ(out[s], dacLevel((k * 7) & 0xFF)) << s;
        }
    }
}

TEST_F(Ym2612Dac, AFrameSplitAtTheRingsEndContinuesTheSpread)
{
    start(44100, 2);
    ymWrite(0, 0x2B, 0x80);
    for (uint32_t i = 0; i < 735; ++i) ymWrite(0, 0x2A, i & 0xFF);
    soundRingWritePos = soundRingSamples - 100;
    soundRingWriteOffset = soundRingWritePos * 4;
    soundRenderFrame();
    EXPECT_EQ(soundRingWritePos, 635u);
    EXPECT_EQ(soundRingWriteOffset, 635u * 4);
    std::vector<int16_t> ring(soundRingBytes / 2);
    std::memcpy(ring.data(), soundRing, soundRingBytes);
    for (uint32_t s = 0; s < 735; ++s) {
        const uint32_t frame = s < 100 ? soundRingSamples - 100 + s : s - 100;
        ASSERT_EQ(ring[2 * frame], dacLevel(s & 0xFF)) << s;
        ASSERT_EQ(ring[2 * frame + 1], dacLevel(s & 0xFF)) << s;
    }
}

TEST_F(Ym2612Dac, ReadIndexStaysInsideTheQueue)
{
    start(44100, 1);
    ymWrite(0, 0x2B, 0x80);
    for (uint32_t i = 0; i < 70000; ++i) ymWrite(0, 0x2A, 0x90);
    EXPECT_EQ(ym2612DacCount, 70000u);
    // 70,000 bytes over 735 samples: the index runs past the queue's 65,536 entries and wraps as
    // the write index did.
    for (int16_t s : mixFrames(735)) ASSERT_EQ(s, dacLevel(0x90));
    EXPECT_GT(ym2612DacReadIndex, 65536u);
}

}  // namespace
