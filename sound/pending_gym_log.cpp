// The GYM log is not built yet: it stays closed, so nothing is appended or written.
#include "sound/gym_log.h"

uint8_t gymLogging = 0;
uint32_t gymLogPcm = 0;

void gymLogAppend(const uint8_t*, uint32_t) {}
void gymLogFlushFrame() {}
