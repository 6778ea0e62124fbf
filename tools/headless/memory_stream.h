// The streaming buffer of the tests and the tools: the sound stream's functions over a buffer in
// memory, with play and write cursors that the caller scripts instead of a sound card moving
// them. In capture mode every update takes all pending bytes and keeps them, for a WAV file.
#pragma once
#include <cstdint>
#include <vector>

// Back to the defaults: no buffer, cursors at 0, creation succeeds, no capture.
void memoryStreamReset();
// The play cursor and the write cursor; the write cursor keeps its lead as the play cursor moves.
void memoryStreamSetCursors(uint32_t play, uint32_t write);
// Play-cursor positions that the next reads return, one per read; after them the cursor stays.
void memoryStreamQueuePlayCursors(const std::vector<uint32_t>& positions);
// Bytes the play cursor moves on at every read once the queue is empty (a card that plays).
void memoryStreamSetAdvancePerRead(uint32_t bytes);
void memoryStreamSetCapture(bool on);
void memoryStreamFailCreate(bool fail);
// The next `locks` locks report a lost buffer; the restore fails when restoreFails is set.
void memoryStreamLoseBuffer(uint32_t locks, bool restoreFails);

bool memoryStreamExists();
uint32_t memoryStreamPlayCursor();
uint32_t memoryStreamCursorReads();        // reads of the cursors since the buffer was created
const std::vector<uint8_t>& memoryStreamBuffer();    // the streaming buffer's bytes
const std::vector<uint8_t>& memoryStreamCaptured();  // capture mode: everything taken so far
void memoryStreamClearCaptured();
