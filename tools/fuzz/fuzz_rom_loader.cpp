// Fuzz target: the ROM loader on arbitrary file contents, under file names with and without
// the SMD extension.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "machine/machine.h"
#include "tools/headless/headless_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/taluven-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    static int quiet = [] {
        std::freopen("/dev/null", "w", stdout);
        headlessSetSaveDirectory(folder.c_str());
        return 0;
    }();
    (void)quiet;
    // The first byte picks the name: raw, SMD, a dotted folder, or no extension at all.
    static const char* const names[] = {"/rom.bin", "/rom.smd", "/rom.SMD.x", "/rom"};
    const std::string path = folder + names[size > 0 ? data[0] % 4 : 0];
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    if (startMachine(path.c_str())) stopMachine();
    clearError();
    std::remove(path.c_str());
    return 0;
}
