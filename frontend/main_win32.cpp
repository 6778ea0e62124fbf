// The Windows entry point: start-up, the message loop with its idle step, the per-frame function,
// the 16 ms frame timer, the F12 hot key, and shut-down.
#include "frontend/shell_win32.h"

#include <mmsystem.h>

#include <new>

#include "frontend/menu_commands.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "m68k/m68k.h"
#include "machine/machine.h"
#include "platform/files.h"
#include "platform/host.h"
#include "sound/sound.h"
#include "vdp/render/renderer.h"

namespace {

constexpr DWORD idleSleepMs = 10;
constexpr DWORD noMachineSleepMs = 1;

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

void CALLBACK frameTimerCallback(UINT timerId, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    reinterpret_cast<TickCounter*>(user)->onTimer(timerId);
}

void startFrameTimer(HWND)
{
    if (frameTimerRunning) stopFrameTimer();
    vdpAllocColorTable(getSurfaceDepth());
    createFontSurface(directDraw, getSurfaceDepth());
    frameTicks = new (std::nothrow) TickCounter(0);
    lastFrameTick = 0;
    if (frameTicks) {
        MMRESULT id = timeSetEvent(frameTimerPeriodMs, frameTimerResolutionMs, frameTimerCallback,
                                   reinterpret_cast<DWORD_PTR>(frameTicks), TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        if (id == 0) {
            // Without ticks nothing would ever be due: run without the timer (no paced frames).
            delete frameTicks;
            frameTicks = nullptr;
        } else {
            frameTicks->timerId.store(id);
        }
    }
    frameTimerRunning = 1;
}

void stopFrameTimer()
{
    if (!frameTimerRunning) return;
    if (frameTicks) {
        timeKillEvent(frameTicks->timerId.load());
        delete frameTicks;
        frameTicks = nullptr;
    }
    vdpFreeColorTable();
    releaseFontSurface();
    frameTimerRunning = 0;
}

void updateHotKeys()
{
    GetKeyboardState(hotKeyState);
    trackHotKey(vkF12);
}

int runFrame(uint32_t screenMode, uint32_t highColorMode, uint32_t screenSize, uint32_t layers,
             uint32_t soundOn, uint32_t isPaused)
{
    // With no machine, or no frame timer to pace by, only messages are served.
    if (!machineLoaded || (!frameTicks && !soundOn)) {
        Sleep(noMachineSleepMs);
        return 0;
    }
    uint32_t frames = takeBatchFrames(soundOn);
    updateHotKeys();
    if (isHotKeyTriggered(vkF12)) setDrawQuality(-1);
    vdpSpriteOverEmulation = runSettings.spriteOverEmulation;
    if (!isPaused && runEmulatedFrames(frames, soundOn, runSettings.drawQuality) < 0) return -1;

    renderLatchedFrame(getSurfaceDepth(), layers, highColorMode);
    int xShift = screenMode == 1 && latchedFrameIsH32() && runSettings.sizeFit;
    textTarget = renderTargetSurface;
    drawNotice(xShift, frames, drawText);
    presentFrame(screenMode, screenSize, xShift);
    if (soundOn && !isPaused) soundWaitForBuffer(static_cast<int32_t>(frames));
    return m68kIsHalted() ? -1 : 0;
}

int onIdle()
{
    // A save, the settings or a ROM that could not be used: told once, when the loop is idle.
    tellFileProblems(mainWindow);
    if (appActive && !gdiMode) {
        int result = runFrame(runSettings.screenMode, runSettings.highColorMode, runSettings.screenSize, layerMask,
                              soundActive(), paused);
        if (result < 0) {
            showError(mainWindow);
            clearError();
            resetMachine();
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
    MSG message;
    for (;;) {
        if (!isFrameDue(soundActive())) continue;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) break;
            if (mainWindow && TranslateAcceleratorA(mainWindow, appAccelerators, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            onIdle();
        }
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
