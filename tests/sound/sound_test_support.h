// Fixtures of the sound tests: the engine started over the memory stream, register writes
// through the 68000's ports, mixing straight into a buffer, and the frequency of a tone from
// its spectrum.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/psg.h"
#include "sound/sound.h"
#include "sound/ym2612.h"
#include "tools/headless/memory_stream.h"

// One register write of bank 0 or 1, as the 68000 makes it.
inline void ymWrite(int bank, uint32_t reg, uint32_t value)
{
    ym2612Write68k(0xA04000 + 2 * bank, reg);
    ym2612Write68k(0xA04001 + 2 * bank, value);
}

// n sample frames mixed from the chips' state, as one whole frame.
inline std::vector<int16_t> mixFrames(uint32_t n)
{
    std::vector<int16_t> out(static_cast<size_t>(n) * soundChannels + 1, 0x5A5A);
    ym2612DacBeginFrame(n);
    soundMixSamples(out.data(), n);
    EXPECT_EQ(out.back(), 0x5A5A) << "the mixer wrote past its n sample frames";
    out.pop_back();
    return out;
}

// Every `stride`-th value from `first` on (one side of a stereo buffer).
inline std::vector<int16_t> channelOf(const std::vector<int16_t>& samples, int first, int stride)
{
    std::vector<int16_t> out;
    for (size_t i = static_cast<size_t>(first); i < samples.size(); i += static_cast<size_t>(stride))
        out.push_back(samples[i]);
    return out;
}

// The frequency of the strongest spectral peak of the first power-of-two stretch of samples,
// through a Hann-windowed FFT with the peak refined between bins.
double dominantFrequency(const std::vector<int16_t>& samples, double rate);

// A channel patched as one carrier: algorithm 7, MUL 1, TL 0, AR 31, no decay, SL 0, RR 15,
// centre pan, fnum/block set; the operators in keyMask (bits 4-7 of register 0x28) keyed on.
void patchCarrier(int channel, uint32_t fnum, uint32_t block, uint32_t keyMask = 0x10,
                  uint32_t algorithm = 7);
// Register 0x28 for a channel: the operators in keyMask (bit 4 S1, 5 S2, 6 S3, 7 S4) on, the
// others off.
void keyOn(int channel, uint32_t keyMask);

class SoundTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        soundRelease();
        memoryStreamReset();
    }
    // The engine at a rate and channel count; a start leaves every generator's phase at 0.
    void start(uint32_t rate, uint32_t channels, uint32_t bits = 16)
    {
        memoryStreamReset();
        ASSERT_EQ(soundInit(60, channels, rate, bits), 1);
    }
};
