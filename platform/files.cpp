/*
 * Saves a file by filling a temporary one and having the host move it over the target, and creates
 * folder chains level by level. Both answer 0 on failure after adding a line to one shared text,
 * which tellFileProblems later shows and empties. File kinds are checked before a file is opened
 * or a folder made. errno is cleared before the create, write, replace and folder calls, so that a
 * stale value is not reported as the cause.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/host.h"

namespace {

std::string pendingProblems;
constexpr size_t maxProblemText = 4096;  // a few lines are told; more would only repeat them
FileWriteCall writeCall = nullptr;

const char* causeOf(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

FileKind fileKindOf(const char* path)
{
    struct stat info;
    // Any stat failure counts as missing, a denied folder included; links are followed, so a link
    // to a regular file is regular.
    if (path == nullptr || path[0] == '\0' || stat(path, &info) != 0) return FILE_MISSING;
    if (S_ISREG(info.st_mode)) return FILE_REGULAR;
    if (S_ISDIR(info.st_mode)) return FILE_FOLDER;
    return FILE_OTHER;
}

void noteFileProblem(const char* path, const char* cause)
{
    std::string line = std::string(path != nullptr ? path : "") + ": " + cause + "\n";
    if (pendingProblems.find(line) != std::string::npos) return;  // the same fault once
    // A line that does not fit is dropped whole; a shorter one may still be taken later.
    if (pendingProblems.size() + line.size() > maxProblemText) return;
    pendingProblems += line;
}

const char* fileProblems() { return pendingProblems.c_str(); }

void clearFileProblems() { pendingProblems.clear(); }

int tellFileProblems(void* ownerWindow)
{
    if (pendingProblems.empty()) return 0;
    const std::string text = "These files could not be used:\n\n" + pendingProblems;
    // Emptied before the box opens, so a problem noted while it is up stays for the next call.
    clearFileProblems();
    hostShowMessage(ownerWindow, text.c_str(), "error");
    return 1;
}

void setFileWriteCall(FileWriteCall call) { writeCall = call; }

int writeFileReplacing(const char* path, const void* data, size_t size, bool text)
{
    // Checked first because a rename could put a regular file in place of a device or FIFO.
    const FileKind kind = fileKindOf(path);
    if (kind == FILE_FOLDER || kind == FILE_OTHER) {
        noteFileProblem(path, kind == FILE_FOLDER ? "a folder stands where the file belongs; not written"
                                                  : "not a regular file; not written");
        return 0;
    }
    const std::string temporary = std::string(path) + ".tmp";
    // A regular leftover from an interrupted save is accepted and overwritten.
    if (fileKindOf(temporary.c_str()) != FILE_MISSING && fileKindOf(temporary.c_str()) != FILE_REGULAR) {
        noteFileProblem(temporary.c_str(), "not a regular file; the save was not written");
        return 0;
    }
    errno = 0;
    std::FILE* file = std::fopen(temporary.c_str(), text ? "w" : "wb");
    if (file == nullptr) {
        const int error = errno;
        noteFileProblem(path, (std::string("cannot create the file: ") + causeOf(error)).c_str());
        return 0;
    }
    errno = 0;
    // With element size 1 the result counts bytes; size 0 skips the call and leaves an empty file.
    const size_t put = size == 0 ? 0 : (writeCall ? writeCall : std::fwrite)(data, 1, size, file);
    // A short write that sets no errno becomes EIO, so a nonzero error marks every failure.
    int error = put == size ? 0 : (errno != 0 ? errno : EIO);
    // The buffered bytes reach the disk at the flush and the close: both can fail too.
    if (std::fflush(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    // The close runs even after an error, keeps the first cause, and must come before the remove
    // or replace.
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        std::remove(temporary.c_str());
        noteFileProblem(path, (std::string("cannot write the file: ") + causeOf(error) + "; the old one was kept")
                                  .c_str());
        return 0;
    }
    errno = 0;
    if (!hostReplaceFile(temporary.c_str(), path)) {
        // Copied before the remove, which may change errno.
        const int replaceError = errno;
        std::remove(temporary.c_str());
        noteFileProblem(path, (std::string("cannot replace the file: ") + causeOf(replaceError)).c_str());
        return 0;
    }
    return 1;
}

int makeFolders(const char* path)
{
    if (path == nullptr || path[0] == '\0') return 0;
    std::string folder = path;
    while (folder.size() > 1 && isSeparator(folder.back())) folder.pop_back();
    if (fileKindOf(folder.c_str()) == FILE_FOLDER) return 1;
    // Each level from the top down; a drive ("C:"), the root and a network share
    // ("\\server\share") are taken as there.
    size_t first = 1;
    if (folder.size() > 2 && isSeparator(folder[0]) && isSeparator(folder[1])) {
        const size_t afterServer = folder.find_first_of("\\/", 2);
        const size_t afterShare =
            afterServer == std::string::npos ? std::string::npos : folder.find_first_of("\\/", afterServer + 1);
        if (afterShare == std::string::npos) {
            noteFileProblem(path, "the network folder cannot be reached");
            return 0;
        }
        first = afterShare;
    }
    // Each separator, and the end, closes one level: "C:\a\b" gives "C:" at 2, skipped below, then
    // "C:\a" at 4 and "C:\a\b" at 6. Starting at 1 keeps a leading separator from giving an empty
    // level.
    for (size_t i = first; i <= folder.size(); ++i) {
        if (i < folder.size() && !isSeparator(folder[i])) continue;
        const std::string level = folder.substr(0, i);
        if (level.size() == 2 && level[1] == ':') continue;
        const FileKind kind = fileKindOf(level.c_str());
        if (kind == FILE_FOLDER) continue;
        if (kind != FILE_MISSING) {
            noteFileProblem(level.c_str(), "not a folder; the save folder cannot be made");
            return 0;
        }
        errno = 0;
        if (!hostMakeFolder(level.c_str())) {
            const int error = errno;
            if (fileKindOf(level.c_str()) == FILE_FOLDER) continue;  // made meanwhile
            noteFileProblem(level.c_str(), (std::string("cannot create the folder: ") + causeOf(error)).c_str());
            return 0;
        }
    }
    return 1;
}
