// Stand-ins for the front end's callbacks in the tests and the tools.
#pragma once
#include "machine/io.h"
#include "platform/host.h"

void headlessSetSaveDirectory(const char* path);  // the folder getSaveDirectory returns
void headlessSetPads(const PadState pads[2]);     // what pollInput copies into padState
