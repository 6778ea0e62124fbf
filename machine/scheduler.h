// One NTSC frame as 263 lines: 38 V-blank lines, then 225 active lines (machine/line_timing.h).
#pragma once
#include <cstdint>

int runVBlankLines();
int runActiveLines();
int runActiveLinesLineMode();
int runActiveLinesFrameMode(int drawFlag);
