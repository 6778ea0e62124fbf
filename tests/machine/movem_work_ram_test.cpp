// MOVEM moves a block that lies wholly in work RAM straight to and from it; everywhere else it
// goes through the bus register by register. Both must give what the bus gives: the same bytes,
// the same registers and the same address register, over a table of sizes, masks and places
// (inside a 64 KB mirror, across a mirror's edge, at the top of the address space, in ROM).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "tests/support/machine_fixture.h"

namespace {

struct MovemCase {
    int size;  // 2 or 4
    uint16_t mask;       // as for -(An): bit 0 = A7 .. bit 15 = D0; for (An)+ the bits are reversed
    uint32_t address;    // A6 before the store, and before the load
};

const MovemCase MOVEM_CASES[] = {
    {4, 0xFFFE, 0xFF8000}, {4, 0xFFFE, 0xFF0010}, {4, 0x8001, 0xE00008}, {2, 0xFFFF, 0xFF0004},
    {2, 0x0F0F, 0xFFFFFFF8u}, {4, 0x0202, 0xFF8000},  // A6 itself in the list
    {4, 0xFFFE, 0x00000400}, {2, 0x00F0, 0xFFFE00}, {4, 0x0001, 0x01FF0010u}, {4, 0x0000, 0xFF2000},
};

uint16_t reversed(uint16_t mask)
{
    uint16_t r = 0;
    for (int i = 0; i < 16; ++i)
        if (mask & (1u << i)) r = static_cast<uint16_t>(r | (0x8000u >> i));
    return r;
}

class MovemWorkRamTest : public MachineTest {
protected:
    void setRegisters(uint32_t a6)
    {
        for (uint32_t i = 0; i < 8; ++i) {
            m68kD[i] = 0x10203040u + 0x01010101u * i;
            m68kA[i] = 0x80A0C0E0u + 0x01010101u * i;
        }
        m68kA[6] = a6;
    }
    static uint32_t& reg(uint32_t i) { return i < 8 ? m68kD[i] : m68kA[i - 8]; }
    std::vector<uint8_t> ram() const { return std::vector<uint8_t>(workRam, workRam + 0x10000); }
    void fillRam()
    {
        for (uint32_t i = 0; i < 0x10000; ++i) workRam[i] = static_cast<uint8_t>(i * 7 + 3);
    }
};

TEST_F(MovemWorkRamTest, StoresAndLoadsAsTheBusDoes)
{
    for (const MovemCase& c : MOVEM_CASES) {
        const uint16_t store = c.size == 4 ? 0x48E6 : 0x48A6;  // MOVEM.x list,-(A6)
        const uint16_t load = c.size == 4 ? 0x4CDE : 0x4C9E;   // MOVEM.x (A6)+,list
        ASSERT_EQ(start(makeRom({store, c.mask, load, reversed(c.mask)})), 1);

        // Store: the reference goes through the bus register by register.
        fillRam();
        setRegisters(c.address);
        for (uint32_t i = 0; i < 16; ++i) {
            if (!(c.mask & (1u << i))) continue;
            m68kA[6] -= static_cast<uint32_t>(c.size);
            if (c.size == 4) m68kWriteLong(m68kA[6], reg(15 - i));
            else m68kWriteWord(m68kA[6], reg(15 - i));
        }
        const std::vector<uint8_t> expectedRam = ram();
        const uint32_t expectedA6 = m68kA[6];
        fillRam();
        setRegisters(c.address);
        m68kPc = 0x200;
        m68kExecute(1);
        EXPECT_TRUE(ram() == expectedRam) << "store, size " << c.size << ", mask " << std::hex << c.mask << " at "
                                          << c.address;
        EXPECT_EQ(m68kA[6], expectedA6) << "store at " << std::hex << c.address;

        // Load from the same place: the reference reads through the bus; A6 in its own list
        // is only stepped.
        fillRam();
        setRegisters(c.address);
        uint32_t expected[16];
        for (uint32_t i = 0; i < 16; ++i) expected[i] = reg(i);
        const uint16_t loadMask = reversed(c.mask);
        for (uint32_t i = 0; i < 16; ++i) {
            if (!(loadMask & (1u << i))) continue;
            const uint32_t value = c.size == 4 ? m68kReadLong(expected[14])
                                               : static_cast<uint32_t>(static_cast<int16_t>(m68kReadWord(expected[14])));
            if (i != 14) expected[i] = value;
            expected[14] += static_cast<uint32_t>(c.size);
        }
        setRegisters(c.address);
        m68kPc = 0x204;
        m68kExecute(1);
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(reg(i), expected[i]) << "load, size " << c.size << ", mask " << std::hex << loadMask << " at "
                                           << c.address << ", register " << std::dec << i;
    }
}

}  // namespace
