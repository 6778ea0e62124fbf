// YM2612 synthesis and the mix of a frame's samples. Per operator and sample: the phase and
// envelope steps, one envelope-curve look-up and one sine/amplitude look-up; segment ends,
// refreshes and rate picking happen only when something changed.
#include <algorithm>

#include "sound/psg.h"
#include "sound/sound.h"
#include "sound/ym2612.h"

uint32_t ym2612DacReadIndex;
int64_t ym2612DacError;
uint32_t ym2612DacFrameSamples;
int32_t ym2612ModIn[3];
int32_t ym2612ChannelAcc;
int32_t soundMixLeft;
int32_t soundMixRight;
int32_t soundMixCentre;
int32_t soundMixMuted;

namespace {

constexpr uint32_t sineMask = 0x7FF;
constexpr int phaseToStep = 15;     // 2^26 per period over 2048 steps
constexpr int modulatedShift = 13;  // (phase >> 2) + modulation: 2^24 is one period
constexpr int32_t mixLimit = 0x7FFF000;
constexpr int mixShift = 12;
constexpr int32_t dacCentre = 127;
constexpr int32_t dacScale = 1 << 19;
constexpr uint32_t specialModes = 0xC0;
constexpr uint32_t dacOn = 0xC0;

#if defined(__GNUC__)
#define YM_INLINE inline __attribute__((always_inline))
#define YM_COLD __attribute__((noinline, cold))
#else
#define YM_INLINE inline
#define YM_COLD
#endif

// The end of an envelope segment; the excess beyond the target is dropped.
YM_COLD void endSegment(Ym2612Operator& op)
{
    switch (op.envState) {
    case ym2612EnvStateAttack:
        op.envCounter = ym2612EnvDecayStart;
        op.envTarget = op.sustainLevel;
        op.envInc = op.decayInc;
        op.envState = ym2612EnvStateDecay;
        break;
    case ym2612EnvStateDecay:
        op.envCounter = op.sustainLevel;
        op.envTarget = ym2612EnvReleaseEnd;
        op.envInc = op.sustainInc;
        op.envState = ym2612EnvStateSustain;
        break;
    case ym2612EnvStateSustain:
    case ym2612EnvStateRelease:
        op.envCounter = ym2612EnvOff;
        op.envTarget = ym2612EnvOffTarget;
        op.envInc = 0;
        op.envState = ym2612EnvStateOff;
        break;
    default:
        break;  // off and held never move
    }
}

YM_INLINE uint32_t envelopeStep(Ym2612Operator& op)
{
    op.phase += op.phaseInc;
    op.envCounter += op.envInc;
    if (static_cast<int32_t>(op.envCounter) >= static_cast<int32_t>(op.envTarget)) endSegment(op);
    return ym2612EnvCurve[op.envCounter >> 16] + op.attenuation;
}

YM_INLINE int32_t modulated(const Ym2612Operator& op, int32_t modulation, uint32_t e)
{
    const uint32_t step =
        (((op.phase >> 2) + static_cast<uint32_t>(modulation)) >> modulatedShift) & sineMask;
    return ym2612SineTable[step][e];
}

YM_INLINE int32_t channelOutput(Ym2612Channel& ch)
{
    ym2612ChannelAcc = 0;
    ym2612ModIn[0] = ym2612ModIn[1] = ym2612ModIn[2] = 0;

    Ym2612Operator& s1 = ch.op[0];
    uint32_t e = envelopeStep(s1);
    if (e < ym2612Silence) {
        int32_t value;
        if (ch.feedbackShift != 0) {
            const uint32_t step = ((static_cast<uint32_t>(ch.feedbackMemory >> ch.feedbackShift) +
                                    (s1.phase >> 2)) >> modulatedShift) & sineMask;
            const int32_t raw = ym2612SineTable[step][e];
            value = (raw + ch.feedbackMemory) / 2;
            ch.feedbackMemory = raw;
        } else {
            value = ym2612SineTable[(s1.phase >> phaseToStep) & sineMask][e];
        }
        if (ch.out[0] != nullptr) {
            *ch.out[0] = value;
        } else {
            ym2612ModIn[0] = ym2612ModIn[1] = ym2612ModIn[2] = value;
        }
    }
    e = envelopeStep(ch.op[2]);
    if (e < ym2612Silence) *ch.out[1] += modulated(ch.op[2], ym2612ModIn[0], e);
    e = envelopeStep(ch.op[1]);
    if (e < ym2612Silence) *ch.out[2] += modulated(ch.op[1], ym2612ModIn[1], e);
    e = envelopeStep(ch.op[3]);
    if (e < ym2612Silence) ym2612ChannelAcc += modulated(ch.op[3], ym2612ModIn[2], e);
    return ym2612ChannelAcc;
}

YM_INLINE int16_t clampSample(int32_t v)
{
    if (v > mixLimit) v = mixLimit;
    if (v < -mixLimit) v = -mixLimit;
    return static_cast<int16_t>(v >> mixShift);
}

// An operator that is off stays off while samples are made: only a key on starts it again, and
// key ons come from register writes and timer overflows, which happen between frames. A channel
// whose four operators are off is silent throughout, and all that moves in it is each phase, by
// its increment per sample.
inline bool channelOff(const Ym2612Channel& ch)
{
    for (const Ym2612Operator& op : ch.op)
        if (op.envState != ym2612EnvStateOff) return false;
    return true;
}

// Where records 0 (S1), 2 (S2) and 1 (S3) of each algorithm send their output, as
// ym2612SetAlgorithm routes them: 0-2 the modulation inputs of records 2, 1 and 3, 3 the
// channel's output, -1 all three modulation inputs.
constexpr int routeAll = -1;
constexpr int routeOut = 3;
constexpr int ALGORITHM_ROUTES[8][3] = {
    {0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {0, 2, 2}, {0, routeOut, 2}, {routeAll, routeOut, routeOut},
    {0, routeOut, routeOut}, {routeOut, routeOut, routeOut},
};

// True when the channel's out pointers are the routes of its algorithm, as every register path
// sets them; the mixer below then routes by the algorithm's number.
bool routedByAlgorithm(const Ym2612Channel& ch)
{
    int32_t* const targets[4] = {&ym2612ModIn[0], &ym2612ModIn[1], &ym2612ModIn[2], &ym2612ChannelAcc};
    const int* routes = ALGORITHM_ROUTES[ch.algorithm & 7];
    for (int i = 0; i < 3; ++i) {
        int32_t* const want = routes[i] == routeAll ? nullptr : targets[routes[i]];
        if (ch.out[i] != want) return false;
    }
    return true;
}

// One operator's moving parts, the phase and the envelope counter, held in registers while a
// channel's stretch of samples is made; the increments, target and level are read from the
// record, which endSegment reads and writes.
struct OperatorRun {
    uint32_t phase, envCounter;
    uint32_t level;  // the attenuation while the envelope stays on one curve step (heldLevel)
};

YM_INLINE OperatorRun loadRun(const Ym2612Operator& op) { return {op.phase, op.envCounter, 0}; }

YM_INLINE void storeRun(const OperatorRun& r, Ym2612Operator& op)
{
    op.phase = r.phase;
    op.envCounter = r.envCounter;
}

// How a stretch of samples steps the envelopes: checked (a segment may end in the sample),
// unchecked (samplesInSegment has shown that none ends), or held: besides, every envelope stays
// on one step of its curve (samplesAtLevel), so each operator's attenuation is the same in every
// sample and only the phases move; the counters are moved on by the whole stretch afterwards.
enum class EnvelopeStep { checked, unchecked, held };

// envelopeStep on the registers' copy.
template <EnvelopeStep mode>
YM_INLINE uint32_t envelopeStepRun(OperatorRun& r, Ym2612Operator& op)
{
    r.phase += op.phaseInc;
    if constexpr (mode == EnvelopeStep::held) return r.level;
    r.envCounter += op.envInc;
    if constexpr (mode == EnvelopeStep::checked) {
        if (static_cast<int32_t>(r.envCounter) >= static_cast<int32_t>(op.envTarget)) {
            op.envCounter = r.envCounter;
            endSegment(op);
            r.envCounter = op.envCounter;
        }
    }
    return ym2612EnvCurve[r.envCounter >> 16] + op.attenuation;
}

// How many of the next steps (at most limit) leave the envelope counter below its target, so
// that no segment can end in them. Increments from a quarter of the counter's range up are left
// to the checked step, so that the sums below stay far inside 32 bits.
constexpr uint32_t largestPlannedInc = 0x40000000;

YM_INLINE uint32_t samplesInSegment(const OperatorRun& r, const Ym2612Operator& op, uint32_t limit)
{
    const int64_t room = static_cast<int64_t>(static_cast<int32_t>(op.envTarget)) -
                         static_cast<int32_t>(r.envCounter) - 1;
    if (room < 0) return 0;
    if (op.envInc == 0) return limit;
    if (op.envInc >= largestPlannedInc) return 0;
    const int64_t steps = room / op.envInc;
    return steps < limit ? static_cast<uint32_t>(steps) : limit;
}

// How many of the next steps (at most limit, at least 1) see the envelope on the curve step of
// the first of them: the counter's bits 16 and up stay the same from that step on. Within a
// stretch that samplesInSegment allows, the counter only grows by envInc per step.
YM_INLINE uint32_t samplesAtLevel(const OperatorRun& r, const Ym2612Operator& op, uint32_t limit)
{
    if (op.envInc == 0) return limit;
    const uint32_t first = r.envCounter + op.envInc;
    const uint32_t steps = 1 + ((first | 0xFFFF) - first) / op.envInc;
    return steps < limit ? steps : limit;
}

// The attenuation of the next step of a held stretch, which all its steps share.
YM_INLINE uint32_t heldLevel(const OperatorRun& r, const Ym2612Operator& op)
{
    return ym2612EnvCurve[(r.envCounter + op.envInc) >> 16] + op.attenuation;
}

YM_INLINE int32_t modulatedRun(const OperatorRun& r, int32_t modulation, uint32_t e)
{
    const uint32_t step = (((r.phase >> 2) + static_cast<uint32_t>(modulation)) >> modulatedShift) & sineMask;
    return ym2612SineTable[step][e];
}

// channelOutput for n samples of one channel whose algorithm is known, added into acc: the same
// steps in the same order, with the modulation inputs and the channel's sum in locals.
template <int alg, bool feedback, EnvelopeStep mode>
YM_INLINE int32_t channelSample(Ym2612Channel& ch, OperatorRun& s1, OperatorRun& s3, OperatorRun& s2,
                                OperatorRun& s4, int32_t& feedbackMemory, uint32_t feedbackShift)
{
    constexpr int r0 = ALGORITHM_ROUTES[alg][0];
    constexpr int r2 = ALGORITHM_ROUTES[alg][1];
    constexpr int r1 = ALGORITHM_ROUTES[alg][2];
    int32_t m[4] = {0, 0, 0, 0};  // modulation inputs of records 2, 1, 3; the channel's sum
    uint32_t e = envelopeStepRun<mode>(s1, ch.op[0]);
    if (e < ym2612Silence) {
        int32_t value;
        if constexpr (feedback) {
            const uint32_t step = ((static_cast<uint32_t>(feedbackMemory >> feedbackShift) +
                                    (s1.phase >> 2)) >> modulatedShift) & sineMask;
            const int32_t raw = ym2612SineTable[step][e];
            value = (raw + feedbackMemory) / 2;
            feedbackMemory = raw;
        } else {
            value = ym2612SineTable[(s1.phase >> phaseToStep) & sineMask][e];
        }
        if constexpr (r0 == routeAll) m[0] = m[1] = m[2] = value;
        else m[r0] = value;
    }
    // A silent S2, S3 or S4 adds nothing, and the sine table reads 0 at every attenuation from
    // silence up to the largest an envelope and a level sum to: these three are added without
    // the test. S1 keeps it, as a silent S1 leaves the feedback memory alone.
    m[r2] += modulatedRun(s2, m[0], envelopeStepRun<mode>(s2, ch.op[2]));
    m[r1] += modulatedRun(s3, m[1], envelopeStepRun<mode>(s3, ch.op[1]));
    m[routeOut] += modulatedRun(s4, m[2], envelopeStepRun<mode>(s4, ch.op[3]));
    return m[routeOut];
}

// channelOutput for n samples of one channel whose algorithm is known, added into acc: the same
// steps in the same order, with the modulation inputs and the channel's sum in locals. Between
// envelope segment ends the samples run without the end test; the sample in which one may end
// runs with it.
// Held stretches shorter than this are not worth planning: the samples step their envelopes.
constexpr uint32_t minHeldRun = 3;

template <int alg, bool feedback>
void renderChannel(Ym2612Channel& ch, int32_t* acc, uint32_t n)
{
    OperatorRun s1 = loadRun(ch.op[0]);
    OperatorRun s3 = loadRun(ch.op[1]);
    OperatorRun s2 = loadRun(ch.op[2]);
    OperatorRun s4 = loadRun(ch.op[3]);
    const uint32_t feedbackShift = ch.feedbackShift;
    int32_t feedbackMemory = ch.feedbackMemory;
    uint32_t i = 0;
    while (i < n) {
        uint32_t free = n - i;
        free = samplesInSegment(s1, ch.op[0], free);
        free = samplesInSegment(s3, ch.op[1], free);
        free = samplesInSegment(s2, ch.op[2], free);
        free = samplesInSegment(s4, ch.op[3], free);
        const uint32_t segmentEnd = i + free;
        while (i < segmentEnd) {
            uint32_t held = segmentEnd - i;
            held = samplesAtLevel(s1, ch.op[0], held);
            held = samplesAtLevel(s3, ch.op[1], held);
            held = samplesAtLevel(s2, ch.op[2], held);
            held = samplesAtLevel(s4, ch.op[3], held);
            if (held < minHeldRun) {
                // Some envelope moves to a new curve step within a few samples (an attack, a fast
                // decay): the rest of the segment steps the envelopes sample by sample.
                for (; i < segmentEnd; ++i)
                    acc[i] += channelSample<alg, feedback, EnvelopeStep::unchecked>(ch, s1, s3, s2, s4, feedbackMemory,
                                                                                    feedbackShift);
                break;
            }
            s1.level = heldLevel(s1, ch.op[0]);
            s3.level = heldLevel(s3, ch.op[1]);
            s2.level = heldLevel(s2, ch.op[2]);
            s4.level = heldLevel(s4, ch.op[3]);
            for (const uint32_t end = i + held; i < end; ++i)
                acc[i] += channelSample<alg, feedback, EnvelopeStep::held>(ch, s1, s3, s2, s4, feedbackMemory,
                                                                           feedbackShift);
            s1.envCounter += ch.op[0].envInc * held;
            s3.envCounter += ch.op[1].envInc * held;
            s2.envCounter += ch.op[2].envInc * held;
            s4.envCounter += ch.op[3].envInc * held;
        }
        if (i < n) {
            acc[i] += channelSample<alg, feedback, EnvelopeStep::checked>(ch, s1, s3, s2, s4, feedbackMemory,
                                                                          feedbackShift);
            ++i;
        }
    }
    storeRun(s1, ch.op[0]);
    storeRun(s3, ch.op[1]);
    storeRun(s2, ch.op[2]);
    storeRun(s4, ch.op[3]);
    ch.feedbackMemory = feedbackMemory;
}

using ChannelRenderer = void (*)(Ym2612Channel&, int32_t*, uint32_t);
// By algorithm, without and with S1's feedback.
constexpr ChannelRenderer CHANNEL_RENDERERS[8][2] = {
    {renderChannel<0, false>, renderChannel<0, true>}, {renderChannel<1, false>, renderChannel<1, true>},
    {renderChannel<2, false>, renderChannel<2, true>}, {renderChannel<3, false>, renderChannel<3, true>},
    {renderChannel<4, false>, renderChannel<4, true>}, {renderChannel<5, false>, renderChannel<5, true>},
    {renderChannel<6, false>, renderChannel<6, true>}, {renderChannel<7, false>, renderChannel<7, true>},
};

// A channel whose out pointers are not its algorithm's routes (never so after a register write)
// goes through the generic per-sample path.
void renderChannelByPointers(Ym2612Channel& ch, int32_t* acc, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) acc[i] += channelOutput(ch);
}

// The pan sums a block of samples is built in, one per place a channel's panAcc can point.
enum PanSum { panLeft, panRight, panCentre, panMuted, panSums };
constexpr uint32_t mixBlock = 256;

int panSumOf(const int32_t* panAcc)
{
    if (panAcc == &soundMixLeft) return panLeft;
    if (panAcc == &soundMixRight) return panRight;
    if (panAcc == &soundMixCentre) return panCentre;
    return panMuted;
}

// One mixer per output layout, with or without the DAC in channel 6's place. The frame is made a
// block at a time, channel by channel: each channel's samples depend only on its own state, and
// integer sums do not depend on their order, so the bytes are those of a sample-by-sample mix.
// Channels that are off are left out: their phases are moved on by the whole stretch at once, as
// n single steps would move them (modulo 2^32). The DAC steps through the frame's bytes with an
// integer error term so that c bytes spread evenly over the frame's N samples.
template <bool stereo, bool dac>
void mixSamples(int16_t* out, uint32_t n)
{
    constexpr int fmChannels = dac ? 5 : 6;
    Ym2612Channel* sounding[fmChannels];
    ChannelRenderer renderers[fmChannels];
    int pans[fmChannels];
    int soundingCount = 0;
    for (int c = 0; c < fmChannels; ++c) {
        Ym2612Channel& channel = ym2612Channels[c];
        if (!channelOff(channel)) {
            sounding[soundingCount] = &channel;
            renderers[soundingCount] = routedByAlgorithm(channel) ? CHANNEL_RENDERERS[channel.algorithm & 7][channel.feedbackShift != 0]
                                                                  : renderChannelByPointers;
            pans[soundingCount] = panSumOf(channel.panAcc);
            ++soundingCount;
        } else {
            for (Ym2612Operator& op : channel.op) op.phase += op.phaseInc * n;
        }
    }
    // A PSG with all four volumes at 15 gives 0 on every sample; its generators are moved on by
    // the whole stretch at once, as the samples would move them (volumes change only between
    // frames, with the CPUs' writes).
    const bool psgQuiet = psgSilent();
    if (psgQuiet) psgAdvance(n);
    if constexpr (!dac) {
        if (soundingCount == 0 && psgQuiet) {
            // Nothing sounds: every sum below would be 0, and so would every sample made from it.
            std::fill(out, out + static_cast<size_t>(n) * (stereo ? 2 : 1), int16_t{0});
            return;
        }
    }
    const int dacPan = panSumOf(ym2612Channels[5].panAcc);
    uint32_t dacIndex = ym2612DacReadIndex;
    int64_t dacError = ym2612DacError;
    const int64_t dacStepDown = 2 * static_cast<int64_t>(ym2612DacFrameSamples != 0 ? ym2612DacFrameSamples : n);
    const int64_t dacStepUp = 2 * static_cast<int64_t>(ym2612DacCount);

    int32_t sums[panSums][mixBlock];
    for (uint32_t done = 0; done < n; done += mixBlock) {
        const uint32_t m = std::min(mixBlock, n - done);
        for (int p = 0; p < panSums; ++p)
            for (uint32_t i = 0; i < m; ++i) sums[p][i] = 0;
        for (int k = 0; k < soundingCount; ++k) renderers[k](*sounding[k], sums[pans[k]], m);
        if constexpr (dac) {
            for (uint32_t i = 0; i < m; ++i) {
                sums[dacPan][i] +=
                    (static_cast<int32_t>(ym2612DacQueue[dacIndex & ym2612DacQueueMask]) - dacCentre) * dacScale;
                while (dacError >= 0) {
                    dacIndex += 1;
                    dacError -= dacStepDown;
                }
                dacError += dacStepUp;
            }
        }
        if (!psgQuiet)
            psgMix(sums[panCentre], m);
        if constexpr (stereo) {
            for (uint32_t i = 0; i < m; ++i) {
                out[0] = clampSample(sums[panLeft][i] + sums[panCentre][i]);
                out[1] = clampSample(sums[panRight][i] + sums[panCentre][i]);
                out += 2;
            }
        } else {
            // Mono hears each side once: a channel on one side or both, never one with pan 00.
            for (uint32_t i = 0; i < m; ++i)
                *out++ = clampSample(sums[panLeft][i] + sums[panRight][i] + sums[panCentre][i]);
        }
    }
    ym2612DacReadIndex = dacIndex;
    ym2612DacError = dacError;
}

}  // namespace

void ym2612RefreshOperator(Ym2612Operator* op, uint32_t baseInc, uint32_t keyCode)
{
    op->phaseInc = (static_cast<uint32_t>(op->detuneRow[keyCode]) + baseInc) * op->mul;
    const uint32_t ks = keyCode >> op->keyScaleShift;
    if (ks != op->keyScale) {
        op->keyScale = static_cast<uint8_t>(ks);
        op->attackInc = op->attackRow[ks];
        op->decayInc = op->decayRow[ks];
        op->sustainInc = op->sustainRow[ks];
        op->releaseInc = op->releaseRow[ks];
    }
    op->attenuation = op->totalLevel;
}

void ym2612RefreshChannel(Ym2612Channel* channel)
{
    if (channel->op[0].phaseInc != ym2612RefreshMark) return;
    for (int record : YM2612_SLOT_RECORDS)
        ym2612RefreshOperator(&channel->op[record], channel->baseInc, channel->keyCode);
}

uint32_t ym2612EnvelopeStep(Ym2612Operator* op) { return envelopeStep(*op); }

int32_t ym2612ChannelOutput(Ym2612Channel* channel) { return channelOutput(*channel); }

void ym2612DacBeginFrame(uint32_t frameSamples)
{
    ym2612DacFrameSamples = frameSamples;
    ym2612DacReadIndex = 0;
    ym2612DacError = 2 * (static_cast<int64_t>(ym2612DacCount) - frameSamples);
}

void soundMixStereo(int16_t* out, uint32_t n) { mixSamples<true, false>(out, n); }
void soundMixStereoDac(int16_t* out, uint32_t n) { mixSamples<true, true>(out, n); }
void soundMixMono(int16_t* out, uint32_t n) { mixSamples<false, false>(out, n); }
void soundMixMonoDac(int16_t* out, uint32_t n) { mixSamples<false, true>(out, n); }

void soundMixSamples(int16_t* out, uint32_t n)
{
    ym2612RefreshChannel(&ym2612Channels[0]);
    ym2612RefreshChannel(&ym2612Channels[1]);
    Ym2612Channel& ch3 = ym2612Channels[2];
    if ((ym2612State.mode & specialModes) == 0) {
        ym2612RefreshChannel(&ch3);
    } else if (ch3.op[0].phaseInc == ym2612RefreshMark) {
        // Special mode: S1 keeps the channel's frequency; S2 takes the slot of 0xA9, S3 that of
        // 0xAA and S4 that of 0xA8.
        ym2612RefreshOperator(&ch3.op[0], ch3.baseInc, ch3.keyCode);
        ym2612RefreshOperator(&ch3.op[2], ym2612Ch3Inc[1], ym2612Ch3KeyCode[1]);
        ym2612RefreshOperator(&ch3.op[1], ym2612Ch3Inc[2], ym2612Ch3KeyCode[2]);
        ym2612RefreshOperator(&ch3.op[3], ym2612Ch3Inc[0], ym2612Ch3KeyCode[0]);
    }
    ym2612RefreshChannel(&ym2612Channels[3]);
    ym2612RefreshChannel(&ym2612Channels[4]);
    ym2612RefreshChannel(&ym2612Channels[5]);

    if (!sound16Bit) return;
    const bool dac = (ym2612State.dacEnable & dacOn) != 0;
    if (soundChannels == 2) {
        if (dac) soundMixStereoDac(out, n);
        else soundMixStereo(out, n);
    } else {
        if (dac) soundMixMonoDac(out, n);
        else soundMixMono(out, n);
    }
}
