// Front-end callbacks for the tests and the tools, which have no window, no DirectInput and no
// settings file: a settable save folder and a settable pad source.
#include "tools/headless/headless_host.h"

#include <cstring>

namespace {
char saveDirectory[256] = ".";
PadState scriptedPads[2];
}  // namespace

void headlessSetSaveDirectory(const char* path)
{
    std::strncpy(saveDirectory, path, sizeof saveDirectory - 1);
    saveDirectory[sizeof saveDirectory - 1] = '\0';
}

void headlessSetPads(const PadState pads[2])
{
    scriptedPads[0] = pads[0];
    scriptedPads[1] = pads[1];
}

const char* getSaveDirectory() { return saveDirectory; }

void pollInput()
{
    padState[0] = scriptedPads[0];
    padState[1] = scriptedPads[1];
}
