// Run control shared by the program's per-frame function and the headless runner.
#include "frontend/run_control.h"

#include <cstring>

#include "frontend/settings.h"
#include "machine/io.h"
#include "machine/scheduler.h"
#include "platform/host.h"
#include "sound/sound.h"
#include "vdp/render/renderer.h"
#include "vdp/vdp.h"

TickCounter* frameTicks = nullptr;
uint32_t lastFrameTick = 0;
uint32_t frameTimerRunning = 0;
uint32_t paused = 0;
uint32_t appActive = 0;
uint32_t gdiMode = 0;
uint32_t frameLineMode = 0;
int32_t noticeFrames = 0;
uint8_t hotKeyState[hotKeyCount];
uint8_t hotKeyEdges[hotKeyCount];
uint16_t hotKeyHoldCounts[hotKeyCount];

namespace {
constexpr int registerModeSet4 = 12;   // bit 7: H40
constexpr uint8_t h40Bit = 0x80;
constexpr uint8_t keyDownBits = 0xF0;
}  // namespace

TickCounter::TickCounter(uint32_t startCount) : count(startCount), timerId(0) {}

TickCounter::~TickCounter() { doNothing(); }

void TickCounter::onTimer(uint32_t id)
{
    if (id == timerId.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
}

int isFrameDue(uint32_t soundOn)
{
    if (soundOn) return 1;
    if (!frameTicks) return 1;
    uint32_t count = frameTicks->count.load(std::memory_order_relaxed);
    if (count == lastFrameTick) return 0;
    if (runSettings.frameSkip == 0) return 1;
    return count - lastFrameTick >= runSettings.frameSkip;
}

uint32_t takeBatchFrames(uint32_t soundOn)
{
    uint32_t now = frameTicks ? frameTicks->count.load(std::memory_order_relaxed) : lastFrameTick;
    uint32_t frames = soundOn ? soundFramesToRun : now - lastFrameTick;
    if (frames > maxBatchFrames) frames = maxBatchFrames;
    if (runSettings.frameSkip != 0) frames = runSettings.frameSkip;
    lastFrameTick = now;
    return frames;
}

int runEmulatedFrames(uint32_t frames, uint32_t soundOn, uint32_t drawQuality)
{
    for (uint32_t i = 0; i < frames; ++i) {
        bool last = i + 1 == frames;
        ioPollInput();
        if (runVBlankLines() < 0) return -1;
        int result;
        if (drawQuality) {
            frameLineMode = 1;
            result = last ? runActiveLinesLineMode() : runActiveLines();
        } else {
            frameLineMode = 0;
            result = runActiveLinesFrameMode(last ? 1 : 0);
        }
        if (result < 0) return -1;
        if (soundOn) soundRenderFrame();
    }
    return 0;
}

void renderLatchedFrame(uint32_t depth, uint32_t layerMask, uint32_t highColorMode)
{
    switch (depth) {
    case 16: vdpRenderFrame16(layerMask, highColorMode, frameLineMode); break;
    case 24: vdpRenderFrame24(layerMask, frameLineMode); break;
    case 32: vdpRenderFrame32(layerMask, frameLineMode); break;
    default: break;
    }
}

int latchedFrameIsH32() { return (vdpGetLineReg(registerModeSet4, 0) & h40Bit) == 0; }

void setDrawQuality(int value)
{
    if (value < 0) runSettings.drawQuality = (runSettings.drawQuality - 1) & 1;
    else runSettings.drawQuality = static_cast<uint32_t>(value);
    setNotice(noticeDuration);
}

void setNotice(int32_t frames) { noticeFrames = frames; }

void clearNotice() { noticeFrames = 0; }

void drawNotice(int xShift, uint32_t framesRun, void (*drawText)(const char* text, int32_t x, int32_t y))
{
    if (noticeFrames == 0) return;
    constexpr int32_t noticeY = 216;
    drawText(runSettings.drawQuality ? "DRAW QUALITY HIGH" : "DRAW QUALITY LOW", xShift ? 40 : 8, noticeY);
    noticeFrames -= static_cast<int32_t>(framesRun);
    if (noticeFrames < 0) noticeFrames = 0;
}

void trackHotKey(int vk)
{
    vk &= hotKeyCount - 1;
    if ((hotKeyState[vk] & keyDownBits) == 0) {
        hotKeyHoldCounts[vk] = 0;
        hotKeyEdges[vk] = 0;
        return;
    }
    if (hotKeyHoldCounts[vk] < UINT16_MAX) ++hotKeyHoldCounts[vk];
    uint16_t held = hotKeyHoldCounts[vk];
    hotKeyEdges[vk] = held == 1 || held >= hotKeyRepeatCalls;
}

uint8_t isHotKeyTriggered(int vk) { return hotKeyEdges[vk & (hotKeyCount - 1)]; }

void clearHotKeys()
{
    std::memset(hotKeyState, 0, sizeof hotKeyState);
    std::memset(hotKeyEdges, 0, sizeof hotKeyEdges);
    std::memset(hotKeyHoldCounts, 0, sizeof hotKeyHoldCounts);
}

