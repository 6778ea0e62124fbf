// Run control: the frame timer's tick counter, when a frame batch is due and how many frames it
// runs, the batch itself (the per-frame sequence that the program and the headless runner
// share), the F12 hot key and the draw-quality notice.
#pragma once
#include <atomic>
#include <cstdint>

constexpr uint32_t frameTimerPeriodMs = 16;
constexpr uint32_t frameTimerResolutionMs = 2;
constexpr uint32_t maxBatchFrames = 8;
constexpr int32_t noticeDuration = 180;   // emulated frames
constexpr int vkF12 = 123;
constexpr uint16_t hotKeyRepeatCalls = 30;  // a held key triggers again from this call on
constexpr int hotKeyCount = 256;

// The frame timer's counter: the multimedia timer's thread increments count, the window thread
// reads it; both as one atomic 32-bit word.
class TickCounter {
public:
    explicit TickCounter(uint32_t startCount);
    ~TickCounter();
    void onTimer(uint32_t id);

    std::atomic<uint32_t> count;
    std::atomic<uint32_t> timerId;
};
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the tick count is read without a lock");

extern TickCounter* frameTicks;
extern uint32_t lastFrameTick;
extern uint32_t frameTimerRunning;
extern uint32_t paused;
extern uint32_t appActive;
extern uint32_t gdiMode;
extern uint32_t frameLineMode;
extern int32_t noticeFrames;
extern uint8_t hotKeyState[hotKeyCount];
extern uint8_t hotKeyEdges[hotKeyCount];
extern uint16_t hotKeyHoldCounts[hotKeyCount];

// 1 when a frame batch may run. Without a tick counter a batch is always due, so the loop keeps
// serving messages.
int isFrameDue(uint32_t soundOn);
// How many frames the next batch runs (sound pacing or elapsed ticks, at most 8, or frameSkip);
// marks the current tick as taken.
uint32_t takeBatchFrames(uint32_t soundOn);
// The batch: per frame the pad poll, the V-blank lines, the active lines of the draw quality
// (only the last frame latches for the renderer) and, with sound, the frame's samples.
// -1 as soon as a line loop reports the 68000 halted, else 0.
int runEmulatedFrames(uint32_t frames, uint32_t soundOn, uint32_t drawQuality);
// The renderer root for the surface depth; other depths draw nothing.
void renderLatchedFrame(uint32_t depth, uint32_t layerMask, uint32_t highColorMode);
// 1 when the last latched frame is H32 (line 0's register 12 bit 7 clear).
int latchedFrameIsH32();

void setDrawQuality(int value);  // -1 toggles
void setNotice(int32_t frames);
// Draws the notice, if one is up, with drawText at its place, then counts it down by the
// frames just run.
void drawNotice(int xShift, uint32_t framesRun, void (*drawText)(const char* text, int32_t x, int32_t y));

void trackHotKey(int vk);
uint8_t isHotKeyTriggered(int vk);
// clearNotice and clearHotKeys, the console's callbacks (platform/host.h), are defined with these.

// The empty function (defined with the 68000 handlers, which use it for CHK, NOP and RESET).
void doNothing();
