// Sample generation into the ring buffer, the hand-over to the stream, the restart that keeps
// the YM2612's settings, and the pacing against the scripted play cursor.
#include <cstring>

#include "sound/sound_stream.h"
#include "sound/stream_cursors.h"
#include "tests/sound/sound_test_support.h"

namespace {

class SampleGeneration : public SoundTest {};

struct FormatCase {
    uint32_t rate;
    uint32_t channels;
    uint32_t ringBytes;
    uint32_t ringSamples;
    std::vector<uint32_t> firstFrames;
};

TEST_F(SampleGeneration, RingSizeAndFrameSamplesFollowTheFormat)
{
    const FormatCase cases[] = {
        {11025, 1, 4410, 2205, {183, 184, 184, 184, 183}},
        {11025, 2, 8820, 2205, {183, 184, 184, 184}},
        {22050, 1, 8820, 4410, {367, 368, 367, 368}},
        {22050, 2, 17640, 4410, {367, 368}},
        {44100, 1, 17640, 8820, {735, 735}},
        {44100, 2, 35280, 8820, {735, 735, 735}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " x " << c.channels);
        start(c.rate, c.channels);
        EXPECT_EQ(soundRingBytes, c.ringBytes);
        EXPECT_EQ(soundRingSamples, c.ringSamples);
        EXPECT_EQ(soundStream.size, c.ringBytes);
        EXPECT_EQ(memoryStreamBuffer().size(), c.ringBytes);
        EXPECT_EQ(soundFramesToRun, 1u);
        uint32_t total = 0;
        for (uint32_t slot = 0; slot < 60; ++slot) total += soundFrameSamples[slot];
        EXPECT_EQ(total, c.rate) << "one second of frames is one second of samples";
        // Frames in a row advance the write position by their slot's samples.
        for (uint32_t expected : c.firstFrames) {
            const uint32_t before = soundRingWritePos;
            const uint32_t pendingBefore = soundStream.pending;
            soundRenderFrame();
            EXPECT_EQ(soundRingWritePos - before, expected);
            EXPECT_EQ(soundStream.pending - pendingBefore, expected * 2 * c.channels);
            EXPECT_EQ(soundRingWriteOffset, soundRingWritePos * 2 * c.channels);
        }
        soundRelease();
    }
}

TEST_F(SampleGeneration, TheTwelfthFrameEndsAtTheRingsEnd)
{
    start(22050, 2);
    for (int frame = 1; frame <= 12; ++frame) soundRenderFrame();
    EXPECT_EQ(soundRingWritePos, 4410u);
    EXPECT_EQ(soundRingWriteOffset, 0u);
    soundRenderFrame();
    EXPECT_EQ(soundRingWritePos, 367u) << "the 13th frame starts at the ring's start";
    EXPECT_EQ(soundRingWriteOffset, 367u * 4);
    EXPECT_EQ(soundRenderSlot, 13u);
}

TEST_F(SampleGeneration, TheRenderSlotWrapsAfterASecond)
{
    start(11025, 1);
    for (int frame = 0; frame < 60; ++frame) soundRenderFrame();
    EXPECT_EQ(soundRenderSlot, 0u);
    EXPECT_EQ(soundRingWritePos, soundRingSamples) << "a second is five whole rings";
    EXPECT_EQ(soundRingWriteOffset, 0u);
}

TEST_F(SampleGeneration, TheStreamReceivesTheRingsBytesUpToThePlayCursor)
{
    start(44100, 2);
    patchCarrier(0, 1084, 4);
    memoryStreamSetCursors(5000, 5400);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 0u);
    EXPECT_EQ(soundStream.writeOffset, 2940u);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 2940u - 2060u) << "filled up to the play cursor only";
    EXPECT_EQ(soundStream.writeOffset, 5000u);
    EXPECT_EQ(std::memcmp(memoryStreamBuffer().data(), soundRing, 5000), 0);
    // The card at 1000 with its write cursor at 1400, our offset 5000: the space up to the play
    // cursor is the stretch through the buffer's end.
    memoryStreamSetCursors(1000, 1400);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 0u);
    EXPECT_EQ(soundStream.writeOffset, 5000u + 880 + 2940);
}

TEST_F(SampleGeneration, NoCopyIntoTheStretchThatIsAboutToPlay)
{
    start(44100, 2);
    soundRenderFrame();  // cursors at 0: nothing copied
    EXPECT_EQ(soundStream.pending, 2940u);
    soundStream.writeOffset = soundStream.readOffset = 1200;
    memoryStreamSetCursors(1000, 1400);
    soundStreamUpdate(&soundStream);
    EXPECT_EQ(soundStream.pending, 2940u);
    // A write cursor that has wrapped past the end still guards the stretch up to it.
    soundStream.writeOffset = soundStream.readOffset = 35000;
    memoryStreamSetCursors(34900, 200);
    soundStreamUpdate(&soundStream);
    EXPECT_EQ(soundStream.pending, 2940u);
}

TEST_F(SampleGeneration, ALostBufferIsRestoredOrTheBytesWait)
{
    start(44100, 2);
    memoryStreamSetCursors(5000, 5400);
    memoryStreamLoseBuffer(1, true);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 2940u) << "a failed restore skips the update";
    memoryStreamLoseBuffer(2, false);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 2 * 2940u - 5000);
    EXPECT_EQ(std::memcmp(memoryStreamBuffer().data(), soundRing, 5000), 0);
}

TEST_F(SampleGeneration, StreamPlayedBytesWrapsAroundTheBuffer)
{
    start(22050, 2);
    memoryStreamSetCursors(100, 500);
    uint32_t mark = 17000;
    EXPECT_EQ(soundStreamPlayedBytes(&soundStream, &mark), 740u);
    EXPECT_EQ(mark, 100u);
}

TEST_F(SampleGeneration, StopAndPlay)
{
    start(44100, 2);
    EXPECT_EQ(soundStream.playing, 1);
    soundStopStream();
    EXPECT_EQ(soundStream.playing, 0);
    memoryStreamSetCursors(5000, 5400);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 2940u) << "a stopped stream takes nothing";
    soundPlayStream();
    EXPECT_EQ(soundStream.playing, 1);
    soundRenderFrame();
    EXPECT_EQ(soundStream.pending, 2 * 2940u - 5000) << "both frames, up to the play cursor";
}

TEST_F(SampleGeneration, FailedStartsLeaveNoRing)
{
    memoryStreamReset();
    memoryStreamFailCreate(true);
    EXPECT_EQ(soundInit(60, 2, 44100, 16), 0);
    EXPECT_EQ(soundRing, nullptr);
    memoryStreamFailCreate(false);
    const struct { uint32_t fps, channels, rate; } bad[] = {
        {0, 2, 44100}, {61, 2, 44100}, {60, 0, 44100}, {60, 3, 44100}, {60, 2, 0}, {60, 2, 1000000}};
    for (const auto& b : bad) {
        EXPECT_EQ(soundInit(b.fps, b.channels, b.rate, 16), 0) << b.fps << " " << b.channels << " " << b.rate;
        EXPECT_EQ(soundRing, nullptr);
    }
    EXPECT_EQ(soundInit(60, 2, 44100, 16), 1);
    EXPECT_NE(soundRing, nullptr);
    EXPECT_EQ(soundRestart(60, 2, 0, 16), 0);
    EXPECT_EQ(soundRing, nullptr) << "a failed restart has released the old engine";
    EXPECT_FALSE(memoryStreamExists());
}

// A restart (a menu change of rate or channels) keeps the registers of both chips: the patches
// and the PSG's periods, volumes and noise control, so a tone playing through it plays on.
TEST_F(SampleGeneration, RestartKeepsThePatchesAndThePsgRegisters)
{
    start(44100, 2);
    patchCarrier(1, 1084, 4);
    ymWrite(0, 0xB1, (3 << 3) | 7);
    ymWrite(0, 0x41, 0x08);
    ymWrite(0, 0x26, 0xC0);
    psgWrite(0x80 | 0x0E);  // tone 0 period 254
    psgWrite(0x0F);
    psgWrite(0x90);         // tone 0 volume 0
    psgWrite(0xE5);         // white noise, rate 1
    psgWrite(0xF9);         // noise volume 9
    psgWrite(0xB7);         // tone 1 volume 7, latched last
    mixFrames(300);         // in the middle of the tone
    ASSERT_EQ(soundRestart(60, 1, 22050, 16), 1);
    EXPECT_EQ(soundSampleRate, 22050u);
    EXPECT_EQ(soundChannels, 1u);
    const Ym2612Channel& ch = ym2612Channels[1];
    EXPECT_EQ(ch.fnum, 1084u);
    EXPECT_EQ(ch.block, 4u);
    EXPECT_EQ(ch.algorithm, 7u);
    EXPECT_EQ(ch.feedbackShift, 5);
    EXPECT_EQ(ch.op[0].totalLevel, (8u * 129) >> 2);
    EXPECT_EQ(ch.op[0].envState, ym2612EnvStateAttack) << "the last key on is replayed";
    EXPECT_EQ(ym2612State.NB, 0xC0u);
    EXPECT_EQ(ym2612State.freqBase, 39215u);
    EXPECT_EQ(psgState.tone[0], 254u);
    EXPECT_EQ(psgState.volume[0], 0u);
    EXPECT_EQ(psgState.volume[1], 7u);
    EXPECT_EQ(psgState.volume[2], 15u);
    EXPECT_EQ(psgState.noiseMask, 0x12000u);
    EXPECT_EQ(psgState.noiseRate, 1u);
    EXPECT_EQ(psgState.noiseVolume, 9u);
    EXPECT_EQ(psgState.latch, 3u);
    // The FM tone at its old pitch at the new rate ...
    psgWrite(0x9F);
    psgWrite(0xFF);
    ymWrite(0, 0xB1, 7);  // without feedback for a clean spectrum
    EXPECT_NEAR(dominantFrequency(mixFrames(32768), 22050), 436.46, 0.3);
    // ... and the PSG tone at its old one.
    ymWrite(0, 0x41, 0x7F);  // the keyed carrier, S1 of channel 2, silent
    psgWrite(0x90);
    EXPECT_NEAR(dominantFrequency(mixFrames(32768), 22050), 440.4, 0.4);
}

// One short session: a start of sound output, a PSG tone and an FM note keyed before its
// channel was ever refreshed, some frames captured.
std::vector<uint8_t> session(uint32_t fnum, uint32_t psgPeriod)
{
    memoryStreamReset();
    memoryStreamSetCapture(true);
    EXPECT_EQ(soundInit(60, 2, 44100, 16), 1);
    psgWrite(0x80 | (psgPeriod & 15));
    psgWrite(psgPeriod >> 4);
    psgWrite(0x90);
    for (uint32_t slot = 0; slot < 4; ++slot) {
        ymWrite(0, 0x30 + 4 * slot, 0x01);
        ymWrite(0, 0x50 + 4 * slot, 0xCA);  // KS 3, AR 10: the attack depends on the key scale
        ymWrite(0, 0x80 + 4 * slot, 0x0F);
    }
    ymWrite(0, 0xB0, 7);
    ymWrite(0, 0xA4, (6 << 3) | (fnum >> 8));
    ymWrite(0, 0xA0, fnum & 0xFF);
    ymWrite(0, 0x28, 0xF0);
    for (int frame = 0; frame < 10; ++frame) soundRenderFrame();
    std::vector<uint8_t> audio = memoryStreamCaptured();
    soundRelease();
    return audio;
}

TEST_F(SampleGeneration, EveryStartSoundsTheSame)
{
    session(0x7FF, 7);  // leaves other phases and key scales behind
    const std::vector<uint8_t> first = session(0x100, 254);
    const std::vector<uint8_t> second = session(0x100, 254);
    ASSERT_EQ(first.size(), 10u * 2940);
    EXPECT_TRUE(first == second) << "a second start must not carry state over from the first";
}

TEST_F(SampleGeneration, ResetChips)
{
    start(44100, 2);
    patchCarrier(0, 1084, 4);
    psgWrite(0x90);
    soundResetChips();
    EXPECT_EQ(ym2612Channels[0].fnum, 0u);
    EXPECT_EQ(ym2612Channels[0].op[0].envState, ym2612EnvStateOff);
    EXPECT_EQ(psgState.volume[0], 15u);
    for (int16_t s : mixFrames(735)) ASSERT_EQ(s, 0);
}

// The pacing at 44100 Hz stereo: one frame is 2940 bytes. It measures the play cursor once per
// batch and never waits.
class Pacing : public SoundTest {
protected:
    void SetUp() override { start(44100, 2); }
    static constexpr uint32_t frame = 2940;
};

TEST_F(Pacing, ABatchInStepAsksForOneFrameWithoutWaiting)
{
    memoryStreamQueuePlayCursors({frame / 2, frame * 5});
    soundPaceBatch(1);
    EXPECT_EQ(memoryStreamCursorReads(), 1u) << "one look at the cursor, no polling";
    EXPECT_EQ(soundFramesToRun, 1u);
    EXPECT_EQ(soundAudioClock, frame);
    EXPECT_EQ(soundPaceSlot, 1u);
}

TEST_F(Pacing, ACardPastTheAudioAsksForTheFramesItMisses)
{
    memoryStreamQueuePlayCursors({frame * 7 / 2});
    soundPaceBatch(1);
    EXPECT_EQ(memoryStreamCursorReads(), 1u);
    EXPECT_EQ(soundFramesToRun, 3u) << "2.5 frames played past the batch's end";
    EXPECT_EQ(soundAudioClock, frame);
}

TEST_F(Pacing, AudioFarAheadOfTheCursorHoldsAFrameBack)
{
    const struct { uint32_t cursor; uint32_t framesToRun; } cases[] = {
        {frame * 2, 1},      // 3 frames made, the cursor one short of their end
        {frame / 2, 1},      // 2.5 short: still in step
        {0, 1},              // exactly three ahead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        start(44100, 2);
        memoryStreamQueuePlayCursors({c.cursor});
        soundPaceBatch(3);
        EXPECT_EQ(soundFramesToRun, c.framesToRun);
    }
    start(44100, 2);
    memoryStreamQueuePlayCursors({frame / 2});
    soundPaceBatch(5);
    EXPECT_EQ(soundFramesToRun, 0u) << "4.5 frames ahead: hold the next one";
}

// The cursor behind the audio clock (audio made ahead of the card, as after a batch that ran
// ahead) is audio in hand: it must not read as nearly a whole buffer played.
TEST_F(Pacing, ACursorBehindTheAudioClockIsAudioInHandNotABufferPlayed)
{
    soundAudioClock = 5000;
    memoryStreamQueuePlayCursors({4000});  // 1000 bytes before the clock, 3940 before the batch's end
    soundPaceBatch(1);
    EXPECT_EQ(soundFramesToRun, 1u);
    EXPECT_EQ(soundAudioClock, 5000u + frame);
    soundAudioClock = 10000;
    memoryStreamQueuePlayCursors({10000 - 2 * frame});
    soundPaceBatch(2);
    EXPECT_EQ(soundFramesToRun, 0u) << "four frames ahead";
    EXPECT_EQ(soundStreamLag(5000, 4000, 35280), -1000);
    EXPECT_EQ(soundStreamLag(5000, 6000, 35280), 1000);
    EXPECT_EQ(soundStreamLag(35000, 100, 35280), 380) << "past the buffer's end";
    EXPECT_EQ(soundStreamLag(100, 35000, 35280), -380);
    EXPECT_EQ(soundStreamLag(0, 17640, 35280), 17640);
    EXPECT_EQ(soundStreamLag(0, 17641, 35280), -17639);
}

TEST_F(Pacing, BatchesSumTheirSlotsAcrossTheSecond)
{
    start(11025, 1);
    soundPaceSlot = 58;
    soundAudioClock = 1000;
    memoryStreamQueuePlayCursors({4000});
    soundPaceBatch(5);  // slots 58, 59, 0, 1, 2: 184 + 184 + 183 + 184 + 184 samples
    EXPECT_EQ(soundPaceSlot, 3u);
    EXPECT_EQ(soundAudioClock, 1000u + 919 * 2);
    EXPECT_EQ(soundFramesToRun, 1 + (4000u - 2838) / (11025 * 2 / 60));
    // No frames: nothing produced, the slot stays.
    memoryStreamQueuePlayCursors({4000});
    soundPaceBatch(0);
    EXPECT_EQ(soundPaceSlot, 3u);
    EXPECT_EQ(soundAudioClock, 1000u + 919 * 2);
}

TEST_F(Pacing, TheAudioClockWrapsAtTheBuffersEnd)
{
    soundAudioClock = soundStream.size - 1000;
    memoryStreamQueuePlayCursors({3000});
    soundPaceBatch(1);
    EXPECT_EQ(soundAudioClock, frame - 1000);
    EXPECT_EQ(soundFramesToRun, 1u + (3000 - (frame - 1000)) / frame);
}

TEST_F(Pacing, FollowsACardThatPlaysInCoarseSteps)
{
    // A card whose cursor moves on 10 ms at a time while frames come every 16.7 ms: the requests
    // stay at one frame a batch, with no catch-up bursts.
    uint32_t cursor = 0;
    uint64_t playedMs = 0;
    for (int batch = 1; batch <= 600; ++batch) {
        const uint64_t nowMs = uint64_t{static_cast<uint32_t>(batch)} * 1000 / 60;
        while (playedMs + 10 <= nowMs) {
            playedMs += 10;
            cursor = (cursor + 1764) % soundStream.size;
        }
        memoryStreamQueuePlayCursors({cursor});
        soundPaceBatch(1);
        ASSERT_EQ(soundFramesToRun, 1u) << "batch " << batch;
    }
}

}  // namespace
