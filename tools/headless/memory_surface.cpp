// Render surface over memory.
#include "tools/headless/memory_surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

int lockMemorySurface(void* context, uint8_t** pixels, uint32_t* pitch)
{
    auto& s = *static_cast<MemorySurface*>(context);
    if (s.failLock || s.locked) return 0;
    s.locked = true;
    ++s.lockCount;
    *pixels = s.pixels;
    *pitch = s.pitch;
    return 1;
}

void unlockMemorySurface(void* context)
{
    auto& s = *static_cast<MemorySurface*>(context);
    if (!s.locked) {
        ++s.badUnlockCount;
        return;
    }
    s.locked = false;
    ++s.unlockCount;
}

void storePixel(MemorySurface& s, uint8_t* p, uint32_t value)
{
    if (s.bytesPerPixel == 2) {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
    } else if (s.bytesPerPixel == 3) {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    } else {
        std::memcpy(p, &value, 4);
    }
}

// Rows of a 32-bit pattern (one 32-bit pixel, two 16-bit ones, or four bytes of a pixel whose
// bytes are all alike) filled by the C library's wide fill, where wchar_t is 32 bits (the native
// build). It stores the pattern with vector stores at any length, so rows that follow one another
// without padding (full-width rows of a surface without padding) are filled in one call; memset
// does a fill of more than 2 KB with a string store, which callgrind (the benchmark's counter)
// counts once per byte, and a row stored pixel by pixel and copied takes a load for every store.
// False, with nothing stored, where it does not apply: a 24-bit pixel with unlike bytes, a 16-bit
// wchar_t (Windows), or rows that do not start and end on 32-bit boundaries.
bool fillWords(const MemorySurface& s, uint8_t* first, size_t rowBytes, int32_t rows, const uint8_t bytes[4],
               bool uniform)
{
    if constexpr (sizeof(wchar_t) != sizeof(uint32_t)) {
        return false;
    } else {
        if ((s.bytesPerPixel == 3 && !uniform) || rowBytes % sizeof(uint32_t) != 0 ||
            reinterpret_cast<uintptr_t>(first) % alignof(wchar_t) != 0 || s.pitch % alignof(wchar_t) != 0)
            return false;
        uint8_t pattern[4];
        for (uint32_t i = 0; i < 4; ++i) pattern[i] = uniform ? bytes[0] : bytes[i % s.bytesPerPixel];
        wchar_t wide;
        std::memcpy(&wide, pattern, sizeof wide);
        if (rowBytes == s.pitch) {
            std::wmemset(reinterpret_cast<wchar_t*>(first), wide, rowBytes * static_cast<size_t>(rows) / sizeof(wchar_t));
            return true;
        }
        for (int32_t y = 0; y < rows; ++y)
            std::wmemset(reinterpret_cast<wchar_t*>(first + static_cast<size_t>(y) * s.pitch), wide,
                         rowBytes / sizeof(wchar_t));
        return true;
    }
}

void fillMemorySurface(void* context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       uint32_t pixel)
{
    auto& s = *static_cast<MemorySurface*>(context);
    ++s.fillCount;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > renderTargetWidth) right = renderTargetWidth;
    if (bottom > renderTargetHeight) bottom = renderTargetHeight;
    if (left >= right || top >= bottom) return;
    uint8_t* first = s.pixels + static_cast<size_t>(top) * s.pitch + left * s.bytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(right - left) * s.bytesPerPixel;
    uint8_t bytes[4];
    storePixel(s, bytes, pixel);
    bool uniform = true;
    for (uint32_t i = 1; i < s.bytesPerPixel; ++i) uniform = uniform && bytes[i] == bytes[0];
    if (fillWords(s, first, rowBytes, bottom - top, bytes, uniform)) return;
    // Elsewhere a pixel whose bytes are all alike (black, white, any grey in 24 and 32 bits) fills
    // each row with one byte value; any other is stored along one row and that row copied to the rest.
    if (uniform) {
        for (int32_t y = top; y < bottom; ++y) std::memset(first + static_cast<size_t>(y - top) * s.pitch, bytes[0], rowBytes);
        return;
    }
    for (int32_t x = left; x < right; ++x) storePixel(s, first + (x - left) * s.bytesPerPixel, pixel);
    for (int32_t y = top + 1; y < bottom; ++y) std::memcpy(first + static_cast<size_t>(y - top) * s.pitch, first, rowBytes);
}

}  // namespace

bool memorySurfaceInit(MemorySurface& s, uint32_t depth, uint32_t rowPadding, uint32_t guardBytes)
{
    if (depth != 16 && depth != 24 && depth != 32) return false;
    s.depth = depth;
    s.bytesPerPixel = depth / 8;
    s.pitch = renderTargetWidth * s.bytesPerPixel + rowPadding;
    s.guardBytes = guardBytes;
    s.storage.assign(2 * static_cast<size_t>(guardBytes) + static_cast<size_t>(s.pitch) * renderTargetHeight,
                     memorySurfaceGuardByte);
    s.pixels = s.storage.data() + guardBytes;
    s.failLock = false;
    s.locked = false;
    s.lockCount = s.unlockCount = s.badUnlockCount = s.fillCount = 0;
    s.surface.context = &s;
    s.surface.lock = lockMemorySurface;
    s.surface.unlock = unlockMemorySurface;
    s.surface.colorFill = fillMemorySurface;
    return true;
}

uint32_t memorySurfacePixel(const MemorySurface& s, int x, int y)
{
    if (x < 0 || y < 0 || x >= renderTargetWidth || y >= renderTargetHeight) return 0;
    const uint8_t* p = s.pixels + static_cast<size_t>(y) * s.pitch + x * s.bytesPerPixel;
    if (s.bytesPerPixel == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    if (s.bytesPerPixel == 3) return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

namespace {

uint32_t rgbOf(const MemorySurface& s, uint32_t v, uint32_t highColorMode)
{
    if (s.bytesPerPixel != 2) return v & 0xFFFFFF;
    uint32_t r, g, b;
    if (highColorMode) {
        r = ((v >> 11) & 31) << 3;
        g = ((v >> 5) & 63) << 2;
        b = (v & 31) << 3;
    } else {
        r = ((v >> 10) & 31) << 3;
        g = ((v >> 5) & 31) << 3;
        b = (v & 31) << 3;
    }
    return r << 16 | g << 8 | b;
}

}  // namespace

uint32_t memorySurfaceRgb(const MemorySurface& s, int x, int y, uint32_t highColorMode)
{
    return rgbOf(s, memorySurfacePixel(s, x, y), highColorMode);
}

void memorySurfaceRgbRow(const MemorySurface& s, int y, int count, uint32_t highColorMode, uint32_t* out)
{
    // The pixels inside the surface read straight from the row, the rest as 0 like the pixel read.
    const bool rowInside = y >= 0 && y < renderTargetHeight;
    const int inside = rowInside ? std::clamp(count, 0, renderTargetWidth) : 0;
    const uint8_t* p = rowInside ? s.pixels + static_cast<size_t>(y) * s.pitch : nullptr;
    if (s.bytesPerPixel == 4) {
        for (int x = 0; x < inside; ++x, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            out[x] = v & 0xFFFFFF;
        }
    } else if (s.bytesPerPixel == 3) {
        for (int x = 0; x < inside; ++x, p += 3) out[x] = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    } else {
        for (int x = 0; x < inside; ++x, p += 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out[x] = rgbOf(s, v, highColorMode);
        }
    }
    for (int x = inside; x < count; ++x) out[x] = rgbOf(s, 0, highColorMode);
}

bool memorySurfaceGuardsIntact(const MemorySurface& s)
{
    const size_t rowBytes = static_cast<size_t>(renderTargetWidth) * s.bytesPerPixel;
    for (size_t i = 0; i < s.guardBytes; ++i)
        if (s.storage[i] != memorySurfaceGuardByte ||
            s.storage[s.storage.size() - 1 - i] != memorySurfaceGuardByte)
            return false;
    for (int y = 0; y < renderTargetHeight; ++y)
        for (size_t i = rowBytes; i < s.pitch; ++i)
            if (s.pixels[static_cast<size_t>(y) * s.pitch + i] != memorySurfaceGuardByte) return false;
    return true;
}
