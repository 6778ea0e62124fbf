// Sample generation and audio pacing. Every emulated frame's samples go into a ring buffer that
// mirrors the streaming buffer byte for byte; after each batch of frames the pacing compares the
// end of the audio made so far with the card's play cursor and asks the front end for a frame
// more or a frame less, which holds emulation in step with the card while sound is on.
#include <new>

#include "sound/gym_log.h"
#include "sound/psg.h"
#include "sound/sound.h"
#include "sound/sound_stream.h"
#include "sound/stream_cursors.h"
#include "sound/ym2612.h"

uint32_t soundFps;
uint32_t soundChannels;
uint32_t soundSampleRate;
uint32_t sound16Bit;
uint32_t soundRingBytes;
uint8_t* soundRing = nullptr;
uint32_t soundRingSamples;
uint32_t soundRingWritePos;
uint32_t soundRingWriteOffset;
uint32_t soundFrameSamples[soundMaxFps];
uint32_t soundRenderSlot;
uint32_t soundPaceSlot;
uint32_t soundAudioClock;
uint32_t soundFramesToRun;
SoundStream soundStream;

namespace {

constexpr uint32_t minRate = 8000;
constexpr uint32_t maxRate = 96000;
constexpr uint32_t dacSilence = 127;
constexpr uint32_t registerImageBytes = 512;

// The ring's storage: 16-bit samples, seen as bytes through soundRing.
int16_t* ringStorage = nullptr;

inline uint32_t frameBytes() { return (sound16Bit + 1) * soundChannels; }

void freeRing()
{
    delete[] ringStorage;
    ringStorage = nullptr;
    soundRing = nullptr;
}

}  // namespace

int soundInit(uint32_t fps, uint32_t channels, uint32_t rate, uint32_t bits)
{
    if (soundRing != nullptr) soundRelease();
    if (fps == 0 || fps > soundMaxFps || channels < 1 || channels > 2 || rate < minRate ||
        rate > maxRate)
        return 0;

    sound16Bit = bits == 16 ? 1 : 0;
    soundFps = fps;
    soundChannels = channels;
    soundSampleRate = rate;
    // Twelve frames of audio, in whole sample frames so that the ring's byte offset always
    // follows its sample position (at 60 frames per second it is whole already).
    soundRingBytes = (sound16Bit + 1) * rate * channels * soundRingFrames / fps;
    soundRingBytes -= soundRingBytes % ((sound16Bit + 1) * channels);

    const uint32_t allocBytes = soundRingAllocFactor * soundRingBytes;
    ringStorage = new (std::nothrow) int16_t[(allocBytes + 1) / 2]();
    if (ringStorage == nullptr) return 0;
    soundRing = reinterpret_cast<uint8_t*>(ringStorage);
    soundRingWriteOffset = soundRingWritePos = 0;
    soundRingSamples = soundRingBytes / channels / (sound16Bit + 1);

    if (!soundStreamInit(&soundStream, soundRing, channels, rate, bits, soundRingBytes)) {
        freeRing();
        return 0;
    }
    if (!ym2612BuildTables()) {
        soundRelease();
        return 0;
    }
    // A start of sound output begins from the chips' power-on state: no operator phase, key
    // scale or PSG phase is carried over from an earlier run, so that two runs of a cartridge
    // sound the same.
    soundPowerOn();
    ym2612Reset();
    psgBuildTables(PSG_CLOCK, rate);
    psgReset();

    for (uint32_t i = 0; i < fps; ++i)
        soundFrameSamples[i] = rate * (i + 1) / fps - rate * i / fps;

    soundAudioClock = soundPaceSlot = soundRenderSlot = 0;
    soundFramesToRun = 1;
    return 1;
}

void soundPowerOn()
{
    for (Ym2612Channel& ch : ym2612Channels) ch = Ym2612Channel{};
    psgState = PsgState{};
}

void soundRelease()
{
    soundStreamRelease(&soundStream);
    freeRing();
}

int soundRestart(uint32_t fps, uint32_t channels, uint32_t rate, uint32_t bits)
{
    // Both chips keep their registers across the new format; only the generators start over.
    uint8_t image[registerImageBytes];
    ym2612SaveRegisters(image);
    const PsgState psg = psgState;
    soundRelease();
    if (!soundInit(fps, channels, rate, bits)) return 0;
    ym2612RestoreRegisters(image);
    psgRestoreRegisters(&psg);
    return 1;
}

void soundResetChips()
{
    ym2612Reset();
    psgReset();
}

void soundRenderFrame()
{
    if (soundRing == nullptr) return;
    if (gymLogging) gymLogFlushFrame();

    uint32_t n = soundFrameSamples[soundRenderSlot];
    soundRenderSlot += 1;
    if (soundRenderSlot >= soundFps) soundRenderSlot = 0;

    uint32_t rest = 0;
    if (soundRingWritePos + n >= soundRingSamples) {
        rest = soundRingWritePos + n - soundRingSamples;
        n -= rest;
    }
    ym2612DacBeginFrame(n + rest);
    soundMixSamples(ringStorage + soundRingWriteOffset / 2, n);
    if (rest > 0) {
        soundMixSamples(ringStorage, rest);
        soundRingWritePos = rest;
    } else {
        soundRingWritePos += n;
    }

    const uint32_t bytes = (n + rest) * frameBytes();
    soundStream.pending += bytes;
    soundRingWriteOffset += bytes;
    if (soundRingWriteOffset >= soundRingBytes) soundRingWriteOffset -= soundRingBytes;

    ym2612DacQueue[0] = dacSilence;
    ym2612DacCount = 0;
    soundStreamUpdate(&soundStream);
}

void soundPaceBatch(int32_t frames)
{
    if (soundRing == nullptr) return;
    // The batch's audio: whole seconds of slots make a second of samples each, then the rest.
    uint64_t samples = 0;
    if (frames > 0) {
        const uint32_t count = static_cast<uint32_t>(frames);
        samples = uint64_t{count / soundFps} * soundSampleRate;
        for (uint32_t i = 0; i < count % soundFps; ++i) {
            samples += soundFrameSamples[soundPaceSlot];
            soundPaceSlot += 1;
            if (soundPaceSlot >= soundFps) soundPaceSlot = 0;
        }
    }
    const uint64_t produced = samples * frameBytes();

    // The end of the batch's audio, less the buffer size when it runs past the end.
    uint64_t clock = soundAudioClock + produced;
    if (soundStream.size != 0 && clock > soundStream.size) clock = (clock - 1) % soundStream.size + 1;
    soundAudioClock = static_cast<uint32_t>(clock);

    // How far the card has played past that end. Taken signed, within half the buffer either way:
    // a cursor still short of the end is audio in hand, not a buffer's worth played.
    uint32_t play = soundAudioClock;
    const uint32_t ahead = soundStreamPlayedBytes(&soundStream, &play);
    const int32_t lag = soundStreamLag(0, ahead, soundStream.size);
    const int64_t bytesPerFrame = int64_t{soundSampleRate} * frameBytes() / soundFps;
    if (bytesPerFrame <= 0 || soundStream.size == 0) {
        soundFramesToRun = 1;
    } else if (lag >= 0) {
        soundFramesToRun = 1 + static_cast<uint32_t>(lag / bytesPerFrame);
    } else if (-lag > soundPaceAheadFrames * bytesPerFrame) {
        soundFramesToRun = 0;
    } else {
        soundFramesToRun = 1;
    }
}

void soundStopStream() { soundStreamStop(&soundStream); }

void soundPlayStream() { soundStreamPlay(&soundStream); }
