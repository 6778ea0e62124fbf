// Z80 rotates, shifts and bit instructions: the accumulator rotates, the CB table, RLD and RRD.
#include "z80/handlers.h"
#include "z80/ops.h"

#define Z80_DEFINE_SHIFT(name, op, src, cycles)                                                  \
    void z80Op##name##_##src() { z80ShiftOp<Z80Shift::op, Z80Op8::src, cycles>(); }
Z80_LIST_SHIFT(Z80_DEFINE_SHIFT)

#define Z80_DEFINE_BIT(name, bit, src, cycles)                                                   \
    void z80Op##name##_##bit##_##src() { z80##name##Op<bit, Z80Op8::src, cycles>(); }
Z80_LIST_BIT(Z80_DEFINE_BIT)
Z80_LIST_RES(Z80_DEFINE_BIT)
Z80_LIST_SET(Z80_DEFINE_BIT)

namespace {

constexpr uint32_t rotateACycles = 4;
constexpr uint32_t digitRotateCycles = 18;

// RLCA and RRCA keep S, Z, P/V and bits 5 and 3; RLA and RRA keep S, Z and P/V.
constexpr uint32_t keepCircular = 0xEC;
constexpr uint32_t keepThroughCarry = z80FlagS | z80FlagZ | z80FlagPV;

}  // namespace

void z80OpRlca()
{
    const uint32_t a = z80GetA();
    z80SetA((a << 1) | (a >> 7));
    z80SetF((z80GetF() & keepCircular) | (a >> 7));
    z80InstrCycles = rotateACycles;
}

void z80OpRrca()
{
    const uint32_t a = z80GetA();
    z80SetA((a >> 1) | (a << 7));
    z80SetF((z80GetF() & keepCircular) | (a & 1));
    z80InstrCycles = rotateACycles;
}

void z80OpRla()
{
    const uint32_t a = z80GetA();
    const uint32_t f = z80GetF();
    z80SetA((a << 1) | (f & z80FlagC));
    z80SetF((f & keepThroughCarry) | (a >> 7));
    z80InstrCycles = rotateACycles;
}

void z80OpRra()
{
    const uint32_t a = z80GetA();
    const uint32_t f = z80GetF();
    z80SetA((a >> 1) | ((f & z80FlagC) << 7));
    z80SetF((f & keepThroughCarry) | (a & 1));
    z80InstrCycles = rotateACycles;
}

// The digits of A's low half and (HL) rotate as one 12-bit value.
void z80OpRld()
{
    const uint32_t a = z80GetA();
    const uint32_t m = z80ReadByte(z80Regs.hl);
    z80WriteByte(z80Regs.hl, ((m << 4) | (a & 0x0F)) & 0xFF);
    const uint32_t res = (a & 0xF0) | (m >> 4);
    z80SetA(res);
    z80SetF(z80SzpFlagTable[res] | (z80GetF() & z80FlagC));
    z80InstrCycles = digitRotateCycles;
}

void z80OpRrd()
{
    const uint32_t a = z80GetA();
    const uint32_t m = z80ReadByte(z80Regs.hl);
    z80WriteByte(z80Regs.hl, ((a << 4) | (m >> 4)) & 0xFF);
    const uint32_t res = (a & 0xF0) | (m & 0x0F);
    z80SetA(res);
    z80SetF(z80SzpFlagTable[res] | (z80GetF() & z80FlagC));
    z80InstrCycles = digitRotateCycles;
}
