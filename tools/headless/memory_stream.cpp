// The sound stream over memory. The update follows the program's DirectSound stream through the
// same cursor rule (sound/stream_cursors.h): fill from the write offset up to the play cursor,
// never inside the stretch between the play and write cursors that the card is about to play.
#include "tools/headless/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "sound/sound_stream.h"
#include "sound/stream_cursors.h"

namespace {

struct MemoryCard {
    bool created = false;
    std::vector<uint8_t> bytes;
    uint32_t play = 0;
    // Held as a distance ahead of the play cursor, so that the write cursor moves along with it.
    uint32_t writeLead = 0;
    std::deque<uint32_t> queuedPlay;
    uint32_t advancePerRead = 0;
    uint32_t reads = 0;
    bool capture = false;
    bool failCreate = false;
    uint32_t lostLocks = 0;
    bool restoreFails = false;
    std::vector<uint8_t> captured;
};

MemoryCard card;

uint32_t sizeOf() { return static_cast<uint32_t>(card.bytes.size()); }

// GetCurrentPosition: the play and write cursors.
void readCursors(uint32_t* play, uint32_t* write)
{
    const uint32_t size = sizeOf();
    card.reads += 1;
    if (!card.queuedPlay.empty()) {
        // A queued position is used up by one read and wins over the steady advance; with neither
        // set, the cursor stands still.
        card.play = card.queuedPlay.front();
        card.queuedPlay.pop_front();
    } else if (card.advancePerRead != 0 && size != 0) {
        card.play = static_cast<uint32_t>((uint64_t{card.play} + card.advancePerRead) % size);
    }
    // Queued positions come in unchecked: with a buffer of 1000 bytes, 2500 becomes 500.
    if (size != 0) card.play %= size;
    *play = card.play;
    *write = size != 0 ? static_cast<uint32_t>((uint64_t{card.play} + card.writeLead) % size) : 0;
}

// Copies n bytes of the ring from the stream's offsets on, in one or two pieces: into the card
// at the same offsets, or in a row into `to`.
void copyOut(SoundStream* stream, uint32_t n, uint8_t* to, bool intoCard)
{
    // With a ring of 100 bytes, a read offset of 90 and n of 30, 10 bytes come from the end and 20
    // from the start. The split follows the read offset alone, so a copy into the card relies on
    // the write offset being equal to it.
    const uint32_t first = std::min(n, stream->size - stream->readOffset);
    uint8_t* const firstTo = intoCard ? card.bytes.data() + stream->writeOffset : to;
    uint8_t* const secondTo = intoCard ? card.bytes.data() : to + first;
    std::memcpy(firstTo, stream->ring + stream->readOffset, first);
    if (n > first) std::memcpy(secondTo, stream->ring, n - first);
    soundStreamAdvance(stream, n);
}

}  // namespace

void memoryStreamReset()
{
    // Drops the capture and failure switches too, so set them after the reset.
    card = MemoryCard{};
}

void memoryStreamSetCursors(uint32_t play, uint32_t write)
{
    const uint32_t size = sizeOf();
    card.play = size != 0 ? play % size : play;
    // Adding the size first keeps the difference from going below zero: size 1000, play 900 and
    // write 100 give a lead of 200. Without a buffer the lead is 0, and creating one clears both
    // cursors, so call this after the creation.
    card.writeLead = size != 0 ? static_cast<uint32_t>((uint64_t{write} + size - card.play) % size) : 0;
}

void memoryStreamQueuePlayCursors(const std::vector<uint32_t>& positions)
{
    card.queuedPlay.assign(positions.begin(), positions.end());
}

void memoryStreamSetAdvancePerRead(uint32_t bytes) { card.advancePerRead = bytes; }
void memoryStreamSetCapture(bool on) { card.capture = on; }
void memoryStreamFailCreate(bool fail) { card.failCreate = fail; }

void memoryStreamLoseBuffer(uint32_t locks, bool restoreFails)
{
    card.lostLocks = locks;
    card.restoreFails = restoreFails;
}

bool memoryStreamExists() { return card.created; }
uint32_t memoryStreamPlayCursor() { return card.play; }
uint32_t memoryStreamCursorReads() { return card.reads; }
const std::vector<uint8_t>& memoryStreamBuffer() { return card.bytes; }
const std::vector<uint8_t>& memoryStreamCaptured() { return card.captured; }
void memoryStreamClearCaptured() { card.captured.clear(); }

int soundStreamCreateBuffer(SoundStream*, uint32_t, uint32_t, uint32_t, uint32_t size)
{
    if (card.failCreate || size == 0) return 0;
    card.bytes.assign(size, 0);
    card.created = true;
    // The cursors, the queue and the read count start afresh, while the advance, the capture
    // switch and the lost locks stay as set, so those can be prepared before the stream exists.
    card.play = 0;
    card.writeLead = 0;
    card.queuedPlay.clear();
    card.reads = 0;
    return 1;
}

void soundStreamRelease(SoundStream* stream)
{
    if (!card.created) return;
    // The captured samples are kept and can still be read after the release.
    soundStreamStop(stream);
    card.created = false;
    card.bytes.clear();
}

void soundStreamPlay(SoundStream* stream) { stream->playing = card.created ? 1 : 0; }

void soundStreamStop(SoundStream* stream) { stream->playing = 0; }

void soundStreamUpdate(SoundStream* stream)
{
    if (!stream->playing || stream->pending == 0 || stream->size == 0) return;
    if (card.capture) {
        // Capture takes what is pending without reading the cursors, at most one ring's worth, so
        // queued positions and the read count stay untouched.
        const uint32_t n = std::min(stream->pending, stream->size);
        const size_t at = card.captured.size();
        card.captured.resize(at + n);
        copyOut(stream, n, card.captured.data() + at, false);
        stream->pending = 0;
        return;
    }

    uint32_t play = 0, write = 0;
    readCursors(&play, &write);
    const uint32_t space = soundStreamFillSpace(stream->writeOffset, play, write, stream->size);
    const uint32_t n = std::min(space, stream->pending);
    if (n == 0) return;
    // Each turn uses up one lost lock. If the restore fails, the update ends before anything is
    // copied: with 3 lost locks, three updates that reach this point copy nothing and the fourth
    // copies. Otherwise all are used up here and the copy goes ahead.
    while (card.lostLocks > 0) {
        card.lostLocks -= 1;
        if (card.restoreFails) return;
    }
    copyOut(stream, n, nullptr, true);
}

uint32_t soundStreamPlayedBytes(SoundStream* stream, uint32_t* mark)
{
    uint32_t play = 0, write = 0;
    // Counts as a cursor read like that of an update, so it also takes a queued position or
    // advances the cursor.
    readCursors(&play, &write);
    const uint32_t played = soundStreamDistance(*mark, play, stream->size);
    *mark = play;
    return played;
}
