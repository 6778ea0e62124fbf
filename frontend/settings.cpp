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
#include "platform/paths.h"

IniSettings iniSettings;
RunSettings runSettings;
char programFolder[settingsPathSize];
char romFolder[settingsPathSize];

const char* const iniFileName = "taluven.ini";
const char* const iniHeader = "TALUVEN ini file v0.02";

namespace {

constexpr uint32_t padTypeMax = 2;
constexpr int padKeyWidth = 16;  // the column of a pad key's value

constexpr IniKey folderKey(const char* name, char (IniSettings::*field)[settingsPathSize], const char* byDefault,
                           const char* gap)
{
    return {name, IniKind::folder, field, byDefault, nullptr, nullptr, 0, 0, 0, 0, true, 0, 0, gap, ""};
}

constexpr IniKey numberKey(const char* name, int8_t IniSettings::*field, uint32_t RunSettings::*runWord, int8_t low,
                           int8_t high, int8_t byDefault, int8_t outOfRange, const char* gap, const char* comment,
                           bool defaulted = true)
{
    return {name, IniKind::number, nullptr, nullptr, field, runWord, low, high, byDefault, outOfRange, defaulted,
            0, 0, gap, comment};
}

constexpr IniKey padKey(const char* name, int pad, int slot)
{
    // The type takes 0..2 (0 out of range); a binding takes any code.
    return {name, IniKind::padKey, nullptr, nullptr, nullptr, nullptr, 0, static_cast<int8_t>(padTypeMax), 0, 0, true,
            pad, slot, "", slot == 0 ? "         ; 0:none 1:3 buttons 2:6 buttons" : ""};
}

}  // namespace

const IniKey iniKeys[iniKeyCount] = {
    folderKey("romDirectory", &IniSettings::romDirectory, "ROM", "    "),
    folderKey("saveDirectory", &IniSettings::saveDirectory, "SAVE", "   "),
    numberKey("controlPad", &IniSettings::controlPad, &RunSettings::controlPad, 0, 1, 0, 0, nullptr, "", false),
    numberKey("screenMode", &IniSettings::screenMode, &RunSettings::screenMode, 0, 1, 1, 0, "      ",
              "         ; 0:fullScreen 1:window"),
    numberKey("screenSize", &IniSettings::screenSize, &RunSettings::screenSize, 1, 4, 2, 1, "      ",
              "         ; 1-4"),
    numberKey("highColorMode", &IniSettings::highColorMode, &RunSettings::highColorMode, 0, 1, 0, 0, "\t",
              "         ; 0:555 1:565"),
    numberKey("sizeFit", &IniSettings::sizeFit, &RunSettings::sizeFit, 0, 1, 1, 1, "         ",
              "         ; 0:off 1:on"),
    numberKey("frameSkip", &IniSettings::frameSkip, &RunSettings::frameSkip, 0, 8, 0, 0, "       ",
              "         ; 0:auto,1-8"),
    numberKey("spriteOverEmulation", &IniSettings::spriteOverEmulation, &RunSettings::spriteOverEmulation, 0, 1, 0, 0,
              "    ", "  ; 0:off 1:on"),
    numberKey("drawQuality", &IniSettings::drawQuality, &RunSettings::drawQuality, 0, 1, 1, 0, "     ",
              "         ; 0:Low 1:High"),
    numberKey("country", &IniSettings::country, nullptr, 0, 3, 0, 0, "         ",
              "         ; 0:auto 1:japan 2:usa 3:europe"),
    numberKey("sound", &IniSettings::sound, &RunSettings::sound, 0, 1, 0, 0, "           ",
              "         ; 0:off / 1:on"),
    numberKey("soundRate", &IniSettings::soundRate, &RunSettings::soundRate, 0, 2, 1, 2, "       ",
              "         ; 0:11.025KHz,1:22.050kHz,2:44.100KHz"),
    numberKey("soundBits", &IniSettings::soundBits, &RunSettings::soundBits, 0, 1, 1, 1, nullptr, ""),
    numberKey("soundMode", &IniSettings::soundMode, &RunSettings::soundMode, 0, 1, 1, 1, "       ",
              "         ; 0:mono / 1:stereo"),
    padKey("pad1_type", 0, 0), padKey("pad1_up", 0, 1), padKey("pad1_down", 0, 2), padKey("pad1_left", 0, 3),
    padKey("pad1_right", 0, 4), padKey("pad1_a", 0, 5), padKey("pad1_b", 0, 6), padKey("pad1_c", 0, 7),
    padKey("pad1_x", 0, 8), padKey("pad1_y", 0, 9), padKey("pad1_z", 0, 10), padKey("pad1_mode", 0, 11),
    padKey("pad1_start", 0, 12),
    padKey("pad2_type", 1, 0), padKey("pad2_up", 1, 1), padKey("pad2_down", 1, 2), padKey("pad2_left", 1, 3),
    padKey("pad2_right", 1, 4), padKey("pad2_a", 1, 5), padKey("pad2_b", 1, 6), padKey("pad2_c", 1, 7),
    padKey("pad2_x", 1, 8), padKey("pad2_y", 1, 9), padKey("pad2_z", 1, 10), padKey("pad2_mode", 1, 11),
    padKey("pad2_start", 1, 12),
};
static_assert(PAD_BUTTON_COUNT == 12, "a pad's block is its type and twelve bindings");

namespace {

// Longest line the reader keeps; the rest of a longer line is skipped, so a folder of up to 255
// characters always reads back whole.
constexpr size_t iniLineMax = 1023;

// The run-time word of a number key: its runSettings word, or ioCountry for country.
uint32_t& runWordOf(const IniKey& key)
{
    return key.runWord ? runSettings.*key.runWord : ioCountry;
}

uint32_t& padWord(const IniKey& key)
{
    KeyMap& map = iniKeyMap(key.pad);
    return key.slot == 0 ? map.type : map.keys[key.slot - 1];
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
    std::string appended = name;
    size_t cr = appended.find('\r');
    if (cr != std::string::npos) appended.resize(cr);
    const std::string path = pathJoin(programFolder, appended.c_str());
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
    const std::string folder = programFolder;
    for (const IniKey& key : iniKeys) {
        switch (key.kind) {
        case IniKind::folder:
            copyPath(iniSettings.*key.folder, settingsPathSize, folder.empty() ? "" : (folder + key.defaultFolder).c_str());
            break;
        case IniKind::number:
            if (key.defaulted) iniSettings.*key.number = key.byDefault;
            break;
        case IniKind::padKey: break;  // the live key maps, copied whole below
        }
    }
    storeIniKeyMaps();
}

void parseIniValue(int index, size_t keyLength, const char* line)
{
    if (index < 0 || index >= iniKeyCount) return;
    const IniKey& key = iniKeys[index];
    const char* value = line + keyLength;
    while (*value == ' ' || *value == '\t') ++value;

    if (key.kind == IniKind::folder) {
        char* target = iniSettings.*key.folder;
        const size_t length = std::strcspn(value, "\r\n");
        // A folder that does not fit is refused, never cut: the cut one is a folder the user did
        // not name (and the save folder would be created there).
        if (length >= settingsPathSize) {
            noteFileProblem(iniFileName,
                            (std::string(key.name) + " is longer than 255 characters; the default is used").c_str());
            return;
        }
        std::memcpy(target, value, length);
        target[length] = '\0';
        return;
    }
    long long number = readInteger(value);
    if (key.kind == IniKind::number) {
        // The file holds one byte per setting: the low byte of the number, taken as signed.
        int8_t byte = static_cast<int8_t>(static_cast<uint8_t>(static_cast<unsigned long long>(number) & 0xFF));
        if (byte < key.low || byte > key.high) byte = key.outOfRange;
        iniSettings.*key.number = byte;
        return;
    }
    uint32_t word = static_cast<uint32_t>(static_cast<unsigned long long>(number));
    if (key.slot == 0)
        padWord(key) = number >= key.low && number <= key.high ? word : static_cast<uint32_t>(key.outOfRange);
    else
        padWord(key) = word;  // any code is kept; the readers treat unknown ones as none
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
                size_t keyLength = std::strlen(iniKeys[index].name);
                if (line.size() <= keyLength || line.compare(0, keyLength, iniKeys[index].name) != 0) continue;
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
    for (const IniKey& key : iniKeys)
        if (key.kind == IniKind::folder) cutAt(iniSettings.*key.folder, '\r');
    // The whole file is made first and replaces the old one in one step, so that a failed write
    // never leaves a cut file (whose defaults would move the save folder).
    std::string text;
    appendFormatted(text, "%s\n\n", iniHeader);
    for (const IniKey& key : iniKeys) {
        if (key.gap == nullptr) continue;  // read and mirrored, never written
        switch (key.kind) {
        case IniKind::folder:
            appendFormatted(text, "%s%s%s%s\n", key.name, key.gap, iniSettings.*key.folder, key.comment);
            break;
        case IniKind::number:
            appendFormatted(text, "%s%s%d%s\n", key.name, key.gap, iniSettings.*key.number, key.comment);
            break;
        case IniKind::padKey:
            // A pad's block starts after a blank line; its names fill a column of their own.
            if (key.slot == 0) text += '\n';
            appendFormatted(text, "%-*s%d%s\n", padKeyWidth, key.name, static_cast<int>(padWord(key)), key.comment);
            break;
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
    for (const IniKey& key : iniKeys)
        if (key.kind == IniKind::number)
            runWordOf(key) = static_cast<uint32_t>(static_cast<int32_t>(iniSettings.*key.number));
    runSettings.displayModeIndex = 0;
    setRomFolder(getRomDirectory());
    createSaveDirectory();
    clearNotice();
}

void storeSettings()
{
    for (const IniKey& key : iniKeys)
        if (key.kind == IniKind::number)
            iniSettings.*key.number = static_cast<int8_t>(static_cast<uint8_t>(runWordOf(key) & 0xFF));
    setRomDirectory(getRomFolder());
    storeIniKeyMaps();
    writeIniFile();
}
