// Run control shared by the program's per-frame function and the headless runner.
#include "frontend/run_control.h"

#include <cstring>
#include <vector>

#include "frontend/settings.h"
#include "machine/machine.h"
#include "sound/sound.h"

TickCounter* frameTicks = nullptr;
uint32_t frameTimerRunning = 0;
uint32_t paceBaseTick = 0;
int64_t paceFramesTaken = 0;
uint32_t paceFrameRate = 0;
uint32_t framesWereTimed = 0;
uint32_t sizeMoveLoop = 0;
uint32_t paused = 0;
uint32_t appActive = 0;
uint32_t gdiMode = 0;
uint32_t presentWanted = 1;
int32_t noticeFrames = 0;
uint8_t hotKeyState[hotKeyCount];
uint8_t hotKeyEdges[hotKeyCount];
uint16_t hotKeyHoldCounts[hotKeyCount];
uint32_t keyStateStale = 1;

namespace {
constexpr uint8_t keyDownBits = 0xF0;
constexpr uint32_t neverTicks = 0x7FFFFFFF;  // a wake-up that does not come

uint32_t currentTick() { return frameTicks ? frameTicks->count : 0; }

// Frames due by `tick` since the base, before subtracting those taken.
int64_t framesSinceBase(uint32_t tick)
{
    const uint64_t elapsedMs = uint64_t{tick - paceBaseTick} * frameTimerPeriodMs;
    return static_cast<int64_t>(elapsedMs * paceFrameRate / msPerKilosecond);
}

// The pacing for the rate of the sound setting, restarted when that rate changed.
void followFrameRate(uint32_t soundOn)
{
    const uint32_t rate = pacingFrameRate(soundOn);
    if (paceFrameRate != rate) restartFramePacing(currentTick(), rate);
}

uint32_t framesWanted() { return runSettings.frameSkip != 0 ? runSettings.frameSkip : 1; }

std::vector<uint8_t> keptPicture;    // the picture rows last drawn
uint32_t noticeWasPresented = 0;     // the last frame presented had the notice over it
constexpr uint32_t noLayout = 0xFFFFFFFF;
uint32_t presentedLayout = noLayout;
}  // namespace

TickCounter::TickCounter(uint32_t startCount) : count(startCount), wakeTick(startCount + neverTicks) {}

uint32_t pacingFrameRate(uint32_t soundOn)
{
    return soundOn && soundFps != 0 ? soundFps * 1000 : consoleFramesPerKilosecond;
}

void restartFramePacing(uint32_t tick, uint32_t framesPerKilosecond)
{
    paceBaseTick = tick;
    paceFramesTaken = -1;
    paceFrameRate = framesPerKilosecond;
}

uint32_t framesDueBy(uint32_t tick)
{
    const int64_t due = framesSinceBase(tick) - paceFramesTaken;
    return due > 0 ? static_cast<uint32_t>(due < INT32_MAX ? due : INT32_MAX) : 0;
}

uint32_t tickWhenDue(uint32_t frames)
{
    if (paceFrameRate == 0) return paceBaseTick;
    const int64_t target = paceFramesTaken + frames;
    if (target <= 0) return paceBaseTick;
    // The first whole millisecond at which target frames have passed, in ticks.
    const uint64_t ms = (static_cast<uint64_t>(target) * msPerKilosecond + paceFrameRate - 1) / paceFrameRate;
    return paceBaseTick + static_cast<uint32_t>((ms + frameTimerPeriodMs - 1) / frameTimerPeriodMs);
}

void shiftFramePacing(int32_t frames) { paceFramesTaken -= frames; }

int isFrameDue(uint32_t soundOn)
{
    if (!frameTicks) return 1;
    followFrameRate(soundOn);
    return framesDueBy(currentTick()) >= framesWanted();
}

uint32_t takeBatchFrames(uint32_t soundOn)
{
    if (!frameTicks) return 0;
    followFrameRate(soundOn);
    const uint32_t now = currentTick();
    const uint32_t due = framesDueBy(now);
    uint32_t frames = due < maxBatchFrames ? due : maxBatchFrames;
    if (runSettings.frameSkip != 0) frames = due >= runSettings.frameSkip ? runSettings.frameSkip : 0;
    // What cannot run in this batch is dropped rather than owed: a machine too slow for the
    // console's pace runs its largest batches, not an ever longer backlog.
    const uint32_t dropped = due > frames + maxBatchFrames ? due - frames : 0;
    paceFramesTaken += frames + dropped;
    // Whole kilo-seconds move into the base, so the tick difference never grows large.
    while (paceFramesTaken >= static_cast<int64_t>(paceFrameRate) && paceFrameRate != 0) {
        paceFramesTaken -= paceFrameRate;
        paceBaseTick += ticksPerKilosecond;
    }
    return frames;
}

uint32_t emulationRuns()
{
    return machineLoaded && appActive && !gdiMode && !sizeMoveLoop && !paused;
}

int loopStepDue(uint32_t soundOn, uint32_t messagesSeen, uint32_t* waitForTimer)
{
    *waitForTimer = 0;
    const uint32_t shown = machineLoaded && appActive && !gdiMode && !sizeMoveLoop;
    // Frames are timed while emulation runs, and while paused only for the notice's countdown.
    const uint32_t timed = shown && (!paused || noticeFrames > 0);
    // Coming back to timed frames (after a pause, a menu, a dialog, a move or a time in the
    // background) starts the pacing afresh instead of catching up on the time away.
    if (timed && !framesWereTimed) restartFramePacing(currentTick(), pacingFrameRate(soundOn));
    framesWereTimed = timed;
    if (frameTicks) frameTicks->wakeTick = currentTick() + neverTicks;
    if (!shown) return 0;
    if (!frameTicks) return 1;
    if (paused && messagesSeen) return 1;
    if (!timed) return 0;
    if (isFrameDue(soundOn)) return 1;
    frameTicks->wakeTick = tickWhenDue(framesWanted());
    *waitForTimer = 1;
    return 0;
}

uint32_t frameWaitMs(uint32_t waitForTimer)
{
    if (!waitForTimer || !frameTicks) return waitForever;
    const int32_t ahead = static_cast<int32_t>(frameTicks->wakeTick - frameTicks->count);
    return ahead > 0 ? static_cast<uint32_t>(ahead) * frameTimerPeriodMs : 0;
}

uint32_t notePictureRows(const uint8_t* pixels, uint32_t pitch, uint32_t rowBytes, uint32_t rows)
{
    const size_t size = size_t{rowBytes} * rows;
    uint32_t changed = keptPicture.size() != size;
    if (changed) keptPicture.assign(size, 0);
    uint8_t* kept = keptPicture.data();
    // From the first row that differs on, the rows are only copied.
    for (uint32_t row = 0; row < rows; ++row, pixels += pitch, kept += rowBytes) {
        if (!changed && std::memcmp(kept, pixels, rowBytes) == 0) continue;
        changed = 1;
        std::memcpy(kept, pixels, rowBytes);
    }
    return changed;
}

void forgetPicture()
{
    keptPicture.clear();
    presentWanted = 1;
}

uint32_t takePresentDue(uint32_t pictureChanged, uint32_t noticeDrawn, uint32_t layout)
{
    const uint32_t due = pictureChanged || noticeDrawn || noticeWasPresented || presentWanted ||
                         layout != presentedLayout;
    if (!due) return 0;
    noticeWasPresented = noticeDrawn ? 1 : 0;
    presentedLayout = layout;
    presentWanted = 0;
    return 1;
}

void applySoundPacing() { shiftFramePacing(static_cast<int32_t>(soundFramesToRun) - 1); }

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

void updateHotKeysFrom(void (*readKeys)(uint8_t* state))
{
    if (keyStateStale) {
        readKeys(hotKeyState);
        keyStateStale = 0;
    }
    trackHotKey(vkF12);
}

uint8_t isHotKeyTriggered(int vk) { return hotKeyEdges[vk & (hotKeyCount - 1)]; }

void clearHotKeys()
{
    std::memset(hotKeyState, 0, sizeof hotKeyState);
    std::memset(hotKeyEdges, 0, sizeof hotKeyEdges);
    std::memset(hotKeyHoldCounts, 0, sizeof hotKeyHoldCounts);
    keyStateStale = 1;
}

