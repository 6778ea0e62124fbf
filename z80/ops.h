// Building blocks of the Z80 handlers: instruction-stream fetches, register and operand access,
// and the operation families (ALU, increments, rotates, bit tests, 16-bit arithmetic, loads)
// that the handler files stamp out under their table names.
#pragma once
#include <cstdint>

#include "z80/z80.h"

// The memory path. In the console every opcode and operand byte comes from the 8 KB RAM at
// pc & 0x1FFF, and data accesses below 0x2000 are the RAM itself; the CPU tests widen both to a
// flat 64 KB array (z80UseFlatMemory).
extern uint32_t z80FetchMask;
extern uint32_t z80DirectLimit;

static_assert(sizeof(Z80Regs) == 19 * sizeof(uint32_t), "nineteen register slots");

// --- instruction stream --------------------------------------------------------------------------
inline uint32_t z80Fetch8()
{
    const uint32_t v = z80CoreRam[z80Regs.pc & z80FetchMask];
    z80Regs.pc = (z80Regs.pc + 1) & 0xFFFF;
    return v;
}

inline uint32_t z80Fetch16()
{
    const uint32_t pc = z80Regs.pc;
    const uint32_t v = z80CoreRam[pc & z80FetchMask] | (z80CoreRam[(pc + 1) & z80FetchMask] << 8);
    z80Regs.pc = (pc + 2) & 0xFFFF;
    return v;
}

// A signed displacement byte.
inline uint32_t z80FetchDisp()
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(z80Fetch8())));
}

// The byte at pc without moving pc (the displacement of a DD CB / FD CB instruction).
inline uint32_t z80PeekDisp()
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(z80CoreRam[z80Regs.pc & z80FetchMask])));
}

// Data bytes with the RAM answered inline; the rest goes to the board's Z80 bus.
inline uint32_t z80LoadByte(uint32_t address)
{
    const uint32_t a = address & 0xFFFF;
    return a < z80DirectLimit ? z80CoreRam[a] : z80ReadByte(a);
}

inline void z80StoreByte(uint32_t address, uint32_t value)
{
    const uint32_t a = address & 0xFFFF;
    if (a < z80DirectLimit) z80CoreRam[a] = static_cast<uint8_t>(value);
    else z80WriteByte(a, value);
}

// Words with the RAM answered inline (the stack, LD rr,(nn), EX (SP)); the rest goes through
// z80ReadWord and z80WriteWord, whose RAM case these repeat.
inline uint32_t z80LoadWord(uint32_t address)
{
    const uint32_t a = address & 0xFFFF;
    if (a + 1 < z80DirectLimit) return z80CoreRam[a] | (z80CoreRam[a + 1] << 8);
    return z80ReadWord(a);
}

inline void z80StoreWord(uint32_t address, uint32_t value)
{
    const uint32_t a = address & 0xFFFF;
    if (a + 1 < z80DirectLimit) {
        z80CoreRam[a] = static_cast<uint8_t>(value);
        z80CoreRam[a + 1] = static_cast<uint8_t>(value >> 8);
    } else {
        z80WriteWord(a, value);
    }
}

// --- the run loop's shortcut ---------------------------------------------------------------------
// A Z80 parked on JP $ with no interrupt to take, not halted and with its bus free (the idle
// loop of a sound driver that waits for the 68000, or of a cartridge that never uses the Z80)
// would spend the whole run passing through the jump. When that is so at the start of a run of
// the given budget, this charges the run as the passes would, leaves z80CycleBudget at what
// is left of it and returns true; otherwise it changes nothing and returns false.
bool z80PassParkedJump(int32_t cycles);

// --- block instructions --------------------------------------------------------------------------
// The one-byte step of LDI, CPI, INI, OUTI and their kin costs 16 T-states; a repeating form that
// is not finished costs 21 and steps back onto itself, so that the run loop fetches it again as a
// new instruction (with its own R count, interrupt check and cycle charge).
constexpr uint32_t z80BlockCycles = 16;
constexpr uint32_t z80BlockRepeatCycles = 21;

inline void z80BlockEnd(bool again)
{
    if (again) {
        z80Regs.pc = (z80Regs.pc - 2) & 0xFFFF;
        z80InstrCycles = z80BlockRepeatCycles;
    } else {
        z80InstrCycles = z80BlockCycles;
    }
}

// --- registers -----------------------------------------------------------------------------------
inline uint32_t z80GetA() { return z80Regs.af >> 8; }
inline void z80SetA(uint32_t v) { z80Regs.af = ((v & 0xFF) << 8) | (z80Regs.af & 0xFF); }
inline uint32_t z80GetF() { return z80Regs.af & 0xFF; }
inline void z80SetF(uint32_t v) { z80Regs.af = (z80Regs.af & 0xFF00) | (v & 0xFF); }

inline void z80Push(uint32_t value)
{
    z80Regs.sp = (z80Regs.sp - 2) & 0xFFFF;
    z80StoreWord(z80Regs.sp, value);
}

inline uint32_t z80Pop()
{
    const uint32_t v = z80LoadWord(z80Regs.sp);
    z80Regs.sp = (z80Regs.sp + 2) & 0xFFFF;
    return v;
}

// 16-bit registers by name.
enum class Z80R16 { BC, DE, HL, SP, AF, IX, IY };

template <Z80R16 r>
inline uint32_t& z80Reg16()
{
    if constexpr (r == Z80R16::BC) return z80Regs.bc;
    else if constexpr (r == Z80R16::DE) return z80Regs.de;
    else if constexpr (r == Z80R16::HL) return z80Regs.hl;
    else if constexpr (r == Z80R16::SP) return z80Regs.sp;
    else if constexpr (r == Z80R16::AF) return z80Regs.af;
    else if constexpr (r == Z80R16::IX) return z80Regs.ix;
    else return z80Regs.iy;
}

// 8-bit operands: the registers, the index-register halves, and the memory and immediate forms.
// mIXd / mIYd take their displacement from the stream; cbIXd / cbIYd (the DD CB and FD CB forms)
// read it at pc and leave pc where it is.
enum class Z80Op8 {
    B, C, D, E, H, L, A,
    IXH, IXL, IYH, IYL,
    mHL, mBC, mDE, mnn, n,
    mIXd, mIYd, cbIXd, cbIYd,
};

constexpr bool z80IsMemory(Z80Op8 o)
{
    return o == Z80Op8::mHL || o == Z80Op8::mBC || o == Z80Op8::mDE || o == Z80Op8::mnn ||
           o == Z80Op8::mIXd || o == Z80Op8::mIYd || o == Z80Op8::cbIXd || o == Z80Op8::cbIYd;
}

// Where a register operand lives: its slot and the bit position of its byte.
template <Z80Op8 o>
inline uint32_t& z80SlotOf()
{
    if constexpr (o == Z80Op8::B || o == Z80Op8::C) return z80Regs.bc;
    else if constexpr (o == Z80Op8::D || o == Z80Op8::E) return z80Regs.de;
    else if constexpr (o == Z80Op8::H || o == Z80Op8::L) return z80Regs.hl;
    else if constexpr (o == Z80Op8::A) return z80Regs.af;
    else if constexpr (o == Z80Op8::IXH || o == Z80Op8::IXL) return z80Regs.ix;
    else return z80Regs.iy;
}

template <Z80Op8 o>
constexpr uint32_t z80ShiftOf()
{
    return (o == Z80Op8::B || o == Z80Op8::D || o == Z80Op8::H || o == Z80Op8::A || o == Z80Op8::IXH ||
            o == Z80Op8::IYH) ? 8 : 0;
}

// One 8-bit operand of an instruction. Constructing it consumes its stream bytes (displacement,
// address or immediate), so that get and set of a read-modify-write reach the same address.
template <Z80Op8 o>
struct Z80Operand8 {
    uint32_t address = 0;
    uint32_t immediate = 0;

    Z80Operand8()
    {
        if constexpr (o == Z80Op8::mHL) address = z80Regs.hl;
        else if constexpr (o == Z80Op8::mBC) address = z80Regs.bc;
        else if constexpr (o == Z80Op8::mDE) address = z80Regs.de;
        else if constexpr (o == Z80Op8::mnn) address = z80Fetch16();
        else if constexpr (o == Z80Op8::n) immediate = z80Fetch8();
        else if constexpr (o == Z80Op8::mIXd) address = (z80Regs.ix + z80FetchDisp()) & 0xFFFF;
        else if constexpr (o == Z80Op8::mIYd) address = (z80Regs.iy + z80FetchDisp()) & 0xFFFF;
        else if constexpr (o == Z80Op8::cbIXd) address = (z80Regs.ix + z80PeekDisp()) & 0xFFFF;
        else if constexpr (o == Z80Op8::cbIYd) address = (z80Regs.iy + z80PeekDisp()) & 0xFFFF;
    }

    uint32_t get() const
    {
        if constexpr (o == Z80Op8::n) return immediate;
        else if constexpr (z80IsMemory(o)) return z80LoadByte(address);
        else return (z80SlotOf<o>() >> z80ShiftOf<o>()) & 0xFF;
    }

    void set(uint32_t v) const
    {
        static_assert(o != Z80Op8::n, "an immediate is not a destination");
        if constexpr (z80IsMemory(o)) {
            z80StoreByte(address, v & 0xFF);
        } else {
            uint32_t& slot = z80SlotOf<o>();
            constexpr uint32_t shift = z80ShiftOf<o>();
            slot = (slot & ~(0xFFu << shift)) | ((v & 0xFF) << shift);
        }
    }
};

// --- 8-bit loads ---------------------------------------------------------------------------------
// The destination is formed first: in LD (IX+d),n the displacement precedes the immediate.
template <Z80Op8 dst, Z80Op8 src, uint32_t cycles>
inline void z80Ld8()
{
    const Z80Operand8<dst> d;
    const Z80Operand8<src> s;
    d.set(s.get());
    z80InstrCycles = cycles;
}

// --- 8-bit arithmetic and logic ------------------------------------------------------------------
enum class Z80Alu { Add, Adc, Sub, Sbc, And, Xor, Or, Cp };

template <Z80Alu op>
inline void z80Alu(uint32_t s)
{
    const uint32_t a = z80GetA();
    const uint32_t f = z80GetF();
    if constexpr (op == Z80Alu::Add || op == Z80Alu::Adc) {
        const uint32_t carry = op == Z80Alu::Adc ? (f & z80FlagC) : 0;
        const uint32_t res = a + s + carry;
        z80Regs.af = ((res & 0xFF) << 8) | z80ArithmeticFlags.add[carry][a][s];
    } else if constexpr (op == Z80Alu::Sub || op == Z80Alu::Sbc || op == Z80Alu::Cp) {
        const uint32_t borrow = op == Z80Alu::Sbc ? (f & z80FlagC) : 0;
        if constexpr (op == Z80Alu::Cp) z80SetF(z80ArithmeticFlags.sub[borrow][a][s]);
        else z80Regs.af = (((a - s - borrow) & 0xFF) << 8) | z80ArithmeticFlags.sub[borrow][a][s];
    } else {
        uint32_t res;
        uint32_t half = 0;
        if constexpr (op == Z80Alu::And) { res = a & s; half = z80FlagH; }
        else if constexpr (op == Z80Alu::Xor) res = a ^ s;
        else res = a | s;
        z80SetF(z80SzpFlagTable[res] | half);
        z80SetA(res);
    }
}

template <Z80Alu op, Z80Op8 src, uint32_t cycles>
inline void z80AluOp()
{
    const Z80Operand8<src> s;
    z80Alu<op>(s.get());
    z80InstrCycles = cycles;
}

// --- 8-bit increments and decrements (C kept) ----------------------------------------------------
template <Z80Op8 o, uint32_t cycles>
inline void z80Inc8()
{
    const Z80Operand8<o> x;
    const uint32_t res = (x.get() + 1) & 0xFF;
    x.set(res);
    z80SetF((z80GetF() & z80FlagC) | z80IncFlagTable[res]);
    z80InstrCycles = cycles;
}

template <Z80Op8 o, uint32_t cycles>
inline void z80Dec8()
{
    const Z80Operand8<o> x;
    const uint32_t res = (x.get() - 1) & 0xFF;
    x.set(res);
    z80SetF((z80GetF() & z80FlagC) | z80DecFlagTable[res]);
    z80InstrCycles = cycles;
}

// --- rotates and shifts of the CB, DD CB and FD CB tables ----------------------------------------
enum class Z80Shift { Rlc, Rrc, Rl, Rr, Sla, Sra, Sll, Srl };

// The result of the operation on v; F = SZP of it plus the bit shifted out, H = N = 0.
template <Z80Shift op>
inline uint32_t z80ShiftValue(uint32_t v)
{
    const uint32_t oldCarry = z80GetF() & z80FlagC;
    uint32_t res;
    uint32_t carry;
    if constexpr (op == Z80Shift::Rlc) { res = ((v << 1) | (v >> 7)) & 0xFF; carry = v >> 7; }
    else if constexpr (op == Z80Shift::Rrc) { res = ((v >> 1) | (v << 7)) & 0xFF; carry = v & 1; }
    else if constexpr (op == Z80Shift::Rl) { res = ((v << 1) | oldCarry) & 0xFF; carry = v >> 7; }
    else if constexpr (op == Z80Shift::Rr) { res = (v >> 1) | (oldCarry << 7); carry = v & 1; }
    else if constexpr (op == Z80Shift::Sla) { res = (v << 1) & 0xFF; carry = v >> 7; }
    else if constexpr (op == Z80Shift::Sra) { res = (v >> 1) | (v & 0x80); carry = v & 1; }
    else if constexpr (op == Z80Shift::Sll) { res = ((v << 1) | 1) & 0xFF; carry = v >> 7; }
    else { res = v >> 1; carry = v & 1; }
    z80SetF(z80SzpFlagTable[res] | carry);
    return res;
}

template <Z80Shift op, Z80Op8 o, uint32_t cycles>
inline void z80ShiftOp()
{
    const Z80Operand8<o> x;
    x.set(z80ShiftValue<op>(x.get()));
    z80InstrCycles = cycles;
}

// --- BIT, RES, SET -------------------------------------------------------------------------------
// BIT sets Z from the inverted bit and H; S and P/V are left at 0; C is kept.
template <uint32_t bit, Z80Op8 o, uint32_t cycles>
inline void z80BitOp()
{
    const Z80Operand8<o> x;
    z80SetF((z80GetF() & z80FlagC) | ((x.get() >> bit) & 1 ? 0 : z80FlagZ) | z80FlagH);
    z80InstrCycles = cycles;
}

template <uint32_t bit, Z80Op8 o, uint32_t cycles>
inline void z80ResOp()
{
    const Z80Operand8<o> x;
    x.set(x.get() & ~(1u << bit));
    z80InstrCycles = cycles;
}

template <uint32_t bit, Z80Op8 o, uint32_t cycles>
inline void z80SetOp()
{
    const Z80Operand8<o> x;
    x.set(x.get() | (1u << bit));
    z80InstrCycles = cycles;
}

// --- 16-bit arithmetic ---------------------------------------------------------------------------
// ADD HL/IX/IY,rr: H from bit 11, C from bit 15; S, Z and P/V kept.
template <Z80R16 dst, Z80R16 src, uint32_t cycles>
inline void z80Add16()
{
    uint32_t& d = z80Reg16<dst>();
    const uint32_t s = z80Reg16<src>();
    const uint32_t sum = d + s;
    z80SetF((z80GetF() & (z80FlagS | z80FlagZ | z80FlagPV)) | (((d ^ s ^ sum) >> 8) & z80FlagH) | (sum >> 16));
    d = sum & 0xFFFF;
    z80InstrCycles = cycles;
}

constexpr uint32_t z80Adc16Cycles = 15;

template <Z80R16 src>
inline void z80AdcHl()
{
    const uint32_t h = z80Regs.hl;
    const uint32_t s = z80Reg16<src>();
    const uint32_t sum = h + s + (z80GetF() & z80FlagC);
    z80SetF(((sum >> 8) & z80FlagS) | ((sum & 0xFFFF) == 0 ? z80FlagZ : 0) | (((h ^ s ^ sum) >> 8) & z80FlagH) |
            ((~(h ^ s) & (h ^ sum) & 0x8000) >> 13) | ((sum >> 16) & z80FlagC));
    z80Regs.hl = sum & 0xFFFF;
    z80InstrCycles = z80Adc16Cycles;
}

template <Z80R16 src>
inline void z80SbcHl()
{
    const uint32_t h = z80Regs.hl;
    const uint32_t s = z80Reg16<src>();
    const uint32_t diff = h - s - (z80GetF() & z80FlagC);
    z80SetF(((diff >> 8) & z80FlagS) | ((diff & 0xFFFF) == 0 ? z80FlagZ : 0) | (((h ^ s ^ diff) >> 8) & z80FlagH) |
            (((h ^ s) & (h ^ diff) & 0x8000) >> 13) | z80FlagN | ((diff >> 16) & z80FlagC));
    z80Regs.hl = diff & 0xFFFF;
    z80InstrCycles = z80Adc16Cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80Inc16()
{
    uint32_t& x = z80Reg16<r>();
    x = (x + 1) & 0xFFFF;
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80Dec16()
{
    uint32_t& x = z80Reg16<r>();
    x = (x - 1) & 0xFFFF;
    z80InstrCycles = cycles;
}

// --- 16-bit loads and the stack ------------------------------------------------------------------
template <Z80R16 r, uint32_t cycles>
inline void z80LdImm16()
{
    z80Reg16<r>() = z80Fetch16();
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80LdFromMem16()
{
    z80Reg16<r>() = z80LoadWord(z80Fetch16());
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80LdToMem16()
{
    z80StoreWord(z80Fetch16(), z80Reg16<r>());
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80PushOp()
{
    z80Push(z80Reg16<r>());
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80PopOp()
{
    z80Reg16<r>() = z80Pop();
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80ExSp()
{
    uint32_t& x = z80Reg16<r>();
    const uint32_t v = z80LoadWord(z80Regs.sp);
    z80StoreWord(z80Regs.sp, x);
    x = v;
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80LdSp()
{
    z80Regs.sp = z80Reg16<r>();
    z80InstrCycles = cycles;
}

template <Z80R16 r, uint32_t cycles>
inline void z80JpReg()
{
    z80Regs.pc = z80Reg16<r>();
    z80InstrCycles = cycles;
}
