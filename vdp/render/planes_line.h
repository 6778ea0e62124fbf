// What the line-mode planes keep from one frame to the next: the name rows and pattern rows they
// decoded. Every write to VRAM (data port, fill, copy, 68000 transfer) marks its 32-byte block
// here; the next line-mode render looks again at the patterns and name rows in the marked blocks
// before it draws. A new VRAM (a machine start) sets vdpPlaneCacheStale and the render forgets
// everything it kept.
#pragma once
#include <cstdint>

// A block is one pattern (32 bytes) or 16 name entries; bit b & 31 of word b >> 5 marks block b.
constexpr uint32_t vdpPlaneBlockShift = 5;
constexpr uint32_t vdpPlaneBlockCount = 0x10000 >> vdpPlaneBlockShift;
constexpr uint32_t vdpPlaneDirtyWords = vdpPlaneBlockCount / 32;
extern uint32_t vdpPlaneVramDirty[vdpPlaneDirtyWords];
extern uint32_t vdpPlaneCacheStale;  // non-zero: VRAM is new, drop every kept row and pattern

inline void vdpNotePlaneVramWrite(uint32_t address)
{
    const uint32_t block = (address & 0xFFFF) >> vdpPlaneBlockShift;
    vdpPlaneVramDirty[block >> 5] |= uint32_t{1} << (block & 31);
}
