// Z80 entry points that are not built yet.
#include "z80/z80.h"

void z80Init(uint8_t*) {}
void z80Reset() {}
int32_t z80Run(int32_t cycles) { return -cycles; }
void z80Interrupt(uint8_t) {}
