// Cartridge battery-backed RAM: the header window and its files in the save folder.
#pragma once
#include <cstddef>
#include <cstdint>

extern uint32_t backUpStart;        // first 68000 address of the window; 0 = no backup RAM
extern uint32_t backUpEnd;          // last 68000 address of the window
extern uint32_t backUpMapped;       // 1 while the window shows backup RAM after a map-in
extern uint32_t backUpOverlapsRom;  // 1 when the window lies inside the ROM image
// 1 after the game mapped the backup RAM out: the window then shows the bytes of backUpMemTmp
// and the contents wait in backUpMem. backUpMapped alone cannot tell this from the state after
// a start, where a window past the ROM holds the backup RAM itself.
extern uint32_t backUpMappedOut;
// Bytes in backUpMem and backUpMemTmp: 32 KB, or the whole window when it is larger.
extern uint32_t backUpBufferSize;

// A window that the console can use: 24-bit addresses, 0 < start <= end < 0x400000 (work RAM
// lies behind mem from there), and clear of the header's system fields at 0x100-0x1FF.
bool backUpWindowUsable(uint32_t start, uint32_t end);
// Takes the window from the loaded image's header at every load, and with it the rest of the
// backup RAM state: a header that declares none, or a window the console cannot use, leaves no
// window, so nothing is loaded, switched or saved. 0 when the side buffers cannot be had.
int setBackUpWindow();

// The four copies between the window in mem and the side buffers.
// Cartridge header fields of the backup RAM declaration.
constexpr uint32_t backUpHeaderRomEnd = 0x1A4;  // last ROM address
constexpr uint32_t backUpHeaderFlags = 0x1B2;   // bit 6: backup RAM present; bits 3-4: access type
constexpr uint32_t backUpHeaderMarker = 0x1B3;  // must be 0x20 for the declaration to count
constexpr uint32_t backUpHeaderStart = 0x1B4;
constexpr uint32_t backUpHeaderEnd = 0x1B8;
// True when the loaded image's header declares backup RAM.
bool backUpHeaderDeclared();

void copyWindowToBackUpMemTmp();
void copyWindowToBackUpMem();
void copyBackUpMemTmpToWindow();
void copyBackUpMemToWindow();

int loadBackUpMem(const char* romPath);                // 1 when a ".RAM" file was loaded
int loadBackUpMemAlt(const char* romPath, int kind);  // kind 0 ".GSV", 1 ".KSB"; 1 when loaded
int saveBackUpMem(const char* romPath);                // 1 when the ".RAM" file was written
void backUpMemOn();
void backUpMemOff();

// The file of a ROM in the save folder with the given extension (".RAM", ...); 0 when there is
// no save folder or the path does not fit in size bytes.
int makeBackUpFilePath(char* out, size_t size, const char* romPath, const char* extension);
