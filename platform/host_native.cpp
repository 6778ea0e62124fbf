// Host facilities for the native build: no windows, so messages go to the standard error.
#include "platform/host.h"

#include <chrono>
#include <cstdio>
#include <thread>

void hostShowMessage(void*, const char* text, const char* title)
{
    std::fprintf(stderr, "%s: %s\n", title, text);
}

void hostSleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
