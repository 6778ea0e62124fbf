// Recording stand-ins for the shell's operations: each call is logged by name; the few that
// answer take their answers from the test.
#include "tests/frontend/shell_fakes.h"

#include <cstring>

#include "frontend/menu_commands.h"
#include "frontend/settings.h"
#include "frontend/shell.h"

// Replaces the shell's operations with functions that append their name to shellCalls, so a test
// can check which ones ran and in what order. Tests steer the answers through
// changeDisplayResults, chosenRomFile and soundOutputFails. These are globals, so resetShellFakes
// has to run before a test that must not see an earlier one's calls or answers.
std::vector<std::string> shellCalls;
std::deque<int> changeDisplayResults;
std::string chosenRomFile;

void resetShellFakes()
{
    shellCalls.clear();
    changeDisplayResults.clear();
    chosenRomFile.clear();
    soundOutputFails = 0;
}

int soundOutputFails = 0;

void startSoundOutput()
{
    shellCalls.push_back("startSoundOutput");
    // Mirrors the outcome in the program's own state: 1 when started, -1 on failure, which also
    // switches the sound setting off.
    soundOutputState = soundOutputFails ? -1 : 1;
    if (soundOutputFails) runSettings.sound = 0;
}
void stopSoundOutput()
{
    shellCalls.push_back("stopSoundOutput");
    soundOutputState = 0;
}
void restartSoundOutput() { shellCalls.push_back("restartSoundOutput"); }
void pauseSoundOutput() { shellCalls.push_back("pauseSoundOutput"); }
void resumeSoundOutput() { shellCalls.push_back("resumeSoundOutput"); }
void showSoundOutputFailure() { shellCalls.push_back("showSoundOutputFailure"); }
void showAboutBox() { shellCalls.push_back("showAboutBox"); }
void postCloseWindow() { shellCalls.push_back("postCloseWindow"); }
void chooseRomFile(char* path)
{
    shellCalls.push_back("chooseRomFile");
    // The caller's buffer must hold settingsPathSize characters.
    copyPath(path, settingsPathSize, chosenRomFile.c_str());
}
void presentBlankFrame(uint32_t, uint32_t) { shellCalls.push_back("presentBlankFrame"); }
int changeDisplay()
{
    shellCalls.push_back("changeDisplay");
    // Answers are used up from the front; once none are left, the call reports 1.
    if (changeDisplayResults.empty()) return 1;
    int result = changeDisplayResults.front();
    changeDisplayResults.pop_front();
    return result;
}
void resizeMainWindow() { shellCalls.push_back("resizeMainWindow"); }
void restartFrameTimer() { shellCalls.push_back("restartFrameTimer"); }
// The argument goes into the log too, so tests can tell on from off.
void setGdiMode(uint32_t on) { shellCalls.push_back(on ? "setGdiMode(1)" : "setGdiMode(0)"); }
void showWindowSizeFailure() { shellCalls.push_back("showWindowSizeFailure"); }
void showFullScreenRefused() { shellCalls.push_back("showFullScreenRefused"); }
void openKeySettingDialog() { shellCalls.push_back("openKeySettingDialog"); }
void startGymLog() { shellCalls.push_back("startGymLog"); }
void stopGymLog() { shellCalls.push_back("stopGymLog"); }
void* shellOwnerWindow() { return nullptr; }
