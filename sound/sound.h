// The sound engine towards the front end: start and stop for an output format, one frame's
// samples into the ring buffer after every emulated frame, and the pacing of the frame loop by
// the sound card's play cursor.
#pragma once
#include <cstdint>

constexpr uint32_t soundMaxFps = 60;          // soundFrameSamples has one slot per frame of a second
constexpr uint32_t soundRingFrames = 12;      // the ring holds twelve frames of audio
constexpr uint32_t soundRingAllocFactor = 4;  // the ring is allocated four times its size

// Output format.
extern uint32_t soundFps;
extern uint32_t soundChannels;  // 1 mono, 2 stereo
extern uint32_t soundSampleRate;
extern uint32_t sound16Bit;  // a sample is sound16Bit + 1 bytes

// Ring buffer.
extern uint32_t soundRingBytes;
extern uint8_t* soundRing;
extern uint32_t soundRingSamples;
extern uint32_t soundRingWritePos;     // sample frames
extern uint32_t soundRingWriteOffset;  // bytes

// Frame timing and pacing.
extern uint32_t soundFrameSamples[soundMaxFps];
extern uint32_t soundRenderSlot;
extern uint32_t soundPaceSlot;
extern uint32_t soundAudioClock;
// Frames the sound card asks the next batch for: 1 while the produced audio keeps just ahead of
// the play cursor, 0 while it is further ahead (the next frame is held back), more while the
// cursor has passed it (the frames the card is missing, run at once).
extern uint32_t soundFramesToRun;
constexpr int32_t soundPaceAheadFrames = 3;  // produced audio may lead the play cursor this much

// The pan accumulators a channel's panAcc points at. A channel with pan 00 adds into
// soundMixMuted, which no output reads (it is cleared with the others for every sample).
extern int32_t soundMixLeft;
extern int32_t soundMixRight;
extern int32_t soundMixCentre;
extern int32_t soundMixMuted;

int soundInit(uint32_t fps, uint32_t channels, uint32_t rate, uint32_t bits);
void soundRelease();
// The sound chips' generators as a fresh program holds them: no operator phase, key scale or PSG
// phase (the registers are the resets' business).
void soundPowerOn();
int soundRestart(uint32_t fps, uint32_t channels, uint32_t rate, uint32_t bits);
void soundResetChips();
void soundRenderFrame();
// The audio pacing after a batch of `frames` frames: accounts for their audio and compares its end
// with the play cursor to set soundFramesToRun. It never waits: the front end's frame timer
// spaces the frames, and this keeps them in step with the card over the long run.
void soundPaceBatch(int32_t frames);
void soundStopStream();
void soundPlayStream();

// Mixing of n sample frames into out (signed 16-bit; stereo left then right).
void soundMixSamples(int16_t* out, uint32_t n);
void soundMixStereo(int16_t* out, uint32_t n);
void soundMixStereoDac(int16_t* out, uint32_t n);
void soundMixMono(int16_t* out, uint32_t n);
void soundMixMonoDac(int16_t* out, uint32_t n);
