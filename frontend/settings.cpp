// The configuration file and the settings mirror. The file is read once at start-up and written
// once at a normal exit; in between the program works on runSettings and ioCountry.
#include "frontend/settings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/key_maps.h"
#include "frontend/run_control.h"
#include "machine/io.h"
#include "platform/files.h"

IniSettings iniSettings;
RunSettings runSettings;
char programFolder[settingsPathSize];
char romFolder[settingsPathSize];

const char* const iniFileName = "taluven.ini";
const char* const iniHeader = "TALUVEN ini file v0.02";

const char* const iniKeys[iniKeyCount + 1] = {
    "romDirectory", "saveDirectory", "controlPad", "screenMode", "screenSize", "highColorMode",
    "sizeFit", "frameSkip", "spriteOverEmulation", "drawQuality", "country", "sound", "soundRate",
    "soundBits", "soundMode",
    "pad1_type", "pad1_up", "pad1_down", "pad1_left", "pad1_right", "pad1_a", "pad1_b", "pad1_c",
    "pad1_x", "pad1_y", "pad1_z", "pad1_mode", "pad1_start",
    "pad2_type", "pad2_up", "pad2_down", "pad2_left", "pad2_right", "pad2_a", "pad2_b", "pad2_c",
    "pad2_x", "pad2_y", "pad2_z", "pad2_mode", "pad2_start",
    ".",
};

namespace {

constexpr int keyRomDirectory = 0;
constexpr int keySaveDirectory = 1;
constexpr int keyFirstNumber = 2;   // controlPad
constexpr int keyLastNumber = 14;   // soundMode
constexpr int keyPad1Type = 15;
constexpr int padKeyCount = 13;     // type and twelve bindings
constexpr uint32_t padTypeMax = 2;

// Longest line the reader keeps; the rest of a longer line is skipped, so a folder of up to 255
// characters always reads back whole.
constexpr size_t iniLineMax = 1023;

// The numeric settings of index 2..14: where each lives in the file's record and in the run-time
// mirror (country's run-time copy is ioCountry), its range, its default and what an out-of-range
// value becomes.
struct NumericSetting {
    int8_t IniSettings::*field;
    uint32_t RunSettings::*runWord;
    int8_t low, high, byDefault, outOfRange;
};
const NumericSetting NUMERIC_SETTINGS[keyLastNumber - keyFirstNumber + 1] = {
    {&IniSettings::controlPad, &RunSettings::controlPad, 0, 1, 0, 0},
    {&IniSettings::screenMode, &RunSettings::screenMode, 0, 1, 1, 0},
    {&IniSettings::screenSize, &RunSettings::screenSize, 1, 4, 2, 1},
    {&IniSettings::highColorMode, &RunSettings::highColorMode, 0, 1, 0, 0},
    {&IniSettings::sizeFit, &RunSettings::sizeFit, 0, 1, 1, 1},
    {&IniSettings::frameSkip, &RunSettings::frameSkip, 0, 8, 0, 0},
    {&IniSettings::spriteOverEmulation, &RunSettings::spriteOverEmulation, 0, 1, 0, 0},
    {&IniSettings::drawQuality, &RunSettings::drawQuality, 0, 1, 1, 0},
    {&IniSettings::country, nullptr, 0, 3, 0, 0},
    {&IniSettings::sound, &RunSettings::sound, 0, 1, 0, 0},
    {&IniSettings::soundRate, &RunSettings::soundRate, 0, 2, 1, 2},
    {&IniSettings::soundBits, &RunSettings::soundBits, 0, 1, 1, 1},
    {&IniSettings::soundMode, &RunSettings::soundMode, 0, 1, 1, 1},
};

uint32_t& runWordOf(const NumericSetting& setting)
{
    return setting.runWord ? runSettings.*setting.runWord : ioCountry;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

void cutAt(char* text, char c)
{
    if (char* p = std::strchr(text, c)) *p = '\0';
}

// One line of the file without its line feed, at most iniLineMax characters kept; false at the end.
bool readLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (line.size() < iniLineMax) line.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return true;
}

// Standard text-to-integer conversion that saturates instead of overflowing.
long long readInteger(const char* text)
{
    return std::strtoll(text, nullptr, 10);
}

}  // namespace

KeyMap& iniKeyMap(int pad) { return pad == 0 ? iniSettings.pad1 : iniSettings.pad2; }

void copyPath(char* destination, size_t destinationSize, const char* source)
{
    if (destinationSize == 0) return;
    size_t length = std::strlen(source);
    if (length >= destinationSize) length = destinationSize - 1;
    std::memmove(destination, source, length);
    destination[length] = '\0';
}

int setProgramFolder(const char* programPath)
{
    // A path that does not fit is never cut: the cut folder would be another one, and the
    // settings would be read from and written to wherever it points.
    if (std::strlen(programPath) >= sizeof programFolder) {
        programFolder[0] = '\0';
        noteFileProblem(iniFileName, "the program's path is longer than 255 characters; the settings are neither "
                                     "read nor kept");
        return 0;
    }
    copyPath(programFolder, sizeof programFolder, programPath);
    // The folder is everything up to the last separator: the configuration file lives beside the
    // program even when a folder name on the way contains a dot.
    char* last = nullptr;
    for (char* p = programFolder; *p; ++p)
        if (isSeparator(*p)) last = p;
    if (!last) return 0;
    last[1] = '\0';
    return 1;
}

int makeProgramPath(char* destination, size_t destinationSize, const char* name)
{
    if (destinationSize == 0) return 0;
    if (programFolder[0] == '\0') {  // no program folder known: nothing lies "beside the program"
        destination[0] = '\0';
        return 0;
    }
    std::string path = programFolder;
    std::string appended = name;
    size_t cr = appended.find('\r');
    if (cr != std::string::npos) appended.resize(cr);
    path += appended;
    if (path.size() >= destinationSize) {
        destination[0] = '\0';
        return 0;
    }
    std::memcpy(destination, path.c_str(), path.size() + 1);
    return 1;
}

void setIniDefaults()
{
    // Without a program folder there is no default folder either: none is made in the current one.
    std::string folder = programFolder;
    copyPath(iniSettings.romDirectory, settingsPathSize, folder.empty() ? "" : (folder + "ROM").c_str());
    copyPath(iniSettings.saveDirectory, settingsPathSize, folder.empty() ? "" : (folder + "SAVE").c_str());
    for (const NumericSetting& setting : NUMERIC_SETTINGS)
        if (setting.field != &IniSettings::controlPad) iniSettings.*setting.field = setting.byDefault;
    storeIniKeyMaps();
}

void parseIniValue(int index, size_t keyLength, const char* line)
{
    const char* value = line + keyLength;
    while (*value == ' ' || *value == '\t') ++value;

    if (index == keyRomDirectory || index == keySaveDirectory) {
        char* target = index == keyRomDirectory ? iniSettings.romDirectory : iniSettings.saveDirectory;
        const size_t length = std::strcspn(value, "\r\n");
        // A folder that does not fit is refused, never cut: the cut one is a folder the user did
        // not name (and the save folder would be created there).
        if (length >= settingsPathSize) {
            noteFileProblem(iniFileName, index == keyRomDirectory
                                             ? "romDirectory is longer than 255 characters; the default is used"
                                             : "saveDirectory is longer than 255 characters; the default is used");
            return;
        }
        std::memcpy(target, value, length);
        target[length] = '\0';
        return;
    }
    long long number = readInteger(value);
    if (index >= keyFirstNumber && index <= keyLastNumber) {
        const NumericSetting& setting = NUMERIC_SETTINGS[index - keyFirstNumber];
        // The file holds one byte per setting: the low byte of the number, taken as signed.
        int8_t byte = static_cast<int8_t>(static_cast<uint8_t>(static_cast<unsigned long long>(number) & 0xFF));
        if (byte < setting.low || byte > setting.high) byte = setting.outOfRange;
        iniSettings.*setting.field = byte;
        return;
    }
    if (index >= keyPad1Type && index < keyPad1Type + 2 * padKeyCount) {
        int pad = (index - keyPad1Type) / padKeyCount;
        int slot = (index - keyPad1Type) % padKeyCount;
        KeyMap& map = iniKeyMap(pad);
        uint32_t word = static_cast<uint32_t>(static_cast<unsigned long long>(number));
        if (slot == 0)
            map.type = number >= 0 && number <= static_cast<long long>(padTypeMax) ? word : 0;
        else
            map.keys[slot - 1] = word;  // any code is kept; the readers treat unknown ones as none
    }
}

void readIniFile()
{
    setIniDefaults();
    char path[settingsPathSize];
    if (!makeProgramPath(path, sizeof path, iniFileName)) {
        if (programFolder[0] != '\0')
            noteFileProblem(iniFileName, "the settings file's path is longer than 255 characters; defaults used");
        return;
    }
    // Only a regular file is opened: a FIFO would block the start-up for good.
    const FileKind kind = fileKindOf(path);
    if (kind == FILE_MISSING) return;
    if (kind != FILE_REGULAR) {
        noteFileProblem(path, "not a regular file; the settings were not read");
        return;
    }
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        noteFileProblem(path, "cannot be read; the defaults are used");
        return;
    }

    std::string line;
    size_t headerLength = std::strlen(iniHeader);
    // A shorter first line compares unequal over the header's length.
    if (readLine(file, line) && line.compare(0, headerLength, iniHeader) == 0) {
        while (readLine(file, line)) {
            if (line.empty()) continue;
            char first = line[0];
            if (first == ' ' || first == ';' || first == '\t' || first == '\r') continue;
            for (int index = 0; index < iniKeyCount; ++index) {
                size_t keyLength = std::strlen(iniKeys[index]);
                if (line.size() <= keyLength || line.compare(0, keyLength, iniKeys[index]) != 0) continue;
                char next = line[keyLength];
                if (next != ' ' && next != '\t') continue;
                parseIniValue(index, keyLength, line.c_str());
                break;
            }
        }
    }
    std::fclose(file);
}

namespace {

void appendFormatted(std::string& text, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0) text.append(line, std::min(static_cast<size_t>(length), sizeof line - 1));
}

}  // namespace

int writeIniFile()
{
    char path[settingsPathSize];
    if (!makeProgramPath(path, sizeof path, iniFileName)) {
        if (programFolder[0] != '\0')
            noteFileProblem(iniFileName, "the settings file's path is longer than 255 characters; not written");
        std::printf("iniFile create Error.\n");
        return 0;
    }
    cutAt(iniSettings.romDirectory, '\r');
    cutAt(iniSettings.saveDirectory, '\r');
    const IniSettings& s = iniSettings;
    // The whole file is made first and replaces the old one in one step, so that a failed write
    // never leaves a cut file (whose defaults would move the save folder).
    std::string text;
    appendFormatted(text, "%s\n\n", iniHeader);
    appendFormatted(text, "romDirectory    %s\n", s.romDirectory);
    appendFormatted(text, "saveDirectory   %s\n", s.saveDirectory);
    appendFormatted(text, "screenMode      %d         ; 0:fullScreen 1:window\n", s.screenMode);
    appendFormatted(text, "screenSize      %d         ; 1-4\n", s.screenSize);
    appendFormatted(text, "highColorMode\t%d         ; 0:555 1:565\n", s.highColorMode);
    appendFormatted(text, "sizeFit         %d         ; 0:off 1:on\n", s.sizeFit);
    appendFormatted(text, "frameSkip       %d         ; 0:auto,1-8\n", s.frameSkip);
    appendFormatted(text, "spriteOverEmulation    %d  ; 0:off 1:on\n", s.spriteOverEmulation);
    appendFormatted(text, "drawQuality     %d         ; 0:Low 1:High\n", s.drawQuality);
    appendFormatted(text, "country         %d         ; 0:auto 1:japan 2:usa 3:europe\n", s.country);
    appendFormatted(text, "sound           %d         ; 0:off / 1:on\n", s.sound);
    appendFormatted(text, "soundRate       %d         ; 0:11.025KHz,1:22.050kHz,2:44.100KHz\n", s.soundRate);
    appendFormatted(text, "soundMode       %d         ; 0:mono / 1:stereo\n", s.soundMode);
    static const char* const BUTTON_NAMES[PAD_BUTTON_COUNT] = {
        "up", "down", "left", "right", "a", "b", "c", "x", "y", "z", "mode", "start",
    };
    for (int pad = 0; pad < 2; ++pad) {
        const KeyMap& map = iniKeyMap(pad);
        appendFormatted(text, "\npad%d_type       %d         ; 0:none 1:3 buttons 2:6 buttons\n", pad + 1,
                        static_cast<int>(map.type));
        for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
            char key[32];
            std::snprintf(key, sizeof key, "pad%d_%s", pad + 1, BUTTON_NAMES[b]);
            appendFormatted(text, "%-16s%d\n", key, static_cast<int>(map.keys[b]));
        }
    }
    if (!writeFileReplacing(path, text.data(), text.size(), true)) {
        std::printf("iniFile create Error.\n");
        return 0;
    }
    return 1;
}

void createSaveDirectory()
{
    const char* folder = iniSettings.saveDirectory;
    if (!folder[0]) return;
    // The folder the user named, with any missing folders above it; a failure is told.
    makeFolders(folder);
}

const char* getRomDirectory() { return iniSettings.romDirectory; }

void setRomDirectory(const char* path) { copyPath(iniSettings.romDirectory, settingsPathSize, path); }

const char* settingsSaveDirectory() { return iniSettings.saveDirectory; }

void setRomFolder(const char* path) { copyPath(romFolder, sizeof romFolder, path); }

const char* getRomFolder() { return romFolder; }

int setRomFolderFromFile(const char* path)
{
    char folder[settingsPathSize];
    copyPath(folder, sizeof folder, path);
    char* last = nullptr;
    for (char* p = folder; *p; ++p)
        if (isSeparator(*p)) last = p;
    if (!last) return 0;
    *last = '\0';
    setRomFolder(folder);
    return 1;
}

void loadSettings(const char* programPath)
{
    setProgramFolder(programPath);
    readIniFile();
    for (const NumericSetting& setting : NUMERIC_SETTINGS)
        runWordOf(setting) = static_cast<uint32_t>(static_cast<int32_t>(iniSettings.*setting.field));
    runSettings.displayModeIndex = 0;
    setRomFolder(getRomDirectory());
    createSaveDirectory();
    clearNotice();
}

void storeSettings()
{
    for (const NumericSetting& setting : NUMERIC_SETTINGS)
        iniSettings.*setting.field = static_cast<int8_t>(static_cast<uint8_t>(runWordOf(setting) & 0xFF));
    setRomDirectory(getRomFolder());
    storeIniKeyMaps();
    writeIniFile();
}
