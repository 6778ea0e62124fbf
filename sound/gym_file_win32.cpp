// The GYM log's file and message box on Windows.
#include <windows.h>

#include "sound/gym_log.h"

void* gymFileCreate(const char* path)
{
    // An existing log is emptied, and share mode 0 keeps others from opening it meanwhile.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The failure value is not null, so it is converted for gymLogOpenFile's null test.
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

int gymFileWrite(void* file, const uint8_t* bytes, uint32_t length)
{
    DWORD written = 0;
    // A short write also counts as failure, which ends the log.
    return WriteFile(static_cast<HANDLE>(file), bytes, length, &written, nullptr) && written == length;
}

void gymFileClose(void* file) { CloseHandle(static_cast<HANDLE>(file)); }

void gymShowMessage(const char* text, const char* caption)
{
    MessageBoxA(GetActiveWindow(), text, caption, MB_OK);
}
