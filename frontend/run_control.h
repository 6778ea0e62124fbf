// Run control: the frame timer's tick counter, when a frame batch is due and how many frames it
// runs (the batch itself and the renderer root are machine/frame_loop.h), the F12 hot key and the
// draw-quality notice.
#pragma once
#include <cstdint>

// The frame timer's ticks are milliseconds of the multimedia timers' clock; frames fall due by
// the console's frame period, and the window thread's wait for messages ends at the millisecond
// at which the next one is due, so that each frame is shown within a millisecond of its time with
// one wake-up a frame and no timer thread.
constexpr uint32_t frameTimerPeriodMs = 1;
constexpr uint32_t frameTimerResolutionMs = 1;  // the system timer's resolution asked for while timing
constexpr uint32_t msPerKilosecond = 1000000;
constexpr uint32_t ticksPerKilosecond = msPerKilosecond / frameTimerPeriodMs;
static_assert(msPerKilosecond % frameTimerPeriodMs == 0, "a kilosecond is whole ticks");
// The NTSC console shows 59.92 frames a second; with sound on, frames are paced at the sound
// engine's frame rate (60 a second: a frame's samples are a sixtieth of the sample rate).
constexpr uint32_t consoleFramesPerKilosecond = 59922;
constexpr uint32_t maxBatchFrames = 8;
constexpr int32_t noticeDuration = 180;   // emulated frames
constexpr int vkF12 = 123;
constexpr uint16_t hotKeyRepeatCalls = 30;  // a held key triggers again from this call on
constexpr int hotKeyCount = 256;

// The frame timer's state, kept by the window thread: the tick count (milliseconds since the
// timer started) and the tick at which it wants to run again.
struct TickCounter {
    explicit TickCounter(uint32_t startCount);

    uint32_t count;
    uint32_t wakeTick;
};

extern TickCounter* frameTicks;
extern uint32_t frameTimerRunning;
// The frame pacing: frames fall due at paceFrameRate frames per 1000 s of ticks counted from
// paceBaseTick; paceFramesTaken is how many of them have run (or been dropped). 0 in
// paceFrameRate: to be restarted at the next look.
extern uint32_t paceBaseTick;
extern int64_t paceFramesTaken;
extern uint32_t paceFrameRate;
extern uint32_t framesWereTimed;  // frames were timed at the main loop's last look
extern uint32_t sizeMoveLoop;         // 1 while the user moves the window (the move/size loop)
extern uint32_t paused;
extern uint32_t appActive;
extern uint32_t gdiMode;
extern int32_t noticeFrames;
extern uint8_t hotKeyState[hotKeyCount];
extern uint8_t hotKeyEdges[hotKeyCount];
extern uint16_t hotKeyHoldCounts[hotKeyCount];

// The pacing's frame rate: the console's, or with sound on the sound engine's.
uint32_t pacingFrameRate(uint32_t soundOn);
// Starts the pacing afresh at `tick` for a frame rate, with one frame due at once.
void restartFramePacing(uint32_t tick, uint32_t framesPerKilosecond);
// Frames that have fallen due by `tick` and not been taken (0 when the pacing is ahead).
uint32_t framesDueBy(uint32_t tick);
// The first tick at which `frames` frames are due.
uint32_t tickWhenDue(uint32_t frames);
// Moves the pacing by whole frames: positive makes frames due sooner (the sound card asks for
// more), negative holds frames back.
void shiftFramePacing(int32_t frames);
// 1 when a frame batch may run: a frame is due (frameSkip of them with a fixed skip). Without a
// tick counter a batch is always due, so the loop keeps serving messages.
int isFrameDue(uint32_t soundOn);
// How many frames the next batch runs (the frames due, at most 8, or frameSkip), and marks them
// taken. A pacing more than a batch behind (a slow machine) drops the frames it cannot run.
uint32_t takeBatchFrames(uint32_t soundOn);
// 1 while emulation runs: a machine loaded, the application active, no menu, dialog or window
// move in progress, not paused.
uint32_t emulationRuns();
// The main loop's look after serving the waiting messages (messagesSeen: some were served):
// 1 when the idle step should run now; 0 when the loop waits, and *waitForTimer says whether
// the frame timer's wake-up (frameTicks->wakeTick, set here) is wanted or only messages.
// Running, a batch is due by the pacing; paused, only a message (something may have changed)
// or, while the notice counts down, a due frame brings a picture.
int loopStepDue(uint32_t soundOn, uint32_t messagesSeen, uint32_t* waitForTimer);
// The main loop's wait after a look: the milliseconds from the tick count to the wake tick (0 when
// it has come) when the look wanted the frame timer's wake-up, else waitForever (only a message
// ends the wait).
constexpr uint32_t waitForever = 0xFFFFFFFF;
uint32_t frameWaitMs(uint32_t waitForTimer);
// --- presents ---------------------------------------------------------------------------------
// A frame whose picture repeats the last one is not presented again: under Wine the present is
// most of the front end's work, and many cartridges show a still picture for seconds at a time.
// 1 to present the next frame whatever it shows: the window was painted over, moved or shown
// again, or the surfaces were made anew.
extern uint32_t presentWanted;
// Compares `rows` rows of rowBytes (pitch apart) with the copy kept of the last picture: 1 when
// they differ or no copy is kept, and the copy then takes them.
uint32_t notePictureRows(const uint8_t* pixels, uint32_t pitch, uint32_t rowBytes, uint32_t rows);
// The surface's pixels are gone or replaced: the next picture is new, and is presented.
void forgetPicture();
// 1 when the frame just drawn is presented: its picture changed, a notice is drawn over it or was
// over the last frame presented, the layout (the window's scale, the H32 fit, full screen) is not
// the last one presented, or presentWanted. Notes what a present shows and clears presentWanted.
uint32_t takePresentDue(uint32_t pictureChanged, uint32_t noticeDrawn, uint32_t layout);

// Applies the sound pacing's wish (soundFramesToRun: 1 in step, 0 ahead, more behind).
void applySoundPacing();
void setDrawQuality(int value);  // -1 toggles
void setNotice(int32_t frames);
// Draws the notice, if one is up, with drawText at its place, then counts it down by the
// frames just run.
void drawNotice(int xShift, uint32_t framesRun, void (*drawText)(const char* text, int32_t x, int32_t y));

void trackHotKey(int vk);
// The thread's key state changes only as its messages are served, and reading it is a request to
// the window system: it is read again (through readKeys, into hotKeyState) only when a message was
// served since the last read, or the hot keys were cleared; then F12 is tracked on it.
extern uint32_t keyStateStale;
void updateHotKeysFrom(void (*readKeys)(uint8_t* state));
uint8_t isHotKeyTriggered(int vk);
// The front end clears both after every start and reset of the machine (menu_commands.cpp).
void clearNotice();
void clearHotKeys();  // forget held hot keys (the key state is read again at the next update)
