// The GYM log. The chips' write paths append their records to the current frame's buffer while
// the log is open; the per-frame sample generation writes the buffer out, closed by an
// end-of-frame record, so the file's frames follow the emulated frames one for one.
#include "sound/gym_log.h"

#include <cstring>
#include <string>

#include "platform/paths.h"
#include "sound/sound.h"
#include "sound/sound_stream.h"

uint8_t gymLogging = 0;
uint32_t gymLogPcm = 0;
void* gymFile = nullptr;
uint8_t gymBuffer[gymBufferBytes];
uint32_t gymLength = 0;

namespace {

constexpr uint8_t endOfFrame = 0x00;
constexpr char logName[] = "ym2612.gym";

// Writes out what the buffer holds; a failed write ends the log.
void writeBuffer()
{
    const bool written = gymLength == 0 || gymFileWrite(gymFile, gymBuffer, gymLength) != 0;
    gymLength = 0;
    if (!written) gymLogClose();
}

}  // namespace

void gymLogOpen()
{
    if (gymLogging) {
        // The box is modal and no frames run while it is up: the stream is held meanwhile
        // rather than left looping the last stretch it was given.
        const bool playing = soundStream.playing != 0;
        if (playing) soundStopStream();
        gymShowMessage("Can't create log file.\n", "error");
        if (playing) soundPlayStream();
        return;
    }
    gymLength = 0;
    const char* folder = getSaveDirectory();
    if (folder == nullptr || folder[0] == '\0') return;
    const std::string path = pathJoin(folder, logName);
    // A path that does not fit the program's path buffers is refused rather than cut short.
    if (path.size() >= gymPathBytes) return;
    gymLogOpenFile(path.c_str());
}

int gymLogOpenFile(const char* path)
{
    if (gymLogging || path == nullptr) return 0;
    void* file = gymFileCreate(path);
    if (file == nullptr) return 0;
    gymFile = file;
    gymLength = 0;
    gymLogging = 1;
    return 1;
}

void gymLogClose()
{
    if (!gymLogging) return;
    gymFileClose(gymFile);
    gymFile = nullptr;
    gymLength = 0;
    gymLogging = 0;
}

void gymLogAppend(const uint8_t* record, uint32_t length)
{
    if (!gymLogging || length == 0 || length >= gymBufferBytes) return;
    // One byte always stays free for the end-of-frame record. A frame with more records than the
    // buffer holds (a chip reset and a register restore write 512 records each), or records
    // piling up while no frames are generated, go out ahead of the frame's end instead of
    // overrunning the buffer: the file keeps every record in order.
    if (gymLength + length >= gymBufferBytes) {
        writeBuffer();
        if (!gymLogging) return;
    }
    std::memcpy(gymBuffer + gymLength, record, length);
    gymLength += length;
}

void gymLogFlushFrame()
{
    if (!gymLogging) return;
    gymBuffer[gymLength++] = endOfFrame;
    writeBuffer();
}
