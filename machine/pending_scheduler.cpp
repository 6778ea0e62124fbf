// Frame scheduler entry points that are not built yet.
#include "machine/scheduler.h"

int runVBlankLines() { return 0; }
int runActiveLines() { return 0; }
int runActiveLinesLineMode() { return 0; }
int runActiveLinesFrameMode(int) { return 0; }
