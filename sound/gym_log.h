// The GYM log: the YM2612 data writes and PSG bytes of every emulated frame, for replay. The
// file "ym2612.gym" in the save folder has no header; it is a run of records, each a type byte
// and its operands: 0x00 end of a frame (1/60 s), 0x01 reg value (YM2612 bank 0),
// 0x02 reg value (bank 1), 0x03 value (PSG byte).
#pragma once
#include <cstdint>

constexpr uint32_t gymBufferBytes = 4096;
constexpr uint32_t gymPathBytes = 256;

extern uint8_t gymLogging;  // 1 while the log is open
extern uint32_t gymLogPcm;  // 1 when DAC writes (register 0x2A) are logged too
extern void* gymFile;       // the open file
extern uint8_t gymBuffer[gymBufferBytes];  // the current frame's records
extern uint32_t gymLength;                 // bytes in gymBuffer

// The menu's Start: opens "ym2612.gym" in the save folder, replacing an existing file. While a
// log is open it only says so in a message box.
void gymLogOpen();
// Opens the log at a path of the caller's choosing; 1 when it opened.
int gymLogOpenFile(const char* path);
// The menu's Stop; also after a failed write.
void gymLogClose();
// Appends one record (type byte and operands) to the current frame's records.
void gymLogAppend(const uint8_t* record, uint32_t length);
// Writes the frame's records, closed by an end-of-frame record.
void gymLogFlushFrame();

// The file and the message box under the log: sound/gym_file_win32.cpp in the program,
// tools/headless/gym_file.cpp in the tests and the tools.
void* gymFileCreate(const char* path);  // for writing, not shared, replacing; null on failure
int gymFileWrite(void* file, const uint8_t* bytes, uint32_t length);  // 1 when all were written
void gymFileClose(void* file);
void gymShowMessage(const char* text, const char* caption);
// The save folder that the log goes in: the front end's (machine/front_end.h declares it too).
const char* getSaveDirectory();
