// The Windows program's own globals and functions shared by its _win32.cpp files: window, display
// host, DirectInput devices, frame timer and dialogs. Included only by _win32.cpp files.
#pragma once
#include <windows.h>
#include <ddraw.h>
#include <dinput.h>

#include <cstdint>

#include "frontend/key_maps.h"

extern const char* const appTitle;  // class name and title: "TALUVEN  ver. 0.04"

// --- shell (main_win32.cpp, window_win32.cpp) ------------------------------------------------------
extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HACCEL appAccelerators;

int initInstance(HINSTANCE instance, HINSTANCE previous, int showState, const char* commandLine);
LRESULT CALLBACK mainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void setMenuChecks(HWND hwnd, HMENU menu, int index, int systemMenu);
INT_PTR CALLBACK aboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void romOpenDialog(HWND owner, HINSTANCE instance, char* path);
int onIdle();
int runFrame(uint32_t screenMode, uint32_t highColorMode, uint32_t screenSize, uint32_t layers,
             uint32_t soundOn, uint32_t isPaused);
void startFrameTimer(HWND hwnd);
void stopFrameTimer();
void updateHotKeys();
// Computes the window's outer size for screenSize.
void mainWindowSize(uint32_t screenSize, int* width, int* height);

// --- display host (display_win32.cpp) --------------------------------------------------------------
extern IDirectDraw* directDraw;
extern IDirectDrawSurface* primarySurface;
extern IDirectDrawSurface* renderTargetSurface;  // what the renderer draws into
extern IDirectDrawPalette* displayPalette;
extern uint32_t surfaceDepth;
extern uint32_t surfaceMemoryPlacement;
extern uint32_t fullScreenActive;  // 1 while the full-screen flip chain is the display
extern char displayDeviceName[128];
extern IDirectDrawSurface* fontSurface;
extern IDirectDrawSurface* textTarget;

struct DisplayMode {
    uint32_t width, height;
};
extern const DisplayMode displayModes[6];

void initDisplayGlobals();
int initDisplay(HWND hwnd, const char* deviceName, uint32_t windowed, uint32_t modeIndex, uint32_t depth);
void releaseDisplay(uint32_t alsoDirectDraw);
int createFullScreenSurfaces(uint32_t width, uint32_t height, uint32_t bpp);
int createWindowedSurfaces(HWND hwnd, uint32_t width, uint32_t height, uint32_t bpp);
int querySurfaceDepth();
uint32_t getSurfaceDepth();
// The 16-bit layout to draw in: what the primary surface's colour masks say, else menuChoice.
uint32_t displayHighColorMode(uint32_t menuChoice);
BOOL WINAPI enumDisplayDeviceCallback(GUID* guid, LPSTR description, LPSTR driverName, LPVOID wantedName);
void restoreLostSurfaces();
void setWindowOrigin(uint16_t x, uint16_t y);
uint16_t getWindowOriginX();
uint16_t getWindowOriginY();
// The client area's top-left corner of hwnd in screen coordinates goes to setWindowOrigin.
void updateWindowOrigin(HWND hwnd);
void clearRenderTarget();
// 1 when the picture the renderer drew since the last call differs from the one before; clears.
uint32_t takePictureChanged();
// Shows renderTarget (results ignored): full screen flips the chain; a window gets source (the
// whole surface when null) at the client area's origin, 320 wide and as many lines as source has,
// both times screenSize.
void presentRenderTarget(uint32_t screenMode, uint32_t screenSize, RECT* source);
int createFontSurface(IDirectDraw* dd, uint32_t depth);
void releaseFontSurface();
void drawText(const char* text, int32_t x, int32_t y);

// --- DirectInput (input_win32.cpp) -----------------------------------------------------------------
extern IDirectInputA* directInput;
extern IDirectInputDeviceA* keyboardDevice;
extern IDirectInputDevice2A* joystickDevices[maxJoysticks];
extern HWND inputWindow;

uint8_t initDirectInput(HINSTANCE instance, HWND hwnd);
void releaseDirectInput();
// Reads the keyboard's state into keyboardState (lost input re-acquired a bounded number of
// times); 1 when the read succeeded.
int readKeyboardDevice();
// Reads joystick j's state into joystickStates[j]; 1 when the read succeeded.
int readJoystickDevice(int j);

// --- the sound engine's device (sound/dsound_stream_win32.cpp) ------------------------------------
int openDirectSound(HWND hwnd, uint32_t channels, uint32_t rate, uint32_t bits);  // 1 or 0
void closeDirectSound();

// --- key-setting dialogs (key_dialogs_win32.cpp) ----------------------------------------------------
int keySettingDialog(HINSTANCE instance, HWND parent);
INT_PTR CALLBACK keySettingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK keyCaptureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
