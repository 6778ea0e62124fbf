// Shared set-up of the fuzz targets: a private temporary folder that is also the save folder,
// a silenced standard output, and whole-file writes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "tools/headless/headless_host.h"

// The folder, made once per process.
inline const std::string& fuzzFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/taluven-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        std::string path(made ? made : "/tmp");
        std::freopen("/dev/null", "w", stdout);  // the machine's console lines
        headlessSetSaveDirectory(path.c_str());
        return path;
    }();
    return folder;
}

inline bool writeFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}
