// An exit in the middle of start-up stores only what was loaded: the configured key maps, not the
// default maps that are live until start-up ends.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/key_maps.h"
#include "frontend/settings.h"
#include "frontend/start_up.h"
#include "platform/host.h"
#include "tests/support/support.h"

namespace {

class EmergencyExitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDefaultKeyMap(0);
        setDefaultKeyMap(1);
        iniKeyMapsLive = 0;
        std::string program = dir.path() + "/taluven.exe";
        {
            std::ofstream out(dir.file("taluven.ini"), std::ios::binary);
            out << "TALUVEN ini file v0.02\n"
                   "screenMode 0\n"
                   "screenSize 3\n"
                   "pad1_type 1\n"
                   "pad1_up 4153\n"     // SPACE
                   "pad1_start 8196\n"  // joystick 0 button 0
                   "pad2_type 2\n"
                   "pad2_a 4127\n";     // S
        }
        loadSettings(program.c_str());
    }
    void TearDown() override { iniKeyMapsLive = 0; }

    std::string iniLine(const std::string& key)
    {
        std::ifstream in(dir.file("taluven.ini"));
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, key.size() + 1, key + " ") == 0) return line;
        return "";
    }
    static std::string value(const std::string& line)
    {
        std::istringstream words(line);
        std::string key, v;
        words >> key >> v;
        return v;
    }

    TempDir dir;
};

TEST_F(EmergencyExitTest, BeforeTheMapsAreLiveTheLoadedMapsAreStored)
{
    // The back buffer is missing during start-up: applyIniKeyMaps has not run.
    storeSettingsBeforeEmergencyExit();
    EXPECT_EQ(value(iniLine("pad1_type")), "1");
    EXPECT_EQ(value(iniLine("pad1_up")), "4153");
    EXPECT_EQ(value(iniLine("pad1_start")), "8196");
    EXPECT_EQ(value(iniLine("pad2_type")), "2");
    EXPECT_EQ(value(iniLine("pad2_a")), "4127");
    EXPECT_EQ(value(iniLine("screenMode")), "1");  // the window next time
    EXPECT_EQ(value(iniLine("screenSize")), "3");
}

TEST_F(EmergencyExitTest, AfterStartUpTheLiveMapsAreStored)
{
    makeIniKeyMapsLive();
    KeyMap edited;
    getKeyMap(&edited, 0);
    edited.keys[PAD_UP] = keyboardKeyCode(0x1E);  // changed in the Key Setting dialog: A
    setKeyMap(&edited, 0);
    storeSettingsBeforeEmergencyExit();
    EXPECT_EQ(value(iniLine("pad1_up")), std::to_string(0x1000 | 0x1E));
    EXPECT_EQ(value(iniLine("pad1_start")), "8196");
}

}  // namespace
