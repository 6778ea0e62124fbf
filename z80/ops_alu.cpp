// Z80 arithmetic and logic: the 8-bit ALU, increments and decrements, 16-bit arithmetic, the
// accumulator and flag instructions, and the compare-block instructions.
#include "z80/handlers.h"
#include "z80/ops.h"

#define Z80_DEFINE_ALU(name, op, src, cycles)                                                    \
    void z80Op##name##_##src() { z80AluOp<Z80Alu::op, Z80Op8::src, cycles>(); }
Z80_LIST_ALU(Z80_DEFINE_ALU)

#define Z80_DEFINE_INC8(o, cycles)                                                               \
    void z80OpInc_##o() { z80Inc8<Z80Op8::o, cycles>(); }                                        \
    void z80OpDec_##o() { z80Dec8<Z80Op8::o, cycles>(); }
Z80_LIST_INC8(Z80_DEFINE_INC8)

#define Z80_DEFINE_INC16(r, cycles)                                                              \
    void z80OpInc_##r() { z80Inc16<Z80R16::r, cycles>(); }                                       \
    void z80OpDec_##r() { z80Dec16<Z80R16::r, cycles>(); }
Z80_LIST_INC16(Z80_DEFINE_INC16)

#define Z80_DEFINE_ADD16(dst, src, cycles)                                                       \
    void z80OpAdd_##dst##_##src() { z80Add16<Z80R16::dst, Z80R16::src, cycles>(); }
Z80_LIST_ADD16(Z80_DEFINE_ADD16)

#define Z80_DEFINE_ADC16(src)                                                                    \
    void z80OpAdc_HL_##src() { z80AdcHl<Z80R16::src>(); }                                        \
    void z80OpSbc_HL_##src() { z80SbcHl<Z80R16::src>(); }
Z80_LIST_ADC16(Z80_DEFINE_ADC16)

namespace {

constexpr uint32_t accumulatorCycles = 4;
constexpr uint32_t negCycles = 8;

// CPI / CPD: A - (HL), with nothing written; CPIR / CPDR repeat while BC is not 0 and no match
// was found.
template <int step, bool repeat>
inline void blockCompare()
{
    const uint32_t a = z80GetA();
    const uint32_t v = z80ReadByte(z80Regs.hl);
    const uint32_t res = (a - v) & 0xFF;
    z80Regs.hl = (z80Regs.hl + step) & 0xFFFF;
    z80Regs.bc = (z80Regs.bc - 1) & 0xFFFF;
    z80SetF(z80SzFlagTable[res] | ((a ^ v ^ res) & z80FlagH) | (z80Regs.bc != 0 ? z80FlagPV : 0) | z80FlagN |
            (z80GetF() & z80FlagC));
    z80BlockEnd(repeat && z80Regs.bc != 0 && res != 0);
}

}  // namespace

// Decimal adjust, as the chip does it: both corrections are decided on the A the instruction
// started with. The high digit is corrected when A was above 0x99 or a carry came out of the
// addition; H reports the carry or borrow of the low-digit correction.
void z80OpDaa()
{
    const uint32_t a = z80GetA();
    const uint32_t f = z80GetF();
    const bool subtract = (f & z80FlagN) != 0;
    const uint32_t lowDigit = a & 0x0F;
    uint32_t correction = 0;
    uint32_t carry = f & z80FlagC;
    if ((f & z80FlagH) || lowDigit > 9) correction = 0x06;
    if (carry || a > 0x99) {
        correction |= 0x60;
        carry = z80FlagC;
    }
    const uint32_t res = (subtract ? a - correction : a + correction) & 0xFF;
    const bool half = subtract ? ((f & z80FlagH) && lowDigit < 6) : lowDigit > 9;
    z80SetF(z80SzpFlagTable[res] | (half ? z80FlagH : 0) | (f & z80FlagN) | carry);
    z80SetA(res);
    z80InstrCycles = accumulatorCycles;
}

// H and N set; everything else kept, bits 5 and 3 included.
void z80OpCpl()
{
    z80SetA(~z80GetA());
    z80SetF(z80GetF() | z80FlagH | z80FlagN);
    z80InstrCycles = accumulatorCycles;
}

void z80OpNeg()
{
    const uint32_t a = z80GetA();
    const uint32_t res = (0 - a) & 0xFF;
    z80SetF(z80SzFlagTable[res] | ((a ^ res) & z80FlagH) | (a == 0x80 ? z80FlagPV : 0) | z80FlagN |
            (a != 0 ? z80FlagC : 0));
    z80SetA(res);
    z80InstrCycles = negCycles;
}

// H takes the old carry, which is then inverted; S, Z and P/V kept.
void z80OpCcf()
{
    const uint32_t f = z80GetF();
    z80SetF(((f & (z80FlagS | z80FlagZ | z80FlagPV | z80FlagC)) | ((f & z80FlagC) << 4)) ^ z80FlagC);
    z80InstrCycles = accumulatorCycles;
}

void z80OpScf()
{
    z80SetF((z80GetF() & (z80FlagS | z80FlagZ | z80FlagPV)) | z80FlagC);
    z80InstrCycles = accumulatorCycles;
}

void z80OpCpi() { blockCompare<1, false>(); }
void z80OpCpd() { blockCompare<-1, false>(); }
void z80OpCpir() { blockCompare<1, true>(); }
void z80OpCpdr() { blockCompare<-1, true>(); }
