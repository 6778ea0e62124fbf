// The 68000's view of the console's address space is declared by the 68000 in m68k/bus.h and
// defined in machine/memory_map.cpp; this header is kept for the console's own sources.
#pragma once
#include "m68k/bus.h"
