// Cartridge battery-backed RAM: the header window and its files in the save folder.
#pragma once
#include <cstdint>

extern uint32_t backUpStart;        // first 68000 address of the window; 0 = no backup RAM
extern uint32_t backUpEnd;          // last 68000 address of the window
extern uint32_t backUpMapped;       // 1 while the window shows backup RAM
extern uint32_t backUpOverlapsRom;  // 1 when the window lies inside the ROM image

void copyWindowToBackUpMemTmp();
int loadBackUpMem(const char* romPath);
int loadBackUpMemAlt(const char* romPath, int kind);  // kind 0 ".GSV", 1 ".KSB"
int saveBackUpMem(const char* romPath);
void backUpMemOn();
void backUpMemOff();
