// The line timing of the NTSC frame, in 68000 cycles unless named otherwise: its one home, read by
// the scheduler's line loops and the pad ports' timeout.
#pragma once
#include <cstdint>

// 263 lines: 38 lines of vertical blanking, then 225 active lines.
constexpr int vBlankLines = 38;
constexpr int activeLines = 225;
constexpr uint32_t lineCycles = 484;         // a V-blank line
constexpr uint32_t hBlankCycles = 73;        // the H-blank part of an active line
constexpr uint32_t hBlankFirstCycles = 35;   // its first slice
constexpr uint32_t activeLineCycles = 410;   // the active part of a line
constexpr int32_t z80LineCycles = 222;       // the Z80's cycles in every line
static_assert(hBlankFirstCycles < hBlankCycles, "the H-blank has two slices");

constexpr uint32_t getCyclesPerLine() { return lineCycles; }
