// The configuration file: defaults, the value ranges and replacements, key matching, the header,
// long and garbage lines, the exact written format and the round trip through the run-time mirror.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "frontend/key_maps.h"
#include "frontend/settings.h"
#include "machine/io.h"
#include "platform/files.h"
#include "platform/host.h"
#include "tests/support/support.h"

namespace {

// Exercises the settings reader and writer on a real taluven.ini in a temporary folder. A test
// typically puts text into the file, calls readIniFile or loadSettings, and then checks
// iniSettings, runSettings, the text written back or the message in fileProblems. programFolder
// decides where the file is looked for, so SetUp points it at the temporary folder before a test
// body runs. programFolder, iniSettings, runSettings, the key maps and the problem text are
// globals that outlive a test. SetUp resets part of them, and tests that check the problem text
// clear it themselves.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(programFolder, (dir.path() + "/").c_str());
        // The live key maps (what storeIniKeyMaps copies) are the default maps.
        setDefaultKeyMap(0);
        setDefaultKeyMap(1);
        // The pattern exposes fields that the reader forgets to set: a leftover 0x55 (85) matches
        // none of the expected defaults, while a leftover 0 would pass for many of them.
        std::memset(&iniSettings, 0x55, sizeof iniSettings);
        // controlPad is taken out of the pattern again, so the 0 checked for it in the defaults
        // test holds whether readIniFile sets the field or leaves it alone.
        iniSettings.controlPad = 0;
    }

    // Replaces the whole file. Binary mode keeps \r and \n as the test spells them on every
    // platform, and the stream closes on return, so the reader sees the complete text. Pass header
    // = false when the body brings its own first line.
    void writeIni(const std::string& body, bool header = true)
    {
        std::ofstream out(dir.file("taluven.ini"), std::ios::binary);
        if (header) out << "TALUVEN ini file v0.02\n";
        out << body;
    }

    // A missing file gives an empty string, since the stream that failed to open has nothing to
    // copy.
    std::string readIni()
    {
        std::ifstream in(dir.file("taluven.ini"));  // text mode, as the file is written
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // GoogleTest builds a new fixture object for each test, so a file written by one test is not
    // found by the next.
    TempDir dir;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults)
{
    // No file has been written yet, so whatever is in iniSettings after this call comes from the
    // defaults and from programFolder.
    readIniFile();
    EXPECT_EQ(std::string(iniSettings.romDirectory), dir.path() + "/ROM");
    EXPECT_EQ(std::string(iniSettings.saveDirectory), dir.path() + "/SAVE");
    EXPECT_EQ(iniSettings.controlPad, 0);
    EXPECT_EQ(iniSettings.screenMode, 1);
    EXPECT_EQ(iniSettings.screenSize, 2);
    EXPECT_EQ(iniSettings.highColorMode, 0);
    EXPECT_EQ(iniSettings.sizeFit, 1);
    EXPECT_EQ(iniSettings.frameSkip, 0);
    EXPECT_EQ(iniSettings.spriteOverEmulation, 0);
    EXPECT_EQ(iniSettings.drawQuality, 1);
    EXPECT_EQ(iniSettings.country, 0);
    EXPECT_EQ(iniSettings.sound, 0);
    EXPECT_EQ(iniSettings.soundRate, 1);
    EXPECT_EQ(iniSettings.soundBits, 1);
    EXPECT_EQ(iniSettings.soundMode, 1);
    // Pad 1: six buttons on the arrows, Z X C, A S D, TAB, RETURN; pad 2 absent.
    const KeyCode pad1[PAD_BUTTON_COUNT] = {0x10C8, 0x10D0, 0x10CB, 0x10CD, 0x102C, 0x102D,
                                            0x102E, 0x101E, 0x101F, 0x1020, 0x100F, 0x101C};
    EXPECT_EQ(iniSettings.pad1.type, 2u);
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) EXPECT_EQ(iniSettings.pad1.keys[b], pad1[b]) << b;
    EXPECT_EQ(iniSettings.pad2.type, 0u);
    for (KeyCode key : iniSettings.pad2.keys) EXPECT_EQ(key, KEY_CODE_NONE);
}

// One row of the number table. The pointer to member lets a single loop check a different field
// per row; it fits only int8_t fields of IniSettings.
struct ValueCase {
    const char* line;
    int8_t IniSettings::*field;
    int expected;
};

// Only the low byte of a number counts, and the range check comes after that: 260 is 0x104, its
// low byte is 4, and 4 is a valid screenSize. A value out of range gets a replacement that need
// not be the default: screenSize 9 becomes 1 although the default is 2, and drawQuality 5 becomes
// 0 although the default is 1.
TEST_F(SettingsTest, NumbersAreTakenByTheirLowByteAndRangeChecked)
{
    const ValueCase cases[] = {
        {"screenSize      9", &IniSettings::screenSize, 1},
        {"screenSize      260", &IniSettings::screenSize, 4},
        {"screenSize      3         ; 1-4", &IniSettings::screenSize, 3},
        {"soundRate       7", &IniSettings::soundRate, 2},
        {"soundRate\t0", &IniSettings::soundRate, 0},
        {"drawQuality     5", &IniSettings::drawQuality, 0},
        {"sizeFit         -1", &IniSettings::sizeFit, 1},
        {"sizeFit         0", &IniSettings::sizeFit, 0},
        {"screenMode      2", &IniSettings::screenMode, 0},
        {"screenMode      0", &IniSettings::screenMode, 0},
        {"frameSkip       8", &IniSettings::frameSkip, 8},
        {"frameSkip       9", &IniSettings::frameSkip, 0},
        {"country         3", &IniSettings::country, 3},
        {"country         4", &IniSettings::country, 0},
        {"soundMode       garbage", &IniSettings::soundMode, 0},
        {"soundBits       0", &IniSettings::soundBits, 0},
        {"controlPad      1", &IniSettings::controlPad, 1},
        {"controlPad      99999999999999999999999", &IniSettings::controlPad, 0},
        {"highColorMode   1", &IniSettings::highColorMode, 1},
        {"spriteOverEmulation    1  ; 0:off 1:on", &IniSettings::spriteOverEmulation, 1},
    };
    // Each row gets a file with just its own line, so no row can influence the field of another.
    for (const ValueCase& c : cases) {
        writeIni(std::string(c.line) + "\n");
        readIniFile();
        EXPECT_EQ(iniSettings.*c.field, c.expected) << c.line;
    }
}

TEST_F(SettingsTest, KeysMatchOnlyWholeWordsFollowedByABlankOrTab)
{
    // "soundRate" begins with "sound", so a match on the prefix alone would read this line as the
    // shorter key too. The 0 proves little for sound by itself, as it is also the default; the
    // next file tests the opposite direction.
    writeIni("soundRate 0\n");
    readIniFile();
    EXPECT_EQ(iniSettings.soundRate, 0);
    EXPECT_EQ(iniSettings.sound, 0);

    writeIni("sound 1\n");
    readIniFile();
    EXPECT_EQ(iniSettings.sound, 1);
    // The earlier file set soundRate to 0 and this one does not mention it, so the 1 shows that
    // each read starts again from the defaults.
    EXPECT_EQ(iniSettings.soundRate, 1);

    // Six near misses: a leading blank, a comment sign, a leading tab, an equals sign, a capital
    // letter and a key without a value. If any of the first five matched, sound could become 1.
    writeIni(" sound 1\n;sound 1\n\tsound 1\nsound=1\nSound 1\nsound\n");
    readIniFile();
    EXPECT_EQ(iniSettings.sound, 0);

    writeIni("screenSize 3\nscreenSize 4\n");
    readIniFile();
    EXPECT_EQ(iniSettings.screenSize, 4);  // the later line wins
}

TEST_F(SettingsTest, AForeignOrEmptyFileKeepsEveryDefault)
{
    // The texts are an empty file, another version number, no header, a shortened header and a
    // header on the second line. Four of them ask for screenSize 3, so reading the default 2 shows
    // that the lines after a wrong header are ignored.
    for (const char* text : {"", "TALUVEN ini file v0.01\nscreenSize 3\n", "screenSize 3\n",
                             "TALUVEN ini\nscreenSize 3\n", "\nTALUVEN ini file v0.02\nscreenSize 3\n"}) {
        writeIni(text, false);
        readIniFile();
        EXPECT_EQ(iniSettings.screenSize, 2) << text;
    }
    // The header is compared over its own length: text after it is allowed.
    writeIni("TALUVEN ini file v0.02 and more\nscreenSize 3\n", false);
    readIniFile();
    EXPECT_EQ(iniSettings.screenSize, 3);
}

TEST_F(SettingsTest, FoldersKeepTrailingBlanksAndLoseLineEnds)
{
    // The \r\n and \n ends are both removed, but the two blanks before \r belong to the folder
    // name. Blanks or a tab between key and value are skipped.
    writeIni("romDirectory    C:\\roms dir  \r\nsaveDirectory\tD:\\saves\n");
    readIniFile();
    EXPECT_STREQ(iniSettings.romDirectory, "C:\\roms dir  ");
    EXPECT_STREQ(iniSettings.saveDirectory, "D:\\saves");
}

TEST_F(SettingsTest, LongFoldersReadBackWholeAndOverlongOnesAreRefused)
{
    std::string folder200(200, 'f');
    writeIni("saveDirectory   " + folder200 + "\nscreenSize 3\n");
    readIniFile();
    EXPECT_EQ(std::string(iniSettings.saveDirectory), folder200);
    EXPECT_EQ(iniSettings.screenSize, 3);

    // 255 characters is the longest folder accepted, the same limit the refusal message names
    // further down.
    std::string folder255(255, 'g');
    writeIni("romDirectory    " + folder255 + "\n");
    readIniFile();
    EXPECT_EQ(std::string(iniSettings.romDirectory), folder255);

    // Longer than the buffer: refused and told, the default kept; a cut folder would be one the
    // user never named, and the save folder would be created there. (This test used to expect the
    // folders cut to 255 characters.) The rest of the line does not come back as a line of its own.
    clearFileProblems();
    std::string huge = std::string(3000, 'h') + " screenSize 4";
    // The 5000 character line has no known key. It must be skipped as one line, so that "sound 1"
    // after it is still recognised at the start of its own line.
    writeIni("romDirectory    " + huge + "\nsaveDirectory   " + std::string(300, 's') + "\n" +
             "screenSize 3\n" + std::string(5000, 'x') + "\nsound 1\n");
    readIniFile();
    EXPECT_EQ(std::string(iniSettings.romDirectory), dir.path() + "/ROM");
    EXPECT_EQ(std::string(iniSettings.saveDirectory), dir.path() + "/SAVE");
    EXPECT_EQ(iniSettings.screenSize, 3);
    EXPECT_EQ(iniSettings.sound, 1);
    // Both refusals are looked for in one text, so the second message must not replace the first.
    // The text is copied before clearFileProblems empties it.
    const std::string told = fileProblems();
    EXPECT_NE(told.find("saveDirectory is longer than 255 characters"), std::string::npos) << told;
    EXPECT_NE(told.find("romDirectory is longer than 255 characters"), std::string::npos) << told;
    clearFileProblems();
}

// Key codes keep 32 bits, unlike the one-byte settings: 8240 is 0x2030 and would shrink to 0x30 if
// only the low byte were taken. Larger numbers wrap, so 12345678901 becomes 3755744309 after two
// times 2^32 is taken off, and -1 becomes 0xFFFFFFFF. Pad types outside 0 to 2 become 0.
TEST_F(SettingsTest, KeyMapsAreReadWholeAndPadTypesRangeChecked)
{
    writeIni("pad1_type 1\npad1_up 8240\npad1_start -1\npad2_type 3\npad2_b 4294967295\npad2_c 12345678901\n");
    readIniFile();
    EXPECT_EQ(iniSettings.pad1.type, 1u);
    EXPECT_EQ(iniSettings.pad1.keys[PAD_UP], 8240u);
    EXPECT_EQ(iniSettings.pad1.keys[PAD_START], 0xFFFFFFFFu);
    EXPECT_EQ(iniSettings.pad2.type, 0u);
    EXPECT_EQ(iniSettings.pad2.keys[PAD_B], 0xFFFFFFFFu);
    EXPECT_EQ(iniSettings.pad2.keys[PAD_C], static_cast<uint32_t>(12345678901ull));
    writeIni("pad2_type 2\npad1_type -1\n");
    readIniFile();
    EXPECT_EQ(iniSettings.pad2.type, 2u);
    EXPECT_EQ(iniSettings.pad1.type, 0u);
}

TEST_F(SettingsTest, WritesTheFileInItsExactFormat)
{
    // With no file present this fills iniSettings with the defaults, replacing the 0x55 pattern
    // before anything is written out.
    readIniFile();
    // The writer ends a folder at a carriage return, so "junk" must not appear in the expected
    // text.
    std::strcpy(iniSettings.romDirectory, "C:\\md\\ROM\rjunk");
    std::strcpy(iniSettings.saveDirectory, "C:\\md\\SAVE");
    iniSettings.country = 2;
    ASSERT_EQ(writeIniFile(), 1);
    // controlPad and soundBits have no line here although the reader knows both keys; the round
    // trip test below relies on that. The spacing, the tab after highColorMode and the trailing
    // remarks are part of the format.
    std::string expected =
        "TALUVEN ini file v0.02\n"
        "\n"
        "romDirectory    C:\\md\\ROM\n"
        "saveDirectory   C:\\md\\SAVE\n"
        "screenMode      1         ; 0:fullScreen 1:window\n"
        "screenSize      2         ; 1-4\n"
        "highColorMode\t0         ; 0:555 1:565\n"
        "sizeFit         1         ; 0:off 1:on\n"
        "frameSkip       0         ; 0:auto,1-8\n"
        "spriteOverEmulation    0  ; 0:off 1:on\n"
        "drawQuality     1         ; 0:Low 1:High\n"
        "country         2         ; 0:auto 1:japan 2:usa 3:europe\n"
        "sound           0         ; 0:off / 1:on\n"
        "soundRate       1         ; 0:11.025KHz,1:22.050kHz,2:44.100KHz\n"
        "soundMode       1         ; 0:mono / 1:stereo\n"
        "\n"
        "pad1_type       2         ; 0:none 1:3 buttons 2:6 buttons\n"
        "pad1_up         4296\n"
        "pad1_down       4304\n"
        "pad1_left       4299\n"
        "pad1_right      4301\n"
        "pad1_a          4140\n"
        "pad1_b          4141\n"
        "pad1_c          4142\n"
        "pad1_x          4126\n"
        "pad1_y          4127\n"
        "pad1_z          4128\n"
        "pad1_mode       4111\n"
        "pad1_start      4124\n"
        "\n"
        "pad2_type       0         ; 0:none 1:3 buttons 2:6 buttons\n";
    // Pad 2 is absent, so each button holds the same code, 4096. The name is padded to 16 columns:
    // "pad2_up" has 7 characters and gets 9 blanks before the number.
    for (const char* button : {"up", "down", "left", "right", "a", "b", "c", "x", "y", "z", "mode", "start"}) {
        char line[64];
        std::snprintf(line, sizeof line, "%-16s4096\n", (std::string("pad2_") + button).c_str());
        expected += line;
    }
    EXPECT_EQ(readIni(), expected);
}

TEST_F(SettingsTest, TheFileCannotBeCreated)
{
    // The parent folders do not exist either, and writeIniFile is expected to fail rather than
    // make them.
    std::strcpy(programFolder, (dir.path() + "/missing/folder/").c_str());
    readIniFile();
    testing::internal::CaptureStdout();
    EXPECT_EQ(writeIniFile(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "iniFile create Error.\n");
}

// Takes the place of fwrite and imitates a full disk: it reports 0 items written, which is how
// fwrite signals failure, and sets errno to match.
size_t failingWrite(const void*, size_t, size_t, std::FILE*)
{
    errno = ENOSPC;
    return 0;
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFileAndIsTold)
{
    writeIni("saveDirectory   D:\\my saves\nscreenSize 3\n");
    // Kept for a comparison of the whole text after the failed write.
    const std::string old = readIni();
    readIniFile();
    iniSettings.screenSize = 4;
    clearFileProblems();
    // From here on the file code writes through failingWrite, so this must come after the test has
    // prepared its file and settings.
    setFileWriteCall(failingWrite);
    testing::internal::CaptureStdout();
    EXPECT_EQ(writeIniFile(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "iniFile create Error.\n");
    // The replacement would outlast this test and make later writes fail. The checks above are
    // EXPECTs, which do not leave the function, so this line is reached even when one of them
    // fails.
    setFileWriteCall(nullptr);
    EXPECT_EQ(readIni(), old);
    // The new text goes to a .tmp file first, so a failure leaves the real file as it was; the
    // partial one must be removed as well.
    EXPECT_FALSE(fileExists(dir.file("taluven.ini.tmp")));
    EXPECT_NE(std::string(fileProblems()).find(dir.file("taluven.ini")), std::string::npos) << fileProblems();
    clearFileProblems();
    readIniFile();
    EXPECT_STREQ(iniSettings.saveDirectory, "D:\\my saves");
}

#ifndef _WIN32
TEST_F(SettingsTest, AFifoAsTheFileIsNotOpened)
{
    // Opening a FIFO for reading normally waits until someone opens it for writing, so the reader
    // has to look at the file type before the open. A regression here shows as a hanging test.
    ASSERT_EQ(mkfifo(dir.file("taluven.ini").c_str(), 0600), 0);
    clearFileProblems();
    readIniFile();  // would block in the open
    EXPECT_EQ(iniSettings.screenSize, 2);
    EXPECT_NE(std::string(fileProblems()).find("not a regular file"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(writeIniFile(), 0);
    // Ends the capture; the text itself is not checked.
    testing::internal::GetCapturedStdout();
    struct stat info;
    ASSERT_EQ(stat(dir.file("taluven.ini").c_str(), &info), 0);
    // The writer must not replace the FIFO with a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    clearFileProblems();
}
#endif

TEST_F(SettingsTest, TheSaveFolderIsMadeWithItsParentsOrTheFailureTold)
{
    const std::string deep = dir.path() + "/a/b/c";
    writeIni("saveDirectory   " + deep + "\n");
    clearFileProblems();
    // Only the folder part of the program path matters here; taluven.exe itself is never created.
    loadSettings((dir.path() + "/taluven.exe").c_str());
    struct stat info;
    ASSERT_EQ(stat(deep.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_STREQ(fileProblems(), "");

    // An ordinary file stands where the next save folder needs a parent folder, so creating
    // plain/SAVE cannot succeed. The message must name the part that is in the way, not the whole
    // path.
    std::FILE* occupied = std::fopen((dir.path() + "/plain").c_str(), "wb");
    ASSERT_NE(occupied, nullptr);
    std::fclose(occupied);
    writeIni("saveDirectory   " + dir.path() + "/plain/SAVE\n");
    loadSettings((dir.path() + "/taluven.exe").c_str());
    EXPECT_NE(std::string(fileProblems()).find(dir.path() + "/plain: not a folder"), std::string::npos)
        << fileProblems();
    clearFileProblems();
}

TEST_F(SettingsTest, AProgramPathOverTheLimitReadsAndWritesNothing)
{
    // The settings file is never looked for in, nor written to, the current folder, and no
    // default folder is made there.
    const std::string before = std::filesystem::current_path().string();
    // Moves into the temporary folder, so that a file or folder made by mistake through a relative
    // path lands where the checks below can find it.
    std::filesystem::current_path(dir.path());
    clearFileProblems();
    // The folder part alone is 302 characters, from the first slash to the last, and so already
    // exceeds the 255 allowed before the file name is added.
    std::string longProgram(302, 'p');
    longProgram.front() = '/';
    longProgram.back() = '/';
    longProgram += "taluven.exe";
    loadSettings(longProgram.c_str());
    EXPECT_NE(std::string(fileProblems()).find("program's path is longer than 255 characters"), std::string::npos);
    EXPECT_STREQ(getRomDirectory(), "");
    EXPECT_STREQ(settingsSaveDirectory(), "");
    testing::internal::CaptureStdout();
    storeSettings();
    testing::internal::GetCapturedStdout();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the fixture goes away.
    std::filesystem::current_path(before);
    EXPECT_FALSE(fileExists(dir.file("taluven.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("SAVE")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ROM")));
    clearFileProblems();
}

TEST_F(SettingsTest, StoreThenLoadKeepsEverySettingButTheUnwrittenOnes)
{
    std::string program = dir.path() + "/taluven.exe";
    loadSettings(program.c_str());
    EXPECT_EQ(runSettings.screenSize, 2u);
    struct stat info;
    ASSERT_EQ(stat((dir.path() + "/SAVE").c_str(), &info), 0) << "the save folder is created";
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    // The values follow the order in which RunSettings declares its fields, so a change of that
    // order must be repeated here. Stored fields get values unlike their defaults, such as
    // frameSkip 5 instead of 0 and screenMode 0 instead of 1; otherwise a setting lost from the
    // file would go unnoticed.
    runSettings = RunSettings{0, 3, 1, 0, 5, 1, 0, 1, 2, 0, 1, 0, 0};
    ioCountry = 3;
    setRomFolder("C:\\games\\md");
    // Works on a copy: the live map changes only when setKeyMap is called, and storeSettings then
    // has to pick it up from there.
    KeyMap edited = keyMaps[0];
    edited.type = 1;
    edited.keys[PAD_A] = joystickKeyCode(1, 7);
    setKeyMap(&edited, 0);
    storeSettings();

    // A new start: the program's records as a fresh process has them.
    runSettings = RunSettings{};
    std::memset(&iniSettings, 0, sizeof iniSettings);
    ioCountry = 0;
    setDefaultKeyMap(0);  // the live map back to the default: the file must restore the edit
    loadSettings(program.c_str());
    EXPECT_EQ(runSettings.screenMode, 0u);
    EXPECT_EQ(runSettings.screenSize, 3u);
    EXPECT_EQ(runSettings.highColorMode, 1u);
    EXPECT_EQ(runSettings.sizeFit, 0u);
    EXPECT_EQ(runSettings.frameSkip, 5u);
    EXPECT_EQ(runSettings.spriteOverEmulation, 1u);
    EXPECT_EQ(runSettings.drawQuality, 0u);
    EXPECT_EQ(runSettings.sound, 1u);
    EXPECT_EQ(runSettings.soundRate, 2u);
    EXPECT_EQ(runSettings.soundMode, 0u);
    EXPECT_EQ(ioCountry, 3u);
    EXPECT_EQ(runSettings.controlPad, 0u) << "not written: back to its default";
    EXPECT_EQ(runSettings.soundBits, 1u) << "not written: back to its default";
    EXPECT_EQ(runSettings.displayModeIndex, 0u);
    EXPECT_STREQ(getRomDirectory(), "C:\\games\\md");
    EXPECT_STREQ(getRomFolder(), "C:\\games\\md");
    // The edit is looked for in iniSettings, where loadSettings leaves the maps it read; making
    // them live is a separate step of start-up.
    EXPECT_EQ(iniSettings.pad1.type, 1u);
    EXPECT_EQ(iniSettings.pad1.keys[PAD_A], joystickKeyCode(1, 7));
}

TEST(ProgramFolder, IsTheFolderOfTheProgramFile)
{
    // On success the result is 1 and programFolder keeps its final separator, so a file name can
    // be appended directly.
    EXPECT_EQ(setProgramFolder("C:\\emu\\taluven.exe"), 1);
    EXPECT_STREQ(programFolder, "C:\\emu\\");
    // A dot in a folder name does not move the configuration file away from the program.
    EXPECT_EQ(setProgramFolder("C:\\Users\\jo.doe\\emu.v2\\taluven.exe"), 1);
    EXPECT_STREQ(programFolder, "C:\\Users\\jo.doe\\emu.v2\\");
    // Without a separator there is no folder to cut out: the result is 0 and the whole text stays
    // in programFolder.
    EXPECT_EQ(setProgramFolder("taluven.exe"), 0);
    EXPECT_STREQ(programFolder, "taluven.exe");
    std::string longPath = "C:\\" + std::string(400, 'p') + "\\taluven.exe";
    EXPECT_EQ(setProgramFolder(longPath.c_str()), 0);
    EXPECT_STREQ(programFolder, "");  // refused, never cut to another folder
    clearFileProblems();
}

TEST(ProgramFolder, PathsThatDoNotFitAreRefused)
{
    setProgramFolder("C:\\emu\\taluven.exe");
    char path[settingsPathSize];
    // The name ends at the carriage return, as folders do in the writer.
    EXPECT_EQ(makeProgramPath(path, sizeof path, "taluven.ini\rjunk"), 1);
    EXPECT_STREQ(path, "C:\\emu\\taluven.ini");
    // The folder has 3 + 245 + 1 = 249 characters, and the 11 of "taluven.ini" bring it to 260,
    // too long for the buffer. The result is then an empty path, not a shortened one.
    std::string folder = "C:\\" + std::string(245, 'q') + "\\";
    std::strcpy(programFolder, folder.c_str());
    EXPECT_EQ(makeProgramPath(path, sizeof path, "taluven.ini"), 0);
    EXPECT_STREQ(path, "");
}

TEST(RomFolder, IsCutAtTheLastSeparator)
{
    // A known starting value, so that the folder checked next must come from the call under test.
    setRomFolder("start");
    EXPECT_EQ(setRomFolderFromFile("C:\\games\\md\\sonic.bin"), 1);
    EXPECT_STREQ(getRomFolder(), "C:\\games\\md");
    // A bare file name has no folder part, so the call answers 0 and the earlier folder stays.
    EXPECT_EQ(setRomFolderFromFile("sonic.bin"), 0);
    EXPECT_STREQ(getRomFolder(), "C:\\games\\md");
}

}  // namespace
