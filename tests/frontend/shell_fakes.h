// Recording stand-ins for the Windows shell's operations (frontend/shell.h).
#pragma once
#include <deque>
#include <string>
#include <vector>

extern std::vector<std::string> shellCalls;  // the operations called, in order
extern std::deque<int> changeDisplayResults;  // what the next changeDisplay calls answer (1 when empty)
extern std::string chosenRomFile;             // what the "Rom Open" dialog answers
extern int soundOutputFails;                  // startSoundOutput finds no sound device (as the program: sound off)

void resetShellFakes();
