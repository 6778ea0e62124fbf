// Fuzz target: the backup RAM loader and saver on arbitrary cartridge headers and save files,
// with the cartridge register switching the window in and out between the load and the save.
//
// Input: byte 0 picks the file (".RAM", ".GSV", ".KSB") in its low bits, and with bit 7 lets the
// game write into the window; bytes 1-14 are the header's flags, marker, window start, window end
// and ROM end; byte 15 gives eight writes to the cartridge register; the rest is the file's
// content.
//
// The property: a ".RAM" that the game did not change is written back byte for byte (and never
// shortened), whatever the header declares; a window the console cannot use leaves it alone.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/memory_map.h"
#include "platform/files.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

constexpr size_t headerBytes = 16;
constexpr uint32_t romBytes = 0x1000;

void putLong(std::vector<uint8_t>& image, uint32_t offset, const uint8_t* from)
{
    for (int i = 0; i < 4; ++i) image[offset + i] = from[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzzFolder();
    keepM68kOpTables = 1;
    if (size < headerBytes) return 0;

    std::vector<uint8_t> rom(romBytes, 0);
    rom[0] = 0x00, rom[1] = 0xFF, rom[2] = 0xFE, rom[3] = 0x00;  // stack
    rom[6] = 0x02;                                               // start at 0x200
    rom[0x200] = 0x4E, rom[0x201] = 0x71;                        // NOP
    rom[0x1B2] = data[1];
    rom[0x1B3] = (data[2] & 0x80) != 0 ? data[2] : 0x20;  // mostly a valid marker
    putLong(rom, 0x1B4, data + 3);
    putLong(rom, 0x1B8, data + 7);
    putLong(rom, 0x1A4, data + 11);

    static const char* const extensions[] = {".RAM", ".GSV", ".KSB"};
    const std::string romPath = folder + "/cart.bin";
    const int kind = (data[0] & 0x7F) % 3;
    const bool gameWrites = (data[0] & 0x80) != 0;
    const std::string savePath = folder + "/cart" + extensions[kind];
    const std::vector<uint8_t> save(data + headerBytes, data + size);
    if (writeFuzzFile(romPath, rom.data(), rom.size()) && writeFuzzFile(savePath, save.data(), save.size()) &&
        startMachine(romPath.c_str())) {
        const uint32_t start = static_cast<uint32_t>(data[3]) << 24 | data[4] << 16 | data[5] << 8 | data[6];
        for (int i = 0; i < 8; ++i) {
            m68kWriteByte(0xA130F1, (data[15] >> i) & 1);
            if (gameWrites) m68kWriteByte(start + static_cast<uint32_t>(i), 0x5A);
        }
        stopMachine();
        if (kind == 0 && !gameWrites) {
            const std::vector<uint8_t> after = readFuzzFile(savePath);
            if (after.size() < save.size() || !std::equal(save.begin(), save.end(), after.begin())) std::abort();
        }
    }
    clearError();
    clearFileProblems();
    clearFuzzFolder();
    return 0;
}
