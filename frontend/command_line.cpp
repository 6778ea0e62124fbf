// The ROM path on the command line.
#include "frontend/command_line.h"

#include <cstring>

namespace {

// Narrows two indices from both ends of the line, so the text is neither copied nor changed.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void commandLineRomPath(const char* commandLine, size_t* start, size_t* length)
{
    *start = 0;
    *length = 0;
    if (!commandLine) return;
    size_t first = 0;
    size_t end = std::strlen(commandLine);
    while (first < end && isBlank(commandLine[first])) ++first;
    while (end > first && isBlank(commandLine[end - 1])) --end;
    // A lone quote would match as both ends and wrap the unsigned length, hence the minimum of
    // two.
    if (end - first >= 2 && commandLine[first] == '"' && commandLine[end - 1] == '"') {
        ++first;
        --end;
    }
    *start = first;
    *length = end - first;
}
