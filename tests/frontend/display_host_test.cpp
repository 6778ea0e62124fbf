// The display host's pure choices: the 16-bit layout from the surface's colour masks, the window's
// outer size from its measured client area, the command line's ROM path, and the restore of every
// lost surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/command_line.h"
#include "frontend/display_format.h"
#include "frontend/surface_restore.h"

namespace {

TEST(HighColorMode, TheSurfaceMasksDecideOverTheMenu)
{
    struct Case {
        uint32_t bits, red, green, blue, menu, expected;
    } cases[] = {
        {16, 0xF800, 0x07E0, 0x001F, highColor555, highColor565},  // RGB565 surface, menu 555
        {16, 0xF800, 0x07E0, 0x001F, highColor565, highColor565},
        {16, 0x7C00, 0x03E0, 0x001F, highColor565, highColor555},  // RGB555 surface, menu 565
        {16, 0x7C00, 0x03E0, 0x001F, highColor555, highColor555},
        {16, 0, 0, 0, highColor565, highColor565},                 // no masks: the menu
        {16, 0, 0, 0, highColor555, highColor555},
        {16, 0x001F, 0x07E0, 0xF800, highColor555, highColor555},  // neither layout: the menu
        {32, 0xFF0000, 0x00FF00, 0x0000FF, highColor565, highColor565},
        {24, 0xFF0000, 0x00FF00, 0x0000FF, highColor555, highColor555},
    };
    for (const Case& c : cases)
        EXPECT_EQ(highColorModeForMasks(c.bits, c.red, c.green, c.blue, c.menu), c.expected)
            << c.bits << " bits, green mask " << std::hex << c.green << ", menu " << c.menu;
}

TEST(WindowSize, TheClientAreaIsExactlyThePictureWhateverTheMenuHeight)
{
    struct Case {
        int outerW, outerH, clientW, clientH, wantW, wantH, expectW, expectH;
    } cases[] = {
        // 96 DPI, one menu line: already right.
        {326, 274, 320, 224, 320, 224, 326, 274},
        // 120 DPI: the size was computed for one menu line, the bar wrapped to two, 24 lines short.
        {328, 282, 320, 200, 320, 224, 328, 306},
        // From x1 to x2 with a two-line menu: the frame and both menu lines are kept.
        {328, 306, 320, 224, 640, 448, 648, 530},
        // Larger than wanted (the menu went back to one line at a wider window).
        {648, 554, 640, 472, 640, 448, 648, 530},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        windowSizeForClient(c.outerW, c.outerH, c.clientW, c.clientH, c.wantW, c.wantH, &w, &h);
        EXPECT_EQ(w, c.expectW) << c.outerW << "x" << c.outerH;
        EXPECT_EQ(h, c.expectH) << c.outerW << "x" << c.outerH;
        // The result gives the wanted client area when the frame stays as measured.
        EXPECT_EQ(w - (c.outerW - c.clientW), c.wantW);
        EXPECT_EQ(h - (c.outerH - c.clientH), c.wantH);
    }
}

TEST(WindowSize, PictureClientSizeByScreenSize)
{
    const int expected[][3] = {{1, 320, 224}, {2, 640, 448}, {3, 960, 672}, {4, 1280, 896}, {0, 320, 224}, {9, 320, 224}};
    for (const auto& e : expected) {
        int w = 0, h = 0;
        pictureClientSize(static_cast<uint32_t>(e[0]), &w, &h);
        EXPECT_EQ(w, e[1]) << e[0];
        EXPECT_EQ(h, e[2]) << e[0];
    }
}

std::string romPathOf(const char* line)
{
    size_t start = 99, length = 99;
    commandLineRomPath(line, &start, &length);
    return std::string(line ? line + start : "", length);
}

TEST(CommandLine, OnePairOfEnclosingQuotesAndTheBlanksAroundThemComeOff)
{
    const char* cases[][2] = {
        {"\"C:\\Games\\My Game.bin\"", "C:\\Games\\My Game.bin"},        // Open-with, associations
        {"  \"C:\\Games\\My Game.bin\"  ", "C:\\Games\\My Game.bin"},    // blanks around the quotes
        {"\t\"Z:\\roms\\a.bin\" \t", "Z:\\roms\\a.bin"},
        {"C:\\Games\\My Game.bin", "C:\\Games\\My Game.bin"},            // unquoted, blank inside
        {"Z:\\roms\\demo.bin", "Z:\\roms\\demo.bin"},
        {" Z:\\roms\\demo.bin ", "Z:\\roms\\demo.bin"},
        {"\"\"Z:\\a.bin\"\"", "\"Z:\\a.bin\""},                         // only one pair comes off
        {"\" Z:\\a b.bin \"", " Z:\\a b.bin "},                          // blanks inside the quotes stay
        {"\"Z:\\a.bin", "\"Z:\\a.bin"},                                  // no closing quote: as it stands
        {"Z:\\a.bin\"", "Z:\\a.bin\""},
        {"\"", "\""},
        {"\"\"", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(romPathOf(c[0]), c[1]) << "command line [" << c[0] << "]";
}

TEST(CommandLine, NoLineAndLongLinesAreSafe)
{
    EXPECT_EQ(romPathOf(nullptr), "");
    std::string longPath = "\"" + std::string(5000, 'x') + "\"";
    EXPECT_EQ(romPathOf(longPath.c_str()), std::string(5000, 'x'));
}

struct FakeSurface {
    int lost = 0;
    int restores = 0;
    int IsLost() const { return lost ? -7 : 0; }
    int Restore()
    {
        ++restores;
        lost = 0;
        return 0;
    }
};

TEST(SurfaceRestore, EveryLostSurfaceIsRestoredNotOnlyThePrimary)
{
    FakeSurface primary, picture, font;
    picture.lost = 1;  // the off-screen picture surface lost after a mode switch
    font.lost = 1;
    FakeSurface* surfaces[] = {&primary, nullptr, &picture, &font};
    EXPECT_EQ(restoreSurfacesThatAreLost(surfaces, 4, -7), 2);
    EXPECT_EQ(primary.restores, 0);
    EXPECT_EQ(picture.restores, 1);
    EXPECT_EQ(font.restores, 1);
    EXPECT_EQ(restoreSurfacesThatAreLost(surfaces, 4, -7), 0);  // nothing lost any more
}

}  // namespace
