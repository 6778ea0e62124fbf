// The 68000's view of the console's address space is declared by the 68000 in m68k/bus.h and
// defined in machine/memory_map.cpp; this header is kept for the console's own sources.
#pragma once
#include "m68k/bus.h"

// Points the 68000's inline fetch path at the console's memory as it now is (mem, or nothing
// while mem is unallocated or a test bus is set). The console calls it whenever it allocates or
// frees mem; m68kSetBusOverride calls it too.
void memoryMapChanged();
