// Sound-chip entry points that are not built yet.
#include "sound/psg.h"
#include "sound/ym2612.h"

uint8_t ym2612Read68k(uint32_t) { return 0; }
void ym2612Write68k(uint32_t, uint32_t) {}
void ym2612AdvanceTimers(int32_t) {}
void psgWritePort(uint32_t) {}
