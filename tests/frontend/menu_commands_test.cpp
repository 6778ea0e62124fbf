// Menu commands over the recorded shell operations, and the check marks of every popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/menu_commands.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "machine/io.h"
#include "machine/machine.h"
#include "sound/gym_log.h"
#include "tests/frontend/shell_fakes.h"
#include "tests/support/support.h"
#include "tools/headless/headless_host.h"
#include "tools/headless/memory_stream.h"

namespace {

using Calls = std::vector<std::string>;

// Each test sends commands to handleMenuCommand and then looks at two things: the globals the
// command changed, and shellCalls, where the shell fakes record the operations asked of them. The
// tests compare the whole list in order, so an extra, missing or swapped operation fails. A test
// that sends several commands clears the list between the steps it wants to check apart.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings, flags and fakes are globals that outlive a test, so they are put back here
        // and no test depends on which one ran before it.
        resetShellFakes();
        memoryStreamReset();
        stopMachine();
        clearError();
        headlessSetSaveDirectory(temp.path().c_str());
        // The tests lean on these starting values: a window (screenMode 1) at size 2, sizeFit on,
        // and sound off. A test that needs sound switches it on itself, and until then the dialog
        // commands record no pause or resume.
        runSettings = RunSettings{1, 2, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0};
        ioCountry = 0;
        paused = 0;
        layerMask = 0xFF;
        soundOutputState = 0;
        noticeFrames = 0;
        appActive = 1;  // the program in front, no menu, dialog or move under way
        gdiMode = 0;
        sizeMoveLoop = 0;
        soundFailureShown = 0;
    }
    void TearDown() override
    {
        stopMachine();
        clearError();
        appActive = 0;
    }
    // The directory holds the ROMs the tests write and is also set as the save directory. As a
    // member it is destroyed after TearDown, so the machine has stopped before its files go away.
    TempDir temp;
};

TEST_F(MenuTest, SettingCommandsChangeTheMirror)
{
    // The ids of one group are consecutive and the offset from the first is the stored value: AUTO
    // + 5 stores 5, and AUTO itself stores 0.
    handleMenuCommand(CMD_FRAME_SKIP_AUTO + 5);
    EXPECT_EQ(runSettings.frameSkip, 5u);
    handleMenuCommand(CMD_FRAME_SKIP_AUTO);
    EXPECT_EQ(runSettings.frameSkip, 0u);
    handleMenuCommand(CMD_COUNTRY_AUTO + 2);
    EXPECT_EQ(ioCountry, 2u);
    handleMenuCommand(CMD_SIZE_FIT);
    EXPECT_EQ(runSettings.sizeFit, 0u);
    handleMenuCommand(CMD_SIZE_FIT);
    EXPECT_EQ(runSettings.sizeFit, 1u);
    handleMenuCommand(CMD_COLOR_565);
    EXPECT_EQ(runSettings.highColorMode, 1u);
    handleMenuCommand(CMD_SPRITE_OVER);
    EXPECT_EQ(runSettings.spriteOverEmulation, 1u);
    handleMenuCommand(CMD_LAYER_SPRITE);
    handleMenuCommand(CMD_LAYER_A);
    // The two layer commands each flip one bit and leave the others alone: 0xFF without bits 0 and
    // 2 is 0xFA.
    EXPECT_EQ(layerMask, 0xFFu & ~5u);
    handleMenuCommand(CMD_QUALITY_LOW);
    EXPECT_EQ(runSettings.drawQuality, 0u);
    EXPECT_EQ(noticeFrames, noticeDuration);
    uint32_t pcm = gymLogPcm;
    handleMenuCommand(CMD_GYM_PCM);
    // The expression swaps 0 and 1 in unsigned arithmetic: 0 - 1 wraps to 0xFFFFFFFF, whose low
    // bit is 1. The command is then sent a second time to leave the global as it was found,
    // because SetUp does not assign it.
    EXPECT_EQ(gymLogPcm, (pcm - 1) & 1);
    handleMenuCommand(CMD_GYM_PCM);
    EXPECT_TRUE(shellCalls.empty());
}

TEST_F(MenuTest, TheSoundFormatRestartsOnlyWhileSoundPlays)
{
    handleMenuCommand(CMD_RATE_44100);  // sound off: the rate waits for the next start
    EXPECT_EQ(runSettings.soundRate, 2u);
    EXPECT_EQ(shellCalls, Calls{});
    runSettings.sound = 1;
    handleMenuCommand(CMD_RATE_44100);  // no change
    EXPECT_EQ(shellCalls, Calls{});
    handleMenuCommand(CMD_MONO);  // sound on, but no sound output running
    EXPECT_EQ(shellCalls, Calls{});
    // Setting the state by hand stands for an open output. A restart needs three things at once:
    // sound switched on, an output running, and a choice that differs from the current one. The
    // steps above each lack one of them.
    soundOutputState = 1;
    handleMenuCommand(CMD_STEREO);
    EXPECT_EQ(shellCalls, Calls{"restartSoundOutput"});
}

TEST_F(MenuTest, SoundOnAndOff)
{
    // No machine is loaded here, so sound on asks for a resume but starts no output. With a
    // machine loaded and its output closed, the same command records startSoundOutput first.
    handleMenuCommand(CMD_SOUND_ON);
    EXPECT_EQ(runSettings.sound, 1u);
    handleMenuCommand(CMD_SOUND_OFF);
    EXPECT_EQ(runSettings.sound, 0u);
    EXPECT_EQ(shellCalls, (Calls{"resumeSoundOutput", "stopSoundOutput"})) << "sound off holds no output open";
}

// A device held open with nothing to play still mixes and feeds the card: sound off closes it,
// and sound on opens it again for the machine that runs.
TEST_F(MenuTest, SoundOffHoldsNoOutputOpen)
{
    // The two words are 68000 code for an endless loop: 0x4E71 is NOP, and 0x60FC branches back 4
    // bytes from the address after its own opcode, which is the NOP again.
    const std::string rom = temp.write("game.bin", makeRom({0x4E71, 0x60FC}));
    runSettings.sound = 0;
    ASSERT_EQ(startRom(rom.c_str()), 1);
    EXPECT_EQ(shellCalls, Calls{"stopSoundOutput"});
    EXPECT_EQ(soundOutputState, 0);
    shellCalls.clear();
    handleMenuCommand(CMD_SOUND_ON);
    EXPECT_EQ(shellCalls, (Calls{"startSoundOutput", "resumeSoundOutput"}));
    EXPECT_EQ(soundActive(), 1u);
    shellCalls.clear();
    handleMenuCommand(CMD_SOUND_OFF);
    EXPECT_EQ(shellCalls, Calls{"stopSoundOutput"});
    EXPECT_EQ(soundOutputState, 0);
    shellCalls.clear();
    runSettings.sound = 1;
    ASSERT_EQ(startRom(rom.c_str()), 1);
    // The old output is closed before the new one is opened. No resume appears because startRom
    // leaves that to its caller; the load command adds it at its end.
    EXPECT_EQ(shellCalls, (Calls{"stopSoundOutput", "startSoundOutput"})) << "sound on: the start opens it";
    EXPECT_EQ(soundActive(), 1u);
}

TEST_F(MenuTest, PauseAndReset)
{
    runSettings.sound = 1;
    handleMenuCommand(CMD_PAUSE);
    EXPECT_EQ(paused, 1u);
    handleMenuCommand(CMD_PAUSE);
    EXPECT_EQ(paused, 0u);
    EXPECT_EQ(shellCalls, (Calls{"pauseSoundOutput", "resumeSoundOutput"}));
    shellCalls.clear();
    // Writing the flag directly records no pauseSoundOutput, so the single resume expected below
    // comes from the reset, which also ends the pause.
    paused = 1;
    handleMenuCommand(CMD_RESET);
    EXPECT_EQ(paused, 0u);
    EXPECT_EQ(shellCalls, Calls{"resumeSoundOutput"});
}

TEST_F(MenuTest, DialogsPauseTheSoundAroundThemWhileSoundIsOn)
{
    // With sound off, the dialog is wrapped in the GDI mode alone. With sound on, the pause comes
    // before the GDI mode is entered and the resume after it is left, since resumeIfSoundOn does
    // nothing while gdiMode is set.
    handleMenuCommand(CMD_ABOUT);
    EXPECT_EQ(shellCalls, (Calls{"setGdiMode(1)", "showAboutBox", "setGdiMode(0)"}));
    shellCalls.clear();
    runSettings.sound = 1;
    handleMenuCommand(CMD_KEY_SETTING);
    // Every dialog opens in the GDI mode, which hands a full-screen display's dialogs the window.
    EXPECT_EQ(shellCalls, (Calls{"pauseSoundOutput", "setGdiMode(1)", "openKeySettingDialog", "setGdiMode(0)",
                                 "resumeSoundOutput"}));
    shellCalls.clear();
    // These three go straight to the shell: even with sound on, neither a pause nor the GDI mode
    // is put around them.
    handleMenuCommand(CMD_EXIT);
    handleMenuCommand(CMD_GYM_START);
    handleMenuCommand(CMD_GYM_STOP);
    EXPECT_EQ(shellCalls, (Calls{"postCloseWindow", "startGymLog", "stopGymLog"}));
}

// A stream resumed while the emulation does not run would loop its last stretch.
TEST_F(MenuTest, TheStreamResumesOnlyWhenTheEmulationRuns)
{
    runSettings.sound = 1;
    paused = 1;
    handleMenuCommand(CMD_KEY_SETTING);
    handleMenuCommand(CMD_ABOUT);
    EXPECT_EQ(shellCalls, (Calls{"pauseSoundOutput", "setGdiMode(1)", "openKeySettingDialog", "setGdiMode(0)",
                                 "pauseSoundOutput", "setGdiMode(1)", "showAboutBox", "setGdiMode(0)"}))
        << "paused: the dialogs leave the stream stopped";
    handleMenuCommand(CMD_SOUND_OFF);
    shellCalls.clear();
    handleMenuCommand(CMD_SOUND_ON);
    EXPECT_EQ(std::count(shellCalls.begin(), shellCalls.end(), "resumeSoundOutput"), 0)
        << "Sound on while paused plays nothing yet";
    paused = 0;
    // The first three rows each break one condition: the program in the background, the GDI mode
    // on, a window move under way. The last row meets them all. The final column is also the
    // expected length of shellCalls.
    const struct { uint32_t active, gdi, move, resumes; } states[] = {
        {0, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}};
    for (const auto& state : states) {
        shellCalls.clear();
        appActive = state.active;
        gdiMode = state.gdi;
        sizeMoveLoop = state.move;
        resumeIfSoundOn();
        EXPECT_EQ(shellCalls.size(), state.resumes) << state.active << state.gdi << state.move;
    }
}

TEST_F(MenuTest, NoSoundDeviceSaysSoOnceAndSoundSwitchesOff)
{
    const std::string rom = temp.write("game.bin", makeRom({0x4E71, 0x60FC}));
    // The fake's start now fails. The failure is shown, the sound setting goes back to 0, and
    // soundActive follows, so pacing does not wait on an output that never opened.
    soundOutputFails = 1;
    runSettings.sound = 1;
    ASSERT_EQ(startRom(rom.c_str()), 1);
    EXPECT_EQ(shellCalls, (Calls{"stopSoundOutput", "startSoundOutput", "showSoundOutputFailure"}));
    EXPECT_EQ(runSettings.sound, 0u) << "the check mark shows what plays";
    EXPECT_EQ(soundActive(), 0u) << "the frames are paced by the timer";
    shellCalls.clear();
    // Setting the field directly bypasses the menu, so the record that the failure was already
    // shown survives and the second start stays quiet. The sound command further down is a fresh
    // request by the user, and the message appears again.
    runSettings.sound = 1;
    ASSERT_EQ(startRom(rom.c_str()), 1);
    EXPECT_EQ(shellCalls, (Calls{"stopSoundOutput", "startSoundOutput"})) << "said once";
    shellCalls.clear();
    handleMenuCommand(CMD_SOUND_ON);
    EXPECT_EQ(shellCalls, (Calls{"startSoundOutput", "showSoundOutputFailure"})) << "asked for again: tried, and told";
    EXPECT_EQ(runSettings.sound, 0u);
    shellCalls.clear();
    runSettings.sound = 0;
    ASSERT_EQ(startRom(rom.c_str()), 1);
    EXPECT_EQ(shellCalls, Calls{"stopSoundOutput"}) << "sound not wanted: no output opened, nothing to say";
    soundOutputFails = 0;
    shellCalls.clear();
    handleMenuCommand(CMD_SOUND_ON);
    EXPECT_EQ(shellCalls, (Calls{"startSoundOutput", "resumeSoundOutput"}));
    EXPECT_EQ(soundActive(), 1u);
}

TEST_F(MenuTest, LoadingARomStartsSoundOutputAfresh)
{
    // The fake file dialog answers with chosenRomFile. A test that leaves it unset gets the answer
    // of a cancelled dialog.
    chosenRomFile = temp.write("game.bin", makeRom({0x4E71, 0x60FC}));
    runSettings.sound = 1;
    paused = 1;
    handleMenuCommand(CMD_LOAD_ROM);
    EXPECT_EQ(machineLoaded, 1);
    EXPECT_EQ(paused, 0u);
    EXPECT_EQ(std::string(getRomFolder()), temp.path());
    // The order matters: the old stream is paused before the dialog opens, the output is closed
    // and opened again while the ROM loads, and the resume waits until the GDI mode is left,
    // because it would be refused before that.
    EXPECT_EQ(shellCalls, (Calls{"pauseSoundOutput", "setGdiMode(1)", "chooseRomFile", "stopSoundOutput",
                                 "startSoundOutput", "setGdiMode(0)", "resumeSoundOutput"}));
}

// Held hot keys belong to the machine before a start or a reset, and the notice to the one before
// a start: the front end forgets them, whichever way the machine was started or reset.
TEST_F(MenuTest, AStartOrAResetForgetsHeldHotKeysAndAStartTheNotice)
{
    // The ASSERT leaves just the lambda, not the test. It also checks the clear before it: a key
    // triggers on its first tracked call but not on its second, so the later holdF12 passes only
    // if the load has reset the hold count.
    auto holdF12 = [] {
        hotKeyState[vkF12] = 0x80;
        trackHotKey(vkF12);
        ASSERT_EQ(isHotKeyTriggered(vkF12), 1);
        hotKeyState[vkF12] = 0x80;  // still held: what a clear must forget
    };
    chosenRomFile = temp.write("game.bin", makeRom({0x4E71, 0x60FC}));
    holdF12();
    noticeFrames = noticeDuration;
    handleMenuCommand(CMD_LOAD_ROM);
    ASSERT_EQ(machineLoaded, 1);
    EXPECT_EQ(noticeFrames, 0);
    EXPECT_EQ(isHotKeyTriggered(vkF12), 0);
    EXPECT_EQ(hotKeyState[vkF12], 0);

    holdF12();
    noticeFrames = noticeDuration;
    handleMenuCommand(CMD_RESET);
    EXPECT_EQ(isHotKeyTriggered(vkF12), 0);
    EXPECT_EQ(hotKeyState[vkF12], 0);
    EXPECT_EQ(noticeFrames, noticeDuration) << "a reset keeps the notice up";

    // The notice is still at its full duration here, because the reset kept it. The zero expected
    // below must therefore come from the failed load.
    chosenRomFile = temp.path() + "/missing.bin";
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    handleMenuCommand(CMD_LOAD_ROM);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    clearError();
    EXPECT_EQ(noticeFrames, 0) << "a failed start clears the notice too";
}

TEST_F(MenuTest, AFailedLoadStopsTheOldStreamInsteadOfResumingIt)
{
    // startMachine loads the ROM without touching the sound output, unlike startRom, so shellCalls
    // is still empty when the command is sent. The ROM word 0x60FE is a branch to itself.
    ASSERT_EQ(startMachine(temp.write("old.bin", makeRom({0x60FE})).c_str()), 1);
    soundOutputState = 1;
    runSettings.sound = 1;
    chosenRomFile = temp.path() + "/missing.bin";
    testing::internal::CaptureStderr();  // natively the error box goes to the standard error
    testing::internal::CaptureStdout();
    handleMenuCommand(CMD_LOAD_ROM);
    std::string shown = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
#if !defined(_WIN32)
    EXPECT_NE(shown.find("Rom file load error."), std::string::npos) << shown;
#endif
    EXPECT_EQ(errorCode, 0u) << "the shown error is cleared";
    // The old machine is gone as well: a failed load does not fall back to the game that ran
    // before.
    EXPECT_EQ(machineLoaded, 0);
    EXPECT_EQ(soundOutputState, 0);
    // No startSoundOutput appears, since no machine came up. The closing resume still follows the
    // sound setting, but soundOutputState is 0 by then, so the old stream does not play on.
    EXPECT_EQ(shellCalls, (Calls{"pauseSoundOutput", "setGdiMode(1)", "chooseRomFile", "stopSoundOutput",
                                 "setGdiMode(0)", "resumeSoundOutput"}));
}

TEST_F(MenuTest, ACancelledDialogLoadsNothing)
{
    handleMenuCommand(CMD_LOAD_ROM);
    EXPECT_EQ(machineLoaded, 0);
    EXPECT_EQ(shellCalls, (Calls{"setGdiMode(1)", "chooseRomFile", "setGdiMode(0)"}));
}

TEST_F(MenuTest, FreeRomStopsTheMachineAndBlanksThePicture)
{
    ASSERT_EQ(startMachine(temp.write("old.bin", makeRom({0x60FE})).c_str()), 1);
    handleMenuCommand(CMD_FREE_ROM);
    EXPECT_EQ(machineLoaded, 0);
    // The pause is asked for although the sound setting is off here, unlike around the dialogs,
    // where it depends on that setting.
    EXPECT_EQ(shellCalls, (Calls{"presentBlankFrame", "pauseSoundOutput", "stopSoundOutput"}));
}

TEST_F(MenuTest, FullScreenAndWindowSwitchOnlyFromTheOtherMode)
{
    handleMenuCommand(CMD_WINDOW);  // already a window
    EXPECT_EQ(shellCalls, Calls{});
    handleMenuCommand(CMD_FULL_SCREEN);
    EXPECT_EQ(runSettings.screenMode, 0u);
    // Going to full screen does not resize the window, while coming back resizes it before the
    // display changes. The frame timer is restarted last, once the display is up.
    EXPECT_EQ(shellCalls, (Calls{"changeDisplay", "restartFrameTimer"}));
    shellCalls.clear();
    handleMenuCommand(CMD_FULL_SCREEN);
    handleMenuCommand(CMD_SIZE_1 + 3);  // sizes only change in a window
    EXPECT_EQ(shellCalls, Calls{});
    handleMenuCommand(CMD_WINDOW);
    EXPECT_EQ(runSettings.screenMode, 1u);
    EXPECT_EQ(shellCalls, (Calls{"resizeMainWindow", "changeDisplay", "restartFrameTimer"}));
}

TEST_F(MenuTest, ARefusedFullScreenFallsBackToTheWindow)
{
    // The fake hands out these results one call at a time: the first change is refused and the
    // second succeeds. The fallback therefore makes a full second attempt as a window, and the
    // timer restarts once, after the attempt that worked.
    changeDisplayResults = {0, 1};
    handleMenuCommand(CMD_FULL_SCREEN);
    EXPECT_EQ(runSettings.screenMode, 1u);
    EXPECT_EQ(shellCalls, (Calls{"changeDisplay", "showFullScreenRefused", "resizeMainWindow", "changeDisplay",
                                 "restartFrameTimer"}));
}

TEST_F(MenuTest, WindowSizes)
{
    handleMenuCommand(CMD_SIZE_1 + 1);  // the current size
    EXPECT_EQ(shellCalls, Calls{});
    handleMenuCommand(CMD_SIZE_4);
    EXPECT_EQ(runSettings.screenSize, 4u);
    EXPECT_EQ(shellCalls, (Calls{"resizeMainWindow", "changeDisplay", "restartFrameTimer"}));
    shellCalls.clear();
    // The failing attempt has already resized the window for size 1, so the way back needs both a
    // resize and another display change before the timer restarts.
    changeDisplayResults = {0, 1};
    handleMenuCommand(CMD_SIZE_1);
    EXPECT_EQ(runSettings.screenSize, 4u) << "the old size comes back";
    EXPECT_EQ(shellCalls, (Calls{"resizeMainWindow", "changeDisplay", "setGdiMode(1)", "showWindowSizeFailure",
                                 "setGdiMode(0)", "resizeMainWindow", "changeDisplay", "restartFrameTimer"}));
}

// Collects the checked ids of one popup in the order menuCheckIds lists them, which is not numeric
// order: 40010 comes before 40009. Expected lists must keep that order. For an index without a
// popup the count is 0, so the null table is not read.
std::vector<int> checkedItems(int index)
{
    std::vector<int> checked;
    int count = 0;
    const int* ids = menuCheckIds(index, &count);
    for (int i = 0; i < count; ++i)
        if (menuItemChecked(index, ids[i])) checked.push_back(ids[i]);
    return checked;
}

TEST_F(MenuTest, CheckMarksFollowTheSettings)
{
    EXPECT_EQ(checkedItems(0), std::vector<int>{});
    paused = 1;
    EXPECT_EQ(checkedItems(0), std::vector<int>{CMD_PAUSE});
    EXPECT_EQ(checkedItems(1), std::vector<int>{70});
    runSettings.frameSkip = 8;
    // The id is the first of its group plus the value: 70 + 8 gives 78 for the frame skip, and 80
    // + 3 gives 83 for the country below.
    EXPECT_EQ(checkedItems(1), std::vector<int>{78});
    ioCountry = 3;
    EXPECT_EQ(checkedItems(2), std::vector<int>{83});
    EXPECT_EQ(checkedItems(3), (std::vector<int>{91, 92, 93, 96, 40007, 40008, 40010, 40009, 40006}));
    runSettings = RunSettings{0, 4, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0};
    // Clearing bits 0 and 3 leaves 0xF6. Of the four layer items 40007 to 40010, all checked under
    // 0xFF, just 40008 and 40010 stay checked.
    layerMask = 0xFF & ~(1u | 8u);
    EXPECT_EQ(checkedItems(3), (std::vector<int>{90, 94, 98, 40008, 40010, 40002, 40005}));
    gymLogPcm = 0;
    ASSERT_EQ(gymLogging, 0) << "no log is open in these tests";
    EXPECT_EQ(checkedItems(4), (std::vector<int>{108, 109, 113, 117}));
    runSettings.sound = 0;
    runSettings.soundMode = 1;
    runSettings.soundRate = 2;
    gymLogPcm = 1;
    gymLogging = 1;  // only the check mark reads it: nothing is written
    EXPECT_EQ(checkedItems(4), (std::vector<int>{107, 110, 115, 116, 40003}));
    gymLogging = 0;
    gymLogPcm = 0;
    // Starting from -1 shows that menuCheckIds writes the count even when it returns null.
    int count = -1;
    EXPECT_EQ(menuCheckIds(5, &count), nullptr);
    EXPECT_EQ(count, 0);
}

}  // namespace
