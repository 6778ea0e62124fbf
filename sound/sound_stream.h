// The streaming buffer that the ring buffer's samples are copied into. taluven.exe implements
// these functions over a looping DirectSound buffer; the tests and the tools use the memory
// stream of tools/headless, whose play and write cursors are scripted.
#pragma once
#include <cstdint>

struct IDirectSoundBuffer;

struct SoundStream {
    IDirectSoundBuffer* buffer;  // the DirectSound streaming buffer, or null
    uint8_t* ring;               // the engine's ring buffer (soundRing)
    uint32_t writeOffset;        // next byte of the streaming buffer to fill
    uint32_t readOffset;         // next byte of the ring to copy; equal to writeOffset
    uint32_t size;               // bytes of both buffers
    uint32_t pending;            // generated into the ring, not yet copied
    uint8_t playing;
    uint32_t channels;
    uint32_t rate;
    uint32_t bits;
};

// Defined with the sample generation; the stream functions work on it.
extern SoundStream soundStream;

// Shared by both implementations (sound/sound_stream.cpp): the record's set-up, which then
// creates the buffer and starts it, and the offsets and pending count after `bytes` were copied.
int soundStreamInit(SoundStream* stream, uint8_t* ring, uint32_t channels, uint32_t rate,
                    uint32_t bits, uint32_t size);
void soundStreamAdvance(SoundStream* stream, uint32_t bytes);

// The device's own.
int soundStreamCreateBuffer(SoundStream* stream, uint32_t channels, uint32_t rate, uint32_t bits,
                            uint32_t size);
void soundStreamRelease(SoundStream* stream);
void soundStreamPlay(SoundStream* stream);
void soundStreamStop(SoundStream* stream);
void soundStreamUpdate(SoundStream* stream);
// Bytes from *mark forward to the play cursor, modulo the size; the play cursor goes into *mark.
uint32_t soundStreamPlayedBytes(SoundStream* stream, uint32_t* mark);
