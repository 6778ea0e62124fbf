// A started machine with the VDP reached through its ports, plus helpers that speak the control
// port's language (register writes, two-word commands) and measure DMA time.
#pragma once
#include <gtest/gtest.h>

#include "m68k/m68k.h"
#include "machine/memory_map.h"
#include "tests/support/machine_fixture.h"
#include "vdp/vdp.h"

class VdpTest : public MachineTest {
protected:
    static constexpr uint32_t romPatternStart = 0x10000;  // byte i of the ROM there is i & 0xFF ^ 0x5A
    static constexpr uint32_t vIntHandler = 0x300;
    static constexpr uint32_t hIntHandler = 0x400;
    static constexpr uint32_t stackTop = 0x00FF8000;

    void SetUp() override
    {
        MachineTest::SetUp();
        std::vector<uint8_t> rom = makeRom({0x4E71}, 0x200, stackTop, 0x40000);
        putLong(rom, 30 * 4, vIntHandler);
        putLong(rom, 28 * 4, hIntHandler);
        for (uint32_t i = romPatternStart; i < rom.size(); ++i) rom[i] = romPattern(i);
        ASSERT_EQ(start(rom), 1);
        vdpClearSpriteOverflow();  // the one flag that a VDP reset keeps
        m68kCycleBudget = 0;
    }

    static uint8_t romPattern(uint32_t address) { return static_cast<uint8_t>((address & 0xFF) ^ 0x5A); }

    static void setReg(int index, uint8_t value)
    {
        vdpWriteCtrl(static_cast<uint16_t>(0x8000 | (index << 8) | value));
    }
    // A complete command for code CD5-CD0 and a 16-bit address, as two control words.
    static void command(uint8_t code, uint16_t address)
    {
        vdpWriteCtrl(static_cast<uint16_t>(((code & 3) << 14) | (address & 0x3FFF)));
        vdpWriteCtrl(static_cast<uint16_t>(((code & 0x3C) << 2) | (address >> 14)));
    }
    static void setDmaLength(uint32_t length)
    {
        setReg(19, static_cast<uint8_t>(length));
        setReg(20, static_cast<uint8_t>(length >> 8));
    }
    // Registers 21-23 for a 68000 source address (bit 7 of register 23 clear: a transfer).
    static void setDmaSource(uint32_t address)
    {
        const uint32_t half = address >> 1;
        setReg(21, static_cast<uint8_t>(half));
        setReg(22, static_cast<uint8_t>(half >> 8));
        setReg(23, static_cast<uint8_t>((half >> 16) & 0x7F));
    }
    // Cycles charged to the 68000 by whatever `action` does, starting from an empty budget.
    template <typename F>
    static int32_t chargedBy(F action)
    {
        m68kCycleBudget = 0;
        action();
        return -m68kCycleBudget;
    }
    static uint16_t vramWord(uint32_t a) { return static_cast<uint16_t>(vram[a] << 8 | vram[a + 1]); }
    static uint16_t cramWord(uint32_t a) { return static_cast<uint16_t>(cram[a] << 8 | cram[a + 1]); }
};
