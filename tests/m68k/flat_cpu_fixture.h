// A fixture that runs the 68000 alone on the flat 16 MB test bus: code and data can be placed at
// any address, and nothing of the console answers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "m68k/m68k.h"
#include "machine/machine.h"
#include "tests/support/m68k_vectors.h"
#include "vdp/vdp.h"

class FlatCpuTest : public ::testing::Test {
protected:
    static constexpr uint32_t codeAddress = 0x001000;
    static constexpr uint32_t stackTop = 0xFF8000;
    static constexpr uint16_t srSupervisorMask7 = 0x2700;
    static constexpr uint16_t opNop = 0x4E71;

    void SetUp() override
    {
        m68kFlatBusInstall();
        m68kClearRegisters();
        m68kSr = srSupervisorMask7;
        m68kA[7] = m68kSsp = stackTop;
        m68kPc = codeAddress;
        m68kHalted = 0;
        vdpVIntPending = vdpHIntPending = 0;
        clearError();
    }
    void TearDown() override
    {
        vdpVIntPending = vdpHIntPending = 0;
        m68kFlatBusRemove();
        clearError();
        m68kHalted = 0;
    }
    // Places the words at `at` and points the PC there.
    void code(std::initializer_list<uint16_t> words, uint32_t at = codeAddress)
    {
        uint32_t a = at;
        for (const uint16_t w : words) {
            m68kFlatPokeWord(a, w);
            a += 2;
        }
        m68kPc = at;
    }
    // Runs one instruction; returns the cycles it was charged.
    uint32_t step() { return static_cast<uint32_t>(-m68kExecute(0)); }
    void setVector(int vector, uint32_t address) { m68kFlatPokeLong(static_cast<uint32_t>(vector) * 4, address); }
    void setFlags(uint32_t x, uint32_t n, uint32_t z, uint32_t v, uint32_t c)
    {
        m68kFlagX = x;
        m68kFlagN = n;
        m68kFlagZ = z;
        m68kFlagV = v;
        m68kFlagC = c;
    }
};
