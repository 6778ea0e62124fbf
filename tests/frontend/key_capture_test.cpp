// Key capture: keys held when the capture starts do not bind until released; the pad-type box
// keeps a pad's keys when the type does not change.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/key_maps.h"

namespace {

class KeyCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(state, 0, sizeof state);
        std::memset(blocked, 0xAA, sizeof blocked);
    }
    uint8_t state[keyboardStateSize];
    uint8_t blocked[keyboardStateSize];
};

constexpr int scanReturn = 0x1C, scanEscape = 0x01, scanA = 0x1E, scanSpace = 0x39, scanUp = 0xC8;

TEST_F(KeyCaptureTest, TheKeyThatPressedTheButtonDoesNotBind)
{
    state[scanReturn] = 0x80;  // Enter on the focused key button, still held
    startKeyCapture(state, blocked);
    EXPECT_EQ(captureKeyboardScan(state, blocked), -1);
    EXPECT_EQ(captureKeyboardScan(state, blocked), -1);  // held on: still nothing
    state[scanUp] = 0x80;                                // the user presses UP while Enter is down
    EXPECT_EQ(captureKeyboardScan(state, blocked), scanUp);
}

TEST_F(KeyCaptureTest, AHeldKeyBindsOnceReleasedAndPressedAgain)
{
    state[scanReturn] = 0x80;
    startKeyCapture(state, blocked);
    EXPECT_EQ(captureKeyboardScan(state, blocked), -1);
    state[scanReturn] = 0;
    EXPECT_EQ(captureKeyboardScan(state, blocked), -1);
    state[scanReturn] = 0x80;
    EXPECT_EQ(captureKeyboardScan(state, blocked), scanReturn);
}

TEST_F(KeyCaptureTest, NothingHeldAtStartCapturesTheLowestNewKeyEscapeExcepted)
{
    startKeyCapture(state, blocked);
    EXPECT_EQ(captureKeyboardScan(state, blocked), -1);
    state[scanEscape] = 0x80;
    EXPECT_EQ(captureKeyboardScan(state, blocked), -1);
    state[scanSpace] = 0x80;
    state[scanA] = 0x80;
    EXPECT_EQ(captureKeyboardScan(state, blocked), scanA);
}

TEST_F(KeyCaptureTest, ChoosingTheSameTypeKeepsTheKeys)
{
    KeyMap map;
    setKeyDefaultSet(&map, 2, 0);
    map.keys[PAD_START] = keyboardKeyCode(scanSpace);  // the user's own binding
    map.keys[PAD_A] = joystickKeyCode(0, 4);
    KeyMap before = map;
    EXPECT_EQ(choosePadType(&map, 2, 0), 0);
    EXPECT_EQ(std::memcmp(&map, &before, sizeof map), 0);
    EXPECT_EQ(choosePadType(&map, 7, 0), 0);  // not a type: nothing changes
    EXPECT_EQ(std::memcmp(&map, &before, sizeof map), 0);
}

TEST_F(KeyCaptureTest, ChoosingAnotherTypeResetsToThatTypesDefaultSet)
{
    KeyMap map;
    setKeyDefaultSet(&map, 0, 1);  // pad 2 disabled
    EXPECT_EQ(choosePadType(&map, 1, 1), 1);
    KeyMap expected;
    setKeyDefaultSet(&expected, 1, 1);
    EXPECT_EQ(std::memcmp(&map, &expected, sizeof map), 0);
    EXPECT_EQ(map.keys[PAD_UP], keyboardKeyCode(0x48));
    EXPECT_EQ(map.keys[PAD_X], KEY_CODE_NONE);
}

}  // namespace
