// Host facilities: platform/host_win32.cpp or platform/host_native.cpp.
#pragma once
#include <cstdint>

void hostShowMessage(void* ownerWindow, const char* text, const char* title);
void hostSleep(uint32_t milliseconds);
