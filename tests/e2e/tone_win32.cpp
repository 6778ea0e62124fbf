// A stand-alone check of the audio path the end-to-end test listens on: plays a 1 kHz sine for
// one second through DirectSound, so that the test can tell a capture that cannot work (Wine,
// ALSA or the file plugin) from a program that plays nothing. Exits 0 after playing, 1 when a
// DirectSound step fails (the failing step on stderr).
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int sampleRate = 44100;
constexpr int toneHz = 1000;
constexpr int toneSeconds = 1;
constexpr double amplitude = 12000.0;

int fail(const char* step, HRESULT result)
{
    std::fprintf(stderr, "tone: %s failed (0x%08lx)\n", step, static_cast<unsigned long>(result));
    return 1;
}

}  // namespace

int main()
{
    IDirectSound* sound = nullptr;
    HRESULT result = DirectSoundCreate(nullptr, &sound, nullptr);
    if (FAILED(result)) return fail("DirectSoundCreate", result);
    result = sound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
    if (FAILED(result)) return fail("SetCooperativeLevel", result);

    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof format);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = sampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = sampleRate * 2;

    DSBUFFERDESC description;
    std::memset(&description, 0, sizeof description);
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_GLOBALFOCUS;
    description.dwBufferBytes = sampleRate * 2 * toneSeconds;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    result = sound->CreateSoundBuffer(&description, &buffer, nullptr);
    if (FAILED(result)) return fail("CreateSoundBuffer", result);

    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    result = buffer->Lock(0, description.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, 0);
    if (FAILED(result)) return fail("Lock", result);
    short* samples = static_cast<short*>(first);
    for (DWORD i = 0; i < firstBytes / 2; ++i)
        samples[i] = static_cast<short>(amplitude * std::sin(2.0 * M_PI * toneHz * i / sampleRate));
    buffer->Unlock(first, firstBytes, second, secondBytes);

    result = buffer->Play(0, 0, 0);
    if (FAILED(result)) return fail("Play", result);
    Sleep(toneSeconds * 1000 + 300);
    buffer->Stop();
    buffer->Release();
    sound->Release();
    return 0;
}
