// The Windows shell's operations that the menu commands call. taluven.exe defines them over the
// window, DirectDraw, DirectSound and the dialogs; the front end's tests define recording fakes.
#pragma once
#include <cstdint>

// Sound output around ROM loads and menu commands. Each acts only while sound output runs.
void startSoundOutput();
void stopSoundOutput();
void restartSoundOutput();
void pauseSoundOutput();
void resumeSoundOutput();

// Says that no sound output could be opened: the program runs on without sound.
void showSoundOutputFailure();
void showAboutBox();
void postCloseWindow();
// The "Rom Open" dialog; path (256 bytes) is empty when it was cancelled.
void chooseRomFile(char* path);
void presentBlankFrame(uint32_t screenMode, uint32_t screenSize);
// Sets the display up again for the current screenMode: 1 done, 0 refused.
int changeDisplay();
// Resizes the main window for screenSize, when the application is active and not minimised.
void resizeMainWindow();
void restartFrameTimer();
void setGdiMode(uint32_t on);
void showWindowSizeFailure();
void showFullScreenRefused();
void openKeySettingDialog();
void startGymLog();
void stopGymLog();
// The main window as the owner of message boxes, or none.
void* shellOwnerWindow();
