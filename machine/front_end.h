// What the console asks of the front end that runs it: the folder of its save files and the pad
// poll at the start of each frame. taluven.exe's front end defines them (frontend/main_win32.cpp,
// frontend/input_win32.cpp), tools/headless does for the tests and the tools; either is linked
// into the final program beside the core.
#pragma once

const char* getSaveDirectory();  // the folder of the backup RAM files and the GYM log
void pollInput();                // fills padState (machine/io.h) for the frame about to run
