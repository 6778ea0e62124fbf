// Render surface over memory.
#include "tools/headless/memory_surface.h"

#include <cstring>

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
    // A pixel whose bytes are all alike (black, white, any grey in 24 and 32 bits) fills each row
    // with one byte value; any other is stored along one row and that row copied to the rest.
    uint8_t bytes[4];
    storePixel(s, bytes, pixel);
    bool uniform = true;
    for (uint32_t i = 1; i < s.bytesPerPixel; ++i) uniform = uniform && bytes[i] == bytes[0];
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
    for (int x = 0; x < count; ++x) out[x] = rgbOf(s, memorySurfacePixel(s, x, y), highColorMode);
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
