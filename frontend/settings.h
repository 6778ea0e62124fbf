// The settings: the configuration file "taluven.ini" beside the program (iniSettings, as the file
// holds them; iniKeys, the one table of its keys that the reader and the writer share), the 32-bit
// run-time mirror that the rest of the program reads (runSettings), the program folder, and the
// ROM and save folders.
#pragma once
#include <cstddef>
#include <cstdint>

#include "machine/input_types.h"

constexpr size_t settingsPathSize = 256;  // every folder and path buffer, terminator included

// The settings in the configuration file's key order.
struct IniSettings {
    char romDirectory[settingsPathSize];
    char saveDirectory[settingsPathSize];
    int8_t controlPad;  // read and mirrored, never written
    int8_t screenMode;  // 0 full screen, 1 window
    int8_t screenSize;  // 1..4
    int8_t highColorMode;  // 0 RGB555, 1 RGB565
    int8_t sizeFit;
    int8_t frameSkip;  // 0 automatic, 1..8
    int8_t spriteOverEmulation;
    int8_t drawQuality;  // 0 Low, 1 High
    int8_t country;      // 0 auto, 1 Japan, 2 USA, 3 Europe
    int8_t sound;
    int8_t soundRate;  // 0 11025 Hz, 1 22050 Hz, 2 44100 Hz
    int8_t soundBits;  // read and mirrored, never written
    int8_t soundMode;  // 0 mono, 1 stereo
    KeyMap pad1;  // pad1_ keys
    KeyMap pad2;  // pad2_ keys
};

struct RunSettings {
    uint32_t screenMode;
    uint32_t screenSize;
    uint32_t highColorMode;
    uint32_t sizeFit;
    uint32_t frameSkip;
    uint32_t spriteOverEmulation;
    uint32_t drawQuality;
    uint32_t sound;
    uint32_t soundRate;
    uint32_t soundMode;
    uint32_t controlPad;
    uint32_t soundBits;
    uint32_t displayModeIndex;  // always 0: 320 x 240
};

extern IniSettings iniSettings;
KeyMap& iniKeyMap(int pad);  // pad 0: pad1, any other: pad2
extern RunSettings runSettings;
extern char programFolder[settingsPathSize];  // with its trailing backslash

// One key of the configuration file, in the file's order: the one table that both the reader and
// the writer follow. A folder is a path field with its default under the program folder; a number
// is one byte of IniSettings with its range, its default, what an out-of-range value becomes and
// its run-time word (none for country, whose run-time copy is ioCountry); a pad key is the type
// (slot 0) or a binding (slots 1-12) of pad 0 or 1, whose default is the live key map.
enum class IniKind : uint8_t { folder, number, padKey };
struct IniKey {
    const char* name;
    IniKind kind;
    char (IniSettings::*folder)[settingsPathSize];
    const char* defaultFolder;  // beside the program
    int8_t IniSettings::*number;
    uint32_t RunSettings::*runWord;
    int8_t low, high, byDefault, outOfRange;
    bool defaulted;       // false: a missing key keeps what the record held (controlPad)
    int pad, slot;
    // How the writer lays out the line: name, gap, value, comment. nullptr gap: read and
    // mirrored, never written. A pad type opens its block after a blank line.
    const char* gap;
    const char* comment;
};
constexpr int iniKeyCount = 41;
extern const IniKey iniKeys[iniKeyCount];
extern const char* const iniFileName;   // "taluven.ini"
extern const char* const iniHeader;     // "TALUVEN ini file v0.02"

void loadSettings(const char* programPath);
void storeSettings();
int setProgramFolder(const char* programPath);
// programFolder and name (cut at its first carriage return) joined by pathJoin; 0 when it does not fit,
// leaving an empty destination.
int makeProgramPath(char* destination, size_t destinationSize, const char* name);
void setIniDefaults();
void readIniFile();
void parseIniValue(int index, size_t keyLength, const char* line);
int writeIniFile();
void createSaveDirectory();
const char* getRomDirectory();
void setRomDirectory(const char* path);
const char* settingsSaveDirectory();  // what the program's getSaveDirectory answers

// The remembered folder of the "Rom Open" dialog.
extern char romFolder[settingsPathSize];
void setRomFolder(const char* path);
const char* getRomFolder();
int setRomFolderFromFile(const char* path);  // 1 after storing the file's folder, 0 without a separator

// Copy at most destinationSize - 1 characters of source and terminate; never overruns.
void copyPath(char* destination, size_t destinationSize, const char* source);
