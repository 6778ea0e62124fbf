// The path helpers under the save files, the GYM log and the configuration file.
#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"

namespace {

TEST(PathJoin, PutsOneSeparatorBetweenFolderAndName)
{
    const std::string sep(1, pathSeparator);
    struct Case {
        const char* folder;
        const char* name;
        std::string joined;
    };
    const Case cases[] = {
        {"SAVE", "game.RAM", "SAVE" + sep + "game.RAM"},
        {"C:\\emu\\SAVE\\", "ym2612.gym", "C:\\emu\\SAVE\\ym2612.gym"},  // its own separator kept
        {"/home/jo/save/", "taluven.ini", "/home/jo/save/taluven.ini"},
        {"C:\\emu/", "a.RAM", "C:\\emu/a.RAM"},
        {"", "taluven.ini", "taluven.ini"},  // no folder: the name alone
        {"dir", "", "dir" + sep},
    };
    for (const Case& c : cases) EXPECT_EQ(pathJoin(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(PathParts, NameAndExtensionIgnoreTheFoldersAbove)
{
    EXPECT_STREQ(pathFileName("C:\\Users\\jo.doe\\Dr. Game.smd"), "Dr. Game.smd");
    EXPECT_STREQ(pathExtensionDot("C:\\Users\\jo.doe\\Dr. Game.smd"), ".smd");
    EXPECT_EQ(pathExtensionDot("./roms.d/game"), nullptr);
    EXPECT_STREQ(pathFileName("plain"), "plain");
}

}  // namespace
