// The main window's menu commands and check marks over the settings.
#pragma once
#include <cstdint>

enum MenuCommand : int {
    CMD_ABOUT = 1,
    CMD_EXIT = 2,
    CMD_LOAD_ROM = 64,
    CMD_FREE_ROM = 65,
    CMD_PAUSE = 67,
    CMD_RESET = 68,
    CMD_FRAME_SKIP_AUTO = 70,  // 71-78: 1 to 8
    CMD_FRAME_SKIP_8 = 78,
    CMD_COUNTRY_AUTO = 80,     // 81 Japan, 82 USA, 83 Europe
    CMD_COUNTRY_EUROPE = 83,
    CMD_FULL_SCREEN = 90,
    CMD_WINDOW = 91,
    CMD_SIZE_FIT = 92,
    CMD_COLOR_555 = 93,
    CMD_COLOR_565 = 94,
    CMD_SIZE_1 = 95,           // 96-98: x2 to x4
    CMD_SIZE_4 = 98,
    CMD_SOUND_OFF = 107,
    CMD_SOUND_ON = 108,
    CMD_MONO = 109,
    CMD_STEREO = 110,
    CMD_RATE_11025 = 113,
    CMD_RATE_22050 = 114,
    CMD_RATE_44100 = 115,
    CMD_GYM_START = 116,
    CMD_GYM_STOP = 117,
    CMD_KEY_SETTING = 40001,
    CMD_SPRITE_OVER = 40002,
    CMD_GYM_PCM = 40003,
    CMD_QUALITY_LOW = 40005,
    CMD_QUALITY_HIGH = 40006,
    CMD_LAYER_A = 40007,
    CMD_LAYER_B = 40008,
    CMD_LAYER_WINDOW = 40009,
    CMD_LAYER_SPRITE = 40010,
};

constexpr int menuPopupCount = 5;  // File, FrameSkip, Country, Screen, Sound carry check marks

extern uint32_t layerMask;         // bit 0 plane A, bit 1 plane B, bit 2 sprites, bit 3 window
extern int32_t soundOutputState;   // 0 none, 1 running, -1 the last start failed

// 1 while sound output runs and the sound setting is on: the frames make and pace sound.
uint32_t soundActive();
// The pause and resume of the sound stream around menus, dialogs, focus changes and window moves,
// done only while sound is on; the stream resumes only when the emulation runs again (not
// paused, the application active, no menu, dialog or move), else it would loop its last stretch.
void pauseIfSoundOn();
void resumeIfSoundOn();
// Starts sound output for a newly started machine; when it cannot be opened though sound is
// wanted, says so (once, or again when the user asks for sound) and the frames are paced by the
// timer.
void startSoundForMachine(int userAsked);
extern uint32_t soundFailureShown;  // the no-sound-output message was shown since the last start
// Starts the machine on a ROM (the command line's or the dialog's). Success: emulation unpaused
// and sound output started afresh, still paused; 1. Failure: the load error shown and cleared,
// sound output stopped; 0.
int startRom(const char* path);

// The command ids of popup index whose check marks setMenuChecks sets; count 0 for others.
const int* menuCheckIds(int index, int* count);
// 1 when the item id of popup index carries a check mark.
int menuItemChecked(int index, int id);

// Runs a menu command; 1 when it changed the sound format.
int runMenuCommand(int id);
// WM_COMMAND: the command, then a sound restart when the format changed while sound plays.
void handleMenuCommand(int id);
