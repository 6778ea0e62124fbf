// The Windows entry point: start-up, the message loop with its idle step, the per-frame function,
// the frame timer, the F12 hot key, and shut-down. The loop sleeps in MsgWaitForMultipleObjects
// until a message comes or the next frame is due.
#include "frontend/shell_win32.h"

#include <mmsystem.h>

#include <new>

#include "frontend/menu_commands.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "m68k/m68k.h"
#include "machine/frame_loop.h"
#include "machine/front_end.h"
#include "machine/machine.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sound/sound.h"
#include "vdp/render/renderer.h"

namespace {

constexpr DWORD idleSleepMs = 10;

DWORD frameTimerStartMs = 0;
// While frames are timed the system timer runs at the frame timer's resolution, so that the
// loop's waits end within a millisecond of the frame they wait for.
bool timerPeriodRaised = false;

// The tick count: milliseconds of the multimedia timers' clock since the frame timer started.
void updateFrameClock()
{
    if (frameTicks) frameTicks->count = timeGetTime() - frameTimerStartMs;
}

constexpr int h32PictureWidth = 256;

// The display area; with xShift only H32's 256 columns, stretched over the window's width.
void presentFrame(uint32_t screenMode, uint32_t screenSize, int xShift)
{
    const int32_t left = xShift ? h32PictureOffset : 0;
    const int32_t width = xShift ? h32PictureWidth : renderTargetWidth;
    RECT source = {left, pictureTop, left + width, pictureTop + pictureLines};
    presentRenderTarget(screenMode, screenSize, &source);
}

}  // namespace

void startFrameTimer(HWND)
{
    if (frameTimerRunning) stopFrameTimer();
    vdpAllocColorTable(getSurfaceDepth());
    createFontSurface(directDraw, getSurfaceDepth());
    frameTicks = new (std::nothrow) TickCounter(0);
    paceFrameRate = 0;  // the new counter starts from 0: the pacing starts afresh at the next look
    framesWereTimed = 0;
    timerPeriodRaised = timeBeginPeriod(frameTimerResolutionMs) == TIMERR_NOERROR;
    frameTimerStartMs = timeGetTime();
    frameTimerRunning = 1;
}

void stopFrameTimer()
{
    if (!frameTimerRunning) return;
    delete frameTicks;
    frameTicks = nullptr;
    if (timerPeriodRaised) timeEndPeriod(frameTimerResolutionMs);
    timerPeriodRaised = false;
    vdpFreeColorTable();
    releaseFontSurface();
    frameTimerRunning = 0;
}

namespace {
void readKeyboardState(uint8_t* state) { GetKeyboardState(state); }
}  // namespace

void updateHotKeys() { updateHotKeysFrom(readKeyboardState); }

int runFrame(uint32_t screenMode, uint32_t highColorMode, uint32_t screenSize, uint32_t layers,
             uint32_t soundOn, uint32_t isPaused)
{
    // With no machine, or no frame timer to pace by, only messages are served.
    if (!machineLoaded || !frameTicks) {
        Sleep(idleSleepMs);
        return 0;
    }
    updateFrameClock();
    uint32_t frames = takeBatchFrames(soundOn);
    updateHotKeys();
    if (isHotKeyTriggered(vkF12)) setDrawQuality(-1);
    vdpSpriteOverEmulation = runSettings.spriteOverEmulation;
    if (!isPaused && runEmulatedFrames(frames, soundOn, runSettings.drawQuality) < 0) return -1;

    renderLatchedFrame(getSurfaceDepth(), layers, highColorMode);
    int xShift = screenMode == 1 && latchedFrameIsH32() && runSettings.sizeFit;
    textTarget = renderTargetSurface;
    const uint32_t noticeDrawn = noticeFrames != 0;
    drawNotice(xShift, frames, drawText);
    const uint32_t layout = screenSize << 2 | (xShift ? 2 : 0) | (fullScreenActive ? 1 : 0);
    if (takePresentDue(takePictureChanged(), noticeDrawn, layout)) {
        presentFrame(screenMode, screenSize, xShift);
    }
    if (soundOn && !isPaused) {
        soundPaceBatch(static_cast<int32_t>(frames));
        applySoundPacing();
    }
    return m68kIsHalted() ? -1 : 0;
}

int onIdle()
{
    // A save, the settings or a ROM that could not be used: told once, when the loop is idle.
    tellFileProblems(mainWindow);
    if (appActive && !gdiMode) {
        int result = runFrame(runSettings.screenMode, displayHighColorMode(runSettings.highColorMode),
                              runSettings.screenSize, layerMask,
                              soundActive(), paused);
        if (result < 0) {
            showError(mainWindow);
            clearError();
            resetMachine();
            clearHotKeys();
            paused = 1;
        }
        return 0;
    }
    Sleep(idleSleepMs);
    return 1;
}

// The console's save folder is the configured one.
const char* getSaveDirectory() { return settingsSaveDirectory(); }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showState)
{
    initDisplayGlobals();
    if (!initInstance(instance, previous, showState, commandLine)) {
        showError(mainWindow);
        return 0;
    }
    MSG message{};
    // A wait that ended at the frame's time, not by a message: the queue is not looked at before
    // the frame (each look is a request to the window system). A message that came meanwhile
    // ends the next wait at once, so it waits a frame at most.
    bool wokeByTimer = false;
    for (;;) {
        uint32_t messagesSeen = 0;
        bool quit = false;
        while (!wokeByTimer && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                break;
            }
            messagesSeen = 1;
            keyStateStale = 1;
            if (mainWindow && TranslateAcceleratorA(mainWindow, appAccelerators, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (quit) break;
        wokeByTimer = false;
        uint32_t waitForTimer = 0;
        updateFrameClock();
        if (loopStepDue(soundActive(), messagesSeen, &waitForTimer)) {
            onIdle();
            // Look again before the wait rather than go round the message queue, which is empty
            // but for what came during the batch: the wait ends at once for that.
            updateFrameClock();
            if (loopStepDue(soundActive(), 0, &waitForTimer)) continue;
        }
        // Nothing to do until a message arrives or, when frames are timed, the next one is due:
        // the wait's own time-out is the frame timer (a timer thread would cost a wake-up of its
        // own and a signal to this thread for every frame).
        const uint32_t waitMs = frameWaitMs(waitForTimer);
        const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, waitMs == waitForever ? INFINITE : waitMs,
                                                       QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        wokeByTimer = woke == WAIT_TIMEOUT;
    }
    releaseDirectInput();
    releaseDisplay(1);
    stopSoundOutput();
    stopMachine();
    stopFrameTimer();
    storeSettings();
    tellFileProblems(nullptr);  // the window is gone: the last save and the settings
    return static_cast<int>(message.wParam);
}
