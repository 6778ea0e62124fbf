// The streaming buffer's cursor arithmetic, which the program's DirectSound stream and the
// memory stream share: where an update may write, how much it copies and from where, and the
// bytes the play cursor has passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sound/sound_stream.h"
#include "sound/stream_cursors.h"
#include "tools/headless/memory_stream.h"

namespace {

// At 60 frames a second and 4 bytes per sample frame, one frame is 1470 bytes, and 12 * 1470 =
// 17640.
constexpr uint32_t ringBytes = 17640;  // 22050 Hz stereo: twelve frames

// One placement of the offset and the two cursors, all byte positions in the ring, with the number
// of bytes an update may write there.
struct SpaceCase {
    const char* what;
    uint32_t writeOffset, play, write;
    uint32_t space;
};

TEST(StreamCursors, FillSpaceRunsUpToThePlayCursorAndNeverIntoTheCommittedStretch)
{
    // An offset inside [play, write) gets 0; elsewhere the space is the distance forward to the
    // play cursor. From 17000 to 100 that is 640 bytes to the end plus 100 from the start, 740. At
    // the write cursor 1400 it is the whole ring less the 400 committed bytes.
    const SpaceCase cases[] = {
        {"inside the stretch the card is about to play", 1200, 1000, 1400, 0},
        {"behind the play cursor, through the buffer's end", 17000, 100, 500, 740},
        {"just behind the play cursor", 500, 1000, 1400, 500},
        {"at the play cursor: everything up to it is written", 1000, 1000, 1400, 0},
        {"at the write cursor: all but the committed stretch", 1400, 1000, 1400, ringBytes - 400},
        {"write cursor wrapped, offset before the end", 17300, 17000, 200, 0},
        {"write cursor wrapped, offset after the start", 100, 17000, 200, 0},
        {"write cursor wrapped, offset past it", 300, 17000, 200, 16700},
        {"write cursor wrapped, offset behind the play cursor", 16000, 17000, 200, 1000},
        {"cursors together (a stopped card)", 3000, 5000, 5000, 2000},
        {"offset at the buffer's last byte", ringBytes - 1, 0, 100, 1},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t space = soundStreamFillSpace(c.writeOffset, c.play, c.write, ringBytes);
        EXPECT_EQ(space, c.space);
        // What the space covers never reaches into [play, write).
        const uint32_t committed = soundStreamDistance(c.play, c.write, ringBytes);
        // A byte lies outside the committed stretch when its distance from the play cursor is at
        // least the stretch's length. With play 1000 and write 1400, byte 1400 is at distance 400
        // and just passes. The stride of 97 samples the space instead of visiting each byte.
        for (uint32_t k = 0; k < space; k += 97) {
            const uint32_t at = (c.writeOffset + k) % ringBytes;
            EXPECT_GE(soundStreamDistance(c.play, at, ringBytes), committed) << "byte " << at;
        }
    }
    EXPECT_EQ(soundStreamFillSpace(10, 20, 30, 0), 0u) << "no buffer, no space";
}

TEST(StreamCursors, DistanceWrapsAroundTheBuffer)
{
    // 17640 - 17000 + 100 = 740.
    EXPECT_EQ(soundStreamDistance(17000, 100, ringBytes), 740u);
    EXPECT_EQ(soundStreamDistance(100, 17000, ringBytes), 16900u);
    // Equal positions are 0 apart, not a whole ring.
    EXPECT_EQ(soundStreamDistance(500, 500, ringBytes), 0u);
    // The pacing's clock may stand at the buffer's very end, which is its start.
    EXPECT_EQ(soundStreamDistance(ringBytes, 0, ringBytes), 0u);
    EXPECT_EQ(soundStreamDistance(ringBytes, 300, ringBytes), 300u);
}

// A stream over the memory card with a ring of known bytes.
class MemoryStreamUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        memoryStreamReset();
        // Neighbouring bytes differ by 7 modulo 256, so a copy shifted by a few bytes would show
        // in the comparison with the card.
        for (uint32_t i = 0; i < ringBytes; ++i) ring[i] = static_cast<uint8_t>(i * 7 + 3);
        ASSERT_EQ(soundStreamInit(&stream, ring.data(), 2, 22050, 16, ringBytes), 1);
    }
    void TearDown() override
    {
        soundStreamRelease(&stream);
        memoryStreamReset();
    }
    // Read and write offsets are set equal, so a copied byte must land on the card at the index it
    // has in the ring. The comparison of card[i] with ring[i] depends on this.
    void placeAt(uint32_t offset, uint32_t pending)
    {
        stream.writeOffset = stream.readOffset = offset;
        stream.pending = pending;
    }

    // Parentheses are needed to give a size: braces would ask for a vector holding the single
    // element ringBytes, which does not fit a uint8_t.
    std::vector<uint8_t> ring = std::vector<uint8_t>(ringBytes);
    SoundStream stream{};
};

TEST_F(MemoryStreamUpdate, StartsPlayingOverAZeroedBufferOfTheRingsSize)
{
    EXPECT_EQ(stream.playing, 1);
    EXPECT_EQ(stream.size, ringBytes);
    EXPECT_EQ(stream.writeOffset, 0u);
    EXPECT_EQ(stream.pending, 0u);
    ASSERT_EQ(memoryStreamBuffer().size(), ringBytes);
    for (uint8_t b : memoryStreamBuffer()) ASSERT_EQ(b, 0);
}

TEST_F(MemoryStreamUpdate, CopiesThroughTheEndInTwoPiecesFromTheSameRingOffsets)
{
    // The space from 17000 to the play cursor at 100 is 740 bytes, less than the 2000 pending. So
    // 1260 stay pending, and both offsets wrap to (17000 + 740) % 17640 = 100.
    placeAt(17000, 2000);
    memoryStreamSetCursors(100, 500);
    soundStreamUpdate(&stream);
    EXPECT_EQ(stream.pending, 1260u);
    EXPECT_EQ(stream.writeOffset, 100u);
    EXPECT_EQ(stream.readOffset, 100u);
    const std::vector<uint8_t>& card = memoryStreamBuffer();
    for (uint32_t i = 0; i < ringBytes; ++i) {
        // The first piece fills 17000 up to the end, the second bytes 0-99; the rest of the card
        // must still hold its initial zeros.
        const bool copied = i >= 17000 || i < 100;
        ASSERT_EQ(card[i], copied ? ring[i] : 0) << "byte " << i;
    }
}

TEST_F(MemoryStreamUpdate, NothingIsCopiedIntoTheStretchAboutToPlay)
{
    // Offset 1200 lies between play 1000 and write 1400, so the update must leave pending and
    // offset as they were.
    placeAt(1200, 735);
    memoryStreamSetCursors(1000, 1400);
    soundStreamUpdate(&stream);
    EXPECT_EQ(stream.pending, 735u);
    EXPECT_EQ(stream.writeOffset, 1200u);
    // The same with the write cursor wrapped past the buffer's end, on both sides of the end.
    for (uint32_t offset : {17300u, 100u}) {
        placeAt(offset, 735);
        memoryStreamSetCursors(17000, 200);
        soundStreamUpdate(&stream);
        EXPECT_EQ(stream.pending, 735u) << "offset " << offset;
    }
    // The card is not reset between the three updates, so this one pass covers them all.
    for (uint8_t b : memoryStreamBuffer()) ASSERT_EQ(b, 0);
}

TEST_F(MemoryStreamUpdate, AStoppedOrEmptyStreamReadsNoCursors)
{
    memoryStreamSetCursors(5000, 5400);
    // The baseline for both early exits below: neither the update with nothing pending nor the one
    // on a stopped stream may raise this count.
    const uint32_t reads = memoryStreamCursorReads();
    soundStreamUpdate(&stream);  // nothing pending
    soundStreamStop(&stream);
    EXPECT_EQ(stream.playing, 0);
    placeAt(0, 2940);
    soundStreamUpdate(&stream);
    EXPECT_EQ(stream.pending, 2940u);
    EXPECT_EQ(memoryStreamCursorReads(), reads);
    // Once playing again, offset 0 has 5000 bytes up to the play cursor, enough for all 2940
    // pending.
    soundStreamPlay(&stream);
    EXPECT_EQ(stream.playing, 1);
    soundStreamUpdate(&stream);
    EXPECT_EQ(stream.pending, 0u);
}

// The memory stream, which the sound and cartridge tests run on, fills exactly what the shared
// rule allows, so that what those tests see is what the DirectSound stream does.
TEST_F(MemoryStreamUpdate, CopiesWhatTheSharedRuleAllowsForEveryCursorPlacement)
{
    // A fixed seed makes a failing placement come back on the next run.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so the lowest eight
        // are dropped.
        return (seed >> 8) % bound;
    };
    for (int i = 0; i < 2000; ++i) {
        const uint32_t play = next(ringBytes);
        const uint32_t write = (play + next(2000)) % ringBytes;
        // Every fifth round puts the offset exactly on the play cursor, an edge that random
        // offsets would seldom hit.
        const uint32_t offset = i % 5 == 0 ? play : next(ringBytes);
        // The bound is one past the ring's size so that a completely full ring can come up too.
        const uint32_t pending = next(ringBytes + 1);
        placeAt(offset, pending);
        memoryStreamSetCursors(play, write);
        soundStreamUpdate(&stream);
        // Worked out from the offset before the update, since the update has already moved
        // stream.writeOffset.
        const uint32_t space = soundStreamFillSpace(offset, play, write, ringBytes);
        const uint32_t copied = std::min(space, pending);
        ASSERT_EQ(pending - stream.pending, copied)
            << "play " << play << " write " << write << " offset " << offset << " pending " << pending;
        ASSERT_EQ(stream.writeOffset, (offset + copied) % ringBytes);
    }
}

TEST_F(MemoryStreamUpdate, PlayedBytesCountsFromTheMarkAndMovesIt)
{
    struct Case {
        uint32_t mark, play, played;
    };
    // A mark equal to ringBytes counts as position 0, so play 300 gives 300 bytes and not a
    // wrapped distance.
    const Case cases[] = {{17000, 100, 740}, {100, 100, 0}, {100, 17000, 16900}, {ringBytes, 300, 300}};
    for (const Case& c : cases) {
        memoryStreamSetCursors(c.play, c.play);
        // The call moves the mark it is given, so it gets a copy and the case stays intact for the
        // message.
        uint32_t mark = c.mark;
        EXPECT_EQ(soundStreamPlayedBytes(&stream, &mark), c.played) << "mark " << c.mark << " play " << c.play;
        EXPECT_EQ(mark, c.play);
    }
}

TEST_F(MemoryStreamUpdate, ReleaseStopsAndDropsTheBuffer)
{
    // TearDown releases the same stream once more, so the fixture itself relies on repeated
    // releases being harmless.
    soundStreamRelease(&stream);
    EXPECT_FALSE(memoryStreamExists());
    EXPECT_EQ(stream.playing, 0);
    soundStreamRelease(&stream);  // a second release does nothing
    EXPECT_FALSE(memoryStreamExists());
}

}  // namespace
