// Fuzz target: the configuration file reader on arbitrary file contents, then the writer and a
// second read of what it wrote. Every folder must stay terminated inside its buffer, every
// numeric setting inside its range, and the written file must read back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/key_maps.h"
#include "frontend/settings.h"
#include "platform/files.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

bool inRange(int8_t value, int low, int high) { return value >= low && value <= high; }

void checkSettings()
{
    if (!std::memchr(iniSettings.romDirectory, 0, settingsPathSize)) std::abort();
    if (!std::memchr(iniSettings.saveDirectory, 0, settingsPathSize)) std::abort();
    const IniSettings& s = iniSettings;
    if (!inRange(s.controlPad, 0, 1) || !inRange(s.screenMode, 0, 1) || !inRange(s.screenSize, 1, 4) ||
        !inRange(s.highColorMode, 0, 1) || !inRange(s.sizeFit, 0, 1) || !inRange(s.frameSkip, 0, 8) ||
        !inRange(s.spriteOverEmulation, 0, 1) || !inRange(s.drawQuality, 0, 1) || !inRange(s.country, 0, 3) ||
        !inRange(s.sound, 0, 1) || !inRange(s.soundRate, 0, 2) || !inRange(s.soundBits, 0, 1) ||
        !inRange(s.soundMode, 0, 1) || s.pad1.type > 2 || s.pad2.type > 2)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzzFolder();
    static int ready = [&folder] {
        copyPath(programFolder, settingsPathSize, (folder + "/").c_str());
        setDefaultKeyMap(0);
        setDefaultKeyMap(1);
        return 0;
    }();
    (void)ready;

    std::string path = folder + "/taluven.ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    // Most inputs start with the header, so that the lines behind it are read.
    if (size > 0 && (data[0] & 1)) std::fputs("TALUVEN ini file v0.02\n", file);
    if (size > 1) std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    std::memset(&iniSettings, 0, sizeof iniSettings);
    readIniFile();
    checkSettings();

    // What was read, once written, reads back the same, folders cut at their line ends included.
    IniSettings first = iniSettings;
    if (writeIniFile() != 1) std::abort();
    readIniFile();
    checkSettings();
    first.controlPad = iniSettings.controlPad;  // never written
    first.soundBits = iniSettings.soundBits;
    if (std::strcmp(first.romDirectory, iniSettings.romDirectory) != 0 ||
        std::strcmp(first.saveDirectory, iniSettings.saveDirectory) != 0)
        std::abort();
    const size_t numbers = offsetof(IniSettings, controlPad);
    if (std::memcmp(reinterpret_cast<const uint8_t*>(&first) + numbers,
                    reinterpret_cast<const uint8_t*>(&iniSettings) + numbers, sizeof first - numbers) != 0)
        std::abort();
    clearFileProblems();
    return 0;
}
