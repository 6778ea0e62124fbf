// Runs a cartridge without a window, the way the program's per-frame function does: per frame
// the pad poll, the V-blank lines, the active-line loop of the draw quality, the frame's sound
// into the ring buffer, then the renderer root into a memory surface. romrun and the cartridge
// tests share it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/input_types.h"

// A pad-1 button held over frames first..last (frames count from 0).
struct HeadlessPress {
    PadButton button;
    uint32_t first;
    uint32_t last;
};

struct HeadlessRunOptions {
    std::string romPath;
    uint32_t frames = 600;
    uint32_t drawQuality = 1;    // 1 High (line mode), 0 Low (frame mode)
    uint32_t depth = 32;         // 16, 24 or 32 bits per pixel
    uint32_t highColorMode = 0;  // 16 bits: 0 RGB555, 1 RGB565
    uint32_t soundRate = 44100;  // 0: no sound output
    uint32_t channels = 2;
    uint32_t country = 0;        // as ioCountry
    uint32_t padType = 1;        // pad 1: 1 three buttons, 2 six buttons
    std::vector<HeadlessPress> presses;
    std::string saveDirectory;   // the backup RAM folder; empty: no backup RAM files
    std::string gymPath;         // the GYM log of the run's chip writes; empty: none (needs sound)
    bool keepAudio = true;       // collect the whole run's samples in the result
    // Called after each frame with the frames run so far (1 after the first) and that frame's
    // display area, laid out as HeadlessRunResult::picture; not called when empty.
    std::function<void(uint32_t framesRun, const std::vector<uint32_t>& picture)> framePicture;
    // Given each frame's samples as they come (romrun streams them to its WAV file, so that a
    // run's memory does not grow with its length); returning false ends the run.
    bool (*audioSink)(const uint8_t* samples, size_t bytes, void* context) = nullptr;
    void* audioSinkContext = nullptr;
};

struct HeadlessRunResult {
    bool loaded = false;
    std::string error;           // why the cartridge could not be loaded
    uint32_t framesRun = 0;
    bool halted = false;         // the 68000 met an opcode it has no handler for
    uint32_t errorCode = 0;      // the error latched when the run ended
    double seconds = 0;          // wall time of the frame loop
    bool gymFailed = false;      // a GYM log was asked for and could not be written
    // Files that could not be used during the run or at its stop (the backup RAM save), one
    // line each naming the file and the cause; "" when none.
    std::string fileProblems;
    bool audioSinkFailed = false;  // the audio sink refused the samples: the run ended there
    // The display area of the last frame (surface rows 8-231, 320 columns) as 0x00RRGGBB, each
    // component in the top bits of its byte as the surface holds it.
    std::vector<uint32_t> picture;
    std::vector<uint8_t> audio;  // 16-bit little-endian samples, left then right when stereo
};

constexpr int headlessPictureWidth = 320;
constexpr int headlessPictureHeight = 224;

// Starts the machine on the cartridge, runs it and stops it (saving its backup RAM).
HeadlessRunResult headlessRun(const HeadlessRunOptions& options);
