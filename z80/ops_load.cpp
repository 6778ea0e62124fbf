// Z80 loads, the stack, exchanges and the block transfers (the 16-bit IX and IY forms included;
// the 8-bit index forms are in ops_index.cpp).
#include "z80/handlers.h"
#include "z80/ops.h"

#define Z80_DEFINE_LD8(dst, src, cycles)                                                         \
    void z80OpLd_##dst##_##src() { z80Ld8<Z80Op8::dst, Z80Op8::src, cycles>(); }
Z80_LIST_LD8(Z80_DEFINE_LD8)

#define Z80_DEFINE_LD16(r, cycles)                                                               \
    void z80OpLd_##r##_nn() { z80LdImm16<Z80R16::r, cycles>(); }
Z80_LIST_LD16_IMM(Z80_DEFINE_LD16)

#define Z80_DEFINE_LD16_MEM(r, cycles)                                                           \
    void z80OpLd_##r##_mnn() { z80LdFromMem16<Z80R16::r, cycles>(); }                            \
    void z80OpLd_mnn_##r() { z80LdToMem16<Z80R16::r, cycles>(); }
Z80_LIST_LD16_MEM(Z80_DEFINE_LD16_MEM)

#define Z80_DEFINE_PUSH(r, cycles)                                                               \
    void z80OpPush_##r() { z80PushOp<Z80R16::r, cycles>(); }
Z80_LIST_PUSH(Z80_DEFINE_PUSH)

// POP AF loads all eight bits of F, bits 5 and 3 included.
#define Z80_DEFINE_POP(r, cycles)                                                                \
    void z80OpPop_##r() { z80PopOp<Z80R16::r, cycles>(); }
Z80_LIST_POP(Z80_DEFINE_POP)

#define Z80_DEFINE_EX_SP(r, cycles)                                                              \
    void z80OpEx_mSP_##r() { z80ExSp<Z80R16::r, cycles>(); }
Z80_LIST_EX_SP(Z80_DEFINE_EX_SP)

#define Z80_DEFINE_LD_SP(r, cycles)                                                              \
    void z80OpLd_SP_##r() { z80LdSp<Z80R16::r, cycles>(); }
Z80_LIST_LD_SP(Z80_DEFINE_LD_SP)

namespace {

constexpr uint32_t ldSpecialCycles = 9;  // LD A,I / A,R / I,A / R,A
constexpr uint32_t exchangeCycles = 4;

// LD A,I and LD A,R: S and Z from the value, P/V = IFF2, H = N = 0, C kept.
void loadSpecialFlags(uint32_t value)
{
    z80SetA(value);
    z80SetF(z80SzFlagTable[value & 0xFF] | (z80Regs.iff2 ? z80FlagPV : 0) | (z80GetF() & z80FlagC));
    z80InstrCycles = ldSpecialCycles;
}

// LDI / LDD, and LDIR / LDDR while BC is not 0: S, Z and C kept, H = N = 0, P/V = BC not yet 0.
template <int step, bool repeat>
inline void blockMove()
{
    z80WriteByte(z80Regs.de, z80ReadByte(z80Regs.hl));
    z80Regs.hl = (z80Regs.hl + step) & 0xFFFF;
    z80Regs.de = (z80Regs.de + step) & 0xFFFF;
    z80Regs.bc = (z80Regs.bc - 1) & 0xFFFF;
    z80SetF((z80GetF() & (z80FlagS | z80FlagZ | z80FlagC)) | (z80Regs.bc != 0 ? z80FlagPV : 0));
    z80BlockEnd(repeat && z80Regs.bc != 0);
}

}  // namespace

void z80OpLd_A_I() { loadSpecialFlags(z80Regs.i); }
void z80OpLd_A_R() { loadSpecialFlags(z80Regs.r & 0xFF); }

void z80OpLd_I_A()
{
    z80Regs.i = z80GetA();
    z80InstrCycles = ldSpecialCycles;
}

// R counts on from A; bits 8-15 of the counter are cleared with it.
void z80OpLd_R_A()
{
    z80Regs.r = (z80Regs.r & 0xFFFF0000) | z80GetA();
    z80InstrCycles = ldSpecialCycles;
}

void z80OpEx_DE_HL()
{
    const uint32_t t = z80Regs.de;
    z80Regs.de = z80Regs.hl;
    z80Regs.hl = t;
    z80InstrCycles = exchangeCycles;
}

void z80OpEx_AF_AF2()
{
    const uint32_t t = z80Regs.af;
    z80Regs.af = z80Regs.af2;
    z80Regs.af2 = t;
    z80InstrCycles = exchangeCycles;
}

void z80OpExx()
{
    uint32_t t = z80Regs.bc;
    z80Regs.bc = z80Regs.bc2;
    z80Regs.bc2 = t;
    t = z80Regs.de;
    z80Regs.de = z80Regs.de2;
    z80Regs.de2 = t;
    t = z80Regs.hl;
    z80Regs.hl = z80Regs.hl2;
    z80Regs.hl2 = t;
    z80InstrCycles = exchangeCycles;
}

void z80OpLdi() { blockMove<1, false>(); }
void z80OpLdd() { blockMove<-1, false>(); }
void z80OpLdir() { blockMove<1, true>(); }
void z80OpLddr() { blockMove<-1, true>(); }
