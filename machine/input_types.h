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

// One input binding; the front end's input code gives the field meanings.
using KeyCode = uint32_t;

struct KeyMap {
    uint32_t type;                  // pad type
    KeyCode keys[PAD_BUTTON_COUNT];  // in PadState order
};
