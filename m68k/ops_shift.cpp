// 68000 shifts and rotates: ASL, ASR, LSL, LSR, ROL, ROR, ROXL, ROXR. The register forms move a
// byte, word or long of Dy by a count from the opcode (1-8) or from Dx (0-63) and write their
// own time, which grows with the count; the memory forms move a word by one bit and take the
// fixed time of their row. The bit arithmetic runs in 64 bits so that counts of 32 and more
// never reach a host shift of the operand's full width.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// Kind, direction and operand size together pick one instruction at compile time; shiftValue then
// keeps a single branch for moving bits, next to the run-time test for a zero count.
enum class ShiftKind : uint8_t { As, Ls, Rox, Ro };
constexpr ShiftKind As = ShiftKind::As;
constexpr ShiftKind Ls = ShiftKind::Ls;
constexpr ShiftKind Rox = ShiftKind::Rox;
constexpr ShiftKind Ro = ShiftKind::Ro;
// These name the bool parameter L, so that the handler forms below read as the instruction they
// carry out.
constexpr bool Left = true;
constexpr bool Right = false;

// A register shift costs 6 + 2n cycles (8 + 2n for a long), count 0 included.
constexpr uint32_t shiftCycles = 6;
// Example: a long shifted by 8 takes 8 + 2 x 8 = 24 cycles, a word shifted by 63 takes 6 + 126 =
// 132.
constexpr uint32_t shiftCyclesLong = 8;
constexpr uint32_t shiftCyclesPerBit = 2;
// Dx supplies the count modulo 64; the opcode's field supplies 1-8, 0 standing for 8.
constexpr uint32_t registerCountMask = 63;
// The three-bit field can't hold 8, so its zero is used for it; see shiftByQuick.
constexpr uint32_t quickEight = 8;

// v moved by n places: returns the result and sets N, Z, V, C and, for all kinds but ROL and
// ROR, X when n is not 0.
template <ShiftKind K, bool L, int S>
uint32_t shiftValue(uint32_t v, uint32_t n)
{
    constexpr uint32_t s = M68kSize<S>::bits;
    constexpr uint64_t mask = M68kSize<S>::mask;
    // Bits above the operand are dropped first, as they would otherwise come down into the result
    // of a right shift or a rotate.
    const uint64_t value = v & mask;
    const uint32_t top = static_cast<uint32_t>(value >> (s - 1)) & 1;
    uint64_t r = value;
    // V is cleared for every kind; the left arithmetic shift is the one branch that may set it
    // again.
    m68kFlagV = 0;
    // Zero arises only from a count in Dx, since the quick forms turn 0 into 8 and the memory
    // forms pass 1. It must be caught before the other branches: the right shifts use n - 1, which
    // would wrap round to a huge shift. X isn't written here.
    if (n == 0) {
        // Nothing moves: C = 0, except that the X rotates copy X into C.
        m68kFlagC = K == Rox ? m68kFlagX : 0;
    } else if constexpr (K == As && L) {
        // Below s, some bits of the operand remain and s - n - 1 stays at 0 or more; from s
        // upwards every original bit has gone.
        if (n < s) {
            r = (value << n) & mask;
            // V: the sign changed at some step, i.e. the top n + 1 bits were not all equal.
            const uint64_t leaving = value >> (s - n - 1);
            // The n + 1 bits in leaving are those that occupy the sign position at the start or
            // after some step. Byte 0x40 by 1: leaving is 01, mixed, so V = 1 and the result is
            // 0x80. Byte 0xC0 by 1: leaving is 11, the sign holds, so V = 0.
            m68kFlagV = (leaving != 0 && leaving != (uint64_t{1} << (n + 1)) - 1) ? 1 : 0;
        } else {
            r = 0;
            // With all bits pushed out, any 1 passes through the sign position and is followed
            // there by a 0, so a nonzero operand must have changed sign at some step.
            m68kFlagV = value != 0 ? 1 : 0;
        }
        // The last bit to leave is bit s - n. A byte 0x01 shifted by 8 therefore gives C = X = 1,
        // but by 9 the last bit out is a zero that was shifted in.
        m68kFlagC = m68kFlagX = n <= s ? static_cast<uint32_t>(value >> (s - n)) & 1 : 0;
    } else if constexpr (K == As) {
        if (n < s) {
            // Sign extension for any operand size: mask ^ (mask >> 1) is the sign bit alone, and
            // flipping it, then subtracting it, gives the signed value. Byte 0x90: 0x10 - 0x80 =
            // -112.
            const int64_t signedValue = static_cast<int64_t>(value ^ (mask ^ (mask >> 1))) -
                                        static_cast<int64_t>(mask ^ (mask >> 1));
            // The signed shift copies the sign downwards and the mask cuts the result back to
            // size: -112 >> 2 = -28, stored as 0xE4.
            r = static_cast<uint64_t>(signedValue >> n) & mask;
            // n is at least 1 here, and bit n - 1 is the last one to leave.
            m68kFlagC = m68kFlagX = static_cast<uint32_t>(value >> (n - 1)) & 1;
        } else {
            // From s steps on, the operand consists of copies of its sign, and the last bit out is
            // such a copy too.
            r = top ? mask : 0;
            m68kFlagC = m68kFlagX = top;
        }
    } else if constexpr (K == Ls && L) {
        // n = s may go through the shift because value is 64 bits wide: a long moved by 32 has its
        // bits above the mask and yields 0. Larger counts are set to 0 directly.
        r = n <= s ? (value << n) & mask : 0;
        m68kFlagC = m68kFlagX = n <= s ? static_cast<uint32_t>(value >> (s - n)) & 1 : 0;
    } else if constexpr (K == Ls) {
        r = n <= s ? value >> n : 0;
        // At n = s the last bit out is the top bit, so byte 0x80 by 8 gives 0 with C = X = 1; by 9
        // both flags are 0.
        m68kFlagC = m68kFlagX = n <= s ? static_cast<uint32_t>(value >> (n - 1)) & 1 : 0;
    } else if constexpr (K == Ro) {
        // A multiple of s leaves the value as it was and still sets C from it; X is not touched.
        const uint32_t k = n % s;
        // The bits pushed out at one end are brought in at the other. Byte 0x81 left by 9: k = 1,
        // and 0x102 | 0x01 masked to a byte is 0x03.
        if (k != 0) r = (L ? (value << k) | (value >> (s - k)) : (value >> k) | (value << (s - k))) & mask;
        // The bit that moved last now sits at the end where it came in: bit 0 after a left rotate,
        // the top bit after a right one. Reading it from the result also covers k = 0, where byte
        // 0x81 rotated left by 8 still gives C = 1.
        m68kFlagC = L ? static_cast<uint32_t>(r & 1) : static_cast<uint32_t>(r >> (s - 1)) & 1;
    } else {
        // X and the operand form a ring of s + 1 bits, so n steps are n mod (s + 1) steps.
        constexpr uint64_t ringMask = (uint64_t{1} << (s + 1)) - 1;
        // The ring has 9, 17 or 33 bits, so a byte comes back to its start after 9 steps, not 8.
        const uint32_t k = n % (s + 1);
        // X goes just above the operand, at bit s; this relies on the flag word holding only 0 or
        // 1.
        uint64_t ring = (static_cast<uint64_t>(m68kFlagX) << s) | value;
        // Shift amounts reach 33 at most, within 64 bits, and whatever runs off the top would be
        // masked anyway. Byte 0x80 with X = 0, left by 1: the ring becomes 0x100, so the result is
        // 0 and X is 1.
        ring = (L ? (ring << k) | (ring >> (s + 1 - k)) : (ring >> k) | (ring << (s + 1 - k))) & ringMask;
        r = ring & mask;
        // Bit s of the turned ring is the new X. After a full turn that is the old X, so C still
        // receives it.
        m68kFlagC = m68kFlagX = static_cast<uint32_t>(ring >> s) & 1;
    }
    const uint32_t result = static_cast<uint32_t>(r);
    // This runs for a zero count too, so N and Z then describe the unmoved operand.
    m68kSetNZ<S>(result);
    return result;
}

// Shared end of both register forms; n must already be the final count, from 1 to 8 or from 0 to
// 63.
template <ShiftKind K, bool L, int S>
inline void shiftRegister(uint32_t n)
{
    // Time is charged for the full count, before any reduction in shiftValue: a byte rotated by 9
    // moves like one rotated by 1 but costs 6 + 18 = 24 cycles.
    m68kSetCycles((S == 4 ? shiftCyclesLong : shiftCycles) + shiftCyclesPerBit * n);
    const uint32_t dy = m68kRy();
    m68kSetD<S>(dy, shiftValue<K, L, S>(m68kGetD<S>(dy), n));
}

template <ShiftKind K, bool L, int S>
void shiftByQuick()
{
    // In the quick forms the field that m68kRx returns is the count itself, not a register number.
    const uint32_t q = m68kRx();
    shiftRegister<K, L, S>(q == 0 ? quickEight : q);
}

template <ShiftKind K, bool L, int S>
void shiftByRegister()
{
    // Only the low six bits of Dx count: 64 acts as 0 and takes the zero-count path, while 63 is
    // passed on whole. The count is taken before Dy is written, so Dx and Dy may be the same
    // register.
    shiftRegister<K, L, S>(m68kD[m68kRx()] & registerCountMask);
}

// The memory forms move a word by one bit, read and written back at the same address.
template <ShiftKind K, bool L>
uint32_t shiftedWordByOne(uint32_t value) { return shiftValue<K, L, 2>(value, 1); }

// The shift is handed over as a template argument, so it must be a function of one value;
// shiftedWordByOne fixes the count for that reason. No time is set on this path, which leaves the
// row's figure in force.
template <ShiftKind K, bool L, M68kMode M>
void shiftMemory() { m68kUnaryOnEa<2, M, shiftedWordByOne<K, L>>(); }

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpAslB_Imm_Dn()  { shiftByQuick<As, Left, 1>(); }
// In each family, Imm_Dn takes its count from the opcode and Dn_Dn from a register; the forms with
// a single mode name work on a word in memory.
void m68kOpAslB_Dn_Dn()   { shiftByRegister<As, Left, 1>(); }
void m68kOpAslW_Imm_Dn()  { shiftByQuick<As, Left, 2>(); }
void m68kOpAslW_Dn_Dn()   { shiftByRegister<As, Left, 2>(); }
void m68kOpAslW_Ind()     { shiftMemory<As, Left, Ind>(); }
void m68kOpAslW_PostInc() { shiftMemory<As, Left, PostInc>(); }
void m68kOpAslW_PreDec()  { shiftMemory<As, Left, PreDec>(); }
void m68kOpAslW_Disp()    { shiftMemory<As, Left, Disp>(); }
void m68kOpAslW_Index()   { shiftMemory<As, Left, Index>(); }
void m68kOpAslW_AbsW()    { shiftMemory<As, Left, AbsW>(); }
void m68kOpAslW_AbsL()    { shiftMemory<As, Left, AbsL>(); }
void m68kOpAslL_Imm_Dn()  { shiftByQuick<As, Left, 4>(); }
void m68kOpAslL_Dn_Dn()   { shiftByRegister<As, Left, 4>(); }

// These keep the sign, so a negative operand ends at all ones rather than 0: byte 0x80 shifted by
// 8 or more gives 0xFF.
void m68kOpAsrB_Imm_Dn()  { shiftByQuick<As, Right, 1>(); }
void m68kOpAsrB_Dn_Dn()   { shiftByRegister<As, Right, 1>(); }
void m68kOpAsrW_Imm_Dn()  { shiftByQuick<As, Right, 2>(); }
void m68kOpAsrW_Dn_Dn()   { shiftByRegister<As, Right, 2>(); }
void m68kOpAsrW_Ind()     { shiftMemory<As, Right, Ind>(); }
void m68kOpAsrW_PostInc() { shiftMemory<As, Right, PostInc>(); }
void m68kOpAsrW_PreDec()  { shiftMemory<As, Right, PreDec>(); }
void m68kOpAsrW_Disp()    { shiftMemory<As, Right, Disp>(); }
void m68kOpAsrW_Index()   { shiftMemory<As, Right, Index>(); }
void m68kOpAsrW_AbsW()    { shiftMemory<As, Right, AbsW>(); }
void m68kOpAsrW_AbsL()    { shiftMemory<As, Right, AbsL>(); }
void m68kOpAsrL_Imm_Dn()  { shiftByQuick<As, Right, 4>(); }
void m68kOpAsrL_Dn_Dn()   { shiftByRegister<As, Right, 4>(); }

// Result, C and X match the arithmetic left shift; V is where they part. Byte 0x40 by 1 gives 0x80
// in both, with V = 1 there and V = 0 here.
void m68kOpLslB_Imm_Dn()  { shiftByQuick<Ls, Left, 1>(); }
void m68kOpLslB_Dn_Dn()   { shiftByRegister<Ls, Left, 1>(); }
void m68kOpLslW_Imm_Dn()  { shiftByQuick<Ls, Left, 2>(); }
void m68kOpLslW_Dn_Dn()   { shiftByRegister<Ls, Left, 2>(); }
void m68kOpLslW_Ind()     { shiftMemory<Ls, Left, Ind>(); }
void m68kOpLslW_PostInc() { shiftMemory<Ls, Left, PostInc>(); }
void m68kOpLslW_PreDec()  { shiftMemory<Ls, Left, PreDec>(); }
void m68kOpLslW_Disp()    { shiftMemory<Ls, Left, Disp>(); }
void m68kOpLslW_Index()   { shiftMemory<Ls, Left, Index>(); }
void m68kOpLslW_AbsW()    { shiftMemory<Ls, Left, AbsW>(); }
void m68kOpLslW_AbsL()    { shiftMemory<Ls, Left, AbsL>(); }
void m68kOpLslL_Imm_Dn()  { shiftByQuick<Ls, Left, 4>(); }
void m68kOpLslL_Dn_Dn()   { shiftByRegister<Ls, Left, 4>(); }

// Zeros enter from the left, so any nonzero count clears N: byte 0x90 by 2 gives 0x24, where the
// arithmetic form gives 0xE4.
void m68kOpLsrB_Imm_Dn()  { shiftByQuick<Ls, Right, 1>(); }
void m68kOpLsrB_Dn_Dn()   { shiftByRegister<Ls, Right, 1>(); }
void m68kOpLsrW_Imm_Dn()  { shiftByQuick<Ls, Right, 2>(); }
void m68kOpLsrW_Dn_Dn()   { shiftByRegister<Ls, Right, 2>(); }
void m68kOpLsrW_Ind()     { shiftMemory<Ls, Right, Ind>(); }
void m68kOpLsrW_PostInc() { shiftMemory<Ls, Right, PostInc>(); }
void m68kOpLsrW_PreDec()  { shiftMemory<Ls, Right, PreDec>(); }
void m68kOpLsrW_Disp()    { shiftMemory<Ls, Right, Disp>(); }
void m68kOpLsrW_Index()   { shiftMemory<Ls, Right, Index>(); }
void m68kOpLsrW_AbsW()    { shiftMemory<Ls, Right, AbsW>(); }
void m68kOpLsrW_AbsL()    { shiftMemory<Ls, Right, AbsL>(); }
void m68kOpLsrL_Imm_Dn()  { shiftByQuick<Ls, Right, 4>(); }
void m68kOpLsrL_Dn_Dn()   { shiftByRegister<Ls, Right, 4>(); }

void m68kOpRolB_Imm_Dn()  { shiftByQuick<Ro, Left, 1>(); }
void m68kOpRolB_Dn_Dn()   { shiftByRegister<Ro, Left, 1>(); }
void m68kOpRolW_Imm_Dn()  { shiftByQuick<Ro, Left, 2>(); }
void m68kOpRolW_Dn_Dn()   { shiftByRegister<Ro, Left, 2>(); }
void m68kOpRolW_Ind()     { shiftMemory<Ro, Left, Ind>(); }
void m68kOpRolW_PostInc() { shiftMemory<Ro, Left, PostInc>(); }
void m68kOpRolW_PreDec()  { shiftMemory<Ro, Left, PreDec>(); }
void m68kOpRolW_Disp()    { shiftMemory<Ro, Left, Disp>(); }
void m68kOpRolW_Index()   { shiftMemory<Ro, Left, Index>(); }
void m68kOpRolW_AbsW()    { shiftMemory<Ro, Left, AbsW>(); }
void m68kOpRolW_AbsL()    { shiftMemory<Ro, Left, AbsL>(); }
void m68kOpRolL_Imm_Dn()  { shiftByQuick<Ro, Left, 4>(); }
void m68kOpRolL_Dn_Dn()   { shiftByRegister<Ro, Left, 4>(); }

// A word rotated by 8 has its bytes swapped, 0x1234 to 0x3412, and C takes bit 15 of that result,
// 0.
void m68kOpRorB_Imm_Dn()  { shiftByQuick<Ro, Right, 1>(); }
void m68kOpRorB_Dn_Dn()   { shiftByRegister<Ro, Right, 1>(); }
void m68kOpRorW_Imm_Dn()  { shiftByQuick<Ro, Right, 2>(); }
void m68kOpRorW_Dn_Dn()   { shiftByRegister<Ro, Right, 2>(); }
void m68kOpRorW_Ind()     { shiftMemory<Ro, Right, Ind>(); }
void m68kOpRorW_PostInc() { shiftMemory<Ro, Right, PostInc>(); }
void m68kOpRorW_PreDec()  { shiftMemory<Ro, Right, PreDec>(); }
void m68kOpRorW_Disp()    { shiftMemory<Ro, Right, Disp>(); }
void m68kOpRorW_Index()   { shiftMemory<Ro, Right, Index>(); }
void m68kOpRorW_AbsW()    { shiftMemory<Ro, Right, AbsW>(); }
void m68kOpRorW_AbsL()    { shiftMemory<Ro, Right, AbsL>(); }
void m68kOpRorL_Imm_Dn()  { shiftByQuick<Ro, Right, 4>(); }
void m68kOpRorL_Dn_Dn()   { shiftByRegister<Ro, Right, 4>(); }

// X enters at bit 0 and the top bit leaves into X, so a shift can be carried from one operand to
// the next. Word 0x8000 with X = 1, by 1, gives 0x0001 and X = 1 again.
void m68kOpRoxlB_Imm_Dn()  { shiftByQuick<Rox, Left, 1>(); }
void m68kOpRoxlB_Dn_Dn()   { shiftByRegister<Rox, Left, 1>(); }
void m68kOpRoxlW_Imm_Dn()  { shiftByQuick<Rox, Left, 2>(); }
void m68kOpRoxlW_Dn_Dn()   { shiftByRegister<Rox, Left, 2>(); }
void m68kOpRoxlW_Ind()     { shiftMemory<Rox, Left, Ind>(); }
void m68kOpRoxlW_PostInc() { shiftMemory<Rox, Left, PostInc>(); }
void m68kOpRoxlW_PreDec()  { shiftMemory<Rox, Left, PreDec>(); }
void m68kOpRoxlW_Disp()    { shiftMemory<Rox, Left, Disp>(); }
void m68kOpRoxlW_Index()   { shiftMemory<Rox, Left, Index>(); }
void m68kOpRoxlW_AbsW()    { shiftMemory<Rox, Left, AbsW>(); }
void m68kOpRoxlW_AbsL()    { shiftMemory<Rox, Left, AbsL>(); }
void m68kOpRoxlL_Imm_Dn()  { shiftByQuick<Rox, Left, 4>(); }
void m68kOpRoxlL_Dn_Dn()   { shiftByRegister<Rox, Left, 4>(); }

// Here X enters at the top: word 0x0001 with X = 1, by 1, gives 0x8000, and the 1 that left
// becomes the new X and C.
void m68kOpRoxrB_Imm_Dn()  { shiftByQuick<Rox, Right, 1>(); }
void m68kOpRoxrB_Dn_Dn()   { shiftByRegister<Rox, Right, 1>(); }
void m68kOpRoxrW_Imm_Dn()  { shiftByQuick<Rox, Right, 2>(); }
void m68kOpRoxrW_Dn_Dn()   { shiftByRegister<Rox, Right, 2>(); }
void m68kOpRoxrW_Ind()     { shiftMemory<Rox, Right, Ind>(); }
void m68kOpRoxrW_PostInc() { shiftMemory<Rox, Right, PostInc>(); }
void m68kOpRoxrW_PreDec()  { shiftMemory<Rox, Right, PreDec>(); }
void m68kOpRoxrW_Disp()    { shiftMemory<Rox, Right, Disp>(); }
void m68kOpRoxrW_Index()   { shiftMemory<Rox, Right, Index>(); }
void m68kOpRoxrW_AbsW()    { shiftMemory<Rox, Right, AbsW>(); }
void m68kOpRoxrW_AbsL()    { shiftMemory<Rox, Right, AbsL>(); }
void m68kOpRoxrL_Imm_Dn()  { shiftByQuick<Rox, Right, 4>(); }
void m68kOpRoxrL_Dn_Dn()   { shiftByRegister<Rox, Right, 4>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

// Register rows use shift 9 to reach the count field and hold time 0, since shiftRegister sets the
// time itself. Memory rows have no such field. Among the register patterns bits 6-7 give the size
// and bit 5 marks a count in Dx; with both size bits set the opcode is a memory form.
const M68kOpDesc ASL_ROWS[] = {
    {m68kOpAslB_Imm_Dn,  0xE100, 9, 0x8007,   0},
    {m68kOpAslB_Dn_Dn,   0xE120, 9, 0x8007,   0},
    {m68kOpAslW_Imm_Dn,  0xE140, 9, 0x8007,   0},
    {m68kOpAslW_Dn_Dn,   0xE160, 9, 0x8007,   0},
    {m68kOpAslW_Ind,     0xE1D0, 0, 0x8007,  12},
    {m68kOpAslW_PostInc, 0xE1D8, 0, 0x8007,  12},
    {m68kOpAslW_PreDec,  0xE1E0, 0, 0x8007,  14},
    {m68kOpAslW_Disp,    0xE1E8, 0, 0x8007,  16},
    {m68kOpAslW_Index,   0xE1F0, 0, 0x8007,  18},
    {m68kOpAslW_AbsW,    0xE1F8, 0, 0x0000,  16},
    {m68kOpAslW_AbsL,    0xE1F9, 0, 0x0000,  20},
    {m68kOpAslL_Imm_Dn,  0xE180, 9, 0x8007,   0},
    {m68kOpAslL_Dn_Dn,   0xE1A0, 9, 0x8007,   0},
};

// Bit 8 of the pattern is the direction: clear here, set in the left-shift rows.
const M68kOpDesc ASR_ROWS[] = {
    {m68kOpAsrB_Imm_Dn,  0xE000, 9, 0x8007,   0},
    {m68kOpAsrB_Dn_Dn,   0xE020, 9, 0x8007,   0},
    {m68kOpAsrW_Imm_Dn,  0xE040, 9, 0x8007,   0},
    {m68kOpAsrW_Dn_Dn,   0xE060, 9, 0x8007,   0},
    {m68kOpAsrW_Ind,     0xE0D0, 0, 0x8007,  12},
    {m68kOpAsrW_PostInc, 0xE0D8, 0, 0x8007,  12},
    {m68kOpAsrW_PreDec,  0xE0E0, 0, 0x8007,  14},
    {m68kOpAsrW_Disp,    0xE0E8, 0, 0x8007,  16},
    {m68kOpAsrW_Index,   0xE0F0, 0, 0x8007,  18},
    {m68kOpAsrW_AbsW,    0xE0F8, 0, 0x0000,  16},
    {m68kOpAsrW_AbsL,    0xE0F9, 0, 0x0000,  20},
    {m68kOpAsrL_Imm_Dn,  0xE080, 9, 0x8007,   0},
    {m68kOpAsrL_Dn_Dn,   0xE0A0, 9, 0x8007,   0},
};

// The kind sits in different places: bits 3-4 of the register patterns (0xE108) but bits 9-10 of
// the memory patterns (0xE3D0). A change to one set must not be copied blindly to the other.
const M68kOpDesc LSL_ROWS[] = {
    {m68kOpLslB_Imm_Dn,  0xE108, 9, 0x8007,   4},
    {m68kOpLslB_Dn_Dn,   0xE128, 9, 0x8007,   4},
    {m68kOpLslW_Imm_Dn,  0xE148, 9, 0x8007,   4},
    {m68kOpLslW_Dn_Dn,   0xE168, 9, 0x8007,   4},
    {m68kOpLslW_Ind,     0xE3D0, 0, 0x8007,  12},
    {m68kOpLslW_PostInc, 0xE3D8, 0, 0x8007,  12},
    {m68kOpLslW_PreDec,  0xE3E0, 0, 0x8007,  14},
    {m68kOpLslW_Disp,    0xE3E8, 0, 0x8007,  16},
    {m68kOpLslW_Index,   0xE3F0, 0, 0x8007,  18},
    {m68kOpLslW_AbsW,    0xE3F8, 0, 0x0000,  16},
    {m68kOpLslW_AbsL,    0xE3F9, 0, 0x0000,  20},
    {m68kOpLslL_Imm_Dn,  0xE188, 9, 0x8007,   4},
    {m68kOpLslL_Dn_Dn,   0xE1A8, 9, 0x8007,   4},
};

const M68kOpDesc LSR_ROWS[] = {
    {m68kOpLsrB_Imm_Dn,  0xE008, 9, 0x8007,   4},
    {m68kOpLsrB_Dn_Dn,   0xE028, 9, 0x8007,   4},
    {m68kOpLsrW_Imm_Dn,  0xE048, 9, 0x8007,   4},
    {m68kOpLsrW_Dn_Dn,   0xE068, 9, 0x8007,   4},
    {m68kOpLsrW_Ind,     0xE2D0, 0, 0x8007,  12},
    {m68kOpLsrW_PostInc, 0xE2D8, 0, 0x8007,  12},
    {m68kOpLsrW_PreDec,  0xE2E0, 0, 0x8007,  14},
    {m68kOpLsrW_Disp,    0xE2E8, 0, 0x8007,  16},
    {m68kOpLsrW_Index,   0xE2F0, 0, 0x8007,  18},
    {m68kOpLsrW_AbsW,    0xE2F8, 0, 0x0000,  16},
    {m68kOpLsrW_AbsL,    0xE2F9, 0, 0x0000,  20},
    {m68kOpLsrL_Imm_Dn,  0xE088, 9, 0x8007,   4},
    {m68kOpLsrL_Dn_Dn,   0xE0A8, 9, 0x8007,   4},
};

// Memory modes that can't be written back to, the PC-relative ones and the immediate, have no row
// in any of these tables.
const M68kOpDesc ROL_ROWS[] = {
    {m68kOpRolB_Imm_Dn,  0xE118, 9, 0x8007,   0},
    {m68kOpRolB_Dn_Dn,   0xE138, 9, 0x8007,   0},
    {m68kOpRolW_Imm_Dn,  0xE158, 9, 0x8007,   0},
    {m68kOpRolW_Dn_Dn,   0xE178, 9, 0x8007,   0},
    {m68kOpRolW_Ind,     0xE7D0, 0, 0x8007,  12},
    {m68kOpRolW_PostInc, 0xE7D8, 0, 0x8007,  12},
    {m68kOpRolW_PreDec,  0xE7E0, 0, 0x8007,  14},
    {m68kOpRolW_Disp,    0xE7E8, 0, 0x8007,  16},
    {m68kOpRolW_Index,   0xE7F0, 0, 0x8007,  18},
    {m68kOpRolW_AbsW,    0xE7F8, 0, 0x0000,  16},
    {m68kOpRolW_AbsL,    0xE7F9, 0, 0x0000,  20},
    {m68kOpRolL_Imm_Dn,  0xE198, 9, 0x8007,   0},
    {m68kOpRolL_Dn_Dn,   0xE1B8, 9, 0x8007,   0},
};

const M68kOpDesc ROR_ROWS[] = {
    {m68kOpRorB_Imm_Dn,  0xE018, 9, 0x8007,   0},
    {m68kOpRorB_Dn_Dn,   0xE038, 9, 0x8007,   0},
    {m68kOpRorW_Imm_Dn,  0xE058, 9, 0x8007,   0},
    {m68kOpRorW_Dn_Dn,   0xE078, 9, 0x8007,   0},
    {m68kOpRorW_Ind,     0xE6D0, 0, 0x8007,  12},
    {m68kOpRorW_PostInc, 0xE6D8, 0, 0x8007,  12},
    {m68kOpRorW_PreDec,  0xE6E0, 0, 0x8007,  14},
    {m68kOpRorW_Disp,    0xE6E8, 0, 0x8007,  16},
    {m68kOpRorW_Index,   0xE6F0, 0, 0x8007,  18},
    {m68kOpRorW_AbsW,    0xE6F8, 0, 0x0000,  16},
    {m68kOpRorW_AbsL,    0xE6F9, 0, 0x0000,  20},
    {m68kOpRorL_Imm_Dn,  0xE098, 9, 0x8007,   0},
    {m68kOpRorL_Dn_Dn,   0xE0B8, 9, 0x8007,   0},
};

// The memory times match those of the other kinds, 12 to 20 cycles by addressing mode, because the
// distance is always one bit.
const M68kOpDesc ROXL_ROWS[] = {
    {m68kOpRoxlB_Imm_Dn,  0xE110, 9, 0x8007,   0},
    {m68kOpRoxlB_Dn_Dn,   0xE130, 9, 0x8007,   0},
    {m68kOpRoxlW_Imm_Dn,  0xE150, 9, 0x8007,   0},
    {m68kOpRoxlW_Dn_Dn,   0xE170, 9, 0x8007,   0},
    {m68kOpRoxlW_Ind,     0xE5D0, 0, 0x8007,  12},
    {m68kOpRoxlW_PostInc, 0xE5D8, 0, 0x8007,  12},
    {m68kOpRoxlW_PreDec,  0xE5E0, 0, 0x8007,  14},
    {m68kOpRoxlW_Disp,    0xE5E8, 0, 0x8007,  16},
    {m68kOpRoxlW_Index,   0xE5F0, 0, 0x8007,  18},
    {m68kOpRoxlW_AbsW,    0xE5F8, 0, 0x0000,  16},
    {m68kOpRoxlW_AbsL,    0xE5F9, 0, 0x0000,  20},
    {m68kOpRoxlL_Imm_Dn,  0xE190, 9, 0x8007,   0},
    {m68kOpRoxlL_Dn_Dn,   0xE1B0, 9, 0x8007,   0},
};

const M68kOpDesc ROXR_ROWS[] = {
    {m68kOpRoxrB_Imm_Dn,  0xE010, 9, 0x8007,   0},
    {m68kOpRoxrB_Dn_Dn,   0xE030, 9, 0x8007,   0},
    {m68kOpRoxrW_Imm_Dn,  0xE050, 9, 0x8007,   0},
    {m68kOpRoxrW_Dn_Dn,   0xE070, 9, 0x8007,   0},
    {m68kOpRoxrW_Ind,     0xE4D0, 0, 0x8007,  12},
    {m68kOpRoxrW_PostInc, 0xE4D8, 0, 0x8007,  12},
    {m68kOpRoxrW_PreDec,  0xE4E0, 0, 0x8007,  14},
    {m68kOpRoxrW_Disp,    0xE4E8, 0, 0x8007,  16},
    {m68kOpRoxrW_Index,   0xE4F0, 0, 0x8007,  18},
    {m68kOpRoxrW_AbsW,    0xE4F8, 0, 0x0000,  16},
    {m68kOpRoxrW_AbsL,    0xE4F9, 0, 0x0000,  20},
    {m68kOpRoxrL_Imm_Dn,  0xE090, 9, 0x8007,   0},
    {m68kOpRoxrL_Dn_Dn,   0xE0B0, 9, 0x8007,   0},
};

}  // namespace

// The tables are local to this source file, and these objects wrap them one group per instruction.
const M68kOpRowGroup M68K_ROWS_ASL = m68kRowGroup(ASL_ROWS);
const M68kOpRowGroup M68K_ROWS_ASR = m68kRowGroup(ASR_ROWS);
const M68kOpRowGroup M68K_ROWS_LSL = m68kRowGroup(LSL_ROWS);
const M68kOpRowGroup M68K_ROWS_LSR = m68kRowGroup(LSR_ROWS);
const M68kOpRowGroup M68K_ROWS_ROL = m68kRowGroup(ROL_ROWS);
const M68kOpRowGroup M68K_ROWS_ROR = m68kRowGroup(ROR_ROWS);
const M68kOpRowGroup M68K_ROWS_ROXL = m68kRowGroup(ROXL_ROWS);
const M68kOpRowGroup M68K_ROWS_ROXR = m68kRowGroup(ROXR_ROWS);
