// The DirectSound stream is not built yet: the streaming buffer cannot be created, so starting
// sound output fails and the program runs without sound.
#include "sound/sound_stream.h"

int soundStreamInit(SoundStream* stream, uint8_t* ring, uint32_t channels, uint32_t rate,
                    uint32_t bits, uint32_t size)
{
    return soundStreamCreateBuffer(stream, channels, rate, bits, size);
}
int soundStreamCreateBuffer(SoundStream*, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
void soundStreamRelease(SoundStream*) {}
void soundStreamPlay(SoundStream*) {}
void soundStreamStop(SoundStream*) {}
void soundStreamUpdate(SoundStream*) {}
uint32_t soundStreamPlayedBytes(SoundStream*, uint32_t*) { return 0; }
