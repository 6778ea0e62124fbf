// Host facilities for the Windows build.
#include "platform/host.h"

#include <windows.h>

void hostShowMessage(void* ownerWindow, const char* text, const char* title)
{
    MessageBoxA(static_cast<HWND>(ownerWindow), text, title, MB_OK);
}

void hostSleep(uint32_t milliseconds)
{
    Sleep(milliseconds);
}
