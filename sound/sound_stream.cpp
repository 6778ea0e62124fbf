// The parts of the streaming buffer that do not depend on the device behind it: setting up the
// stream record and the bookkeeping after a copy. The device's own functions (creating the
// buffer, play, stop, the update and the cursors) are sound/dsound_stream_win32.cpp in the
// program and tools/headless/memory_stream.cpp in the tests and the tools.
#include "sound/sound_stream.h"

int soundStreamInit(SoundStream* stream, uint8_t* ring, uint32_t channels, uint32_t rate,
                    uint32_t bits, uint32_t size)
{
    // A buffer left from an earlier start is given back first, never leaked.
    soundStreamRelease(stream);
    stream->buffer = nullptr;
    stream->ring = ring;
    stream->writeOffset = stream->readOffset = 0;
    stream->size = size;
    stream->pending = 0;
    stream->playing = 0;
    stream->channels = channels;
    stream->rate = rate;
    stream->bits = bits;
    if (!soundStreamCreateBuffer(stream, channels, rate, bits, size)) return 0;
    soundStreamPlay(stream);
    return 1;
}

void soundStreamAdvance(SoundStream* stream, uint32_t bytes)
{
    stream->writeOffset = (stream->writeOffset + bytes) % stream->size;
    stream->readOffset = (stream->readOffset + bytes) % stream->size;
    stream->pending -= bytes;
}
