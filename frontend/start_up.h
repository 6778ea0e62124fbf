// The last step of start-up, and what an exit in the middle of start-up may store.
#pragma once
#include <cstdint>

// 1 once the configuration file's key maps are the live maps (the end of start-up).
extern uint32_t iniKeyMapsLive;

// Makes the configured key maps live (applyIniKeyMaps) and notes it.
void makeIniKeyMapsLive();
// The settings as an exit that skips the shut-down steps stores them: the run-time settings with
// the window mode (so that the next start does not end the same way), and the key maps as they
// were loaded when they are not live yet (the live ones are only the defaults then).
void storeSettingsBeforeEmergencyExit();
