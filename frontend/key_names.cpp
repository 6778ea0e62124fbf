// Key name tables: DirectInput 5's scan-code names without their DIK_ prefix; codes it does not
// name show as "?" and the code in hexadecimal.
#include "frontend/key_names.h"

#include "frontend/key_maps.h"

// Turns a key code into display text through two constant tables indexed by the code's low bits.
// keyCodeName reads the class from bits 13-12 and picks the table from it: 0x10C8 is class 1 with
// index 0xC8, which gives "UP". The returned pointers refer to string literals, so callers must
// not free them. An entry's position is its scan code, so adding or dropping one would shift the
// names after it.
const char* const keyboardKeyNames[256] = {
    /* 00 */ "NONE", "ESCAPE", "1", "2", "3", "4", "5", "6",
    /* 08 */ "7", "8", "9", "0", "MINUS", "EQUALS", "BACK", "TAB",
    /* 10 */ "Q", "W", "E", "R", "T", "Y", "U", "I",
    /* 18 */ "O", "P", "LBRACKET", "RBRACKET", "RETURN", "LCONTROL", "A", "S",
    /* 20 */ "D", "F", "G", "H", "J", "K", "L", "SEMICOLON",
    /* 28 */ "APOSTROPHE", "GRAVE", "LSHIFT", "BACKSLASH", "Z", "X", "C", "V",
    /* 30 */ "B", "N", "M", "COMMA", "PERIOD", "SLASH", "RSHIFT", "MULTIPLY",
    /* 38 */ "LMENU", "SPACE", "CAPITAL", "F1", "F2", "F3", "F4", "F5",
    /* 40 */ "F6", "F7", "F8", "F9", "F10", "NUMLOCK", "SCROLL", "NUMPAD7",
    /* 48 */ "NUMPAD8", "NUMPAD9", "SUBTRACT", "NUMPAD4", "NUMPAD5", "NUMPAD6", "ADD", "NUMPAD1",
    /* 50 */ "NUMPAD2", "NUMPAD3", "NUMPAD0", "DECIMAL", "?54", "?55", "?56", "F11",
    /* 58 */ "F12", "?59", "?5A", "?5B", "?5C", "?5D", "?5E", "?5F",
    /* 60 */ "?60", "?61", "?62", "?63", "F13", "F14", "F15", "?67",
    /* 68 */ "?68", "?69", "?6A", "?6B", "?6C", "?6D", "?6E", "?6F",
    /* 70 */ "KANA", "?71", "?72", "?73", "?74", "?75", "?76", "?77",
    /* 78 */ "?78", "CONVERT", "?7A", "NOCONVERT", "?7C", "YEN", "?7E", "?7F",
    /* 80 */ "?80", "?81", "?82", "?83", "?84", "?85", "?86", "?87",
    /* 88 */ "?88", "?89", "?8A", "?8B", "?8C", "NUMPADEQUALS", "?8E", "?8F",
    /* 90 */ "CIRCUMFLEX", "AT", "COLON", "UNDERLINE", "KANJI", "STOP", "AX", "UNLABELED",
    /* 98 */ "?98", "?99", "?9A", "?9B", "NUMPADENTER", "RCONTROL", "?9E", "?9F",
    /* A0 */ "?A0", "?A1", "?A2", "?A3", "?A4", "?A5", "?A6", "?A7",
    /* A8 */ "?A8", "?A9", "?AA", "?AB", "?AC", "?AD", "?AE", "?AF",
    /* B0 */ "?B0", "?B1", "?B2", "NUMPADCOMMA", "?B4", "DIVIDE", "?B6", "SYSRQ",
    /* B8 */ "RMENU", "?B9", "?BA", "?BB", "?BC", "?BD", "?BE", "?BF",
    /* C0 */ "?C0", "?C1", "?C2", "?C3", "?C4", "?C5", "?C6", "HOME",
    /* C8 */ "UP", "PRIOR", "?CA", "LEFT", "?CC", "RIGHT", "?CE", "END",
    /* D0 */ "DOWN", "NEXT", "INSERT", "DELETE", "?D4", "?D5", "?D6", "?D7",
    /* D8 */ "?D8", "?D9", "?DA", "LWIN", "RWIN", "APPS", "?DE", "?DF",
    /* E0 */ "?E0", "?E1", "?E2", "?E3", "?E4", "?E5", "?E6", "?E7",
    /* E8 */ "?E8", "?E9", "?EA", "?EB", "?EC", "?ED", "?EE", "?EF",
    /* F0 */ "?F0", "?F1", "?F2", "?F3", "?F4", "?F5", "?F6", "?F7",
    /* F8 */ "?F8", "?F9", "?FA", "?FB", "?FC", "?FD", "?FE", "?FF",
};

// The order matches the inputs of readJoystickKey: 0 to 3 are the stick's directions and 4 to 35
// the buttons, so input 4 is "PAD 1". The length must stay equal to joystickInputCount, the bound
// used below.
const char* const joystickKeyNames[36] = {
    "PAD UP", "PAD DOWN", "PAD LEFT", "PAD RIGHT",
    "PAD 1", "PAD 2", "PAD 3", "PAD 4", "PAD 5", "PAD 6", "PAD 7", "PAD 8",
    "PAD 9", "PAD 10", "PAD 11", "PAD 12", "PAD 13", "PAD 14", "PAD 15", "PAD 16",
    "PAD 17", "PAD 18", "PAD 19", "PAD 20", "PAD 21", "PAD 22", "PAD 23", "PAD 24",
    "PAD 25", "PAD 26", "PAD 27", "PAD 28", "PAD 29", "PAD 30", "PAD 31", "PAD 32",
};

const char* keyCodeName(KeyCode code)
{
    switch (keyCodeClass(code)) {
    case keyClassKeyboard: return keyboardKeyNames[code & 0xFF];
    case keyClassJoystick: {
        // Bits 11-8, the joystick number, are left out of the name: 0x2004 and 0x2104 both show
        // "PAD 1". Six bits reach 63, past the table's end, hence the bound check.
        uint32_t input = code & 0x3F;
        return input < static_cast<uint32_t>(joystickInputCount) ? joystickKeyNames[input] : "none";
    }
    // The key readers of these classes report no press, so the label agrees with what the pad poll
    // does.
    default: return "none";
    }
}
