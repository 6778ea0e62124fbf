// Sized binary add and subtract with the 68000's carry and overflow rules, shared by the add and
// subtract family and the compare family. Operands are taken at the operation size; the
// arithmetic stays in uint32_t, where wrap-around is defined.
#pragma once
#include <cstdint>

#include "m68k/operands.h"

// dst + src: N, Z, V and C from the sum (X is the caller's choice). C is the carry out of the top
// bit: the source is greater than the complement of the destination.
template <int S>
inline uint32_t m68kAddFlags(uint32_t dst, uint32_t src)
{
    constexpr uint32_t mask = M68kSize<S>::mask;
    dst &= mask;
    src &= mask;
    const uint32_t r = (dst + src) & mask;
    m68kFlagC = src > (~dst & mask) ? 1 : 0;
    // Overflow: both operands have one sign and the sum has the other.
    m68kFlagV = m68kMsb<S>((src ^ r) & (dst ^ r));
    m68kSetNZ<S>(r);
    return r;
}

// dst - src: N, Z, V and C from the difference (X is the caller's choice). C is the borrow.
template <int S>
inline uint32_t m68kSubFlags(uint32_t dst, uint32_t src)
{
    constexpr uint32_t mask = M68kSize<S>::mask;
    dst &= mask;
    src &= mask;
    const uint32_t r = (dst - src) & mask;
    m68kFlagC = src > dst ? 1 : 0;
    // Overflow: the operands differ in sign and the difference left the destination's sign.
    m68kFlagV = m68kMsb<S>((src ^ dst) & (r ^ dst));
    m68kSetNZ<S>(r);
    return r;
}
