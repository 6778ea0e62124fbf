// Menu commands and check marks. The commands change runSettings and ioCountry directly and
// reach the window, the display and the sound output through the shell's operations.
#include "frontend/menu_commands.h"

#include <cstring>

#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "machine/io.h"
#include "machine/machine.h"
#include "sound/gym_log.h"
#include "sound/sound.h"

// Carries out menu commands by id and works out which menu items carry a check mark.
// handleMenuCommand passes the id to runMenuCommand, and a nonzero result, meaning a changed sound
// format, restarts the running output. Check marks are not stored: menuItemChecked derives them
// from the same variables the commands write. Commands that open a dialog pause the sound and
// enter GDI mode, then undo this in reverse order, because resumeIfSoundOn does nothing while
// gdiMode is set.
uint32_t layerMask = 0xFF;
// The code here treats 1 as running output and any other value as none.
int32_t soundOutputState = 0;
// Limits the failure box to one showing for automatic starts; a successful start clears it.
uint32_t soundFailureShown = 0;

namespace {

const int FILE_CHECKS[] = {CMD_PAUSE};
const int FRAME_SKIP_CHECKS[] = {70, 71, 72, 73, 74, 75, 76, 77, 78};
const int COUNTRY_CHECKS[] = {80, 81, 82, 83};
const int SCREEN_CHECKS[] = {
    CMD_FULL_SCREEN, CMD_WINDOW, CMD_SIZE_FIT, CMD_COLOR_555, CMD_COLOR_565, 95, 96, 97, 98,
    CMD_LAYER_A, CMD_LAYER_B, CMD_LAYER_SPRITE, CMD_LAYER_WINDOW, CMD_SPRITE_OVER,
    CMD_QUALITY_LOW, CMD_QUALITY_HIGH,
};
const int SOUND_CHECKS[] = {
    CMD_SOUND_OFF, CMD_SOUND_ON, CMD_MONO, CMD_STEREO, CMD_RATE_11025, CMD_RATE_22050,
    CMD_RATE_44100, CMD_GYM_START, CMD_GYM_STOP, CMD_GYM_PCM,
};

// The array is taken by reference so that its length comes from the type: FRAME_SKIP_CHECKS yields
// 9, and a longer list needs no other change.
template <size_t N>
const int* idsOf(const int (&ids)[N], int* count)
{
    *count = static_cast<int>(N);
    return ids;
}

void loadRomFromDialog()
{
    char path[settingsPathSize];
    // The empty path marks that no file was chosen; then the current machine is left as it is.
    std::memset(path, 0, sizeof path);
    pauseIfSoundOn();
    // The dialog and a load error's box need the desktop: over a full-screen display they get
    // the window for as long as they are up.
    setGdiMode(1);
    chooseRomFile(path);
    if (path[0]) {
        setRomFolderFromFile(path);
        startRom(path);
    }
    setGdiMode(0);
    resumeIfSoundOn();
}

void enterFullScreen()
{
    if (runSettings.screenMode == 1) {
        runSettings.screenMode = 0;
        if (!changeDisplay()) {
            // No full-screen surfaces: go back to the window rather than run without a display.
            showFullScreenRefused();
            runSettings.screenMode = 1;
            resizeMainWindow();
            changeDisplay();
        }
        // Reached after success and after the fallback alike, since the display was changed in
        // both cases.
        restartFrameTimer();
    }
}

void enterWindow()
{
    if (runSettings.screenMode != 0) return;
    runSettings.screenMode = 1;
    resizeMainWindow();
    changeDisplay();
    restartFrameTimer();
}

void changeWindowSize(uint32_t size)
{
    // A size chosen in full screen is ignored, not remembered for the window.
    if (runSettings.screenMode != 1 || size == runSettings.screenSize) return;
    uint32_t oldSize = runSettings.screenSize;
    runSettings.screenSize = size;
    resizeMainWindow();
    if (changeDisplay() != 1) {
        setGdiMode(1);
        showWindowSizeFailure();
        setGdiMode(0);
        // The old size is put back before the window is resized again, so the setting and its
        // check mark match the window.
        runSettings.screenSize = oldSize;
        resizeMainWindow();
        changeDisplay();
    }
    restartFrameTimer();
}

int setFormatWord(uint32_t& word, uint32_t value)
{
    // Choosing the value already set returns 0, so picking the current rate again does not
    // interrupt the sound.
    int changed = word != value;
    word = value;
    return changed;
}

}  // namespace

// The setting is the user's wish and the state is what the output does; both must hold before
// frames are paced by sound.
uint32_t soundActive() { return runSettings.sound != 0 && soundOutputState == 1; }

void pauseIfSoundOn()
{
    if (runSettings.sound == 1) pauseSoundOutput();
}

void resumeIfSoundOn()
{
    // Each reason for silence must be over, so callers may call this freely: closing a dialog over
    // a paused game leaves it silent.
    if (runSettings.sound == 1 && !paused && appActive && !gdiMode && !sizeMoveLoop) resumeSoundOutput();
}

void startSoundForMachine(int userAsked)
{
    // With sound off no output is held open: the device would go on mixing and feeding the card
    // silence for nothing (about a hundredth of a core under Wine). Sound on opens it.
    if (!runSettings.sound) return;
    startSoundOutput();
    if (soundOutputState == 1) {
        soundFailureShown = 0;
        return;
    }
    // The setting goes off with the failure, so the menu shows Sound Off and later starts return
    // early until the user turns it on again.
    runSettings.sound = 0;
    // A user's own request is always answered. An automatic start stays quiet after the first
    // failure, for example when Sound On was chosen with no machine loaded and a ROM is started
    // later.
    if (userAsked || !soundFailureShown) showSoundOutputFailure();
    soundFailureShown = 1;
}

int startRom(const char* path)
{
    const int started = startMachine(path);
    // A start puts away the notice of the machine before it, and forgets held hot keys.
    clearNotice();
    if (!started) {
        setError(ERROR_FILE_OPEN);
        showError(shellOwnerWindow());
        clearError();
        // A machine that ran before is gone: its stream would only repeat its last buffer.
        stopSoundOutput();
        return 0;
    }
    clearHotKeys();
    paused = 0;
    // An output left from the previous machine is closed first; the new one opens only if sound is
    // on.
    stopSoundOutput();
    startSoundForMachine(0);
    return 1;
}

// The index is the menu's position, and menuItemChecked must use the same numbering. An unknown
// index gives a count of 0 along with the null pointer, so a loop over the count does nothing.
const int* menuCheckIds(int index, int* count)
{
    switch (index) {
    case 0: return idsOf(FILE_CHECKS, count);
    case 1: return idsOf(FRAME_SKIP_CHECKS, count);
    case 2: return idsOf(COUNTRY_CHECKS, count);
    case 3: return idsOf(SCREEN_CHECKS, count);
    case 4: return idsOf(SOUND_CHECKS, count);
    default: *count = 0; return nullptr;
    }
}

int menuItemChecked(int index, int id)
{
    const RunSettings& s = runSettings;
    switch (index) {
    case 0: return id == CMD_PAUSE && paused == 1;
    // The offset from the first id is the setting itself: frameSkip 3 checks the item
    // CMD_FRAME_SKIP_AUTO + 3.
    case 1: return id >= CMD_FRAME_SKIP_AUTO && id <= CMD_FRAME_SKIP_8 &&
                   s.frameSkip == static_cast<uint32_t>(id - CMD_FRAME_SKIP_AUTO);
    case 2: return id >= CMD_COUNTRY_AUTO && id <= CMD_COUNTRY_EUROPE &&
                   ioCountry == static_cast<uint32_t>(id - CMD_COUNTRY_AUTO);
    case 3:
        switch (id) {
        case CMD_FULL_SCREEN: return s.screenMode == 0;
        case CMD_WINDOW: return s.screenMode == 1;
        case CMD_SIZE_FIT: return s.sizeFit == 1;
        case CMD_COLOR_555: return s.highColorMode == 0;
        case CMD_COLOR_565: return s.highColorMode == 1;
        case CMD_LAYER_A: return (layerMask & 1) != 0;
        case CMD_LAYER_B: return (layerMask & 2) != 0;
        case CMD_LAYER_SPRITE: return (layerMask & 4) != 0;
        case CMD_LAYER_WINDOW: return (layerMask & 8) != 0;
        case CMD_SPRITE_OVER: return s.spriteOverEmulation == 1;
        case CMD_QUALITY_LOW: return s.drawQuality == 0;
        case CMD_QUALITY_HIGH: return s.drawQuality == 1;
        default:
            // Sizes count from 1, hence the + 1, which mirrors the one in runMenuCommand.
            return id >= CMD_SIZE_1 && id <= CMD_SIZE_4 && s.screenSize == static_cast<uint32_t>(id - CMD_SIZE_1 + 1);
        }
    case 4:
        switch (id) {
        case CMD_SOUND_OFF: return s.sound == 0;
        case CMD_SOUND_ON: return s.sound == 1;
        case CMD_MONO: return s.soundMode == 0;
        case CMD_STEREO: return s.soundMode == 1;
        case CMD_RATE_11025: return s.soundRate == 0;
        case CMD_RATE_22050: return s.soundRate == 1;
        case CMD_RATE_44100: return s.soundRate == 2;
        case CMD_GYM_START: return gymLogging != 0;
        case CMD_GYM_STOP: return gymLogging == 0;
        case CMD_GYM_PCM: return gymLogPcm > 0;
        default: return 0;
        }
    default: return 0;
    }
}

// Returns nonzero only when a sound format word changed. The id ranges are handled before the
// switch because their values are computed from the id.
int runMenuCommand(int id)
{
    RunSettings& s = runSettings;
    if (id >= CMD_FRAME_SKIP_AUTO && id <= CMD_FRAME_SKIP_8) {
        s.frameSkip = static_cast<uint32_t>(id - CMD_FRAME_SKIP_AUTO);
        return 0;
    }
    if (id >= CMD_COUNTRY_AUTO && id <= CMD_COUNTRY_EUROPE) {
        ioCountry = static_cast<uint32_t>(id - CMD_COUNTRY_AUTO);
        return 0;
    }
    if (id >= CMD_SIZE_1 && id <= CMD_SIZE_4) {
        changeWindowSize(static_cast<uint32_t>(id - CMD_SIZE_1 + 1));
        return 0;
    }
    switch (id) {
    case CMD_ABOUT:
        pauseIfSoundOn();
        setGdiMode(1);
        showAboutBox();
        setGdiMode(0);
        resumeIfSoundOn();
        return 0;
    case CMD_EXIT: postCloseWindow(); return 0;
    case CMD_LOAD_ROM: loadRomFromDialog(); return 0;
    case CMD_FREE_ROM:
        stopMachine();
        // runFrame presents nothing while no machine is loaded, so the blank picture has to be put
        // up here.
        presentBlankFrame(s.screenMode, s.screenSize);
        pauseSoundOutput();
        stopSoundOutput();
        return 0;
    case CMD_PAUSE:
        // Flips between 0 and 1: (0 - 1) & 1 is 1 and (1 - 1) & 1 is 0. The other toggles below
        // use the same form.
        paused = (paused - 1) & 1;
        if (paused) pauseSoundOutput();
        else resumeIfSoundOn();
        return 0;
    case CMD_RESET: {
        const uint32_t wasPaused = paused;
        // Cleared before the resume, which does nothing while paused is set.
        paused = 0;
        if (wasPaused) resumeIfSoundOn();
        resetMachine();
        clearHotKeys();
        if (s.sound == 1 && soundOutputState == 1) soundResetChips();
        return 0;
    }
    case CMD_FULL_SCREEN: enterFullScreen(); return 0;
    case CMD_WINDOW: enterWindow(); return 0;
    case CMD_SIZE_FIT: s.sizeFit = (s.sizeFit - 1) & 1; return 0;
    case CMD_COLOR_555: s.highColorMode = 0; return 0;
    case CMD_COLOR_565: s.highColorMode = 1; return 0;
    case CMD_SOUND_OFF: s.sound = 0; stopSoundOutput(); return 0;
    case CMD_SOUND_ON:
        // Must come before startSoundForMachine, which returns at once when the setting is 0. If
        // the output fails to open, that call sets it back to 0 and the resume below has no
        // effect.
        s.sound = 1;
        // Sound output that could not be opened is tried again; it says so if it still cannot.
        if (machineLoaded && soundOutputState != 1) startSoundForMachine(1);
        resumeIfSoundOn();
        return 0;
    case CMD_MONO: return setFormatWord(s.soundMode, 0);
    case CMD_STEREO: return setFormatWord(s.soundMode, 1);
    case CMD_RATE_11025: return setFormatWord(s.soundRate, 0);
    case CMD_RATE_22050: return setFormatWord(s.soundRate, 1);
    case CMD_RATE_44100: return setFormatWord(s.soundRate, 2);
    case CMD_GYM_START: startGymLog(); return 0;
    case CMD_GYM_STOP: stopGymLog(); return 0;
    case CMD_KEY_SETTING:
        pauseIfSoundOn();
        setGdiMode(1);
        openKeySettingDialog();
        setGdiMode(0);
        resumeIfSoundOn();
        return 0;
    case CMD_SPRITE_OVER: s.spriteOverEmulation = (s.spriteOverEmulation - 1) & 1; return 0;
    case CMD_GYM_PCM: gymLogPcm = (gymLogPcm - 1) & 1; return 0;
    case CMD_QUALITY_LOW: setDrawQuality(0); return 0;
    case CMD_QUALITY_HIGH: setDrawQuality(1); return 0;
    // Each layer owns one bit, flipped by XOR: from 0xFF, the sprite command gives 0xFB, and a
    // second use restores 0xFF. runFrame receives the mask with the next frame.
    case CMD_LAYER_A: layerMask ^= 1; return 0;
    case CMD_LAYER_B: layerMask ^= 2; return 0;
    case CMD_LAYER_SPRITE: layerMask ^= 4; return 0;
    case CMD_LAYER_WINDOW: layerMask ^= 8; return 0;
    default: return 0;
    }
}

// The command stands first in the condition so that it runs even when sound is inactive; a format
// changed then is just stored.
void handleMenuCommand(int id)
{
    // A restart rebuilds the stream for the new format; it needs running sound output.
    if (runMenuCommand(id) && soundActive()) restartSoundOutput();
}
