// A render surface in memory for the tests and the headless runner: 320 x 240 pixels of 16, 24 or
// 32 bits, rows optionally padded past the picture and the whole block framed by guard bytes, so
// that a test can see any write that leaves the surface.
#pragma once
#include <cstdint>
#include <vector>

#include "vdp/render/renderer.h"

struct MemorySurface {
    MemorySurface() = default;
    MemorySurface(const MemorySurface&) = delete;  // the surface's context points at this record
    MemorySurface& operator=(const MemorySurface&) = delete;

    RenderSurface surface{};  // what renderTarget points at; its context is this record
    uint32_t depth = 0;     // 16, 24 or 32
    uint32_t bytesPerPixel = 0;
    uint32_t pitch = 0;     // bytes from one row to the next
    uint32_t guardBytes = 0;
    std::vector<uint8_t> storage;  // guard, 240 rows of pitch bytes, guard
    uint8_t* pixels = nullptr;     // row 0, column 0
    bool failLock = false;         // set: every lock reports failure
    bool locked = false;
    uint32_t lockCount = 0;        // successful locks
    uint32_t unlockCount = 0;
    uint32_t badUnlockCount = 0;   // unlocks without a lock
    uint32_t fillCount = 0;
};

// The byte that guards and row padding hold until something overwrites them.
constexpr uint8_t memorySurfaceGuardByte = 0xA5;

// Sets up the surface for a depth (16, 24 or 32) with rowPadding extra bytes at the end of each
// row and guardBytes before and after the block; the pixels start as guard bytes too. Returns
// false for any other depth.
bool memorySurfaceInit(MemorySurface& s, uint32_t depth, uint32_t rowPadding = 0,
                       uint32_t guardBytes = 0);

// The raw pixel value at (x, y): 16 or 32 bits as stored, 24 bits as 0x00RRGGBB.
uint32_t memorySurfacePixel(const MemorySurface& s, int x, int y);
// The pixel as 0x00RRGGBB, each component in the top bits of its byte as the surface holds them
// (a 16-bit surface decoded as RGB565 when highColorMode is 1, else RGB555).
uint32_t memorySurfaceRgb(const MemorySurface& s, int x, int y, uint32_t highColorMode);
// memorySurfaceRgb of pixels (0, y)..(count - 1, y) into out[0..count-1], in one call.
void memorySurfaceRgbRow(const MemorySurface& s, int y, int count, uint32_t highColorMode, uint32_t* out);
// True while the guard bytes and the row padding still hold memorySurfaceGuardByte.
bool memorySurfaceGuardsIntact(const MemorySurface& s);
