// The handlers reach work RAM inline; everything else, and a word or long that would run past the
// end of the 64 KB, goes through the console's map. Both must give what the map gives: the same
// bytes, the same register and one bus event per write, over a table of instruction forms and of
// places (inside a mirror, in the first mirror, above the 24 address bits, at the last bytes).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "tests/support/machine_fixture.h"

namespace {

enum class Access { Read, Write, AddTo };

struct FormCase {
    const char* name;
    uint16_t opcode;  // its operand is (A0); D1 is the register side
    int size;
    Access access;
};

const FormCase FORM_CASES[] = {
    {"MOVE.B (A0),D1", 0x1210, 1, Access::Read},   {"MOVE.W (A0),D1", 0x3210, 2, Access::Read},
    {"MOVE.L (A0),D1", 0x2210, 4, Access::Read},   {"MOVE.B D1,(A0)", 0x1081, 1, Access::Write},
    {"MOVE.W D1,(A0)", 0x3081, 2, Access::Write},  {"MOVE.L D1,(A0)", 0x2081, 4, Access::Write},
    {"ADD.W D1,(A0)", 0xD350, 2, Access::AddTo},   {"ADD.L D1,(A0)", 0xD390, 4, Access::AddTo},
    {"ADDQ.B #1,(A0)", 0x5210, 1, Access::AddTo},
};

// Work RAM, then places that take the map: the ROM image (the code itself, past the image's end,
// the last bytes below 0x400000; writes there are dropped) and Z80 RAM.
const uint32_t ADDRESSES[] = {0xFF0000, 0xFF8124, 0xE01234,  0x01FF4000u, 0xFFFFFC, 0xFFFFFE, 0xFFFFFF,
                              0xEFFFFE, 0x000200, 0x002001,  0x3FFFFC,    0x3FFFFD, 0x3FFFFE, 0xA00010};

class WorkRamAccessTest : public MachineTest {
protected:
    void fillRam()
    {
        for (uint32_t i = 0; i < 0x10000; ++i) workRam[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    std::vector<uint8_t> ram() const { return std::vector<uint8_t>(workRam, workRam + 0x10000); }
};

uint32_t readThroughMap(uint32_t address, int size)
{
    return size == 1 ? m68kReadByte(address) : size == 2 ? m68kReadWord(address) : m68kReadLong(address);
}

void writeThroughMap(uint32_t address, uint32_t value, int size)
{
    if (size == 1) m68kWriteByte(address, value);
    else if (size == 2) m68kWriteWord(address, value);
    else m68kWriteLong(address, value);
}

TEST_F(WorkRamAccessTest, HandlersReachWorkRamAsTheMapDoes)
{
    constexpr uint32_t d1 = 0x8899AABBu;
    for (const FormCase& c : FORM_CASES) {
        ASSERT_EQ(start(makeRom({c.opcode})), 1);
        const uint32_t mask = c.size == 1 ? 0xFFu : c.size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
        for (uint32_t address : ADDRESSES) {
            // The reference: the same access through the console's map.
            fillRam();
            uint32_t expectedD1 = d1;
            const uint32_t eventsBefore = m68kBusEvents;
            if (c.access == Access::Read) {
                expectedD1 = (d1 & ~mask) | (readThroughMap(address, c.size) & mask);
            } else if (c.access == Access::Write) {
                writeThroughMap(address, d1, c.size);
            } else {
                const uint32_t addend = c.opcode == 0x5210 ? 1 : d1;
                writeThroughMap(address, readThroughMap(address, c.size) + addend, c.size);
            }
            const uint32_t expectedEvents = m68kBusEvents - eventsBefore;
            const std::vector<uint8_t> expectedRam = ram();

            fillRam();
            m68kD[1] = d1;
            m68kA[0] = address;
            m68kPc = 0x200;
            const uint32_t eventsAtStart = m68kBusEvents;
            m68kExecute(1);
            EXPECT_EQ(m68kPc, 0x202u) << c.name;
            EXPECT_TRUE(ram() == expectedRam) << c.name << " at " << std::hex << address;
            EXPECT_EQ(m68kD[1], expectedD1) << c.name << " at " << std::hex << address;
            EXPECT_EQ(m68kBusEvents - eventsAtStart, expectedEvents) << c.name << " at " << std::hex << address;
        }
    }
}

// A write event that the inline path forgot would let a loop that stores into work RAM pass as
// one that changes nothing; with the count, the watched loop runs pass by pass and its counter
// in RAM counts every pass that the single steps count.
TEST_F(WorkRamAccessTest, ALoopThatStoresIntoWorkRamIsRunPassByPass)
{
    // ADDQ.W #1,(A0); BRA back to it.
    uint32_t counts[2] = {};
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(start(makeRom({0x5250, 0x60FC})), 1);
        std::memset(workRam, 0, 0x10000);
        m68kA[0] = 0xFF0000;
        m68kPc = 0x200;
        if (run == 0) {
            int32_t left = 3000;
            while (left > 0) left -= 1 - m68kExecute(1);
        } else {
            m68kExecute(3000);
        }
        counts[run] = static_cast<uint32_t>(workRam[0] << 8 | workRam[1]);
    }
    EXPECT_GT(counts[0], 100u);
    EXPECT_EQ(counts[1], counts[0]);
}

}  // namespace
