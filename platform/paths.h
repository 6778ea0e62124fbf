// File-name parts of a path, on either separator: '\' (Windows) and '/' (both hosts).
#pragma once

// The file's own name: what follows the last '\' or '/' of the path (the whole path when it has
// neither).
const char* pathFileName(const char* path);

// The last '.' of the file's own name, or nullptr when the name has none. Dots in the folders
// above it ("C:\Users\jo.doe\", "./", "..\") never count, and in "Dr. Game.smd" the extension
// is "smd".
const char* pathExtensionDot(const char* path);
