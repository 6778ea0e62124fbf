// The streaming buffer over DirectSound: one DirectSound object in exclusive mode whose primary
// buffer plays in the output format, and one looping secondary buffer of the ring's size. The
// ring and the secondary buffer keep the same offsets, so every byte of the ring is copied to the
// same offset of the buffer, just behind the play cursor, and is heard one buffer later.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <algorithm>
#include <cstring>

#include "sound/sound_stream.h"
#include "sound/stream_cursors.h"

IDirectSound* directSound = nullptr;
IDirectSoundBuffer* primaryBuffer = nullptr;
uint32_t dsFormat[3];  // channels, rate and bits of the open device

namespace {

// The streaming buffer allows frequency, pan and volume control.
constexpr DWORD streamBufferFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// A buffer that keeps being lost right after each restore is given up on for this update; the
// bytes stay pending for the next one.
constexpr int maxRestores = 4;

WAVEFORMATEX pcmFormat(uint32_t channels, uint32_t rate, uint32_t bits)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = rate;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * rate;
    format.wBitsPerSample = static_cast<WORD>(bits);
    format.cbSize = 0;
    return format;
}

// The DirectSound 3 buffer description (20 bytes), which every version of the runtime accepts.
HRESULT createBuffer(DWORD flags, DWORD bytes, WAVEFORMATEX* format, IDirectSoundBuffer** out)
{
    DSBUFFERDESC1 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = format;
    return directSound->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&desc), out, nullptr);
}

// A new buffer's contents are undefined: start it as silence, so that the stretch played before
// the first samples arrive is quiet.
void fillWithSilence(IDirectSoundBuffer* buffer, uint32_t bits)
{
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (FAILED(buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER)))
        return;
    const int silence = bits == 8 ? 0x80 : 0;  // 8-bit PCM is unsigned
    if (first) std::memset(first, silence, firstBytes);
    if (second) std::memset(second, silence, secondBytes);
    buffer->Unlock(first, firstBytes, second, secondBytes);
}

}  // namespace

int openDirectSound(HWND hwnd, uint32_t channels, uint32_t rate, uint32_t bits)
{
    if (directSound) return 1;
    dsFormat[0] = channels;
    dsFormat[1] = rate;
    dsFormat[2] = bits;

    if (FAILED(DirectSoundCreate(nullptr, &directSound, nullptr))) {
        directSound = nullptr;
        return 0;
    }
    // A failure past this point releases what was made, so that the next start begins afresh
    // instead of finding a half-open device.
    if (FAILED(directSound->SetCooperativeLevel(hwnd, DSSCL_EXCLUSIVE)) ||
        FAILED(createBuffer(DSBCAPS_PRIMARYBUFFER, 0, nullptr, &primaryBuffer))) {
        primaryBuffer = nullptr;
        directSound->Release();
        directSound = nullptr;
        return 0;
    }
    WAVEFORMATEX format = pcmFormat(channels, rate, bits);
    primaryBuffer->SetFormat(&format);
    primaryBuffer->Play(0, 0, DSBPLAY_LOOPING);
    return 1;
}

void closeDirectSound()
{
    // The streaming buffer belongs to the device: it goes first, never outliving it.
    soundStreamRelease(&soundStream);
    if (primaryBuffer) {
        primaryBuffer->Stop();
        primaryBuffer->Release();
    }
    primaryBuffer = nullptr;
    if (directSound) directSound->Release();
    directSound = nullptr;
}

int soundStreamCreateBuffer(SoundStream* stream, uint32_t channels, uint32_t rate, uint32_t bits,
                            uint32_t size)
{
    if (!directSound || size == 0) return 0;
    WAVEFORMATEX format = pcmFormat(channels, rate, bits);
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(createBuffer(streamBufferFlags, size, &format, &buffer)) || !buffer) return 0;
    fillWithSilence(buffer, bits);
    stream->buffer = buffer;
    return 1;
}

void soundStreamRelease(SoundStream* stream)
{
    if (!stream->buffer) return;
    stream->buffer->Stop();
    stream->buffer->Release();
    stream->buffer = nullptr;
    stream->playing = 0;
}

void soundStreamPlay(SoundStream* stream)
{
    stream->playing = 0;
    if (!stream->buffer) return;
    // The primary buffer plays only while the stream does (below).
    if (primaryBuffer) primaryBuffer->Play(0, 0, DSBPLAY_LOOPING);
    HRESULT result = stream->buffer->Play(0, 0, DSBPLAY_LOOPING);
    if (result == DSERR_BUFFERLOST && SUCCEEDED(stream->buffer->Restore()))
        result = stream->buffer->Play(0, 0, DSBPLAY_LOOPING);
    stream->playing = SUCCEEDED(result) ? 1 : 0;
}

void soundStreamStop(SoundStream* stream)
{
    if (stream->buffer) stream->buffer->Stop();
    // With nothing to play the primary buffer stops too, so that the device does not keep
    // mixing silence while sound is off or paused.
    if (primaryBuffer) primaryBuffer->Stop();
    stream->playing = 0;
}

void soundStreamUpdate(SoundStream* stream)
{
    if (!stream->playing || stream->pending == 0 || !stream->buffer || stream->size == 0) return;
    DWORD play = 0, write = 0;
    if (FAILED(stream->buffer->GetCurrentPosition(&play, &write))) return;
    const uint32_t space = soundStreamFillSpace(stream->writeOffset, play, write, stream->size);
    const uint32_t n = std::min(space, stream->pending);
    if (n == 0) return;

    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    HRESULT result = stream->buffer->Lock(stream->writeOffset, n, &first, &firstBytes, &second, &secondBytes, 0);
    for (int restores = 0; result == DSERR_BUFFERLOST; ++restores) {
        if (restores == maxRestores || FAILED(stream->buffer->Restore())) return;
        // A lost buffer has stopped: it plays again from where it is.
        stream->buffer->Play(0, 0, DSBPLAY_LOOPING);
        result = stream->buffer->Lock(stream->writeOffset, n, &first, &firstBytes, &second, &secondBytes, 0);
    }
    if (FAILED(result)) return;
    if (!first) {
        stream->buffer->Unlock(first, firstBytes, second, secondBytes);
        return;
    }

    // The lock hands out the stretch from writeOffset in one piece, or two when it runs through
    // the buffer's end; the ring is read from the same offsets.
    const uint32_t firstCopy = std::min<uint32_t>({firstBytes, n, stream->size - stream->readOffset});
    const uint32_t secondCopy = second ? std::min<uint32_t>({secondBytes, n - firstCopy, stream->size}) : 0;
    std::memcpy(first, stream->ring + stream->readOffset, firstCopy);
    if (secondCopy) std::memcpy(second, stream->ring, secondCopy);
    stream->buffer->Unlock(first, firstBytes, second, secondBytes);

    soundStreamAdvance(stream, firstCopy + secondCopy);
}

uint32_t soundStreamPlayedBytes(SoundStream* stream, uint32_t* mark)
{
    if (!stream->buffer) return 0;
    DWORD play = 0, write = 0;
    if (FAILED(stream->buffer->GetCurrentPosition(&play, &write))) return 0;
    const uint32_t played = soundStreamDistance(*mark, play, stream->size);
    *mark = play;
    return played;
}
