// Pad state and key bindings shared by the I/O area and the front end's input code.
#pragma once
#include <cstdint>

enum PadButton : int {
    PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_A, PAD_B, PAD_C, PAD_X, PAD_Y, PAD_Z, PAD_MODE, PAD_START,
    PAD_BUTTON_COUNT
};

struct PadState {
    uint32_t type;                       // 0 none, 1 three buttons, 2 six buttons
    uint32_t buttons[PAD_BUTTON_COUNT];  // non-zero = pressed
};

// One binding. Bits 13-12 are the class: 0 none, 1 keyboard (bits 7-0 the DirectInput scan code),
// 2 joystick (bits 11-8 the joystick number, bits 5-0 the input: 0 up, 1 down, 2 left, 3 right,
// 4-35 buttons 0-31).
using KeyCode = uint32_t;

// Keyboard class with scan code 0, which is never reported pressed: an unassigned button.
constexpr KeyCode KEY_CODE_NONE = 0x1000;

struct KeyMap {
    uint32_t type;                   // pad type, as PadState::type
    KeyCode keys[PAD_BUTTON_COUNT];  // in PadState order
};
static_assert(sizeof(KeyMap) == 13 * sizeof(uint32_t), "a key map is 13 words");
