// Host facilities for the native build: no windows, so messages go to the standard error.
#include "platform/host.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

#include "platform/files.h"

void hostShowMessage(void*, const char* text, const char* title)
{
    std::fprintf(stderr, "%s: %s\n", title, text);
}

void hostSleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int hostReplaceFile(const char* from, const char* to)
{
    return std::rename(from, to) == 0 ? 1 : 0;
}

int hostMakeFolder(const char* path)
{
    return mkdir(path, 0777) == 0 ? 1 : 0;
}
