// The headless run: the program's per-frame sequence (machine/frame_loop.h) with the pads
// scripted, sound captured from the memory stream and the picture drawn into a memory surface.
#include "tools/headless/headless_runner.h"

#include <chrono>

#include "m68k/m68k.h"
#include "machine/frame_loop.h"
#include "machine/io.h"
#include "machine/machine.h"
#include "platform/files.h"
#include "sound/gym_log.h"
#include "sound/sound.h"
#include "tools/headless/headless_host.h"
#include "tools/headless/memory_stream.h"
#include "tools/headless/memory_surface.h"
#include "vdp/render/renderer.h"

namespace {

constexpr uint32_t framesPerSecond = 60;
constexpr uint32_t sampleBits = 16;
constexpr uint32_t allLayers = layerPlaneA | layerPlaneB | layerSprites | layerWindow;

// What a freshly started program holds, so that every run starts as the program's first does.
void resetProcessState()
{
    powerOnMachine();
    clearFileProblems();
}

// The noted file failures as one line each, taken out of the note.
std::string takeFileProblems()
{
    std::string text = fileProblems();
    clearFileProblems();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void setPadsForFrame(const HeadlessRunOptions& options, uint32_t frame)
{
    PadState pads[2] = {};
    pads[0].type = options.padType;
    for (const HeadlessPress& press : options.presses)
        if (frame >= press.first && frame <= press.last) pads[0].buttons[press.button] = 1;
    headlessSetPads(pads);
}

}  // namespace

HeadlessRunResult headlessRun(const HeadlessRunOptions& options)
{
    HeadlessRunResult result;
    resetProcessState();
    headlessSetSaveDirectory(options.saveDirectory.c_str());
    ioCountry = options.country;
    setPadsForFrame(options, 0);

    if (!startMachine(options.romPath.c_str())) {
        setError(ERROR_FILE_OPEN);  // as the front end does after a failed start: the first error wins
        result.errorCode = errorCode;
        result.error = errorCode < errorMessageCount ? ERROR_MESSAGES[errorCode] : ERROR_MESSAGES[0];
        const std::string cause = takeFileProblems();
        if (!cause.empty()) result.error += " (" + cause + ")";
        clearError();
        return result;
    }
    result.loaded = true;

    MemorySurface surface;
    memorySurfaceInit(surface, options.depth);
    renderTarget = &surface.surface;
    vdpAllocColorTable(options.depth);

    bool soundOn = options.soundRate != 0;
    if (soundOn) {
        memoryStreamReset();
        memoryStreamSetCapture(true);
        soundOn = soundInit(framesPerSecond, options.channels, options.soundRate, sampleBits) != 0;
    }
    // The log is written by the frame's sound generation, so it records only with sound on.
    if (!options.gymPath.empty()) result.gymFailed = !soundOn || !gymLogOpenFile(options.gymPath.c_str());

    auto readPicture = [&]() {
        result.picture.resize(static_cast<size_t>(headlessPictureWidth) * headlessPictureHeight);
        for (int y = 0; y < headlessPictureHeight; ++y)
            memorySurfaceRgbRow(surface, pictureTop + y, headlessPictureWidth, options.highColorMode,
                                result.picture.data() + static_cast<size_t>(y) * headlessPictureWidth);
    };

    const auto began = std::chrono::steady_clock::now();
    for (uint32_t frame = 0; frame < options.frames; ++frame) {
        setPadsForFrame(options, frame);
        const int ran = runEmulatedFrames(1, soundOn ? 1 : 0, options.drawQuality);
        renderLatchedFrame(options.depth, allLayers, options.highColorMode);
        if (options.framePicture) {
            readPicture();
            options.framePicture(frame + 1, result.picture);
        }
        if (soundOn) {
            const std::vector<uint8_t>& captured = memoryStreamCaptured();
            if (options.keepAudio) result.audio.insert(result.audio.end(), captured.begin(), captured.end());
            if (options.audioSink != nullptr && !captured.empty() &&
                !options.audioSink(captured.data(), captured.size(), options.audioSinkContext))
                result.audioSinkFailed = true;
            memoryStreamClearCaptured();
        }
        result.framesRun = frame + 1;
        if (result.audioSinkFailed) break;
        if (ran < 0 || m68kIsHalted()) {
            result.halted = true;
            break;
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    readPicture();

    if (!options.gymPath.empty() && !result.gymFailed) {
        if (!gymLogging) result.gymFailed = true;  // a failed write closed it
        gymLogClose();
    }
    result.errorCode = errorCode;
    clearError();
    stopMachine();
    result.fileProblems = takeFileProblems();  // the backup RAM save among them
    if (soundOn) soundRelease();
    vdpFreeColorTable();
    renderTarget = nullptr;
    return result;
}
