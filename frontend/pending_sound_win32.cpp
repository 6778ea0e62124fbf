// Sound-device and GYM-log entry points that the sound engine has not built yet: no device
// opens, so the program runs without sound, and the log stays closed. Delete each function here
// when its real definition lands.
#include "frontend/shell_win32.h"

int openDirectSound(HWND, uint32_t, uint32_t, uint32_t) { return 0; }
void closeDirectSound() {}
void gymLogOpen() {}
void gymLogClose() {}
