// Stand-ins for the front end's face to the console (machine/front_end.h) in the tests and the tools.
#pragma once
#include "machine/io.h"
#include "machine/front_end.h"

void headlessSetSaveDirectory(const char* path);  // the folder getSaveDirectory returns
void headlessSetPads(const PadState pads[2]);     // what pollInput copies into padState
