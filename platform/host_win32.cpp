// Host facilities for the Windows build.
#include "platform/host.h"

#include <windows.h>

#include <cerrno>
#include <direct.h>

#include "platform/files.h"

void hostShowMessage(void* ownerWindow, const char* text, const char* title)
{
    MessageBoxA(static_cast<HWND>(ownerWindow), text, title, MB_OK);
}

void hostSleep(uint32_t milliseconds)
{
    Sleep(milliseconds);
}

int hostReplaceFile(const char* from, const char* to)
{
    // rename() refuses an existing target on Windows; this replaces it in one step.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: errno = EACCES; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EBUSY; break;  // another program holds the file open
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
    }
    return 0;
}

int hostMakeFolder(const char* path)
{
    return _mkdir(path) == 0 ? 1 : 0;
}
