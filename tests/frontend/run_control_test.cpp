// Frame timing rules, the F12 hot key, the notice countdown, the frame batch and the font layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/font.h"
#include "frontend/run_control.h"
#include "frontend/settings.h"
#include "m68k/m68k.h"
#include "machine/machine.h"
#include "platform/host.h"
#include "sound/sound.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/support.h"

namespace {

// The pacing over scripted timer ticks: one tick a millisecond.
class FrameTimingTest : public ::testing::Test {
protected:
    // The pacing reads its time through frameTicks, so a test moves time by changing the count and
    // no real time passes. restartFramePacing sets tick 0 as the base with one frame due at once.
    // From then on the frames due by tick t are t * 59922 / 1000000, rounded down, plus that first
    // one.
    void SetUp() override
    {
        ticks = new TickCounter(0);
        frameTicks = ticks;
        runSettings.frameSkip = 0;
        soundFps = 0;
        restartFramePacing(0, consoleFramesPerKilosecond);
    }
    void TearDown() override
    {
        // The pointer is cleared before the counter is deleted, so the pacing is not left with a
        // freed object. The FrameTimingWithoutTimer test relies on the null case being handled.
        frameTicks = nullptr;
        delete ticks;
        runSettings.frameSkip = 0;
        soundFps = 0;
    }
    void advance(uint32_t n) { ticks->count += n; }
    // Runs the loop's rule tick by tick for `ms` ticks: a batch whenever one is due. Returns the
    // frames run; the ticks at which batches ran go to batchTicks.
    uint32_t runFor(uint32_t ms, uint32_t soundOn = 0)
    {
        uint32_t frames = 0;
        // The check comes before the tick moves on, so a run of ms ticks looks at the first tick
        // but not at the one it ends on. A frame due exactly at the end is still waiting when
        // runFor returns.
        for (uint32_t i = 0; i < ms; ++i) {
            if (isFrameDue(soundOn)) {
                batchTicks.push_back(ticks->count);
                frames += takeBatchFrames(soundOn);
            }
            advance(1);
        }
        return frames;
    }
    TickCounter* ticks;
    std::vector<uint32_t> batchTicks;
};

TEST_F(FrameTimingTest, SoundOffRunsTheConsolesFrameRateOverTheLongRun)
{
    // 60 s of ticks: 59.922 frames a second, one frame at the start.
    EXPECT_EQ(runFor(60000), 3596u);
    ASSERT_EQ(batchTicks.size(), 3596u) << "one frame a batch";
    // Each frame comes one frame period (16.69 ms) after the last, to the tick.
    for (size_t i = 1; i < batchTicks.size(); ++i) {
        // Frame n falls due at n * 16.69 ms rounded up to a whole tick: 0, 17, 34, 51, 67. The
        // rounding starts from the base each time and does not add up, so the gaps vary between 16
        // and 17 while the average stays exact.
        const uint32_t gap = batchTicks[i] - batchTicks[i - 1];
        ASSERT_TRUE(gap == 16 || gap == 17) << "gap " << gap << " before batch " << i;
    }
}

TEST_F(FrameTimingTest, SoundOnRunsSixtyFramesASecond)
{
    soundFps = 60;
    // The last tick looked at is 59999, by which 3599 periods have passed; with the frame at the
    // start that makes 3600. Tick 60000 brings the next one.
    EXPECT_EQ(runFor(60000, 1), 3600u);
    EXPECT_EQ(isFrameDue(1), 1) << "frame 3601 is due at 60 s";
}

TEST_F(FrameTimingTest, TheRateFollowsTheSoundSetting)
{
    soundFps = 60;
    runFor(1000, 1);
    EXPECT_EQ(paceFrameRate, 60000u);
    // isFrameDue is more than a query: when the sound argument asks for another rate than the one
    // in use, it restarts the pacing at the current tick. Here the rate goes from 60 * 1000 frames
    // a kilosecond to the console's, with tick 1000 as the new base.
    EXPECT_EQ(isFrameDue(0), 1) << "a change of rate starts afresh with a frame due";
    EXPECT_EQ(paceFrameRate, consoleFramesPerKilosecond);
    EXPECT_EQ(paceBaseTick, 1000u);
}

TEST_F(FrameTimingTest, FixedSkipRunsItsCountEveryItsFramePeriods)
{
    runSettings.frameSkip = 3;
    EXPECT_EQ(isFrameDue(0), 0) << "one frame due is not three";
    // With a fixed skip a batch waits until its full count is due. The first three frames are due
    // at tick 34, since one was due at the start, and later batches follow every 50.07 ms. By tick
    // 9999, 600 frames are due, which makes 200 batches of 3.
    const uint32_t frames = runFor(10000);
    EXPECT_EQ(frames % 3, 0u);
    EXPECT_EQ(frames, 3u * (batchTicks.size()));
    EXPECT_NEAR(frames, 599.22, 3.0);
    for (size_t i = 1; i < batchTicks.size(); ++i) {
        const uint32_t gap = batchTicks[i] - batchTicks[i - 1];
        ASSERT_TRUE(gap == 50 || gap == 51) << gap;
    }
}

TEST_F(FrameTimingTest, AutomaticSkipRunsTheFramesDueUpToEight)
{
    EXPECT_EQ(takeBatchFrames(0), 1u) << "the first frame is due at once";
    EXPECT_EQ(isFrameDue(0), 0);
    EXPECT_EQ(takeBatchFrames(0), 0u);
    // At tick 51 three periods have passed, so four frames have come due since the start and one
    // of them is taken: three remain.
    advance(51);  // three frame periods: the machine was busy
    EXPECT_EQ(takeBatchFrames(0), 3u);
    // At tick 251 sixteen frames have come due and four are taken, which leaves twelve. A batch
    // takes at most eight, and a backlog this small is kept for the next batch.
    advance(200);  // twelve
    EXPECT_EQ(takeBatchFrames(0), 8u);
    EXPECT_EQ(framesDueBy(ticks->count), 4u) << "the rest stays due: the pacing catches up";
    // At tick 1251 the count is 75 with 12 taken, so 63 are due. Eight run and the other 55 are
    // given up, otherwise a slow machine would carry an ever-growing debt.
    advance(1000);  // a machine far too slow: what a batch cannot run is dropped
    EXPECT_EQ(takeBatchFrames(0), 8u);
    EXPECT_EQ(framesDueBy(ticks->count), 0u);
}

TEST_F(FrameTimingTest, ShiftsHoldFramesBackOrBringThemForward)
{
    takeBatchFrames(0);
    // A negative shift puts the pacing in credit: at tick 17 one frame has come due and one is
    // held back, which leaves none, and the next arrives at tick 34. A positive shift adds frames
    // that can be taken without time passing.
    shiftFramePacing(-1);
    advance(17);
    EXPECT_EQ(isFrameDue(0), 0) << "held back by one frame period";
    advance(17);
    EXPECT_EQ(isFrameDue(0), 1);
    takeBatchFrames(0);
    shiftFramePacing(2);
    EXPECT_EQ(takeBatchFrames(0), 2u) << "two brought forward, due at once";
}

TEST_F(FrameTimingTest, TheWakeTickIsTheFirstAtWhichTheFramesAreDue)
{
    takeBatchFrames(0);
    // The wake tick is rounded up: one period is 16.69 ms, so at tick 16 the frame is not yet due.
    // Rounding down would wake the loop too early, with nothing to run.
    const uint32_t wake = tickWhenDue(1);
    EXPECT_EQ(wake, 17u);
    advance(wake - 1);
    EXPECT_EQ(isFrameDue(0), 0);
    advance(1);
    EXPECT_EQ(isFrameDue(0), 1);
    // The count starts from the last frame taken, not from the current tick. isFrameDue takes
    // nothing, so three frames are still measured from tick 0: 50.07 rounded up is 51.
    EXPECT_EQ(tickWhenDue(3), 51u);
}

TEST_F(FrameTimingTest, TheTickDifferenceWrapsAround)
{
    // The counter passes zero after 16 ticks. The base has to be set to the same tick, because
    // with the base of 0 from SetUp the elapsed time would already be almost the whole 32-bit
    // range.
    ticks->count = 0xFFFFFFF0;
    restartFramePacing(0xFFFFFFF0, consoleFramesPerKilosecond);
    EXPECT_EQ(runFor(1000), 60u);
}

TEST_F(FrameTimingTest, LongRunsKeepTheirPaceAcrossTheKilosecondRebase)
{
    // Twenty minutes: the base moves on by whole kilo-seconds without losing a frame.
    uint32_t frames = 0;
    // A step of 16 ms is shorter than a frame period, so a call finds at most one new frame and
    // the limit of eight never hides a lost one.
    for (uint32_t t = 0; t < 1200000; t += 16) {
        frames += takeBatchFrames(0);
        advance(16);
    }
    frames += takeBatchFrames(0);
    // The product is about 7.2e10 and needs 64 bits. Divided, it gives 71906 whole periods, plus
    // the frame at the start.
    EXPECT_EQ(frames, uint32_t{1200000ull * 59922 / 1000000 + 1});
    // In 1000000 ms exactly 59922 frames come due, with no fraction left, so moving the base by
    // that span and the count by that number changes no later due tick. It also keeps the elapsed
    // time small enough to multiply.
    EXPECT_EQ(paceBaseTick, 1000000u);
}

TEST(FrameTimingWithoutTimer, FramesStayDueAndNoneRun)
{
    frameTicks = nullptr;
    runSettings.frameSkip = 0;
    // Without a tick source a frame is reported due but the batch is empty, so a caller must cope
    // with a due batch of zero frames.
    EXPECT_EQ(isFrameDue(0), 1);
    EXPECT_EQ(takeBatchFrames(0), 0u);
}

// The main loop's look after serving messages.
class LoopStepTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ticks = new TickCounter(0);
        frameTicks = ticks;
        runSettings.frameSkip = 0;
        soundFps = 0;
        paused = 0;
        appActive = 1;
        gdiMode = 0;
        sizeMoveLoop = 0;
        noticeFrames = 0;
        // Cleared so that the first look that times frames starts the pacing afresh at the current
        // tick, instead of carrying on from the base an earlier test left behind.
        framesWereTimed = 0;
        paceFrameRate = 0;
    }
    void TearDown() override
    {
        frameTicks = nullptr;
        delete ticks;
        appActive = 0;
        paused = 0;
        MachineTest::TearDown();
    }
    // One pass of the loop's decision with sound off. The return value says whether a step is to
    // be run now, and waitForTimer says whether the timer should end the wait or just a message.
    int look(uint32_t messagesSeen = 0) { return loopStepDue(0, messagesSeen, &waitForTimer); }
    TickCounter* ticks;
    // The value is neither 0 nor 1, so an expectation on it shows that loopStepDue wrote it.
    uint32_t waitForTimer = 9;
};

TEST_F(LoopStepTest, WithoutAMachineOnlyMessagesWake)
{
    // Even a message brings no step when no machine is loaded, and no timer wake-up is asked for
    // either.
    EXPECT_EQ(look(1), 0);
    EXPECT_EQ(waitForTimer, 0u);
}

TEST_F(LoopStepTest, RunningWaitsForTheTimerUntilTheNextFrame)
{
    ASSERT_EQ(start(makeRom({0x60FE})), 1);
    ticks->count = 500;
    EXPECT_EQ(look(), 1) << "coming to the machine, a frame is due at once";
    EXPECT_EQ(paceBaseTick, 500u) << "the time before does not count";
    EXPECT_EQ(takeBatchFrames(0), 1u);
    EXPECT_EQ(look(), 0);
    EXPECT_EQ(waitForTimer, 1u);
    // The look that finds nothing due leaves the wake tick with the counter: base 500 plus the
    // first period, rounded up to 17.
    EXPECT_EQ(ticks->wakeTick, 517u);
    ticks->count = 517;
    EXPECT_EQ(look(), 1);
}

TEST_F(LoopStepTest, TheWaitEndsAtTheWakeTick)
{
    ASSERT_EQ(start(makeRom({0x60FE})), 1);
    // Near the counter's wrap too: the distance is what counts, not the ticks' order.
    for (const uint32_t startTick : {500u, 0xFFFFFFF8u}) {
        ticks->count = startTick;
        // Makes the next look take startTick as its base. In the second round the wake tick is
        // 0xFFFFFFF8 + 17, which wraps to 9, so it is smaller than the current tick and a plain
        // comparison would call it past.
        framesWereTimed = 0;
        ASSERT_EQ(look(), 1);
        ASSERT_EQ(takeBatchFrames(0), 1u);
        ASSERT_EQ(look(), 0);
        ASSERT_EQ(waitForTimer, 1u);
        EXPECT_EQ(frameWaitMs(waitForTimer), 17u) << "the next frame is 16.69 ms away";
        ticks->count = startTick + 10;
        EXPECT_EQ(frameWaitMs(waitForTimer), 7u);
        ticks->count = startTick + 17;
        EXPECT_EQ(frameWaitMs(waitForTimer), 0u) << "due: no wait";
        // The wake tick lies 23 ticks back. Read as unsigned, that distance would be 4294967273
        // ms, so it has to be judged as signed.
        ticks->count = startTick + 40;
        EXPECT_EQ(frameWaitMs(waitForTimer), 0u) << "late: no wait, not a wait of nearly 50 days";
        ASSERT_EQ(look(), 1);
    }
    EXPECT_EQ(frameWaitMs(0), waitForever) << "no wake-up wanted: only a message ends the wait";
    paused = 1;
    ASSERT_EQ(look(), 0);
    EXPECT_EQ(frameWaitMs(waitForTimer), waitForever) << "paused";
}

TEST_F(LoopStepTest, PausedOnlyAMessageOrTheNoticeBringsAPicture)
{
    ASSERT_EQ(start(makeRom({0x60FE})), 1);
    paused = 1;
    ticks->count = 10000;
    EXPECT_EQ(look(), 0) << "nothing changed: no render, no present";
    EXPECT_EQ(waitForTimer, 0u) << "and no timer wake-ups";
    // While paused the wake tick is moved far ahead, so a timer that watches it stays quiet. The
    // signed difference keeps the check right across the counter's wrap.
    EXPECT_GT(static_cast<int32_t>(ticks->wakeTick - ticks->count), 1000000)
        << "no wake tick comes";
    EXPECT_EQ(look(1), 1) << "a message may have changed what is shown";
    // A notice on screen has to count down even while paused, so it brings timed frames back: one
    // is due at once, then the loop waits by the timer as it does when running.
    noticeFrames = 10;
    EXPECT_EQ(look(), 1) << "the notice counts down by the timer";
    EXPECT_EQ(takeBatchFrames(0), 1u);
    EXPECT_EQ(look(), 0);
    EXPECT_EQ(waitForTimer, 1u);
}

TEST_F(LoopStepTest, InTheBackgroundMenusAndMovesNoFramesAreTimed)
{
    ASSERT_EQ(start(makeRom({0x60FE})), 1);
    // Each row breaks one condition of emulationRuns. Unlike a pause, where a message brings a
    // step, these states give none even with a message.
    const struct { uint32_t active, gdi, move; } states[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    for (const auto& state : states) {
        appActive = state.active;
        gdiMode = state.gdi;
        sizeMoveLoop = state.move;
        EXPECT_EQ(emulationRuns(), 0u);
        EXPECT_EQ(look(1), 0);
        EXPECT_EQ(waitForTimer, 0u);
    }
    appActive = 1;
    gdiMode = 0;
    sizeMoveLoop = 0;
    // The looks above noted that frames were not being timed, so this one starts the pacing at
    // tick 90000. Without that the long gap would count as backlog and fill a batch of eight.
    ticks->count = 90000;
    EXPECT_EQ(look(), 1);
    EXPECT_EQ(takeBatchFrames(0), 1u) << "back from the menu: one frame, not a batch for the time away";
}

// The picture is compared row by row with the last: only the shown bytes of each row count.
TEST(Presents, APictureIsNewWhenAnyShownByteDiffers)
{
    constexpr uint32_t pitch = 16, rowBytes = 12, rows = 4;
    std::vector<uint8_t> pixels(pitch * rows, 0x11);
    // The kept picture is shared state, so it is dropped first; otherwise the result of the first
    // comparison would depend on an earlier test.
    forgetPicture();
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 1u) << "nothing kept yet";
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 0u) << "the same picture";
    pixels[3 * pitch + rowBytes - 1] = 0x22;  // the last shown byte of the last row
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 1u);
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 0u) << "the copy took the change";
    pixels[pitch + rowBytes] = 0x33;  // past the shown bytes, in the pitch's padding
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 0u);
    pixels[0] = 0x44;
    // The comparison must not stop at the first row that differs. If row 0 alone were copied, row
    // 2 would still differ from the kept picture, and the next call would report a new one again.
    pixels[2 * pitch] = 0x44;  // two rows differ: both are kept
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 1u);
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes, rows), 0u);
    // The 8 bytes now shown in each row are unchanged, so it is the different width itself that
    // makes the picture count as new.
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes - 4, rows), 1u) << "another width: new";
    forgetPicture();
    EXPECT_EQ(notePictureRows(pixels.data(), pitch, rowBytes - 4, rows), 1u) << "forgotten: new";
}

// Frame after frame: a still picture is presented once, and again only when the notice comes or
// goes, the layout changes or the window asks for it.
TEST(Presents, AStillPictureIsPresentedOnlyWhenSomethingElseChanged)
{
    forgetPicture();
    // Each row is one frame: the three arguments of takePresentDue, whether the window asked for a
    // present, and the expected answer. The layout numbers have no meaning here beyond being equal
    // to or different from the row before.
    const struct { uint32_t changed, notice, layout, wanted, presented; const char* why; } frames[] = {
        {1, 0, 4, 0, 1, "the first picture"},
        {0, 0, 4, 0, 0, "still"},
        {0, 0, 4, 0, 0, "still"},
        {1, 0, 4, 0, 1, "a new picture"},
        {0, 0, 4, 0, 0, "still"},
        {0, 1, 4, 0, 1, "the notice comes up"},
        {0, 1, 4, 0, 1, "the notice is drawn again"},
        {0, 0, 4, 0, 1, "the notice is gone from the picture"},
        {0, 0, 4, 0, 0, "still"},
        {0, 0, 6, 0, 1, "the H32 picture is fitted to the window"},
        {0, 0, 6, 0, 0, "still"},
        {0, 0, 8, 0, 1, "the window's scale"},
        {0, 0, 8, 1, 1, "painted over"},
        {0, 0, 8, 0, 0, "still"},
    };
    int i = 0;
    for (const auto& f : frames) {
        if (f.wanted) presentWanted = 1;
        EXPECT_EQ(takePresentDue(f.changed, f.notice, f.layout), f.presented) << "frame " << i << ": " << f.why;
        // Taking the answer also uses up the request, so one request gives one present. That is
        // why the row after "painted over" is still again.
        EXPECT_EQ(presentWanted, 0u) << "frame " << i;
        ++i;
    }
}

TEST(HotKeys, AHeldKeyTriggersOnceThenFromTheThirtiethCall)
{
    clearHotKeys();
    std::vector<int> triggered;
    // Bit 7 says the key is down and bit 0 is its toggle state. trackHotKey counts the calls for
    // which bit 7 is set, and the key triggers at a count of 1 and again from 30 on. A call that
    // finds it up sets the count back to 0.
    hotKeyState[vkF12] = 0x80;
    for (int call = 1; call <= 32; ++call) {
        trackHotKey(vkF12);
        if (isHotKeyTriggered(vkF12)) triggered.push_back(call);
    }
    EXPECT_EQ(triggered, (std::vector<int>{1, 30, 31, 32}));
    hotKeyState[vkF12] = 0x01;  // toggle bit only: up
    trackHotKey(vkF12);
    EXPECT_EQ(isHotKeyTriggered(vkF12), 0);
    EXPECT_EQ(hotKeyHoldCounts[vkF12], 0);
    hotKeyState[vkF12] = 0x81;
    trackHotKey(vkF12);
    EXPECT_EQ(isHotKeyTriggered(vkF12), 1) << "pressed again";
    clearHotKeys();
    EXPECT_EQ(isHotKeyTriggered(vkF12), 0);
}

// A scripted keyboard: what the window system would report, and how often it was asked.
uint8_t scriptedKeys[hotKeyCount];
int keyReads = 0;
// Passed to updateHotKeysFrom in place of the window system's read. It has to fill the whole table
// of hotKeyCount bytes.
void readScriptedKeys(uint8_t* state)
{
    std::memcpy(state, scriptedKeys, hotKeyCount);
    ++keyReads;
}

TEST(HotKeys, TheKeyStateIsReadAgainOnlyAfterAMessageOrAClear)
{
    std::memset(scriptedKeys, 0, sizeof scriptedKeys);
    clearHotKeys();
    keyReads = 0;
    scriptedKeys[vkF12] = 0x80;
    updateHotKeysFrom(readScriptedKeys);
    EXPECT_EQ(keyReads, 1) << "read after a clear";
    EXPECT_EQ(isHotKeyTriggered(vkF12), 1);
    // No message served: the key is still held as last read, and its repeat comes on time.
    std::vector<int> triggered;
    // The update above was the first call, so this loop starts at 2 and the repeat appears at
    // calls 30 and 31. The hold count rises with each update, whether or not the keys are read
    // again.
    for (int call = 2; call <= 31; ++call) {
        updateHotKeysFrom(readScriptedKeys);
        if (isHotKeyTriggered(vkF12)) triggered.push_back(call);
    }
    EXPECT_EQ(keyReads, 1) << "no message, no read";
    EXPECT_EQ(triggered, (std::vector<int>{30, 31}));
    // The release comes with a message: the next update reads it.
    scriptedKeys[vkF12] = 0x01;
    keyStateStale = 1;
    updateHotKeysFrom(readScriptedKeys);
    EXPECT_EQ(keyReads, 2);
    EXPECT_EQ(isHotKeyTriggered(vkF12), 0);
    EXPECT_EQ(hotKeyHoldCounts[vkF12], 0);
    // A key held through a clear (a reset) is read again, and counts as a new press.
    scriptedKeys[vkF12] = 0x80;
    keyStateStale = 1;
    updateHotKeysFrom(readScriptedKeys);
    // Both the hold count and the last read are forgotten. The next update therefore reads without
    // a message, the fourth read in all, and counts the held key as 1. Without the clear the count
    // would be 2, which does not trigger.
    clearHotKeys();
    updateHotKeysFrom(readScriptedKeys);
    EXPECT_EQ(keyReads, 4);
    EXPECT_EQ(isHotKeyTriggered(vkF12), 1);
    EXPECT_EQ(hotKeyHoldCounts[vkF12], 1);
    clearHotKeys();
}

// Keeps a copy of the text, so the record does not depend on the caller's pointer after the call
// returns.
struct DrawnText {
    std::string text;
    int32_t x, y;
};
std::vector<DrawnText> drawnTexts;
void recordText(const char* text, int32_t x, int32_t y) { drawnTexts.push_back({text, x, y}); }

TEST(Notice, DrawQualityToggleShowsItsNoticeFor180Frames)
{
    drawnTexts.clear();
    runSettings.drawQuality = 1;
    // An argument of -1 switches to the other quality, while 0 sets the low one directly, as the
    // end of the test shows.
    setDrawQuality(-1);
    EXPECT_EQ(runSettings.drawQuality, 0u);
    EXPECT_EQ(noticeFrames, 180);
    // The second argument is the number of frames that have passed: 180 - 100 leaves 80. The first
    // argument moves the text, from x 8 when it is 0 to x 40 when it is 1.
    drawNotice(0, 100, recordText);
    EXPECT_EQ(noticeFrames, 80);
    setDrawQuality(-1);
    EXPECT_EQ(runSettings.drawQuality, 1u);
    drawNotice(1, 8, recordText);
    noticeFrames = 5;
    // Five frames are left and eight have passed. The text is still drawn this once, because the
    // notice was up when the call began; the next call finds 0 and draws nothing, so three texts
    // are recorded from four calls.
    drawNotice(0, 8, recordText);
    EXPECT_EQ(noticeFrames, 0) << "floored at zero";
    drawNotice(0, 8, recordText);
    ASSERT_EQ(drawnTexts.size(), 3u);
    EXPECT_EQ(drawnTexts[0].text, "DRAW QUALITY LOW");
    EXPECT_EQ(drawnTexts[0].x, 8);
    EXPECT_EQ(drawnTexts[0].y, 216);
    EXPECT_EQ(drawnTexts[1].text, "DRAW QUALITY HIGH");
    EXPECT_EQ(drawnTexts[1].x, 40);
    setDrawQuality(0);
    EXPECT_EQ(runSettings.drawQuality, 0u);
    // The notice is a global, so it is taken down again for the tests that follow.
    setNotice(0);
}

// --- the font -------------------------------------------------------------------------------------

struct MemorySurface {
    int32_t width, height;
    std::vector<uint32_t> pixels;
};

// A colour-keyed copy like the display host's: black source pixels are transparent.
void blitToMemory(const GlyphBlit& b, void* context)
{
    static std::vector<uint32_t> font;
    // The font is converted to 32 bits once, on the first blit, and kept for later ones.
    // buildFontBitmap must have run before that, or an empty font would be kept.
    if (font.empty()) {
        font.resize(fontWidth * fontHeight);
        fillFontPixels(reinterpret_cast<uint8_t*>(font.data()), fontWidth * 4, 32);
    }
    auto* surface = static_cast<MemorySurface*>(context);
    // Nothing is clipped here, so the caller has to place its text where each glyph fits inside
    // the surface.
    for (int32_t y = 0; y < b.srcBottom - b.srcTop; ++y)
        for (int32_t x = 0; x < b.srcRight - b.srcLeft; ++x) {
            uint32_t pixel = font[(b.srcTop + y) * fontWidth + b.srcLeft + x];
            if (pixel != 0) surface->pixels[(b.dstTop + y) * surface->width + b.dstLeft + x] = pixel;
        }
}

std::vector<GlyphBlit> blits;
void recordBlit(const GlyphBlit& b, void*) { blits.push_back(b); }

TEST(Font, GlyphRowsFitTheBitmapWithOneBlankColumnBetweenGlyphs)
{
    buildFontBitmap();
    // The first glyph of a row starts at column 0 and each next one after the width of the one
    // before plus 1. With widths of 3 and 4, for example, the offsets run 0, 4, 9. The last glyph
    // needs no blank column after it, so it may end at the bitmap's edge.
    for (int row = 0; row < glyphCount / glyphsPerRow; ++row) {
        int last = row * glyphsPerRow + glyphsPerRow - 1;
        EXPECT_EQ(glyphOffsets[row * glyphsPerRow], 0u);
        EXPECT_LE(glyphOffsets[last] + glyphWidths[last], static_cast<uint32_t>(fontWidth));
        for (int g = row * glyphsPerRow + 1; g <= last; ++g)
            EXPECT_EQ(glyphOffsets[g], glyphOffsets[g - 1] + glyphWidths[g - 1] + 1) << g;
    }
    // Every printable glyph but the blank has ink, and only inside its own cell.
    for (int g = 0; g < glyphCount; ++g) {
        int top = glyphRowTop + glyphRowPitch * (g / glyphsPerRow);
        int ink = 0;
        for (int y = 0; y < glyphHeight; ++y)
            for (uint32_t x = 0; x < glyphWidths[g]; ++x) ink += fontBitmap[top + y][glyphOffsets[g] + x] == fontInk;
        if (g == 0) EXPECT_EQ(ink, 0);
        else EXPECT_GT(ink, 0) << "glyph " << g;
    }
    int inkOutside = 0;
    for (int y = 0; y < fontHeight; ++y)
        for (int x = 0; x < fontWidth; ++x) {
            // The three glyph rows are 5 lines high and begin 8 lines apart. Ink on any other line
            // would belong to no glyph.
            bool inRow = (y >= 24 && y < 29) || (y >= 32 && y < 37) || (y >= 40 && y < 45);
            if (!inRow && fontBitmap[y][x] == fontInk) ++inkOutside;
        }
    EXPECT_EQ(inkOutside, 0);
}

TEST(Font, TextPlacesGlyphsSideBySideAndNewlinesReturnToTheStart)
{
    buildFontBitmap();
    blits.clear();
    layoutText("AB", 8, 216, recordBlit, nullptr);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].dstLeft, 8);
    EXPECT_EQ(blits[0].dstTop, 216);
    EXPECT_EQ(blits[0].dstRight, 12);
    EXPECT_EQ(blits[0].dstBottom, 221);
    EXPECT_EQ(blits[0].srcLeft, static_cast<int32_t>(glyphOffsets[33]));
    EXPECT_EQ(blits[0].srcTop, 32);
    EXPECT_EQ(blits[0].srcRight - blits[0].srcLeft, 4);
    EXPECT_EQ(blits[1].dstLeft, 13);
    EXPECT_EQ(blits[1].dstRight, 17);
    blits.clear();
    // A newline goes back to x 10 and down 6, to 26. The two bytes after it take no space, so '!'
    // is drawn at x 10; it is 1 wide, which puts '~' at 12. The byte 0xC8 is negative where char
    // is signed, so the range check must hold for that too.
    layoutText("a\n\x01\xC8!~", 10, 20, recordBlit, nullptr);
    ASSERT_EQ(blits.size(), 3u) << "characters outside 0x20-0x7F are skipped";
    EXPECT_EQ(blits[0].srcTop, 40);
    EXPECT_EQ(blits[1].dstLeft, 10);
    EXPECT_EQ(blits[1].dstTop, 26);
    EXPECT_EQ(blits[1].srcLeft, static_cast<int32_t>(glyphOffsets[1]));
    EXPECT_EQ(blits[2].dstLeft, 12);
    EXPECT_EQ(blits[2].srcLeft, static_cast<int32_t>(glyphOffsets[0x7E - 0x20]));
}

TEST(Font, DrawnTextIsWhiteOnWhatIsBelow)
{
    buildFontBitmap();
    // The background is neither black nor white, so a glyph's blank pixel that was copied by
    // mistake would show up as a change.
    MemorySurface surface{320, 240, std::vector<uint32_t>(320 * 240, 0x00123456)};
    layoutText("I-", 8, 216, blitToMemory, &surface);
    auto at = [&](int x, int y) { return surface.pixels[y * 320 + x]; };
    for (int y = 216; y < 221; ++y) EXPECT_EQ(at(8, y), 0x00FFFFFFu) << "I is one full column";
    EXPECT_EQ(at(9, 218), 0x00123456u) << "the blank column between glyphs";
    EXPECT_EQ(at(10, 218), 0x00FFFFFFu);
    EXPECT_EQ(at(10, 216), 0x00123456u) << "the background of a glyph is transparent";
}

TEST(Font, SurfaceFillByDepth)
{
    buildFontBitmap();
    int inkX = static_cast<int>(glyphOffsets[33]) + 1;  // 'A' top row: ".##."
    int inkY = 32;
    for (uint32_t depth : {16u, 24u}) {
        // The rows are spaced for 4 bytes a pixel but the depths here use 2 or 3, so the end of
        // each row must keep the 0xAA it was filled with. The depth of 32 is covered by
        // blitToMemory.
        std::vector<uint8_t> pixels(fontWidth * 4 * fontHeight, 0xAA);
        fillFontPixels(pixels.data(), fontWidth * 4, depth);
        uint32_t bytes = depth / 8;
        for (uint32_t i = 0; i < bytes; ++i) {
            EXPECT_EQ(pixels[inkY * fontWidth * 4 + inkX * bytes + i], 0xFF) << depth;
            EXPECT_EQ(pixels[inkY * fontWidth * 4 + (inkX - 1) * bytes + i], 0x00) << depth;
        }
        EXPECT_EQ(pixels[fontWidth * bytes], 0xAA) << "bytes past a row stay";
    }
    std::vector<uint8_t> untouched(fontWidth * fontHeight, 0xAA);
    fillFontPixels(untouched.data(), fontWidth, 8);
    EXPECT_EQ(untouched[0], 0xAA) << "no font for 8 bits";
}

}  // namespace
