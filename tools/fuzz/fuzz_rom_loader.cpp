// Fuzz target: the ROM loader on arbitrary file contents, under file names with and without
// the SMD extension. Each input starts from an empty folder (no save of an earlier input), and
// the 68000's tables, the same for every start, are built once per process.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/files.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzzFolder();
    keepM68kOpTables = 1;
    // The first byte picks the name: raw, SMD, a dotted folder, or no extension at all; with its
    // bit 7 set the file is zero-filled up to the 512 bytes of the vectors and the header, so
    // that short inputs reach past the size test (a shorter file is refused).
    static const char* const names[] = {"/rom.bin", "/rom.smd", "/rom.SMD.x", "/rom"};
    const std::string path = folder + names[size > 0 ? data[0] % 4 : 0];
    std::vector<uint8_t> file(data + (size > 0 ? 1 : 0), data + size);
    if (size > 0 && (data[0] & 0x80) != 0 && file.size() < 0x200) file.resize(0x200, 0);
    if (writeFuzzFile(path, file.data(), file.size())) {
        if (startMachine(path.c_str())) stopMachine();
    }
    clearError();
    clearFileProblems();
    clearFuzzFolder();
    return 0;
}
