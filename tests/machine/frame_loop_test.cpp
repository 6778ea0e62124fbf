// The frame loop: a batch of frames in the draw quality's mode, the GYM log's frame ends, a halt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "m68k/m68k.h"
#include "machine/frame_loop.h"
#include "machine/machine.h"
#include "sound/gym_log.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/support.h"

namespace {

class FrameBatchTest : public MachineTest {};

TEST_F(FrameBatchTest, RunsEachFrameOfTheBatchInTheDrawQualitysMode)
{
    ASSERT_EQ(start(makeRom({0x60FE})), 1);  // bra.s *
    uint16_t before = frameCount;
    EXPECT_EQ(runEmulatedFrames(3, 0, 0), 0);
    EXPECT_EQ(static_cast<uint16_t>(frameCount - before), 3);
    EXPECT_EQ(frameLineMode, 0u);
    EXPECT_EQ(runEmulatedFrames(2, 0, 1), 0);
    EXPECT_EQ(static_cast<uint16_t>(frameCount - before), 5);
    EXPECT_EQ(frameLineMode, 1u);
    EXPECT_EQ(runEmulatedFrames(0, 0, 0), 0);
    EXPECT_EQ(static_cast<uint16_t>(frameCount - before), 5);
    EXPECT_EQ(frameLineMode, 1u) << "no frame ran: the last latched mode stays";
}

// Without sound output the batch still closes each emulated frame in the GYM log.
TEST_F(FrameBatchTest, EveryFrameEndsInTheGymLogAlsoWithSoundOff)
{
    ASSERT_EQ(start(makeRom({0x60FE})), 1);
    TempDir temp;
    const std::string path = temp.path() + "/frames.gym";
    ASSERT_EQ(gymLogOpenFile(path.c_str()), 1);
    EXPECT_EQ(runEmulatedFrames(3, 0, 0), 0);
    EXPECT_EQ(runEmulatedFrames(2, 0, 1), 0);
    gymLogClose();
    EXPECT_EQ(readFileBytes(path), std::vector<uint8_t>(5, 0x00)) << "five frames, five end-of-frame records";
}

// The per-frame function shows a halt only after the batch: the frames after the unknown opcode
// still run.
TEST_F(FrameBatchTest, AnUnknownOpcodeLetsTheRestOfTheBatchRun)
{
    ASSERT_EQ(start(makeRom({0x4AFC, 0x60FE})), 1);  // a word with no handler, then bra.s *
    uint16_t before = frameCount;
    EXPECT_EQ(runEmulatedFrames(4, 0, 1), 0);
    EXPECT_EQ(static_cast<uint16_t>(frameCount - before), 4);
    EXPECT_EQ(m68kIsHalted(), 1u);
    EXPECT_EQ(errorCode, ERROR_CPU);
}

}  // namespace
