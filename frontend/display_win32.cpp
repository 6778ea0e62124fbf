// The DirectDraw display host: device choice, a full-screen flip chain or a clipped windowed
// primary surface with an off-screen picture surface, the renderer's surface over that picture
// surface, and the built-in font with its colour-keyed text.
#include "frontend/shell_win32.h"

#include <cstdio>
#include <cstring>

#include "frontend/display_format.h"
#include "frontend/font.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "frontend/start_up.h"
#include "frontend/surface_restore.h"
#include "machine/machine.h"
#include "platform/files.h"
#include "vdp/render/renderer.h"

IDirectDraw* directDraw = nullptr;
IDirectDrawSurface* primarySurface = nullptr;
IDirectDrawSurface* renderTargetSurface = nullptr;
IDirectDrawPalette* displayPalette = nullptr;
uint32_t surfaceDepth = 0;
uint32_t surfaceMemoryPlacement = 0;
uint32_t fullScreenActive = 0;
char displayDeviceName[128];
IDirectDrawSurface* fontSurface = nullptr;
IDirectDrawSurface* textTarget = nullptr;

const DisplayMode displayModes[6] = {
    {320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024},
};

namespace {

uint16_t windowOriginX = 0;
uint16_t windowOriginY = 0;

// The 16-bit layout the primary surface's colour masks give, or unknownHighColor when they do not
// say (then the menu's choice applies).
constexpr uint32_t unknownHighColor = 0xFFFFFFFF;
uint32_t surfaceHighColor = unknownHighColor;

// Exit code of the process when the full-screen flip chain has no back buffer.
constexpr UINT exitNoBackBuffer = 99;

constexpr int paletteSize = 256;
constexpr int systemColorsEachEnd = 10;
constexpr int rampLength = 64;
constexpr int redRampStart = 10;
constexpr int greenRampStart = 74;
constexpr int blueRampStart = 138;

template <typename T>
void releaseComObject(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// --- the renderer's surface over the DirectDraw picture surface ----------------------------------
// The surface as the renderer holds it locked, and whether the picture it drew last differs from
// the one before.
uint8_t* lockedPixels = nullptr;
uint32_t lockedPitch = 0;
uint32_t pictureChanged = 0;

int lockSurface(void* context, uint8_t** pixels, uint32_t* pitch)
{
    auto* surface = static_cast<IDirectDrawSurface*>(context);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    HRESULT result = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (result == DDERR_SURFACELOST) {
        // A mode switch or a locked screen took the surface's memory: get it back, draw again.
        restoreLostSurfaces();
        result = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    }
    if (result != DD_OK) return 0;
    *pixels = static_cast<uint8_t*>(desc.lpSurface);
    *pitch = static_cast<uint32_t>(desc.lPitch);
    lockedPixels = *pixels;
    lockedPitch = *pitch;
    return 1;
}

void unlockSurface(void* context)
{
    // The renderer has drawn the whole picture: the rows that are shown are compared with the last.
    if (lockedPixels) {
        const uint32_t pixelBytes = (surfaceDepth + 7) / 8;
        const uint32_t rowBytes = pixelBytes != 0 && renderTargetWidth * pixelBytes < lockedPitch
                                      ? renderTargetWidth * pixelBytes
                                      : lockedPitch;
        if (notePictureRows(lockedPixels + size_t{lockedPitch} * pictureTop, lockedPitch, rowBytes, pictureLines))
            pictureChanged = 1;
    }
    lockedPixels = nullptr;
    static_cast<IDirectDrawSurface*>(context)->Unlock(nullptr);
}

void colorFillSurface(void* context, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel)
{
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    fx.dwFillColor = pixel;
    RECT rect = {left, top, right, bottom};
    static_cast<IDirectDrawSurface*>(context)->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

RenderSurface directDrawRenderSurface = {nullptr, lockSurface, unlockSurface, colorFillSurface};

void setRenderTargetSurface(IDirectDrawSurface* surface)
{
    forgetPicture();
    renderTargetSurface = surface;
    directDrawRenderSurface.context = surface;
    renderTarget = surface ? &directDrawRenderSurface : nullptr;
}

void releaseRenderTargetSurface()
{
    IDirectDrawSurface* surface = renderTargetSurface;
    if (textTarget == surface) textTarget = nullptr;
    setRenderTargetSurface(nullptr);
    releaseComObject(surface);
}

// The 8-bit palette: the system's first and last ten colours around red, green and blue ramps.
void setEightBitPalette(IDirectDrawSurface* front, IDirectDrawSurface* back)
{
    PALETTEENTRY entries[paletteSize];
    std::memset(entries, 0, sizeof entries);
    HPALETTE system = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY systemEntries[2 * systemColorsEachEnd];
    std::memset(systemEntries, 0, sizeof systemEntries);
    GetPaletteEntries(system, 0, 2 * systemColorsEachEnd, systemEntries);
    for (int i = 0; i < systemColorsEachEnd; ++i) {
        entries[i] = systemEntries[i];
        entries[paletteSize - systemColorsEachEnd + i] = systemEntries[systemColorsEachEnd + i];
    }
    for (int i = 0; i < rampLength; ++i) {
        BYTE level = static_cast<BYTE>(i * 255 / 63);
        entries[redRampStart + i].peRed = level;
        entries[greenRampStart + i].peGreen = level;
        entries[blueRampStart + i].peBlue = level;
    }
    if (directDraw->CreatePalette(DDPCAPS_8BIT, entries, &displayPalette, nullptr) != DD_OK) {
        displayPalette = nullptr;
        return;
    }
    if (front) front->SetPalette(displayPalette);
    if (back) back->SetPalette(displayPalette);
}

// The back buffer is missing: nothing can be shown. Keep the cartridge's saves and the settings
// (with the window mode, so that the next start does not end here again), then end at once.
[[noreturn]] void exitWithoutBackBuffer()
{
    stopMachine();
    storeSettingsBeforeEmergencyExit();
    tellFileProblems(nullptr);
    ExitProcess(exitNoBackBuffer);
}

// The layout of a 16-bit primary surface from its colour masks.
void noteSurfaceHighColor()
{
    surfaceHighColor = unknownHighColor;
    if (!primarySurface) return;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (primarySurface->GetSurfaceDesc(&desc) != DD_OK || !(desc.dwFlags & DDSD_PIXELFORMAT)) return;
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (!(format.dwFlags & DDPF_RGB)) return;
    surfaceHighColor = highColorModeForMasks(format.dwRGBBitCount, format.dwRBitMask, format.dwGBitMask,
                                             format.dwBBitMask, unknownHighColor);
}

uint32_t fontSurfaceDepth = 0;

void fillFontSurface()
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (fontSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
        fillFontPixels(static_cast<uint8_t*>(desc.lpSurface), desc.lPitch, fontSurfaceDepth);
        fontSurface->Unlock(nullptr);
    }
}

void blitGlyph(const GlyphBlit& b, void*)
{
    RECT source = {b.srcLeft, b.srcTop, b.srcRight, b.srcBottom};
    RECT target = {b.dstLeft, b.dstTop, b.dstRight, b.dstBottom};
    textTarget->Blt(&target, fontSurface, &source, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
}

}  // namespace

void initDisplayGlobals() { surfaceMemoryPlacement = 0; }

BOOL WINAPI enumDisplayDeviceCallback(GUID* guid, LPSTR description, LPSTR driverName, LPVOID wantedName)
{
    const char* wanted = static_cast<const char*>(wantedName);
    char text[512];
    std::snprintf(text, sizeof text, "%s (%s)", description ? description : "", driverName ? driverName : "");
    if ((driverName && lstrcmpiA(wanted, driverName) == 0) || lstrcmpiA(wanted, text) == 0) {
        if (DirectDrawCreate(guid, &directDraw, nullptr) != DD_OK) directDraw = nullptr;
        return DDENUMRET_CANCEL;
    }
    return DDENUMRET_OK;
}

int initDisplay(HWND hwnd, const char* deviceName, uint32_t windowed, uint32_t modeIndex, uint32_t depth)
{
    releaseDisplay(1);
    if (deviceName && deviceName[0])
        DirectDrawEnumerateA(enumDisplayDeviceCallback, const_cast<char*>(deviceName));
    if (!directDraw && DirectDrawCreate(nullptr, &directDraw, nullptr) != DD_OK) directDraw = nullptr;
    if (!directDraw) {
        MessageBoxA(hwnd, "This app requires DirectDraw", appTitle, MB_OK);
        return 0;
    }
    if (modeIndex >= 6) modeIndex = 0;
    uint32_t width = displayModes[modeIndex].width;
    uint32_t height = displayModes[modeIndex].height;
    DWORD level = windowed ? DDSCL_NORMAL : DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
    if (directDraw->SetCooperativeLevel(hwnd, level) != DD_OK) return 0;
    auto create = [&](uint32_t bpp) {
        return windowed ? createWindowedSurfaces(hwnd, width, height, bpp)
                        : createFullScreenSurfaces(width, height, bpp);
    };
    // 8 and 16 bits are asked for as such; any other depth tries 16 bits, then 8.
    if (depth == 8 || depth == 16) return create(depth);
    return create(16) || create(8);
}

int createFullScreenSurfaces(uint32_t width, uint32_t height, uint32_t bpp)
{
    if (directDraw->SetDisplayMode(width, height, bpp) != DD_OK) return 0;
    releaseDisplay(0);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (directDraw->CreateSurface(&desc, &primarySurface, nullptr) != DD_OK) {
        primarySurface = nullptr;
        return 0;
    }
    int depth = querySurfaceDepth();
    surfaceDepth = depth < 0 ? 0 : static_cast<uint32_t>(depth);
    noteSurfaceHighColor();
    DDSCAPS caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface* back = nullptr;
    if (primarySurface->GetAttachedSurface(&caps, &back) != DD_OK || !back) exitWithoutBackBuffer();
    setRenderTargetSurface(back);
    if (bpp == 8) setEightBitPalette(primarySurface, renderTargetSurface);
    fullScreenActive = 1;
    return 1;
}

int createWindowedSurfaces(HWND hwnd, uint32_t width, uint32_t height, uint32_t bpp)
{
    releaseDisplay(0);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (directDraw->CreateSurface(&desc, &primarySurface, nullptr) != DD_OK) {
        primarySurface = nullptr;
        return 0;
    }
    int depth = querySurfaceDepth();
    if (depth != 16 && depth != 24 && depth != 32) {
        releaseComObject(primarySurface);
        setError(ERROR_DISPLAY_MODE);
        return 0;
    }
    surfaceDepth = static_cast<uint32_t>(depth);
    noteSurfaceHighColor();

    IDirectDrawClipper* clipper = nullptr;
    if (DirectDrawCreateClipper(0, &clipper, nullptr) != DD_OK || !clipper) return 0;
    if (clipper->SetHWnd(0, hwnd) != DD_OK || primarySurface->SetClipper(clipper) != DD_OK) {
        clipper->Release();
        return 0;
    }
    clipper->Release();  // the primary surface keeps its own reference

    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = width;
    desc.dwHeight = height;
    IDirectDrawSurface* offscreen = nullptr;
    if (directDraw->CreateSurface(&desc, &offscreen, nullptr) != DD_OK || !offscreen) return 0;
    setRenderTargetSurface(offscreen);
    if (bpp == 8) setEightBitPalette(primarySurface, renderTargetSurface);
    return 1;
}

void releaseDisplay(uint32_t alsoDirectDraw)
{
    stopFrameTimer();
    fullScreenActive = 0;
    surfaceHighColor = unknownHighColor;
    releaseRenderTargetSurface();
    releaseComObject(primarySurface);
    releaseComObject(displayPalette);
    if (alsoDirectDraw) releaseComObject(directDraw);
}

int querySurfaceDepth()
{
    if (!primarySurface) return -1;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    if (primarySurface->GetSurfaceDesc(&desc) != DD_OK) return -1;
    return static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
}

uint32_t getSurfaceDepth() { return surfaceDepth; }

uint32_t displayHighColorMode(uint32_t menuChoice)
{
    return surfaceHighColor == unknownHighColor ? menuChoice : surfaceHighColor;
}

void restoreLostSurfaces()
{
    if (!directDraw) return;
    // The primary surface first: the attached back buffer comes back with it.
    IDirectDrawSurface* surfaces[] = {primarySurface, renderTargetSurface, fontSurface};
    int lost = restoreSurfacesThatAreLost(surfaces, 3, static_cast<HRESULT>(DDERR_SURFACELOST));
    if (lost) forgetPicture();
    // A restored font surface has lost its pixels: draw the font into it again.
    if (lost && fontSurface) fillFontSurface();
}

void setWindowOrigin(uint16_t x, uint16_t y)
{
    windowOriginX = x;
    windowOriginY = y;
}

uint16_t getWindowOriginX() { return windowOriginX; }
uint16_t getWindowOriginY() { return windowOriginY; }

void updateWindowOrigin(HWND hwnd)
{
    if (!hwnd) return;
    POINT origin = {0, 0};
    if (!ClientToScreen(hwnd, &origin)) return;
    setWindowOrigin(static_cast<uint16_t>(origin.x), static_cast<uint16_t>(origin.y));
}

uint32_t takePictureChanged()
{
    const uint32_t changed = pictureChanged;
    pictureChanged = 0;
    return changed;
}

void clearRenderTarget()
{
    forgetPicture();
    if (!renderTargetSurface) return;
    colorFillSurface(renderTargetSurface, 0, 0, renderTargetWidth, renderTargetHeight, 0);
}

void presentRenderTarget(uint32_t screenMode, uint32_t screenSize, RECT* source)
{
    if (!primarySurface || !renderTargetSurface) return;  // a failed display change left none
    // Full screen flips its chain; a window (also the one that a full-screen display lends to a
    // menu or dialog) gets the scaled blit.
    (void)screenMode;
    if (fullScreenActive) {
        if (primarySurface->Flip(nullptr, DDFLIP_WAIT) == DDERR_SURFACELOST) restoreLostSurfaces();
        return;
    }
    // The client area's place now: a display change or a refused full screen moves the window
    // without a WM_MOVE that the program sees in time.
    updateWindowOrigin(mainWindow);
    int32_t x = static_cast<int16_t>(getWindowOriginX());
    int32_t y = static_cast<int16_t>(getWindowOriginY());
    int32_t scale = static_cast<int32_t>(screenSize);
    int32_t lines = source ? source->bottom - source->top : renderTargetHeight;
    RECT target = {x, y, x + renderTargetWidth * scale, y + lines * scale};
    if (primarySurface->Blt(&target, renderTargetSurface, source, DDBLT_WAIT, nullptr) == DDERR_SURFACELOST)
        restoreLostSurfaces();
}

int createFontSurface(IDirectDraw* dd, uint32_t depth)
{
    buildFontBitmap();
    releaseFontSurface();
    if (!dd) return 0;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = fontWidth;
    desc.dwHeight = fontHeight;
    if (dd->CreateSurface(&desc, &fontSurface, nullptr) != DD_OK) {
        fontSurface = nullptr;
        return 0;
    }
    fontSurfaceDepth = depth;
    fillFontSurface();
    DDCOLORKEY key = {0, 0};
    fontSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    return 1;
}

void releaseFontSurface() { releaseComObject(fontSurface); }

void drawText(const char* text, int32_t x, int32_t y)
{
    if (!textTarget || !fontSurface) return;
    layoutText(text, x, y, blitGlyph, nullptr);
}
