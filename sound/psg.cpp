// The PSG. Phases count in 1/64 of an output sample against half periods from psgPeriodTable,
// so every output rate runs the same integer steps.
#include "sound/psg.h"

#include "sound/gym_log.h"

PsgState psgState;
uint32_t psgPeriodTable[1024];
uint32_t psgVolumeTable[16];

namespace {

constexpr uint32_t phasePerSample = 64;
constexpr uint32_t toneDivider = 32;  // the tone's full period is 32 clocks per period step
constexpr double volumeStep = 0.7692307692307692;  // 1/1.3: each volume step is about 2.3 dB
constexpr double fullVolume = 16777215.0;
constexpr uint32_t silentVolume = 15;
constexpr uint32_t noiseFeedbackBit = 0x10000;
constexpr uint32_t noiseWhiteBit = 0x2000;   // noiseMask: control bit 2, "white" noise
constexpr uint32_t periodicLoopBit = 15;      // periodic noise feeds bit 0 back in here
constexpr uint32_t periodicLoopMask = 0x7FFF;
constexpr uint32_t noiseSeed = 0x37F1;
constexpr uint32_t noiseRateTone2 = 3;
constexpr uint32_t noiseTone = 2;
// The fixed noise rates step the register once per full period of a tone of period 16, 32 or
// 64 (clock/512, /1024 and /2048), which is the half period of a tone of twice that period:
// these are the psgPeriodTable entries of the step, rounded once.
constexpr uint32_t noisePeriods[3] = {32, 64, 128};
constexpr uint8_t gymRecordPsg = 0x03;

inline int32_t level(uint32_t out, uint32_t volume)
{
    const int32_t v = static_cast<int32_t>(psgVolumeTable[volume]);
    return out ? v : -v;
}

// White noise: a 17-bit register fed with bit 0 XOR bit 2 into bit 16. Periodic noise: bit 0
// alone goes round into bit 15, so whatever the register holds repeats every 16 steps.
inline void stepNoise()
{
    PsgState& p = psgState;
    const uint32_t r = p.noiseShift;
    if (p.noiseMask & noiseWhiteBit)
        p.noiseShift = ((((r << 2) ^ r) << 14) & noiseFeedbackBit) | (r >> 1);
    else
        p.noiseShift = ((r & 1) << periodicLoopBit) | ((r >> 1) & periodicLoopMask);
    p.noiseOut = (r >> 1) & 1;
}

// One sample of the noise at a fixed rate: its phase moves on, and the shift register steps each
// time the phase passes the rate's threshold (every sample at a threshold of 0).
inline void stepFixedRateNoise(uint32_t threshold)
{
    PsgState& p = psgState;
    p.noisePhase += phasePerSample;
    if (threshold == 0) {
        p.noisePhase = 0;
        stepNoise();
    }
    while (p.noisePhase > threshold) {
        p.noisePhase -= threshold;
        stepNoise();
    }
}

// n samples of a tone at once: its phase gains 64 a sample and loses a half period at each
// flip, staying below it after every sample, so the flips are (phase + 64 n) / half and the
// phase ends on the remainder. Returns the flips.
inline uint64_t advanceTone(uint32_t& phase, uint32_t& out, uint32_t half, uint32_t samples)
{
    const uint64_t total = phase + uint64_t{phasePerSample} * samples;
    const uint64_t flips = total / half;
    phase = static_cast<uint32_t>(total % half);
    out ^= static_cast<uint32_t>(flips & 1);
    return flips;
}

// n samples of the noise at a fixed rate at once: it steps while the phase is above the
// threshold, which leaves it in 1..threshold: (total - 1) / threshold steps (every sample at a
// threshold of 0).
inline void advanceFixedRateNoise(uint32_t threshold, uint32_t samples)
{
    PsgState& p = psgState;
    uint64_t noiseSteps;
    if (threshold == 0) {
        p.noisePhase = 0;
        noiseSteps = samples;
    } else {
        const uint64_t total = p.noisePhase + uint64_t{phasePerSample} * samples;
        noiseSteps = (total - 1) / threshold;
        p.noisePhase = static_cast<uint32_t>(total - noiseSteps * threshold);
    }
    // The register's course depends on every step; each is a shift and a bit.
    for (uint64_t k = 0; k < noiseSteps; ++k) stepNoise();
}

}  // namespace

void psgWritePort(uint32_t value) { psgWrite(value & 0xFF); }

void psgWrite(uint32_t value)
{
    PsgState& p = psgState;
    if (gymLogging) {
        const uint8_t record[2] = {gymRecordPsg, static_cast<uint8_t>(value)};
        gymLogAppend(record, 2);
    }
    if (value & 0x80) p.latch = (value >> 4) & 7;
    switch (p.latch) {
    case 0:
    case 2:
    case 4: {
        uint32_t& period = p.tone[p.latch >> 1];
        if (value & 0x80) period = (period & 0x3F0) | (value & 15);
        else period = ((value & 0x3F) << 4) | (period & 15);
        break;
    }
    case 1:
    case 3:
    case 5:
        p.volume[p.latch >> 1] = value & 15;
        break;
    case 6:
        p.noiseMask = ((value & 4) | 0x20) << 11;  // 0x10000, or 0x12000 for "white" noise
        p.noiseRate = value & 3;
        break;
    default:
        p.noiseVolume = value & 15;
        break;
    }
}

void psgReset()
{
    PsgState& p = psgState;
    for (int i = 0; i < 3; ++i) {
        p.tone[i] = 0;
        p.volume[i] = silentVolume;
    }
    p.noiseMask = noiseFeedbackBit;
    p.noiseRate = 0;
    p.noiseOut = 0;
    p.noiseVolume = silentVolume;
    p.noisePhase = 0;
    p.noiseShift = noiseSeed;
}

void psgRestoreRegisters(const PsgState* saved)
{
    PsgState& p = psgState;
    p.latch = saved->latch;
    for (int i = 0; i < 3; ++i) {
        p.tone[i] = saved->tone[i];
        p.volume[i] = saved->volume[i];
    }
    p.noiseMask = saved->noiseMask;
    p.noiseRate = saved->noiseRate;
    p.noiseVolume = saved->noiseVolume;
}

void psgBuildTables(uint32_t clock, uint32_t rate)
{
    psgPeriodTable[0] = 0;
    for (uint32_t p = 1; p < 1024; ++p) {
        const double toneHz = static_cast<double>(clock) / (p * toneDivider);
        psgPeriodTable[p] = static_cast<uint32_t>(rate * 64.0 / toneHz * 0.5 + 0.5);
    }
    double v = fullVolume;
    for (int k = 0; k < 15; ++k) {
        psgVolumeTable[k] = static_cast<uint32_t>(v);
        v *= volumeStep;
    }
    psgVolumeTable[15] = 0;
}

int32_t psgSample()
{
    PsgState& p = psgState;
    const int32_t s = level(p.toneOut[0], p.volume[0]) + level(p.toneOut[1], p.volume[1]) +
                      level(p.toneOut[2], p.volume[2]) + level(p.noiseOut, p.noiseVolume);

    // Rate 3 clocks the noise by tone 2: one step each time tone 2's output rises, once per
    // period of tone 2.
    const bool byTone2 = p.noiseRate == noiseRateTone2;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t half = psgPeriodTable[p.tone[i]];
        if (half == 0) continue;  // period 0 stands still
        p.tonePhase[i] += phasePerSample;
        // A half period shorter than a sample flips more than once; the phase always stays
        // inside the current half period.
        while (p.tonePhase[i] >= half) {
            p.tonePhase[i] -= half;
            p.toneOut[i] ^= 1;
            if (byTone2 && i == noiseTone && p.toneOut[i]) stepNoise();
        }
    }

    if (byTone2) {
        // Tone 2 at period 0 stands still; the noise then steps on every sample.
        if (psgPeriodTable[p.tone[noiseTone]] == 0) stepNoise();
    } else {
        // A fixed rate faster than the output rate steps more than once per sample, and the
        // phase stays below the threshold.
        stepFixedRateNoise(psgPeriodTable[noisePeriods[p.noiseRate]]);
    }
    return s;
}

// psgSample for a stretch of samples: the volumes, half periods and noise clock cannot change
// within it (the CPUs write between frames), so they are looked up once, and the tones' phases
// and outputs are kept in locals. The noise register stays in psgState, where stepNoise keeps
// it. A period of 0 stands still. Between the samples in which a tone flips or the noise steps
// the output is one value: those quiet samples are added in a run and the phases moved on by
// the whole run; the sample in which something moves is stepped as psgSample steps it.
void psgMix(int32_t* acc, uint32_t samples)
{
    if (samples == 0) return;
    PsgState& p = psgState;
    uint32_t half[3], phase[3], out[3];
    int32_t volume[3];
    for (uint32_t i = 0; i < 3; ++i) {
        half[i] = psgPeriodTable[p.tone[i]];
        phase[i] = p.tonePhase[i];
        out[i] = p.toneOut[i];
        volume[i] = static_cast<int32_t>(psgVolumeTable[p.volume[i]]);
    }
    const int32_t noiseVolume = static_cast<int32_t>(psgVolumeTable[p.noiseVolume]);
    const bool byTone2 = p.noiseRate == noiseRateTone2;
    // Noise by a tone 2 that stands still steps on every sample.
    const bool noiseEverySample = byTone2 && half[noiseTone] == 0;
    const uint32_t threshold = byTone2 ? 0 : psgPeriodTable[noisePeriods[p.noiseRate]];
    // A generator at volume 15 adds 0 whatever its output, and one that clocks nothing else (any
    // tone but a tone 2 that clocks the noise; the noise at a fixed rate) cannot change the sum:
    // its flips and steps are left out of the runs below, and it is moved on by the whole
    // stretch at the end, as psgAdvance moves it. Its half period counts as 0 meanwhile.
    uint32_t silentHalf[3] = {0, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        if (volume[i] == 0 && !(byTone2 && i == noiseTone)) {
            silentHalf[i] = half[i];
            half[i] = 0;
        }
    }
    const bool noiseApart = noiseVolume == 0 && !byTone2;
    uint32_t k = 0;
    while (k < samples) {
        const int32_t s = (out[0] ? volume[0] : -volume[0]) + (out[1] ? volume[1] : -volume[1]) +
                          (out[2] ? volume[2] : -volume[2]) + (p.noiseOut ? noiseVolume : -noiseVolume);
        // Samples in which nothing flips or steps: a tone's phase stays below its half period,
        // the fixed-rate noise phase at or below its threshold.
        uint32_t quiet = samples - k;
        for (uint32_t i = 0; i < 3; ++i) {
            if (half[i] == 0) continue;
            const uint32_t f = phase[i] < half[i] ? (half[i] - 1 - phase[i]) / phasePerSample : 0;
            quiet = f < quiet ? f : quiet;
        }
        if (noiseEverySample) {
            quiet = 0;
        } else if (!byTone2 && !noiseApart) {
            const uint32_t f =
                threshold != 0 && p.noisePhase <= threshold ? (threshold - p.noisePhase) / phasePerSample : 0;
            quiet = f < quiet ? f : quiet;
        }
        for (const uint32_t end = k + quiet; k < end; ++k) acc[k] += s;
        for (uint32_t i = 0; i < 3; ++i)
            if (half[i] != 0) phase[i] += quiet * phasePerSample;
        if (!byTone2 && !noiseApart) p.noisePhase += quiet * phasePerSample;
        if (k == samples) break;

        // The sample in which something moves, as psgSample makes it.
        acc[k++] += s;
        for (uint32_t i = 0; i < 3; ++i) {
            if (half[i] == 0) continue;
            phase[i] += phasePerSample;
            while (phase[i] >= half[i]) {
                phase[i] -= half[i];
                out[i] ^= 1;
                if (byTone2 && i == noiseTone && out[i]) stepNoise();
            }
        }
        if (byTone2) {
            if (noiseEverySample) stepNoise();
        } else if (!noiseApart) {
            stepFixedRateNoise(threshold);
        }
    }
    for (uint32_t i = 0; i < 3; ++i) {
        if (silentHalf[i] != 0) advanceTone(phase[i], out[i], silentHalf[i], samples);
        p.tonePhase[i] = phase[i];
        p.toneOut[i] = out[i];
    }
    if (noiseApart) advanceFixedRateNoise(threshold, samples);
}

bool psgSilent()
{
    const PsgState& p = psgState;
    return (p.volume[0] & p.volume[1] & p.volume[2] & p.noiseVolume) == silentVolume;
}

// The sums over n samples of what psgSample does one sample at a time. A tone's phase gains 64 a
// sample and loses a half period at each flip, staying below it after every sample, so the
// flips are (phase + 64 n) / half and the phase ends on the remainder. The fixed noise rates
// step while the phase is above the threshold, which leaves it in 1..threshold: (total - 1) /
// threshold steps. Rate 3 steps once per rise of tone 2: every second flip, the first one when
// the output stands at 0.
void psgAdvance(uint32_t samples)
{
    if (samples == 0) return;
    PsgState& p = psgState;
    const bool byTone2 = p.noiseRate == noiseRateTone2;
    uint64_t noiseSteps = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t half = psgPeriodTable[p.tone[i]];
        if (half == 0) continue;
        const uint32_t outBefore = p.toneOut[i];
        const uint64_t flips = advanceTone(p.tonePhase[i], p.toneOut[i], half, samples);
        if (byTone2 && i == noiseTone) noiseSteps = (flips + (outBefore == 0 ? 1 : 0)) / 2;
    }
    if (!byTone2) {
        advanceFixedRateNoise(psgPeriodTable[noisePeriods[p.noiseRate]], samples);
        return;
    }
    if (psgPeriodTable[p.tone[noiseTone]] == 0) noiseSteps = samples;
    // The register's course depends on every step; each is a shift and a bit.
    for (uint64_t k = 0; k < noiseSteps; ++k) stepNoise();
}
