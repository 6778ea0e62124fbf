// Operand conventions shared by every 68000 handler: register views, the twelve addressing
// modes, the index extension word, the fetch and peek of extension words, flag helpers.
//
// A handler form is an instance of a template over its operation, size and addressing modes:
//   - M68kSize<S> gives the width, mask and sign bit of a .B (1), .W (2) or .L (4) operation;
//   - m68kEaRead<Mode, S>(reg)  reads a source operand (fetching its extension words and
//     stepping (An)+ / -(An));
//   - m68kEaWrite<Mode, S>(reg, v) writes a write-only destination (fetch);
//   - M68kRmw<Mode, S> reads a read-modify-write destination (peek) and writes it back
//     (fetch again, the address formed again);
//   - m68kEaReadPeekSkip<Mode, S>(reg) reads a destination that is only read (CMPI, BTST):
//     peek, then step the program counter past the words;
//   - m68kEaAddress<Mode>(reg) forms a control address (LEA, PEA, JMP, JSR, MOVEM) by fetch;
//   - m68kUnaryOnEa and the m68kBinary* templates are the operand shapes of the one- and
//     two-operand instructions, with the operation given as a function of the values.
//
// The operand helpers are forced inline ([[gnu::always_inline]]): each handler form is meant to be
// one flat function, and in the larger forms the compiler would otherwise call them out of line.
#pragma once
#include <cstdint>

#include "m68k/bus.h"
#include "m68k/m68k.h"

enum class M68kMode : uint8_t { Dn, An, Ind, PostInc, PreDec, Disp, Index, AbsW, AbsL, PcDisp, PcIndex, Imm };

template <int S>
struct M68kSize;
template <>
struct M68kSize<1> {
    static constexpr uint32_t mask = 0xFF;
    static constexpr uint32_t msb = 0x80;
    static constexpr int bits = 8;
};
template <>
struct M68kSize<2> {
    static constexpr uint32_t mask = 0xFFFF;
    static constexpr uint32_t msb = 0x8000;
    static constexpr int bits = 16;
};
template <>
struct M68kSize<4> {
    static constexpr uint32_t mask = 0xFFFFFFFF;
    static constexpr uint32_t msb = 0x80000000;
    static constexpr int bits = 32;
};

// --- register fields and views -------------------------------------------------------------------
// The fields themselves: m68kRyTable and m68kRxTable hold the same for every opcode that has a
// handler, and masking the opcode costs no table load.
inline uint32_t m68kRy() { return m68kOpcode & 7u; }
inline uint32_t m68kRx() { return (m68kOpcode >> 9) & 7u; }

template <int S>
inline uint32_t m68kGetD(uint32_t n) { return m68kD[n] & M68kSize<S>::mask; }

// A byte or word written to Dn replaces only its low bits.
template <int S>
inline void m68kSetD(uint32_t n, uint32_t value)
{
    constexpr uint32_t mask = M68kSize<S>::mask;
    m68kD[n] = (m68kD[n] & ~mask) | (value & mask);
}

template <int S>
inline uint32_t m68kSignExtend(uint32_t value)
{
    if constexpr (S == 1) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value)));
    else if constexpr (S == 2) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
    else return value;
}

// --- sized memory access -------------------------------------------------------------------------
// Work RAM inline (see m68k/bus.h), everything else through the console's map. The offset test
// keeps the whole operand inside the 64 KB.
template <int S>
[[gnu::always_inline]] inline uint32_t m68kReadSized(uint32_t address)
{
    const uint32_t a = address & m68kAddressMask;
    if (a >= m68kWorkRamFirst && (a & m68kWorkRamMask) <= m68kWorkRamMask + 1 - S) {
        const uint8_t* p = m68kWorkRam + (a & m68kWorkRamMask);
        if constexpr (S == 1) return p[0];
        else if constexpr (S == 2) return static_cast<uint32_t>((p[0] << 8) | p[1]);
        else return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                    (static_cast<uint32_t>(p[2]) << 8) | p[3];
    }
    if constexpr (S == 1) return m68kReadByte(address);
    else if constexpr (S == 2) return m68kReadWord(address);
    else return m68kReadLong(address);
}

template <int S>
[[gnu::always_inline]] inline void m68kWriteSized(uint32_t address, uint32_t value)
{
    const uint32_t a = address & m68kAddressMask;
    if (a >= m68kWorkRamFirst && (a & m68kWorkRamMask) <= m68kWorkRamMask + 1 - S) {
        ++m68kBusEvents;
        uint8_t* p = m68kWorkRam + (a & m68kWorkRamMask);
        for (int i = 0; i < S; ++i) p[i] = static_cast<uint8_t>(value >> (8 * (S - 1 - i)));
        return;
    }
    if constexpr (S == 1) m68kWriteByte(address, value);
    else if constexpr (S == 2) m68kWriteWord(address, value);
    else m68kWriteLong(address, value);
}

// (An)+ and -(An) step by the size, except that A7 steps by 2 for a byte.
template <int S>
inline uint32_t m68kStep(uint32_t reg) { return (S == 1 && reg == 7) ? 2 : S; }

// --- extension words: fetch (advance the program counter) or peek (data read, no advance) --------
template <bool Peek>
[[gnu::always_inline]] inline uint16_t m68kExtWord()
{
    if constexpr (Peek) return m68kReadWord(m68kPc);
    else return m68kFetchWord(&m68kPc);
}

template <bool Peek>
[[gnu::always_inline]] inline uint32_t m68kExtLong()
{
    if constexpr (Peek) return m68kReadLong(m68kPc);
    else return m68kFetchLong(&m68kPc);
}

// d8(base,Xn): index register field & 7 in bits 12-14, address register when bit 15 is set,
// long index when bit 11 is set, bits 8-10 ignored, signed displacement in bits 0-7.
[[gnu::always_inline]] inline uint32_t m68kIndexed(uint32_t base, uint16_t ext)
{
    const uint32_t n = (ext >> 12) & 7;
    uint32_t index = (ext & 0x8000) ? m68kA[n] : m68kD[n];
    if (!(ext & 0x0800)) index = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(index)));
    return base + index + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(ext & 0xFF)));
}

// Address of a memory mode that has no register side effect (modes 5-7/3), taking its
// extension words by fetch or by peek.
template <M68kMode M, bool Peek>
[[gnu::always_inline]] inline uint32_t m68kEaAddressOf(uint32_t reg)
{
    if constexpr (M == M68kMode::Ind) {
        return m68kA[reg];
    } else if constexpr (M == M68kMode::Disp) {
        return m68kA[reg] + m68kSignExtend<2>(m68kExtWord<Peek>());
    } else if constexpr (M == M68kMode::Index) {
        return m68kIndexed(m68kA[reg], m68kExtWord<Peek>());
    } else if constexpr (M == M68kMode::AbsW) {
        return m68kSignExtend<2>(m68kExtWord<Peek>());
    } else if constexpr (M == M68kMode::AbsL) {
        return m68kExtLong<Peek>();
    } else if constexpr (M == M68kMode::PcDisp) {
        const uint32_t base = m68kPc;  // the address of the extension word
        return base + m68kSignExtend<2>(m68kExtWord<Peek>());
    } else if constexpr (M == M68kMode::PcIndex) {
        const uint32_t base = m68kPc;
        return m68kIndexed(base, m68kExtWord<Peek>());
    } else {
        static_assert(M == M68kMode::Ind, "mode has no plain address");
        return 0;
    }
}

// Bytes of extension that a mode takes (for a peeked operand that is only read).
template <M68kMode M, int S>
constexpr uint32_t m68kExtBytes()
{
    switch (M) {
    case M68kMode::Disp:
    case M68kMode::Index:
    case M68kMode::AbsW:
    case M68kMode::PcDisp:
    case M68kMode::PcIndex: return 2;
    case M68kMode::AbsL: return 4;
    case M68kMode::Imm: return S == 4 ? 4 : 2;
    default: return 0;
    }
}

// Control address (LEA, PEA, JMP, JSR, MOVEM): fetched.
template <M68kMode M>
inline uint32_t m68kEaAddress(uint32_t reg) { return m68kEaAddressOf<M, false>(reg); }

// --- source operands -----------------------------------------------------------------------------
template <M68kMode M, int S>
[[gnu::always_inline]] inline uint32_t m68kEaRead(uint32_t reg)
{
    if constexpr (M == M68kMode::Dn) {
        return m68kGetD<S>(reg);
    } else if constexpr (M == M68kMode::An) {
        return m68kA[reg] & M68kSize<S>::mask;
    } else if constexpr (M == M68kMode::PostInc) {
        const uint32_t address = m68kA[reg];
        m68kA[reg] = address + m68kStep<S>(reg);
        return m68kReadSized<S>(address);
    } else if constexpr (M == M68kMode::PreDec) {
        m68kA[reg] -= m68kStep<S>(reg);
        return m68kReadSized<S>(m68kA[reg]);
    } else if constexpr (M == M68kMode::Imm) {
        if constexpr (S == 4) return m68kFetchLong(&m68kPc);
        else return m68kFetchWord(&m68kPc) & M68kSize<S>::mask;
    } else {
        return m68kReadSized<S>(m68kEaAddressOf<M, false>(reg));
    }
}

// A memory destination that is only read (CMPI, BTST): peek its words, then skip them.
template <M68kMode M, int S>
[[gnu::always_inline]] inline uint32_t m68kEaReadPeekSkip(uint32_t reg)
{
    if constexpr (M == M68kMode::Dn || M == M68kMode::An || M == M68kMode::PostInc || M == M68kMode::PreDec ||
                  M == M68kMode::Ind || M == M68kMode::Imm) {
        return m68kEaRead<M, S>(reg);
    } else {
        const uint32_t value = m68kReadSized<S>(m68kEaAddressOf<M, true>(reg));
        m68kPc += m68kExtBytes<M, S>();
        return value;
    }
}

// --- write-only destinations (MOVE, CLR, Scc, MOVE from SR) --------------------------------------
template <M68kMode M, int S>
[[gnu::always_inline]] inline void m68kEaWrite(uint32_t reg, uint32_t value)
{
    if constexpr (M == M68kMode::Dn) {
        m68kSetD<S>(reg, value);
    } else if constexpr (M == M68kMode::An) {
        m68kA[reg] = value;
    } else if constexpr (M == M68kMode::PostInc) {
        const uint32_t address = m68kA[reg];
        m68kA[reg] = address + m68kStep<S>(reg);
        m68kWriteSized<S>(address, value);
    } else if constexpr (M == M68kMode::PreDec) {
        m68kA[reg] -= m68kStep<S>(reg);
        m68kWriteSized<S>(m68kA[reg], value);
    } else {
        m68kWriteSized<S>(m68kEaAddressOf<M, false>(reg), value);
    }
}

// --- read-modify-write destinations --------------------------------------------------------------
// read() peeks the extension words; write() fetches them again and forms the address again.
// (An)+ steps after the write, -(An) reads at An - size and steps before the write.
template <M68kMode M, int S>
struct M68kRmw {
    [[gnu::always_inline]] static uint32_t read(uint32_t reg)
    {
        if constexpr (M == M68kMode::Dn) {
            return m68kGetD<S>(reg);
        } else if constexpr (M == M68kMode::An) {
            return m68kA[reg];
        } else if constexpr (M == M68kMode::PostInc) {
            return m68kReadSized<S>(m68kA[reg]);
        } else if constexpr (M == M68kMode::PreDec) {
            return m68kReadSized<S>(m68kA[reg] - m68kStep<S>(reg));
        } else {
            return m68kReadSized<S>(m68kEaAddressOf<M, true>(reg));
        }
    }
    [[gnu::always_inline]] static void write(uint32_t reg, uint32_t value)
    {
        if constexpr (M == M68kMode::Dn) {
            m68kSetD<S>(reg, value);
        } else if constexpr (M == M68kMode::An) {
            m68kA[reg] = value;
        } else if constexpr (M == M68kMode::PostInc) {
            m68kWriteSized<S>(m68kA[reg], value);
            m68kA[reg] += m68kStep<S>(reg);
        } else if constexpr (M == M68kMode::PreDec) {
            m68kA[reg] -= m68kStep<S>(reg);
            m68kWriteSized<S>(m68kA[reg], value);
        } else {
            m68kWriteSized<S>(m68kEaAddressOf<M, false>(reg), value);
        }
    }
};

// --- condition codes -----------------------------------------------------------------------------
template <int S>
inline uint32_t m68kMsb(uint32_t value) { return (value >> (M68kSize<S>::bits - 1)) & 1; }

template <int S>
inline void m68kSetNZ(uint32_t result)
{
    m68kFlagN = m68kMsb<S>(result);
    m68kFlagZ = (result & M68kSize<S>::mask) == 0 ? 1 : 0;
}

// N and Z from the result, V = C = 0, X unchanged.
template <int S>
inline void m68kSetMoveFlags(uint32_t result)
{
    m68kSetNZ<S>(result);
    m68kFlagV = 0;
    m68kFlagC = 0;
}

// Cycle entry of the current opcode, for handlers whose time depends on their data.
inline void m68kSetCycles(uint32_t cycles) { m68kCycleTable[m68kOpcode] = cycles; }

// --- one-operand read-modify-write forms (NEG, NEGX, NOT, NBCD, TAS, the memory shifts) -----------
// Op(value) forms the result at the operation size and sets the flags its instruction sets.
using M68kUnaryOp = uint32_t (*)(uint32_t value);

template <int S, M68kMode M, M68kUnaryOp Op>
inline void m68kUnaryOnEa()
{
    using Rmw = M68kRmw<M, S>;
    const uint32_t reg = m68kRy();
    Rmw::write(reg, Op(Rmw::read(reg)));
}

// --- two-operand forms shared by the arithmetic and logic families -------------------------------
// Op(dst, src) forms the result at the operation size and sets the flags its instruction sets.
using M68kBinaryOp = uint32_t (*)(uint32_t dst, uint32_t src);

// <ea>,Dn: the source is read (and its (An)+ or -(An) stepped) before Dn is combined with it.
template <int S, M68kMode Src, M68kBinaryOp Op>
inline void m68kBinaryToDn()
{
    const uint32_t src = m68kEaRead<Src, S>(m68kRy());
    const uint32_t dn = m68kRx();
    m68kSetD<S>(dn, Op(m68kGetD<S>(dn), src));
}

// A source already taken, combined into a read-modify-write destination at Ry.
template <int S, M68kMode Dst, M68kBinaryOp Op>
inline void m68kBinaryToEa(uint32_t src)
{
    using Rmw = M68kRmw<Dst, S>;
    const uint32_t reg = m68kRy();
    Rmw::write(reg, Op(Rmw::read(reg), src));
}

// Dn,<ea>: Dx combined into the destination.
template <int S, M68kMode Dst, M68kBinaryOp Op>
inline void m68kBinaryDnToEa() { m68kBinaryToEa<S, Dst, Op>(m68kGetD<S>(m68kRx())); }

// #imm,<ea>: the immediate comes before the destination's extension words.
template <int S, M68kMode Dst, M68kBinaryOp Op>
inline void m68kBinaryImmToEa() { m68kBinaryToEa<S, Dst, Op>(m68kEaRead<M68kMode::Imm, S>(0)); }

// Dy,Dx of the extended and decimal forms (ADDX, SUBX, ABCD, SBCD).
template <int S, M68kBinaryOp Op>
inline void m68kBinaryRegs()
{
    const uint32_t dx = m68kRx();
    m68kSetD<S>(dx, Op(m68kGetD<S>(dx), m68kGetD<S>(m68kRy())));
}

// -(Ay),-(Ax) of the same forms: Ay steps and the source is read, then Ax steps (both apply when
// Ax = Ay) and the destination is read and written at the new Ax.
template <int S, M68kBinaryOp Op>
inline void m68kBinaryPreDecPair()
{
    const uint32_t ay = m68kRy();
    const uint32_t ax = m68kRx();
    m68kA[ay] -= m68kStep<S>(ay);
    const uint32_t src = m68kReadSized<S>(m68kA[ay]);
    m68kA[ax] -= m68kStep<S>(ax);
    const uint32_t dst = m68kReadSized<S>(m68kA[ax]);
    m68kWriteSized<S>(m68kA[ax], Op(dst, src));
}
