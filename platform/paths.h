// File-name parts of a path, on either separator: '\' (Windows) and '/' (both hosts); and the
// joining of a folder and a name.
#pragma once
#include <string>

// The host's own separator, put between a folder and a name.
#ifdef _WIN32
constexpr char pathSeparator = '\\';
#else
constexpr char pathSeparator = '/';
#endif

// The file's own name: what follows the last '\' or '/' of the path (the whole path when it has
// neither).
const char* pathFileName(const char* path);

// The last '.' of the file's own name, or nullptr when the name has none. Dots in the folders
// above it ("C:\Users\jo.doe\", "./", "..\") never count, and in "Dr. Game.smd" the extension
// is "smd".
const char* pathExtensionDot(const char* path);

// The folder, the host's separator unless the folder is empty or already ends in '\' or '/', then
// the name: the save files, the GYM log and the configuration file are named this way. The
// caller checks the length against its own buffer.
std::string pathJoin(const char* folder, const char* name);
