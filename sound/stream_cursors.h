// The cursor arithmetic of the streaming buffer, shared by the program's DirectSound stream and
// the memory stream of the tests and the tools, so that both fill the same stretches.
#pragma once
#include <cstdint>

// Bytes that may be filled from writeOffset on, given the card's play and write cursors in a
// looping buffer of `size` bytes: up to the play cursor, or none when writeOffset lies inside the
// stretch from the play cursor to the write cursor, which the card has already committed to
// playing. The stretch is taken modulo the size, so a write cursor that has wrapped past the
// buffer's end still guards it.
uint32_t soundStreamFillSpace(uint32_t writeOffset, uint32_t play, uint32_t write, uint32_t size);

// Bytes from `from` forward to `to` in a looping buffer of `size` bytes.
uint32_t soundStreamDistance(uint32_t from, uint32_t to, uint32_t size);

// How far the play cursor `play` is past `mark` in a looping buffer of `size` bytes, signed:
// from -size/2 (exclusive) to size/2. A cursor that has not yet reached the mark reads as
// negative, not as nearly a whole buffer played.
int32_t soundStreamLag(uint32_t mark, uint32_t play, uint32_t size);
