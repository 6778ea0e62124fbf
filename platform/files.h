// Files that must never be lost: the backup RAM files and the settings file. A file is written
// whole into a temporary file beside it, every write and the close checked, and only then put in
// the old one's place in one step; on any failure the old file stays as it was. Failures, and
// files that are refused (anything that is not a regular file, paths that do not fit), are
// noted here for the front end to tell the user.
#pragma once
#include <cstddef>
#include <cstdio>

enum FileKind { FILE_MISSING = 0, FILE_REGULAR = 1, FILE_FOLDER = 2, FILE_OTHER = 3 };
// What is at the path, without opening it (a FIFO or a device would block or never end).
FileKind fileKindOf(const char* path);

// Writes size bytes as the file at path, replacing it in one step. text: the line feeds become
// the host's line ends. 1 on success; 0 after noting what failed, the old file untouched.
int writeFileReplacing(const char* path, const void* data, size_t size, bool text);

// Creates the folder and every missing folder above it. 1 when the folder exists afterwards;
// 0 after noting why it does not.
int makeFolders(const char* path);

// The file failures not yet told, one line each ("cannot write X: cause"), or "" when none.
void noteFileProblem(const char* path, const char* cause);
const char* fileProblems();
void clearFileProblems();
// Shows the noted failures in one message (a message box in the program, the standard error in
// the native build) and forgets them; 1 when there were any.
int tellFileProblems(void* ownerWindow);

// The write call, replaceable by the tests to make a disk fault.
using FileWriteCall = size_t (*)(const void* data, size_t size, size_t count, std::FILE* file);
void setFileWriteCall(FileWriteCall call);  // nullptr: std::fwrite

// Host parts (platform/host_native.cpp, platform/host_win32.cpp).
int hostReplaceFile(const char* from, const char* to);  // 1 when from now stands at to
int hostMakeFolder(const char* path);                    // one level; 1 when made
