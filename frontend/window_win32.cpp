// The Windows shell: instance set-up, the main window and its menu commands and check marks, the
// About box, the GDI mode for menus and dialogs over a full-screen display, the sound-output glue
// and the "Rom Open" dialog.
#include "frontend/shell_win32.h"

#include <commdlg.h>

#include <cstring>

#include "frontend/menu_commands.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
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

int initMainDisplay()
{
    return initDisplay(mainWindow, displayDeviceName, runSettings.screenMode, runSettings.displayModeIndex, 16);
}

}  // namespace

void mainWindowSize(uint32_t screenSize, int* width, int* height)
{
    RECT rect = {0, 0, static_cast<LONG>(320 * screenSize), static_cast<LONG>(224 * screenSize)};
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
    ShowWindow(mainWindow, showState);
    UpdateWindow(mainWindow);

    if (commandLine && commandLine[0] && startRom(commandLine)) resumeIfSoundOn();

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
    applyIniKeyMaps();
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
        setGdiMode(0);
        resumeIfSoundOn();
        break;
    case WM_ACTIVATEAPP:
        appActive = static_cast<uint32_t>(wParam);
        if (wParam) restoreLostSurfaces();
        break;
    case WM_MOVE: {
        POINT origin = {0, 0};
        ClientToScreen(hwnd, &origin);
        setWindowOrigin(static_cast<uint16_t>(origin.x), static_cast<uint16_t>(origin.y));
        break;
    }
    case WM_CLOSE:
        // No frame runs from here on, and destroying the window and the shut-down take a while
        // before the sound output is released: stop the stream now, or it loops its last stretch.
        pauseSoundOutput();
        break;
    case WM_DESTROY:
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
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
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
        return;
    }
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
    int width, height;
    mainWindowSize(runSettings.screenSize, &width, &height);
    SetWindowPos(mainWindow, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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
