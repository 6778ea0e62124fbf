// The Windows shell: instance set-up, the main window and its menu commands and check marks, the
// About box, the GDI mode for menus and dialogs over a full-screen display, the sound-output glue
// and the "Rom Open" dialog.
#include "frontend/shell_win32.h"

#include <commdlg.h>

#include <cstring>
#include <string>

#include "frontend/command_line.h"
#include "frontend/display_format.h"
#include "frontend/menu_commands.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "frontend/start_up.h"
#include "machine/io.h"
#include "sound/gym_log.h"
#include "sound/sound.h"

const char* const appTitle = "TALUVEN  ver. 0.04";
HINSTANCE appInstance = nullptr;
HWND mainWindow = nullptr;
HACCEL appAccelerators = nullptr;

namespace {

constexpr DWORD windowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD sizingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;  // what the outer size is computed for
constexpr uint32_t soundFramesPerSecond = 60;
constexpr uint32_t soundBitsPerSample = 16;
const uint32_t soundRateTable[3] = {11025, 22050, 44100};
const uint32_t soundChannelTable[2] = {1, 2};

uint32_t soundChannelsSetting() { return soundChannelTable[runSettings.soundMode & 1]; }
uint32_t soundRateSetting() { return soundRateTable[runSettings.soundRate <= 2 ? runSettings.soundRate : 2]; }

// Posted to the main window to go back to full screen once the menus and dialogs that borrowed
// the window are gone.
constexpr UINT resumeFullScreenMessage = WM_APP + 1;
// Fitting the client area can take more than one step: a new width can wrap the menu bar anew.
constexpr int windowFitSteps = 4;

HMENU appMenu = nullptr;              // "AppMenu", kept while the full-screen display hides it
uint32_t fullScreenSuspended = 0;     // 1 while full screen has given way to the window

// The menu bar is hidden in full screen, where it would cover the top of the picture.
void showMenuBar(bool on)
{
    if (!mainWindow || !appMenu) return;
    HMENU wanted = on ? appMenu : nullptr;
    if (GetMenu(mainWindow) != wanted) SetMenu(mainWindow, wanted);
}

// Sizes the window so that its client area is exactly the picture at screenSize, measuring the
// frame and the menu bar (which wraps to more lines at higher DPI) instead of assuming them; the
// window stays where it is.
void fitWindowToPicture()
{
    if (!mainWindow || IsIconic(mainWindow)) return;
    int wantWidth, wantHeight;
    pictureClientSize(runSettings.screenSize, &wantWidth, &wantHeight);
    for (int step = 0; step < windowFitSteps; ++step) {
        RECT outer, client;
        if (!GetWindowRect(mainWindow, &outer) || !GetClientRect(mainWindow, &client)) return;
        int clientWidth = client.right - client.left;
        int clientHeight = client.bottom - client.top;
        if (clientWidth == wantWidth && clientHeight == wantHeight) return;
        int width, height;
        windowSizeForClient(outer.right - outer.left, outer.bottom - outer.top, clientWidth, clientHeight, wantWidth,
                            wantHeight, &width, &height);
        SetWindowPos(mainWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int initMainDisplayAs(uint32_t windowed)
{
    showMenuBar(windowed != 0);
    int result = initDisplay(mainWindow, displayDeviceName, windowed, runSettings.displayModeIndex, 16);
    if (!fullScreenActive) {
        showMenuBar(true);
        fitWindowToPicture();  // the menu bar back, or a full-screen mode left the window resized
    }
    return result;
}

int initMainDisplay() { return initMainDisplayAs(runSettings.screenMode); }

// A menu or dialog comes up over the full-screen display: give it the window (with its menu bar)
// on the desktop, where all of it can be reached. screenMode stays 0: the user is still in full
// screen, and comes back to it when the last menu or dialog is gone.
void suspendFullScreen()
{
    fullScreenSuspended = 1;
    showMenuBar(true);
    if (!initMainDisplayAs(1)) {
        fullScreenSuspended = 0;
        return;
    }
    startFrameTimer(mainWindow);
}

void resumeFullScreen()
{
    if (!fullScreenSuspended || gdiMode) return;
    fullScreenSuspended = 0;
    // The Window command chose the window meanwhile.
    if (runSettings.screenMode != 0 || fullScreenActive) return;
    if (!initMainDisplay()) {
        showFullScreenRefused();
        runSettings.screenMode = 1;
        resizeMainWindow();
        initMainDisplay();
    }
    startFrameTimer(mainWindow);
}

}  // namespace

void mainWindowSize(uint32_t screenSize, int* width, int* height)
{
    // The first guess, for one menu line; fitWindowToPicture corrects it once the window exists.
    RECT rect = {0, 0, 0, 0};
    int clientWidth, clientHeight;
    pictureClientSize(screenSize, &clientWidth, &clientHeight);
    rect.right = clientWidth;
    rect.bottom = clientHeight;
    AdjustWindowRect(&rect, sizingStyle, TRUE);
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
}

int initInstance(HINSTANCE instance, HINSTANCE previous, int showState, const char* commandLine)
{
    appInstance = instance;
    initDirectInput(instance, mainWindow);

    // Room for any path, so that a long one is refused by name rather than cut (or lost).
    static char programPath[32768];
    DWORD length = GetModuleFileNameA(nullptr, programPath, sizeof programPath);
    if (length == 0 || length >= sizeof programPath) programPath[0] = '\0';
    loadSettings(programPath);

    if (!previous) {
        WNDCLASSA windowClass;
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = mainWndProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconA(instance, "AppIcon");
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszMenuName = "AppMenu";
        windowClass.lpszClassName = appTitle;
        if (!RegisterClassA(&windowClass)) return 0;
    }
    appAccelerators = LoadAcceleratorsA(instance, "AppAccel");

    int width, height;
    mainWindowSize(runSettings.screenSize, &width, &height);
    mainWindow = CreateWindowExA(0, appTitle, appTitle, windowStyle, 0, 0, width, height, nullptr, nullptr,
                                 instance, nullptr);
    if (!mainWindow) return 0;
    appMenu = GetMenu(mainWindow);
    fitWindowToPicture();
    ShowWindow(mainWindow, showState);
    UpdateWindow(mainWindow);

    // Open-with, file associations and drag-and-drop pass the path in quotes.
    size_t pathStart = 0, pathLength = 0;
    commandLineRomPath(commandLine, &pathStart, &pathLength);
    if (pathLength) {
        std::string romPath(commandLine + pathStart, pathLength);
        if (startRom(romPath.c_str())) resumeIfSoundOn();
    }

    GetProfileStringA(appTitle, "Device", "", displayDeviceName, sizeof displayDeviceName);
    if (!initMainDisplay()) {
        if (runSettings.screenMode != 0) return 0;
        // Full screen refused (or asked for by a bad configuration value): use the window.
        showFullScreenRefused();
        runSettings.screenMode = 1;
        resizeMainWindow();
        if (!initMainDisplay()) return 0;
    }
    startFrameTimer(mainWindow);
    makeIniKeyMapsLive();
    return 1;
}

void setMenuChecks(HWND, HMENU menu, int index, int systemMenu)
{
    if (systemMenu || index < 0 || index >= menuPopupCount) return;
    int count = 0;
    const int* ids = menuCheckIds(index, &count);
    for (int i = 0; i < count; ++i)
        CheckMenuItem(menu, ids[i], MF_BYCOMMAND | (menuItemChecked(index, ids[i]) ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT CALLBACK mainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent here by modal loops (menus, dialogs, moves) are served too.
    keyStateStale = 1;
    switch (message) {
    case WM_COMMAND:
        handleMenuCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        setMenuChecks(hwnd, reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_ENTERMENULOOP:
        setGdiMode(1);
        pauseIfSoundOn();
        break;
    case WM_EXITMENULOOP:
        presentWanted = 1;
        setGdiMode(0);
        resumeIfSoundOn();
        break;
    case WM_ACTIVATEAPP:
        // In the background no frames run: the stream is held, or it would loop its last stretch.
        appActive = wParam ? 1 : 0;
        presentWanted = 1;
        if (wParam) {
            restoreLostSurfaces();
            resumeIfSoundOn();
        } else {
            pauseIfSoundOn();
        }
        break;
    case WM_ENTERSIZEMOVE:
        // Dragging the window runs a modal loop of its own, in which no frames run.
        sizeMoveLoop = 1;
        pauseIfSoundOn();
        break;
    case WM_EXITSIZEMOVE:
        sizeMoveLoop = 0;
        presentWanted = 1;
        resumeIfSoundOn();
        break;
    case WM_MOVE:
        updateWindowOrigin(hwnd);
        presentWanted = 1;
        break;
    case WM_PAINT:
        // Painted over or shown again: the picture is presented again with the next frame, also a
        // still one (the loop serves a paused machine's frame for any message it saw).
        presentWanted = 1;
        break;
    case WM_SYSCOMMAND:
        // Alt or F10 over the full-screen display, which has no menu bar: open the menus in the
        // window, and come back to full screen when they close.
        if ((wParam & 0xFFF0) == SC_KEYMENU && fullScreenActive && !fullScreenSuspended) {
            suspendFullScreen();
            PostMessageA(hwnd, WM_SYSCOMMAND, wParam, lParam);
            PostMessageA(hwnd, resumeFullScreenMessage, 0, 0);  // in case no menu comes up
            return 0;
        }
        break;
    case resumeFullScreenMessage: resumeFullScreen(); return 0;
    case WM_CLOSE:
        // No frame runs from here on, and destroying the window and the shut-down take a while
        // before the sound output is released: stop the stream now, or it loops its last stretch.
        pauseSoundOutput();
        break;
    case WM_DESTROY:
        showMenuBar(true);  // the window destroys the menu it holds
        mainWindow = nullptr;
        PostQuitMessage(0);
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return 1;
    // OK, Esc (IDCANCEL) and the close box (WM_CLOSE, which the dialog manager also turns into
    // IDCANCEL) all close the box.
    if ((message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) || message == WM_CLOSE) {
        EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

void romOpenDialog(HWND owner, HINSTANCE instance, char* path)
{
    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.hInstance = instance;
    request.lpstrFilter = "BIN\0*.bin\0SMD\0*.smd\0MD\0*.md\0ALL\0*.*\0";
    request.nFilterIndex = 4;
    request.lpstrFile = path;
    request.nMaxFile = settingsPathSize;
    request.lpstrInitialDir = getRomFolder();
    request.lpstrTitle = "Rom Open";
    if (!GetOpenFileNameA(&request)) path[0] = '\0';
}

// --- the shell's operations for the menu commands -------------------------------------------------

void* shellOwnerWindow() { return mainWindow; }

void setGdiMode(uint32_t on)
{
    if (!on) {
        gdiMode = 0;
        if (fullScreenSuspended && mainWindow) PostMessageA(mainWindow, resumeFullScreenMessage, 0, 0);
        return;
    }
    if (fullScreenActive && !fullScreenSuspended) suspendFullScreen();
    if (primarySurface) {
        DDSCAPS caps;
        if (primarySurface->GetCaps(&caps) == DD_OK && (caps.dwCaps & DDSCAPS_MODEX)) {
            createWindowedSurfaces(mainWindow, 320, 240, 16);
            startFrameTimer(mainWindow);
        }
    }
    gdiMode = 1;
    if (directDraw) directDraw->FlipToGDISurface();
    if (mainWindow) {
        DrawMenuBar(mainWindow);
        RedrawWindow(mainWindow, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
}

void startSoundOutput()
{
    soundOutputState = 0;
    uint32_t channels = soundChannelsSetting();
    uint32_t rate = soundRateSetting();
    if (!openDirectSound(mainWindow, channels, rate, soundBitsPerSample)) {
        soundOutputState = -1;
    } else {
        soundOutputState = 1;
        if (!soundInit(soundFramesPerSecond, channels, rate, soundBitsPerSample)) {
            closeDirectSound();
            soundOutputState = -1;
        }
    }
    if (soundOutputState != 1) runSettings.sound = 0;
}

void stopSoundOutput()
{
    if (soundOutputState == 1) {
        soundRelease();
        closeDirectSound();
    }
    soundOutputState = 0;
}

void restartSoundOutput()
{
    if (soundOutputState != 1) return;
    if (!soundRestart(soundFramesPerSecond, soundChannelsSetting(), soundRateSetting(), soundBitsPerSample)) {
        // The engine could not start again in the new format: no sound rather than a dead ring.
        soundRelease();
        closeDirectSound();
        soundOutputState = -1;
        runSettings.sound = 0;
    }
}

void pauseSoundOutput()
{
    if (soundOutputState == 1) soundStopStream();
}

void resumeSoundOutput()
{
    if (soundOutputState == 1) soundPlayStream();
}

void showSoundOutputFailure()
{
    setGdiMode(1);
    MessageBoxA(mainWindow, "No sound output could be opened; the program runs without sound.", appTitle,
                MB_OK | MB_ICONINFORMATION);
    setGdiMode(0);
}

void showAboutBox() { DialogBoxParamA(appInstance, "AppAbout", mainWindow, aboutProc, 0); }

void postCloseWindow()
{
    if (mainWindow) PostMessageA(mainWindow, WM_CLOSE, 0, 0);
}

void chooseRomFile(char* path) { romOpenDialog(mainWindow, appInstance, path); }

void presentBlankFrame(uint32_t screenMode, uint32_t screenSize)
{
    clearRenderTarget();
    presentRenderTarget(screenMode, screenSize, nullptr);
}

int changeDisplay() { return initMainDisplay(); }

void resizeMainWindow()
{
    if (!mainWindow || !appActive || IsIconic(mainWindow)) return;
    showMenuBar(true);
    fitWindowToPicture();
}

void restartFrameTimer() { startFrameTimer(mainWindow); }

void showWindowSizeFailure()
{
    MessageBoxW(mainWindow, L"ウィンドウサイズ変更に失敗しました。", L"error", MB_OK);
}

void showFullScreenRefused()
{
    setGdiMode(1);
    MessageBoxA(mainWindow, "The full screen display mode could not be set; the program runs in a window.",
                appTitle, MB_OK);
    setGdiMode(0);
}

void openKeySettingDialog() { keySettingDialog(appInstance, mainWindow); }

void startGymLog() { gymLogOpen(); }

void stopGymLog() { gymLogClose(); }
