// The GYM log: the YM2612 data writes and PSG bytes of every emulated frame, for replay.
#pragma once
#include <cstdint>

extern uint8_t gymLogging;  // 1 while the log is open
extern uint32_t gymLogPcm;  // 1 when DAC writes (register 0x2A) are logged too

// Appends one record (type byte and operands) to the current frame's records.
void gymLogAppend(const uint8_t* record, uint32_t length);
// Writes the frame's records, closed by an end-of-frame record.
void gymLogFlushFrame();
