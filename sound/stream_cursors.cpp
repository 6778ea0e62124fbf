/*
 * Fill space and signed lag both reduce to one forward modular distance, so wrapped cursors need
 * no cases of their own.
 */
#include "sound/stream_cursors.h"

uint32_t soundStreamFillSpace(uint32_t writeOffset, uint32_t play, uint32_t write, uint32_t size)
{
    if (size == 0) return 0;
    const uint32_t ahead = soundStreamDistance(play, writeOffset, size);
    const uint32_t committed = soundStreamDistance(play, write, size);
    // Size 100, play 90, write 10, offset 95: ahead 5 is below committed 20, so nothing is filled.
    // An offset equal to play also gives 0, from the return below.
    if (ahead > 0 && ahead < committed) return 0;
    return soundStreamDistance(writeOffset, play, size);
}

uint32_t soundStreamDistance(uint32_t from, uint32_t to, uint32_t size)
{
    if (size == 0) return 0;
    // Adding size first keeps the difference positive; 64 bits keep the sum from wrapping.
    const uint64_t d = uint64_t{to % size} + size - from % size;
    return static_cast<uint32_t>(d % size);
}

int32_t soundStreamLag(uint32_t mark, uint32_t play, uint32_t size)
{
    const uint32_t ahead = soundStreamDistance(mark, play, size);
    // Size 100, mark 10, play 5: ahead is 95, over half, so the lag is -5.
    return ahead > size / 2 ? static_cast<int32_t>(ahead) - static_cast<int32_t>(size) : static_cast<int32_t>(ahead);
}
