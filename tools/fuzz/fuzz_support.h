// Shared set-up of the fuzz targets: a private temporary folder that is also the save folder,
// emptied after every input and removed when the process ends, a silenced standard output, and
// whole-file writes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/headless/headless_host.h"

// The folder, made once per process.
inline const std::string& fuzzFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/taluven-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();  // no folder of its own: the inputs would not be independent
        std::freopen("/dev/null", "w", stdout);  // the machine's console lines
        headlessSetSaveDirectory(made);
        // Removed at the exit from a copy of its own: the string below is gone by then.
        static char madeFolder[sizeof pattern];
        std::snprintf(madeFolder, sizeof madeFolder, "%s", made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(madeFolder, ignored);
        });
        return std::string(made);
    }();
    return folder;
}

// Removes every file that an input left (ROM, saves, settings), so that the next input starts
// from an empty folder.
inline void clearFuzzFolder()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

inline bool writeFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

inline std::vector<uint8_t> readFuzzFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}
