// The ROM path on the program's command line.
#pragma once
#include <cstddef>

// The part of commandLine that names the ROM: the blanks (spaces and tabs) around it taken off,
// then one pair of enclosing quotes, as Open-with, file associations and drag-and-drop pass a
// path. An unquoted line (blanks inside a path included) is the path as it stands. *start and
// *length select it within commandLine; length 0: no path.
void commandLineRomPath(const char* commandLine, size_t* start, size_t* length);
