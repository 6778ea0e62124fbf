// The two pads' key maps and the pad poll over the host's keyboard and joystick states. The
// DirectInput devices fill keyboardState and joystickStates (input_win32.cpp); everything that
// turns those states into padState lives here, and so do the bridges between the live maps and
// the records of the configuration file.
#pragma once
#include <cstdint>

#include "machine/input_types.h"

// KeyCode classes (bits 13-12).
constexpr uint32_t keyClassNone = 0;
constexpr uint32_t keyClassKeyboard = 1;
constexpr uint32_t keyClassJoystick = 2;
constexpr int keyClassCount = 4;

constexpr int maxJoysticks = 16;
constexpr int joystickInputCount = 36;  // up, down, left, right, then buttons 0-31
constexpr int joystickButtonCount = 32;
constexpr int keyboardStateSize = 256;

constexpr uint32_t keyCodeClass(KeyCode code) { return (code >> 12) & 3; }
constexpr KeyCode keyboardKeyCode(uint32_t scanCode) { return 0x1000 | (scanCode & 0xFF); }
constexpr KeyCode joystickKeyCode(uint32_t joystick, uint32_t input)
{
    return 0x2000 | (joystick & 0xF) << 8 | (input & 0x3F);
}

// One joystick's state, laid out as DirectInput's DIJOYSTATE (80 bytes).
struct JoystickState {
    int32_t lX, lY, lZ;
    int32_t lRx, lRy, lRz;
    int32_t rglSlider[2];
    uint32_t rgdwPOV[4];
    uint8_t rgbButtons[joystickButtonCount];
};
static_assert(sizeof(JoystickState) == 80, "the standard joystick state is 80 bytes");

extern KeyMap keyMaps[2];
extern uint8_t keyboardState[keyboardStateSize];  // by scan code, 0x80 = pressed
extern JoystickState joystickStates[maxJoysticks];
extern int32_t joystickCount;  // joysticks 0 .. joystickCount - 1 are attached

using KeyReader = uint32_t (*)(KeyCode code);
extern const KeyReader keyReaders[keyClassCount];

void setDefaultKeyMap(int pad);
void setKeyDefaultSet(KeyMap* map, uint32_t type, uint32_t set);
uint32_t readNoKey(KeyCode code);
uint32_t readKeyboardKey(KeyCode code);
uint32_t readJoystickKey(KeyCode code);
uint32_t readKeyCode(KeyCode code);  // by the code's class
// The last step of the poll: padState of both pads from the key maps and the device states.
void fillPadStates();

void setKeyMap(const KeyMap* record, int pad);  // record into the live map of pad 0 or 1
void getKeyMap(KeyMap* record, int pad);        // the live map of the pad into the record
// The configuration file's pad records (iniSettings.pad1, pad2) into the live maps, and back.
void applyIniKeyMaps();
void storeIniKeyMaps();

// --- key capture (the "Push Key" dialog) ---------------------------------------------------------
// The keys held when a capture starts (the key that pressed the button, for one) are blocked until
// they are released, so that only a key pressed for the capture binds.
void startKeyCapture(const uint8_t* state, uint8_t* blocked);
// One capture look at the keyboard state: releases unblock their keys; the lowest scan code that
// is pressed and not blocked, ESCAPE excepted; -1 when none.
int32_t captureKeyboardScan(const uint8_t* state, uint8_t* blocked);
// The pad-type box chose type for map: a different type resets the map to that type's default
// set (set as for setKeyDefaultSet) and returns 1; the same type keeps the keys and returns 0.
int choosePadType(KeyMap* map, uint32_t type, uint32_t set);
