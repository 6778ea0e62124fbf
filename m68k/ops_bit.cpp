// 68000 single-bit instructions BTST, BCHG, BCLR, BSET (bit number in Dx or in an immediate
// word) and TAS. A data-register operand is the whole long and the bit number is taken modulo
// 32; a memory operand is one byte and the bit number is taken modulo 8. Each form takes the
// fixed time of its row.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// Picks the instruction as a template argument, so that applyBit and bitOperation settle which of
// the four they are at compile time and a handler carries no run-time switch.
enum class BitOp : uint8_t { Tst, Chg, Clr, Set };
// These short names shadow nothing outside the file, since they sit in the unnamed namespace, yet
// the handler forms further down can still use them without a prefix.
constexpr BitOp Tst = BitOp::Tst;
constexpr BitOp Chg = BitOp::Chg;
constexpr BitOp Clr = BitOp::Clr;
constexpr BitOp Set = BitOp::Set;
// Passed as bitOperation's IsStatic argument. It decides whether an extra word is consumed from
// the instruction stream, so a wrong choice would also shift the reading of the destination's
// extension words.
constexpr bool Static = true;   // the bit number in a word after the opcode
constexpr bool Dynamic = false; // the bit number in Dx

// Masking with size minus one is the modulo: bit number 35 gives 35 & 31 = 3 in a register and 35
// & 7 = 3 in memory, while 12 stays 12 in a register but becomes 4 in memory.
constexpr uint32_t registerBitMask = 31;
constexpr uint32_t memoryBitMask = 7;
// The top bit of a byte, which is also the bit the N flag reports, so a program running TAS can
// tell from N whether the bit was already set.
constexpr uint32_t tasBit = 0x80;

// Takes a mask with one bit set, not a bit number. With value 0x0F and bit 0x04, Chg and Clr give
// 0x0B while Set and Tst give 0x0F.
template <BitOp Op>
inline uint32_t applyBit(uint32_t value, uint32_t bit)
{
    // Op is a template parameter, so one branch is kept per instance. The last branch hands the
    // value back for Tst, which lets the register path of bitOperation store its result without a
    // special case.
    if constexpr (Op == Chg) return value ^ bit;
    else if constexpr (Op == Clr) return value & ~bit;
    else if constexpr (Op == Set) return value | bit;
    else return value;
}

// Z reports the bit before the change; N, V, C and X are left alone. The bit number is taken
// before the destination's extension words.
template <BitOp Op, bool IsStatic, M68kMode M>
void bitOperation()
{
    // Only the chosen side of the conditional runs, so the Dynamic forms leave m68kPc alone here.
    // The number is copied before the destination is touched, which matters when Dx and Dy are the
    // same register or when Dx supplies the index of the address. Bits above the mask are dropped
    // later, so a number word of 0x0103 acts like 3.
    const uint32_t number = IsStatic ? m68kFetchWord(&m68kPc) : m68kD[m68kRx()];
    // Register field of the destination. It is a data register number in the Dn branch and is
    // handed on to the operand helpers in the memory branches.
    const uint32_t reg = m68kRy();
    // The branch is chosen at compile time because the two operand kinds differ in width: 32 bits
    // here, one byte in the branches below.
    if constexpr (M == Dn) {
        // The mask keeps the shift count in 0 to 31. Shifting a 32-bit value by 32 or more is
        // undefined in C++, and the unsigned 1 keeps a shift by 31 well defined.
        const uint32_t bit = uint32_t{1} << (number & registerBitMask);
        // Z has to be taken before the next line changes the register; after BSET the bit would
        // always read as 1. BCHG D0,D0 with D0 = 5 tests bit 5, finds it clear, sets Z = 1 and
        // leaves D0 = 0x25.
        m68kFlagZ = (m68kD[reg] & bit) == 0 ? 1 : 0;
        // Rewrites the whole long, with the other 31 bits unchanged. For BTST the same value goes
        // back.
        m68kD[reg] = applyBit<Op>(m68kD[reg], bit);
    } else if constexpr (Op == Tst) {
        // BTST only reads its memory operand.
        const uint32_t bit = uint32_t{1} << (number & memoryBitMask);
        // The operand read comes after the number word was fetched, so in a mode such as Disp the
        // next word in the stream is the displacement.
        m68kFlagZ = (m68kEaReadPeekSkip<M, 1>(reg) & bit) == 0 ? 1 : 0;
    } else {
        using Rmw = M68kRmw<M, 1>;
        // One M68kRmw type serves both the read and the write. A separate m68kEaRead and
        // m68kEaWrite would each work out the operand, stepping (An)+ or fetching a displacement
        // twice.
        const uint32_t bit = uint32_t{1} << (number & memoryBitMask);
        const uint32_t value = Rmw::read(reg);
        // Uses the saved byte, so the write that follows cannot affect Z. BCLR #7 on 0x81 gives Z
        // = 0 and writes 0x01; on 0x01 it gives Z = 1 and writes 0x01 again.
        m68kFlagZ = (value & bit) == 0 ? 1 : 0;
        // The write happens even when the bit already had the wanted value. The inverted mask in
        // the Clr case has its upper 24 bits set, but the AND with a byte value keeps the result
        // within a byte.
        Rmw::write(reg, applyBit<Op>(value, bit));
    }
}

// TAS: flags from the byte as it was, then bit 7 set and the byte written back.
inline uint32_t testedAndSet(uint32_t value)
{
    // The flags must see the value without tasBit, otherwise Z could never be set. A byte of 0x00
    // gives Z = 1, N = 0 and is written as 0x80; a byte of 0x80 gives N = 1 and is written back as
    // 0x80.
    m68kSetMoveFlags<1>(value);
    return value | tasBit;
}

// Hands testedAndSet to the shared read, change and write helper as a template argument, so the
// register and memory forms use the same flag code.
template <M68kMode M>
void testAndSet() { m68kUnaryOnEa<1, M, testedAndSet>(); }

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpBtstL_Dn_Dn()       { bitOperation<Tst, Dynamic, Dn>(); }
// Memory forms carry B in their names and the register form L, matching the byte and long operands
// that bitOperation picks from the mode.
void m68kOpBtstB_Dn_Ind()      { bitOperation<Tst, Dynamic, Ind>(); }
void m68kOpBtstB_Dn_PostInc()  { bitOperation<Tst, Dynamic, PostInc>(); }
void m68kOpBtstB_Dn_PreDec()   { bitOperation<Tst, Dynamic, PreDec>(); }
void m68kOpBtstB_Dn_Disp()     { bitOperation<Tst, Dynamic, Disp>(); }
void m68kOpBtstB_Dn_Index()    { bitOperation<Tst, Dynamic, Index>(); }
void m68kOpBtstB_Dn_AbsW()     { bitOperation<Tst, Dynamic, AbsW>(); }
void m68kOpBtstB_Dn_AbsL()     { bitOperation<Tst, Dynamic, AbsL>(); }
// From here on the number comes from the instruction stream, and Dx plays no part.
void m68kOpBtstL_Imm_Dn()      { bitOperation<Tst, Static, Dn>(); }
void m68kOpBtstB_Imm_Ind()     { bitOperation<Tst, Static, Ind>(); }
void m68kOpBtstB_Imm_PostInc() { bitOperation<Tst, Static, PostInc>(); }
void m68kOpBtstB_Imm_PreDec()  { bitOperation<Tst, Static, PreDec>(); }
// BTST #3,(8,A1) is stored as 0x0829, 0x0003, 0x0008: opcode, bit number, displacement. That is
// the order in which bitOperation consumes the words.
void m68kOpBtstB_Imm_Disp()    { bitOperation<Tst, Static, Disp>(); }
void m68kOpBtstB_Imm_Index()   { bitOperation<Tst, Static, Index>(); }
void m68kOpBtstB_Imm_AbsW()    { bitOperation<Tst, Static, AbsW>(); }
void m68kOpBtstB_Imm_AbsL()    { bitOperation<Tst, Static, AbsL>(); }

void m68kOpBchgL_Dn_Dn()       { bitOperation<Chg, Dynamic, Dn>(); }
void m68kOpBchgB_Dn_Ind()      { bitOperation<Chg, Dynamic, Ind>(); }
// The address register is stepped by the operand helper, not by bitOperation, so the handler needs
// nothing beyond the mode argument.
void m68kOpBchgB_Dn_PostInc()  { bitOperation<Chg, Dynamic, PostInc>(); }
void m68kOpBchgB_Dn_PreDec()   { bitOperation<Chg, Dynamic, PreDec>(); }
void m68kOpBchgB_Dn_Disp()     { bitOperation<Chg, Dynamic, Disp>(); }
void m68kOpBchgB_Dn_Index()    { bitOperation<Chg, Dynamic, Index>(); }
void m68kOpBchgB_Dn_AbsW()     { bitOperation<Chg, Dynamic, AbsW>(); }
void m68kOpBchgB_Dn_AbsL()     { bitOperation<Chg, Dynamic, AbsL>(); }
void m68kOpBchgL_Imm_Dn()      { bitOperation<Chg, Static, Dn>(); }
void m68kOpBchgB_Imm_Ind()     { bitOperation<Chg, Static, Ind>(); }
void m68kOpBchgB_Imm_PostInc() { bitOperation<Chg, Static, PostInc>(); }
void m68kOpBchgB_Imm_PreDec()  { bitOperation<Chg, Static, PreDec>(); }
void m68kOpBchgB_Imm_Disp()    { bitOperation<Chg, Static, Disp>(); }
void m68kOpBchgB_Imm_Index()   { bitOperation<Chg, Static, Index>(); }
void m68kOpBchgB_Imm_AbsW()    { bitOperation<Chg, Static, AbsW>(); }
void m68kOpBchgB_Imm_AbsL()    { bitOperation<Chg, Static, AbsL>(); }

// Clearing a bit that is already clear changes no data but still reports Z = 1.
void m68kOpBclrL_Dn_Dn()       { bitOperation<Clr, Dynamic, Dn>(); }
void m68kOpBclrB_Dn_Ind()      { bitOperation<Clr, Dynamic, Ind>(); }
void m68kOpBclrB_Dn_PostInc()  { bitOperation<Clr, Dynamic, PostInc>(); }
void m68kOpBclrB_Dn_PreDec()   { bitOperation<Clr, Dynamic, PreDec>(); }
void m68kOpBclrB_Dn_Disp()     { bitOperation<Clr, Dynamic, Disp>(); }
void m68kOpBclrB_Dn_Index()    { bitOperation<Clr, Dynamic, Index>(); }
void m68kOpBclrB_Dn_AbsW()     { bitOperation<Clr, Dynamic, AbsW>(); }
void m68kOpBclrB_Dn_AbsL()     { bitOperation<Clr, Dynamic, AbsL>(); }
void m68kOpBclrL_Imm_Dn()      { bitOperation<Clr, Static, Dn>(); }
void m68kOpBclrB_Imm_Ind()     { bitOperation<Clr, Static, Ind>(); }
void m68kOpBclrB_Imm_PostInc() { bitOperation<Clr, Static, PostInc>(); }
void m68kOpBclrB_Imm_PreDec()  { bitOperation<Clr, Static, PreDec>(); }
void m68kOpBclrB_Imm_Disp()    { bitOperation<Clr, Static, Disp>(); }
void m68kOpBclrB_Imm_Index()   { bitOperation<Clr, Static, Index>(); }
void m68kOpBclrB_Imm_AbsW()    { bitOperation<Clr, Static, AbsW>(); }
void m68kOpBclrB_Imm_AbsL()    { bitOperation<Clr, Static, AbsL>(); }

// Z tells the program whether BSET changed anything: 1 means that the bit was clear and has just
// been set.
void m68kOpBsetL_Dn_Dn()       { bitOperation<Set, Dynamic, Dn>(); }
void m68kOpBsetB_Dn_Ind()      { bitOperation<Set, Dynamic, Ind>(); }
void m68kOpBsetB_Dn_PostInc()  { bitOperation<Set, Dynamic, PostInc>(); }
void m68kOpBsetB_Dn_PreDec()   { bitOperation<Set, Dynamic, PreDec>(); }
void m68kOpBsetB_Dn_Disp()     { bitOperation<Set, Dynamic, Disp>(); }
void m68kOpBsetB_Dn_Index()    { bitOperation<Set, Dynamic, Index>(); }
void m68kOpBsetB_Dn_AbsW()     { bitOperation<Set, Dynamic, AbsW>(); }
void m68kOpBsetB_Dn_AbsL()     { bitOperation<Set, Dynamic, AbsL>(); }
void m68kOpBsetL_Imm_Dn()      { bitOperation<Set, Static, Dn>(); }
void m68kOpBsetB_Imm_Ind()     { bitOperation<Set, Static, Ind>(); }
void m68kOpBsetB_Imm_PostInc() { bitOperation<Set, Static, PostInc>(); }
void m68kOpBsetB_Imm_PreDec()  { bitOperation<Set, Static, PreDec>(); }
void m68kOpBsetB_Imm_Disp()    { bitOperation<Set, Static, Disp>(); }
void m68kOpBsetB_Imm_Index()   { bitOperation<Set, Static, Index>(); }
void m68kOpBsetB_Imm_AbsW()    { bitOperation<Set, Static, AbsW>(); }
void m68kOpBsetB_Imm_AbsL()    { bitOperation<Set, Static, AbsL>(); }

// The register form works on a byte too, unlike the long register forms of the bit instructions
// above.
void m68kOpTasB_Dn()      { testAndSet<Dn>(); }
void m68kOpTasB_Ind()     { testAndSet<Ind>(); }
void m68kOpTasB_PostInc() { testAndSet<PostInc>(); }
void m68kOpTasB_PreDec()  { testAndSet<PreDec>(); }
void m68kOpTasB_Disp()    { testAndSet<Disp>(); }
void m68kOpTasB_Index()   { testAndSet<Index>(); }
void m68kOpTasB_AbsW()    { testAndSet<AbsW>(); }
void m68kOpTasB_AbsL()    { testAndSet<AbsL>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

// No row covers BTST with a PC-relative destination or BTST Dx,#imm: those encodings stay unknown.
const M68kOpDesc BTST_ROWS[] = {
    {m68kOpBtstL_Dn_Dn,       0x0100, 9, 0x8007,   6},
    {m68kOpBtstB_Dn_Ind,      0x0110, 9, 0x8007,   8},
    {m68kOpBtstB_Dn_PostInc,  0x0118, 9, 0x8007,   8},
    {m68kOpBtstB_Dn_PreDec,   0x0120, 9, 0x8007,  10},
    {m68kOpBtstB_Dn_Disp,     0x0128, 9, 0x8007,  12},
    {m68kOpBtstB_Dn_Index,    0x0130, 9, 0x8007,  14},
    {m68kOpBtstB_Dn_AbsW,     0x0138, 9, 0x0000,  12},
    {m68kOpBtstB_Dn_AbsL,     0x0139, 9, 0x0000,  16},
    {m68kOpBtstL_Imm_Dn,      0x0800, 0, 0x8007,  10},
    {m68kOpBtstB_Imm_Ind,     0x0810, 0, 0x8007,  12},
    {m68kOpBtstB_Imm_PostInc, 0x0818, 0, 0x8007,  12},
    {m68kOpBtstB_Imm_PreDec,  0x0820, 0, 0x8007,  14},
    {m68kOpBtstB_Imm_Disp,    0x0828, 0, 0x8007,  16},
    {m68kOpBtstB_Imm_Index,   0x0830, 0, 0x8007,  18},
    {m68kOpBtstB_Imm_AbsW,    0x0838, 0, 0x0000,  16},
    {m68kOpBtstB_Imm_AbsL,    0x0839, 0, 0x0000,  20},
};

// In the Dx forms bits 9-11 hold Dx and bits 0-2 the destination register: BCHG D3,(A2) is 0x0150
// + (3 << 9) + 2 = 0x0752. Pattern 0x0148 has no row here because it encodes MOVEP. Each immediate
// form takes 4 cycles more than its Dx form, the time of one more word fetch.
const M68kOpDesc BCHG_ROWS[] = {
    {m68kOpBchgL_Dn_Dn,       0x0140, 9, 0x8007,   8},
    {m68kOpBchgB_Dn_Ind,      0x0150, 9, 0x8007,  12},
    {m68kOpBchgB_Dn_PostInc,  0x0158, 9, 0x8007,  12},
    {m68kOpBchgB_Dn_PreDec,   0x0160, 9, 0x8007,  14},
    {m68kOpBchgB_Dn_Disp,     0x0168, 9, 0x8007,  16},
    {m68kOpBchgB_Dn_Index,    0x0170, 9, 0x8007,  18},
    {m68kOpBchgB_Dn_AbsW,     0x0178, 9, 0x0000,  16},
    {m68kOpBchgB_Dn_AbsL,     0x0179, 9, 0x0000,  20},
    {m68kOpBchgL_Imm_Dn,      0x0840, 0, 0x8007,  12},
    {m68kOpBchgB_Imm_Ind,     0x0850, 0, 0x8007,  16},
    {m68kOpBchgB_Imm_PostInc, 0x0858, 0, 0x8007,  16},
    {m68kOpBchgB_Imm_PreDec,  0x0860, 0, 0x8007,  18},
    {m68kOpBchgB_Imm_Disp,    0x0868, 0, 0x8007,  20},
    {m68kOpBchgB_Imm_Index,   0x0870, 0, 0x8007,  22},
    {m68kOpBchgB_Imm_AbsW,    0x0878, 0, 0x0000,  20},
    {m68kOpBchgB_Imm_AbsL,    0x0879, 0, 0x0000,  24},
};

// The register forms take 2 cycles more than those of BCHG and BSET, 10 and 14 against 8 and 12,
// while the memory forms take the same time as theirs.
const M68kOpDesc BCLR_ROWS[] = {
    {m68kOpBclrL_Dn_Dn,       0x0180, 9, 0x8007,  10},
    {m68kOpBclrB_Dn_Ind,      0x0190, 9, 0x8007,  12},
    {m68kOpBclrB_Dn_PostInc,  0x0198, 9, 0x8007,  12},
    {m68kOpBclrB_Dn_PreDec,   0x01A0, 9, 0x8007,  14},
    {m68kOpBclrB_Dn_Disp,     0x01A8, 9, 0x8007,  16},
    {m68kOpBclrB_Dn_Index,    0x01B0, 9, 0x8007,  18},
    {m68kOpBclrB_Dn_AbsW,     0x01B8, 9, 0x0000,  16},
    {m68kOpBclrB_Dn_AbsL,     0x01B9, 9, 0x0000,  20},
    {m68kOpBclrL_Imm_Dn,      0x0880, 0, 0x8007,  14},
    {m68kOpBclrB_Imm_Ind,     0x0890, 0, 0x8007,  16},
    {m68kOpBclrB_Imm_PostInc, 0x0898, 0, 0x8007,  16},
    {m68kOpBclrB_Imm_PreDec,  0x08A0, 0, 0x8007,  18},
    {m68kOpBclrB_Imm_Disp,    0x08A8, 0, 0x8007,  20},
    {m68kOpBclrB_Imm_Index,   0x08B0, 0, 0x8007,  22},
    {m68kOpBclrB_Imm_AbsW,    0x08B8, 0, 0x0000,  20},
    {m68kOpBclrB_Imm_AbsL,    0x08B9, 0, 0x0000,  24},
};

// The BSET Dx,abs.W and Dx,abs.L rows cover all eight values of bits 0-2, and the abs.L row,
// coming after, takes back the odd ones: 0x01FA, 0x01FC and 0x01FE run as abs.W, 0x01FB, 0x01FD
// and 0x01FF as abs.L.
const M68kOpDesc BSET_ROWS[] = {
    {m68kOpBsetL_Dn_Dn,       0x01C0, 9, 0x8007,   8},
    {m68kOpBsetB_Dn_Ind,      0x01D0, 9, 0x8007,  12},
    {m68kOpBsetB_Dn_PostInc,  0x01D8, 9, 0x8007,  12},
    {m68kOpBsetB_Dn_PreDec,   0x01E0, 9, 0x8007,  14},
    {m68kOpBsetB_Dn_Disp,     0x01E8, 9, 0x8007,  16},
    {m68kOpBsetB_Dn_Index,    0x01F0, 9, 0x8007,  18},
    {m68kOpBsetB_Dn_AbsW,     0x01F8, 9, 0x8007,  16},
    {m68kOpBsetB_Dn_AbsL,     0x01F9, 9, 0x8007,  20},
    {m68kOpBsetL_Imm_Dn,      0x08C0, 0, 0x8007,  12},
    {m68kOpBsetB_Imm_Ind,     0x08D0, 0, 0x8007,  16},
    {m68kOpBsetB_Imm_PostInc, 0x08D8, 0, 0x8007,  16},
    {m68kOpBsetB_Imm_PreDec,  0x08E0, 0, 0x8007,  18},
    {m68kOpBsetB_Imm_Disp,    0x08E8, 0, 0x8007,  20},
    {m68kOpBsetB_Imm_Index,   0x08F0, 0, 0x8007,  22},
    {m68kOpBsetB_Imm_AbsW,    0x08F8, 0, 0x0000,  20},
    {m68kOpBsetB_Imm_AbsL,    0x08F9, 0, 0x0000,  24},
};

// The two absolute rows have mask 0x0000, so they match 0x4AF8 and 0x4AF9 alone. Widening them
// over bits 0-2 would also take in 0x4AFC, which is the ILLEGAL instruction.
const M68kOpDesc TAS_ROWS[] = {
    {m68kOpTasB_Dn,      0x4AC0, 0, 0x8007,   4},
    {m68kOpTasB_Ind,     0x4AD0, 0, 0x8007,  14},
    {m68kOpTasB_PostInc, 0x4AD8, 0, 0x8007,  14},
    {m68kOpTasB_PreDec,  0x4AE0, 0, 0x8007,  16},
    {m68kOpTasB_Disp,    0x4AE8, 0, 0x8007,  18},
    {m68kOpTasB_Index,   0x4AF0, 0, 0x8007,  20},
    {m68kOpTasB_AbsW,    0x4AF8, 0, 0x0000,  18},
    {m68kOpTasB_AbsL,    0x4AF9, 0, 0x0000,  22},
};

}  // namespace

// The tables are local to this file, and these groups are how they are reached from outside. A
// const at namespace scope is itself file-local unless an earlier declaration makes it extern.
const M68kOpRowGroup M68K_ROWS_BTST = m68kRowGroup(BTST_ROWS);
const M68kOpRowGroup M68K_ROWS_BCHG = m68kRowGroup(BCHG_ROWS);
const M68kOpRowGroup M68K_ROWS_BCLR = m68kRowGroup(BCLR_ROWS);
// Row order matters in this group because its two Dx absolute rows overlap. With those two
// swapped, 0x01F9 would run as abs.W and read one address word instead of two.
const M68kOpRowGroup M68K_ROWS_BSET = m68kRowGroup(BSET_ROWS);
const M68kOpRowGroup M68K_ROWS_TAS = m68kRowGroup(TAS_ROWS);
