// Fuzz target: the ROM loader on arbitrary file contents, under file names with and without
// the SMD extension.
#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/machine.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzzFolder();
    // The first byte picks the name: raw, SMD, a dotted folder, or no extension at all.
    static const char* const names[] = {"/rom.bin", "/rom.smd", "/rom.SMD.x", "/rom"};
    const std::string path = folder + names[size > 0 ? data[0] % 4 : 0];
    if (!writeFuzzFile(path, data + 1, size > 1 ? size - 1 : 0)) return 0;
    if (startMachine(path.c_str())) stopMachine();
    clearError();
    std::remove(path.c_str());
    return 0;
}
