// Names shown for key codes in the key-setting dialog.
#pragma once
#include "machine/input_types.h"

extern const char* const keyboardKeyNames[256];  // by DirectInput scan code
extern const char* const joystickKeyNames[36];   // by joystick input

// The name of a code as the dialog shows it: "none" for class 0, the keyboard name of its scan
// code, or the joystick name of its input. Codes with no name (class 3, joystick inputs 36-63)
// show "none".
const char* keyCodeName(KeyCode code);
