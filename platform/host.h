// What the console needs from its host. The front end's run control and key maps provide
// clearNotice, clearHotKeys, setKeyMap and getKeyMap in every build; the save folder and the pad
// poll come from taluven.exe's front end, or from tools/headless for the tests and the tools.
#pragma once
#include <cstdint>
#include "machine/input_types.h"

// Host facilities (platform/host_win32.cpp or platform/host_native.cpp).
void hostShowMessage(void* ownerWindow, const char* text, const char* title);
void hostSleep(uint32_t milliseconds);

// Front-end callbacks.
void clearNotice();
void clearHotKeys();  // forget held hot keys (at every I/O reset)
const char* getSaveDirectory();
void pollInput();
void setKeyMap(const KeyMap* record, int pad);  // record into the live map of pad 0 or 1
void getKeyMap(KeyMap* record, int pad);        // the live map of the pad into the record
