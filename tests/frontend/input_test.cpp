// Key codes, default maps and sets, the pad poll over device states, and the key name tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "frontend/key_maps.h"
#include "frontend/key_names.h"
#include "machine/io.h"

namespace {

// Checks how key codes turn device state into pad buttons, then how codes are built, given by
// default and named. The poll tests write raw bytes into the shared keyboardState and
// joystickStates, set joystickCount and the bindings in keyMaps, and then either call
// fillPadStates and look at padState, or resolve one code with readJoystickKey or readKeyCode.
// These globals outlive a test, so the fixture resets them before each poll test. The remaining
// tests need no device state.
class PadPollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(keyboardState, 0, sizeof keyboardState);
        std::memset(joystickStates, 0, sizeof joystickStates);
        std::memset(padState, 0, sizeof padState);
        // Must follow the clearing above: an axis left at 0 lies below the dead zone and would
        // read as up or left held.
        for (JoystickState& state : joystickStates) state.lX = state.lY = 128;  // centred
        joystickCount = 0;
        setDefaultKeyMap(0);
        setDefaultKeyMap(1);
    }
};

TEST_F(PadPollTest, KeyboardBindingsDriveTheSixButtonPad)
{
    keyboardState[0xC8] = 0x80;  // UP
    keyboardState[0x2D] = 0x80;  // X: button B
    keyboardState[0x0F] = 0x80;  // TAB: MODE
    // This key is bound in the default set, so a poll that tested for non-zero instead of bit 0x80
    // would show one more pressed button below.
    keyboardState[0x1E] = 0x7F;  // A, but not the pressed bit
    fillPadStates();
    EXPECT_EQ(padState[0].type, 2u);
    uint32_t expected[PAD_BUTTON_COUNT] = {};
    expected[PAD_UP] = expected[PAD_B] = expected[PAD_MODE] = 0x80;
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) EXPECT_EQ(padState[0].buttons[b], expected[b]) << b;
    EXPECT_EQ(padState[1].type, 0u);
}

TEST_F(PadPollTest, APadOfTypeNoneKeepsItsLastButtons)
{
    setKeyDefaultSet(&keyMaps[1], 1, 1);
    keyboardState[0x48] = 0x80;  // NUMPAD8: pad 2 UP
    fillPadStates();
    EXPECT_EQ(padState[1].buttons[PAD_UP], 0x80u);
    // Type 0 binds every button to KEY_CODE_NONE and the key is released as well, so the 0x80
    // found afterwards can only be left over from the first poll. The second poll updates the type
    // but not the buttons.
    setKeyDefaultSet(&keyMaps[1], 0, 0);
    keyboardState[0x48] = 0;
    fillPadStates();
    EXPECT_EQ(padState[1].type, 0u);
    EXPECT_EQ(padState[1].buttons[PAD_UP], 0x80u) << "held at the switch to type 0: stays pressed";
}

TEST_F(PadPollTest, JoystickAxesHaveADeadZoneAndButtonsAreNumberedFromFour)
{
    // Joystick numbers start at 0, so a count of 2 is the least that makes joystick 1 readable.
    joystickCount = 2;
    JoystickState& stick = joystickStates[1];
    struct AxisCase {
        int32_t x, y;
        bool up, down, left, right;
    } cases[] = {
        {64, 128, false, false, false, false}, {63, 128, false, false, true, false},
        {192, 128, false, false, false, false}, {193, 128, false, false, false, true},
        {128, 63, true, false, false, false},  {128, 193, false, true, false, false},
        {0, 255, false, true, true, false},
    };
    // Inputs 0 to 3 are up, down, left and right. Both limits of the dead zone count as centred: x
    // = 64 and x = 192 read released, while 63 is left and 193 is right. The last row holds two
    // directions at once.
    for (const AxisCase& c : cases) {
        stick.lX = c.x;
        stick.lY = c.y;
        EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 0)) != 0, c.up) << c.x << "," << c.y;
        EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 1)) != 0, c.down) << c.x << "," << c.y;
        EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 2)) != 0, c.left) << c.x << "," << c.y;
        EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 3)) != 0, c.right) << c.x << "," << c.y;
    }
    // A button's input number is its byte index plus 4, so byte 0 is input 4 and byte 31 is input
    // 35, the last one. Input 36 would be byte 32 and has to read released.
    stick.rgbButtons[31] = 0x80;
    stick.rgbButtons[0] = 0x80;
    EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 35)), 0x80u) << "input 35 is button byte 31";
    EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 4)), 0x80u);
    EXPECT_EQ(readJoystickKey(joystickKeyCode(1, 5)), 0u);
    EXPECT_EQ(readJoystickKey(0x2000 | 1 << 8 | 36), 0u) << "inputs past the buttons read released";
    EXPECT_EQ(readJoystickKey(0x2000 | 1 << 8 | 63), 0u);
}

TEST_F(PadPollTest, AJoystickThatIsNotAttachedReadsReleased)
{
    joystickCount = 1;
    joystickStates[3].lX = joystickStates[3].lY = 0;  // what an absent device's zeroed state looks like
    keyMaps[0].keys[PAD_UP] = joystickKeyCode(3, 0);
    keyMaps[0].keys[PAD_LEFT] = joystickKeyCode(3, 2);
    fillPadStates();
    EXPECT_EQ(padState[0].buttons[PAD_UP], 0u);
    EXPECT_EQ(padState[0].buttons[PAD_LEFT], 0u);
    // The axes are still 0 and only the count has changed, which shows that the count alone kept
    // the button released before.
    joystickCount = 4;
    fillPadStates();
    EXPECT_NE(padState[0].buttons[PAD_UP], 0u);
}

TEST_F(PadPollTest, CodesOfClassNoneOrThreeNeverReadPressed)
{
    // Everything is held down, so a released reading can only come from the class in the code. The
    // last two codes, of the keyboard and joystick classes, confirm that the held state is seen.
    std::memset(keyboardState, 0x80, sizeof keyboardState);
    joystickCount = maxJoysticks;
    for (JoystickState& state : joystickStates) std::memset(state.rgbButtons, 0x80, joystickButtonCount);
    EXPECT_EQ(readKeyCode(0x0000 | 0x2C), 0u);
    EXPECT_EQ(readKeyCode(0x3000 | 0x2C), 0u);
    EXPECT_EQ(readKeyCode(0xFFFFFFFF), 0u);
    EXPECT_EQ(readKeyCode(0x102C), 0x80u);
    EXPECT_EQ(readKeyCode(0x2F04), 0x80u);
}

TEST(KeyCodes, EncodeClassDeviceAndInput)
{
    // KEY_CODE_NONE is a keyboard code with scan code 0, so its class is keyClassKeyboard and not
    // keyClassNone.
    EXPECT_EQ(KEY_CODE_NONE, 0x1000u);
    EXPECT_EQ(keyboardKeyCode(0x2C), 0x102Cu);
    EXPECT_EQ(joystickKeyCode(0, 32), 0x2020u) << "button 28 of joystick 0";
    // 0x2000 for the class, 15 << 8 for the joystick and 35 (0x23) for the input add up to 0x2F23.
    EXPECT_EQ(joystickKeyCode(15, 35), 0x2F23u);
    EXPECT_EQ(keyCodeClass(0x102C), keyClassKeyboard);
    EXPECT_EQ(keyCodeClass(0x2F23), keyClassJoystick);
    EXPECT_EQ(keyCodeClass(0x0042), keyClassNone);
    EXPECT_EQ(keyCodeClass(0x3000), 3u);
}

TEST(DefaultSets, ByTypeAndSet)
{
    KeyMap map;
    setKeyDefaultSet(&map, 1, 1);
    // Listed in button order: type 1 leaves indices 7 to 10 unbound, while START at index 11 keeps
    // a key.
    const char* names[PAD_BUTTON_COUNT] = {"NUMPAD8", "NUMPAD5", "NUMPAD4", "NUMPAD6", "N", "M",
                                           "COMMA", "NONE", "NONE", "NONE", "NONE", "NUMPADENTER"};
    EXPECT_EQ(map.type, 1u);
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) EXPECT_STREQ(keyCodeName(map.keys[b]), names[b]) << b;
    setKeyDefaultSet(&map, 2, 0);
    const char* set1[PAD_BUTTON_COUNT] = {"UP", "DOWN", "LEFT", "RIGHT", "Z", "X", "C", "A", "S", "D", "TAB", "RETURN"};
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) EXPECT_STREQ(keyCodeName(map.keys[b]), set1[b]) << b;
    setKeyDefaultSet(&map, 2, 7);  // any non-zero set is set 2
    EXPECT_EQ(map.keys[PAD_MODE], keyboardKeyCode(0x4E));
    setKeyDefaultSet(&map, 0, 1);
    EXPECT_EQ(map.type, 0u);
    for (KeyCode key : map.keys) EXPECT_EQ(key, KEY_CODE_NONE);
    KeyMap before = map;
    setKeyDefaultSet(&map, 3, 0);
    EXPECT_EQ(std::memcmp(&before, &map, sizeof map), 0) << "an unknown type changes nothing";
}

TEST(DefaultSets, DefaultMapsAndUnknownPads)
{
    setDefaultKeyMap(0);
    setDefaultKeyMap(1);
    EXPECT_EQ(keyMaps[0].type, 2u);
    EXPECT_EQ(keyMaps[0].keys[PAD_START], keyboardKeyCode(0x1C));
    EXPECT_EQ(keyMaps[1].type, 0u);
    KeyMap saved[2] = {keyMaps[0], keyMaps[1]};
    // Pad 2 defaults to type 0, so a stray reset to the defaults would go unnoticed. Setting type
    // 1 in both the live map and the copy makes it show.
    keyMaps[1].type = 1;
    saved[1].type = 1;
    setDefaultKeyMap(2);
    setDefaultKeyMap(-1);
    EXPECT_EQ(std::memcmp(saved, keyMaps, sizeof saved), 0);
}

TEST(KeyNames, KeyboardTableNamesTheDirectInputCodesAndMarksTheRest)
{
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        // Room for the question mark, two hex digits and the terminator. Code 0 counts as named,
        // because its entry is NONE and not ?00.
        char unnamed[4];
        std::snprintf(unnamed, sizeof unnamed, "?%02X", code);
        if (std::strcmp(keyboardKeyNames[code], unnamed) != 0) ++named;
    }
    EXPECT_EQ(named, 121);
    struct {
        int code;
        const char* name;
    } samples[] = {{0x00, "NONE"}, {0x01, "ESCAPE"}, {0x02, "1"}, {0x0B, "0"}, {0x10, "Q"},
                   {0x1C, "RETURN"}, {0x2C, "Z"}, {0x3B, "F1"}, {0x44, "F10"}, {0x54, "?54"},
                   {0x57, "F11"}, {0x58, "F12"}, {0x64, "F13"}, {0x70, "KANA"}, {0x9C, "NUMPADENTER"},
                   {0xB7, "SYSRQ"}, {0xC8, "UP"}, {0xD3, "DELETE"}, {0xDD, "APPS"}, {0xDE, "?DE"},
                   {0xFF, "?FF"}};
    for (const auto& s : samples) EXPECT_STREQ(keyboardKeyNames[s.code], s.name) << s.code;
}

TEST(KeyNames, ShownNamesByClass)
{
    EXPECT_STREQ(keyCodeName(KEY_CODE_NONE), "NONE");
    EXPECT_STREQ(keyCodeName(0x0000), "none");
    // Lower-case none marks a code without a usable class or past the joystick table, unlike NONE,
    // the keyboard table's entry for scan code 0.
    EXPECT_STREQ(keyCodeName(0x002C), "none");
    EXPECT_STREQ(keyCodeName(0x102C), "Z");
    EXPECT_STREQ(keyCodeName(0x2000), "PAD UP");
    EXPECT_STREQ(keyCodeName(0x2303), "PAD RIGHT") << "the joystick number is not shown";
    // Shown button numbers start at 1: input 32 is button byte 28 and appears as PAD 29.
    EXPECT_STREQ(keyCodeName(joystickKeyCode(0, 32)), "PAD 29");
    EXPECT_STREQ(keyCodeName(joystickKeyCode(0, 35)), "PAD 32");
    EXPECT_STREQ(keyCodeName(0x2000 | 36), "none") << "past the joystick name table";
    EXPECT_STREQ(keyCodeName(0x2000 | 63), "none");
    EXPECT_STREQ(keyCodeName(0x3000 | 0x2C), "none");
    EXPECT_STREQ(keyCodeName(0xFFFFFFFF), "none");
}

}  // namespace
