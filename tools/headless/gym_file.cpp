/*
 * Backs the GYM log's file calls with a standard stream, and its message box with a kept list and
 * a line on standard error. The failure switch, the list and the callback are shared by the whole
 * process, so they carry over from one log to the next until the caller changes them.
 */
#include "tools/headless/gym_file.h"

#include <cstdio>

#include "sound/gym_log.h"

namespace {
bool failWrites = false;
std::vector<std::string> messages;
std::function<void()> onMessage;
}  // namespace

void headlessGymFailWrites(bool fail) { failWrites = fail; }
const std::vector<std::string>& headlessGymMessages() { return messages; }
void headlessGymClearMessages() { messages.clear(); }
void headlessGymOnMessage(std::function<void()> whileShown) { onMessage = std::move(whileShown); }

void* gymFileCreate(const char* path) { return std::fopen(path, "wb"); }

int gymFileWrite(void* file, const uint8_t* bytes, uint32_t length)
{
    // A simulated failure returns before the stream is touched.
    if (failWrites) return 0;
    std::FILE* stream = static_cast<std::FILE*>(file);
    // Flushed at once, as the program's unbuffered writes are: the file is whole after every frame.
    return std::fwrite(bytes, 1, length, stream) == length && std::fflush(stream) == 0;
}

void gymFileClose(void* file) { std::fclose(static_cast<std::FILE*>(file)); }

void gymShowMessage(const char* text, const char* caption)
{
    // Kept before the callback runs, which therefore already finds this message in the list.
    messages.push_back(std::string(caption) + ": " + text);
    std::fprintf(stderr, "%s: %s", caption, text);
    if (onMessage) onMessage();
}
