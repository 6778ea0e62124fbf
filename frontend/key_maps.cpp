// Key maps, default sets and the pad poll over the device states.
#include "frontend/key_maps.h"

#include "frontend/settings.h"
#include "machine/io.h"

KeyMap keyMaps[2];
uint8_t keyboardState[keyboardStateSize];
JoystickState joystickStates[maxJoysticks];
int32_t joystickCount = 0;

const KeyReader keyReaders[keyClassCount] = {
    readNoKey, readKeyboardKey, readJoystickKey,
    readNoKey,  // class 3 comes only from a hand-edited file: it never reads as pressed
};

namespace {

constexpr uint32_t padTypeNone = 0;
constexpr uint32_t padTypeThree = 1;
constexpr uint32_t padTypeSix = 2;

// DirectInput scan codes of the two default sets, in PadState order.
const uint8_t KEY_DEFAULT_SETS[2][PAD_BUTTON_COUNT] = {
    // UP    DOWN  LEFT  RIGHT A     B     C     X     Y     Z     MODE  START
    {0xC8, 0xD0, 0xCB, 0xCD, 0x2C, 0x2D, 0x2E, 0x1E, 0x1F, 0x20, 0x0F, 0x1C},
    {0x48, 0x4C, 0x4B, 0x4D, 0x31, 0x32, 0x33, 0x23, 0x24, 0x25, 0x4E, 0x9C},
};

// The stick's dead zone with the axis range 0..255.
constexpr int32_t axisLowThreshold = 64;
constexpr int32_t axisHighThreshold = 192;
constexpr uint32_t pressedBit = 0x80;

}  // namespace

void setKeyDefaultSet(KeyMap* map, uint32_t type, uint32_t set)
{
    if (type > padTypeSix) return;
    map->type = type;
    const uint8_t* codes = KEY_DEFAULT_SETS[set ? 1 : 0];
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) map->keys[b] = keyboardKeyCode(codes[b]);
    if (type == padTypeNone) {
        for (KeyCode& key : map->keys) key = KEY_CODE_NONE;
    } else if (type == padTypeThree) {
        map->keys[PAD_X] = map->keys[PAD_Y] = map->keys[PAD_Z] = map->keys[PAD_MODE] = KEY_CODE_NONE;
    }
}

void setDefaultKeyMap(int pad)
{
    if (pad == 0) setKeyDefaultSet(&keyMaps[0], padTypeSix, 0);
    else if (pad == 1) setKeyDefaultSet(&keyMaps[1], padTypeNone, 0);
}

uint32_t readNoKey(KeyCode) { return 0; }

uint32_t readKeyboardKey(KeyCode code) { return keyboardState[code & 0xFF] & pressedBit; }

uint32_t readJoystickKey(KeyCode code)
{
    int32_t joystick = (code >> 8) & 0xF;
    uint32_t input = code & 0x3F;
    // A joystick that is not attached has no state: it reads as released, not as a zeroed stick.
    if (joystick >= joystickCount) return 0;
    const JoystickState& state = joystickStates[joystick];
    switch (input) {
    case 0: return state.lY < axisLowThreshold;
    case 1: return state.lY > axisHighThreshold;
    case 2: return state.lX < axisLowThreshold;
    case 3: return state.lX > axisHighThreshold;
    default:
        if (input < static_cast<uint32_t>(joystickInputCount)) return state.rgbButtons[input - 4];
        return 0;
    }
}

uint32_t readKeyCode(KeyCode code) { return keyReaders[keyCodeClass(code)](code); }

void fillPadStates()
{
    for (int pad = 0; pad < 2; ++pad) {
        padState[pad].type = keyMaps[pad].type;
        // A pad of type 0 keeps the button words of its last poll.
        if (keyMaps[pad].type == padTypeNone) continue;
        for (int b = 0; b < PAD_BUTTON_COUNT; ++b) padState[pad].buttons[b] = readKeyCode(keyMaps[pad].keys[b]);
    }
}

void setKeyMap(const KeyMap* record, int pad)
{
    if (pad == 0 || pad == 1) keyMaps[pad] = *record;
}

void getKeyMap(KeyMap* record, int pad)
{
    if (pad == 0 || pad == 1) *record = keyMaps[pad];
}

namespace {

constexpr uint32_t scanEscape = 0x01;

}  // namespace

void startKeyCapture(const uint8_t* state, uint8_t* blocked)
{
    for (int scan = 0; scan < keyboardStateSize; ++scan) blocked[scan] = state[scan] != 0 ? 1 : 0;
}

int32_t captureKeyboardScan(const uint8_t* state, uint8_t* blocked)
{
    int32_t found = -1;
    for (int scan = 0; scan < keyboardStateSize; ++scan) {
        if (state[scan] == 0) {
            blocked[scan] = 0;
            continue;
        }
        if (found < 0 && scan != static_cast<int>(scanEscape) && !blocked[scan]) found = scan;
    }
    return found;
}

int choosePadType(KeyMap* map, uint32_t type, uint32_t set)
{
    if (type > padTypeSix || type == map->type) return 0;
    setKeyDefaultSet(map, type, set);
    return 1;
}

void applyIniKeyMaps()
{
    setKeyMap(&iniSettings.pad1, 0);
    setKeyMap(&iniSettings.pad2, 1);
}

void storeIniKeyMaps()
{
    getKeyMap(&iniSettings.pad1, 0);
    getKeyMap(&iniSettings.pad2, 1);
}
