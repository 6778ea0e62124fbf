// The bridges between the configuration file's pad records and the live key maps.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/key_maps.h"
#include "frontend/settings.h"

namespace {

// Sends two key maps through the live maps and back: applyIniKeyMaps copies the records of
// iniSettings into the live maps, getKeyMap reads those, and storeIniKeyMaps writes them back into
// the records.
TEST(IoKeyMaps, ConfigurationRecordsBecomeLiveAndComeBack)
{
    KeyMap pad1{2, {}};
    KeyMap pad2{1, {}};
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i) {
        // Each button gets its own code, so a swapped or dropped one fails the comparison.
        pad1.keys[i] = 0x1000 | static_cast<uint32_t>(0x10 + i);
        pad2.keys[i] = 0x2000 | 0x300 | static_cast<uint32_t>(4 + i);
    }
    iniSettings.pad1 = pad1;
    iniSettings.pad2 = pad2;
    applyIniKeyMaps();

    KeyMap live{};
    getKeyMap(&live, 0);
    EXPECT_EQ(std::memcmp(&live, &pad1, sizeof live), 0);
    getKeyMap(&live, 1);
    EXPECT_EQ(std::memcmp(&live, &pad2, sizeof live), 0);

    // Cleared first, so only storeIniKeyMaps can refill them.
    std::memset(&iniSettings.pad1, 0, sizeof(KeyMap));
    std::memset(&iniSettings.pad2, 0, sizeof(KeyMap));
    storeIniKeyMaps();
    EXPECT_EQ(std::memcmp(&iniSettings.pad1, &pad1, sizeof(KeyMap)), 0);
    EXPECT_EQ(std::memcmp(&iniSettings.pad2, &pad2, sizeof(KeyMap)), 0);
}

}  // namespace
