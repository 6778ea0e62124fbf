// romrun's output files: the last frame's picture as a PNG (deflated by zlib), the run's audio as
// a 16-bit PCM WAV written frame by frame, and every frame's picture as a stream of binary PPMs.
// Every write is checked: each function tells whether all its bytes reached the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// An 8-bit RGB PNG of the 0x00RRGGBB picture, each row with filter byte 0.
bool writePng(const std::string& path, const std::vector<uint32_t>& picture, int width, int height);

// The WAV file, written as the run goes: its header first with sizes of 0, the samples frame by
// frame (wavAppend, the run's audio sink), then the sizes (wavFinish).
constexpr uint32_t wavHeaderBytes = 44;
constexpr uint64_t wavRiffLimit = 0xFFFFFFFFull;  // the RIFF size field: 36 + data bytes
struct WavStream {
    FILE* file = nullptr;
    uint64_t dataBytes = 0;
    bool failed = false;
};
// The most audio bytes a run of so many frames can make: each frame at most the rate's share of a
// second (60 frames a second), rounded up.
uint64_t wavMostBytes(uint32_t frames, uint32_t rate, uint32_t channels);
// Opens the file and writes the header; false (and no file left open) when either fails.
bool wavStart(WavStream& wav, const std::string& path, uint32_t rate, uint32_t channels);
// Appends samples (context: the WavStream); false from the first failed write on.
bool wavAppend(const uint8_t* samples, size_t bytes, void* context);
// Writes the sizes into the header and closes the file.
bool wavFinish(WavStream& wav, uint32_t rate, uint32_t channels);
// Closes the file without finishing it (the run did not happen).
void wavAbandon(WavStream& wav);

// The file for a stream of PPM frames; "-" is the standard output, which the frames then keep to
// themselves: the process's standard output goes to the standard error from here on. nullptr when
// the file cannot be opened.
FILE* ppmFramesOpen(const std::string& path);
// Appends one binary PPM of the 0x00RRGGBB picture.
bool ppmFrameAppend(FILE* file, const std::vector<uint32_t>& picture, int width, int height);
