// 68000 word multiply and divide: MULU, MULS, DIVU, DIVS. Each form takes the fixed time of its
// row whatever the operands, and a zero divisor gives the overflow outcome instead of an
// exception.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// The quotient field of Dx is 16 bits wide, so 0xFFFF is the largest unsigned result that fits:
// 0x00010000 / 1 already counts as overflow, while 0x0000FFFF / 1 does not.
constexpr uint32_t quotientMaxUnsigned = 0xFFFF;
// The signed range is lopsided, as in two's complement: 32768 / -1 = -32768 fits, but 32768 / 1 =
// 32768 does not.
constexpr int64_t quotientMinSigned = -32768;
constexpr int64_t quotientMaxSigned = 32767;

// Multiplies write all 32 bits of Dx: N and Z from the product, V = C = 0, X unchanged.
inline void setProduct(uint32_t dx, uint32_t product)
{
    // dx is a register number, not a value, and the upper half of the old Dx is lost here, so the
    // multiplicand must be read before this call.
    m68kD[dx] = product;
    // The flags are taken at long size, so N is bit 31 of the product: 0xFFFF x 0xFFFF =
    // 0xFFFE0001 sets N even after MULU.
    m68kSetMoveFlags<4>(product);
}

// The addressing mode is fixed at compile time, while the register numbers come from the current
// opcode: m68kRy names the source, m68kRx the destination. Both factors are read before setProduct
// writes, so a multiply of a register by itself squares its low word.
template <M68kMode Src>
void multiplyUnsigned()
{
    const uint32_t src = m68kEaRead<Src, 2>(m68kRy());
    const uint32_t dx = m68kRx();
    // 0xFFFF x 0xFFFF does not fit an int: multiply as uint32_t.
    setProduct(dx, src * (m68kD[dx] & 0xFFFFu));
}

template <M68kMode Src>
void multiplySigned()
{
    // The cast to int16_t gives the source word its sign: 0xFFFF becomes -1.
    const int32_t src = static_cast<int16_t>(m68kEaRead<Src, 2>(m68kRy()));
    const uint32_t dx = m68kRx();
    // Only the low word of Dx takes part. With a source of -1 and a low word of 2 the product is
    // -2, stored as 0xFFFFFFFE; the largest magnitude, -32768 x -32768, is 0x40000000 and still
    // fits an int32_t.
    const int32_t product = src * static_cast<int16_t>(m68kD[dx]);  // |product| <= 2^30
    setProduct(dx, static_cast<uint32_t>(product));
}

// A zero divisor or a quotient out of range: N = V = 1, C = 0; Z and Dx keep their values.
inline void divideOverflow()
{
    // Both causes of failure end here, so the flags alone don't tell a program whether the divisor
    // was zero or the quotient too large. The callers must return straight after this call, or
    // setQuotient would overwrite Dx and clear V.
    m68kFlagN = 1;
    m68kFlagV = 1;
    m68kFlagC = 0;
}

// Dx = remainder in bits 16-31, quotient in bits 0-15.
inline void setQuotient(uint32_t dx, uint32_t quotient, uint32_t remainder)
{
    // Signed callers pass values widened to 32 bits, so both halves are masked: 7 / -2 gives
    // quotient 0xFFFFFFFD and remainder 1, packed as 0x0001FFFD. Without the mask on the quotient
    // its upper ones would wipe out the remainder.
    m68kD[dx] = ((remainder & 0xFFFFu) << 16) | (quotient & 0xFFFFu);
    m68kFlagV = 0;
    m68kFlagC = 0;
    // Z looks at the quotient alone: 3 / 5 leaves 0x00030000 in Dx and still sets Z.
    m68kFlagZ = (quotient & 0xFFFFu) == 0 ? 1 : 0;
    // N is bit 15 of the quotient for the unsigned divide too, so 0x8000 / 1 sets it although the
    // quotient is 32768.
    m68kFlagN = (quotient >> 15) & 1;
}

template <M68kMode Src>
void divideUnsigned()
{
    const uint32_t divisor = m68kEaRead<Src, 2>(m68kRy());
    const uint32_t dx = m68kRx();
    const uint32_t dividend = m68kD[dx];
    // The zero test must stay first: the short circuit keeps the host from dividing by zero. The
    // range test needs the full 32-bit quotient, before setQuotient cuts it to a word.
    if (divisor == 0 || dividend / divisor > quotientMaxUnsigned) {
        divideOverflow();
        return;
    }
    // The remainder is below the divisor, which is at most 0xFFFF, so it fits its half of Dx.
    setQuotient(dx, dividend / divisor, dividend % divisor);
}

// Worked in 64 bits: 0x80000000 / -1 has no 32-bit quotient and would trap on the host; it
// falls to the range test like any other overflow.
template <M68kMode Src>
void divideSigned()
{
    const int64_t divisor = static_cast<int16_t>(m68kEaRead<Src, 2>(m68kRy()));
    const uint32_t dx = m68kRx();
    // The step through int32_t supplies the sign; widening the unsigned register directly would
    // turn 0xFFFFFFFF into 4294967295 instead of -1.
    const int64_t dividend = static_cast<int32_t>(m68kD[dx]);
    // Zero is handled apart because the quotient below is computed before its range is tested.
    if (divisor == 0) {
        divideOverflow();
        return;
    }
    const int64_t quotient = dividend / divisor;  // rounded toward zero
    if (quotient < quotientMinSigned || quotient > quotientMaxSigned) {
        divideOverflow();
        return;
    }
    // For -7 / 2 the quotient is -3 and the remainder -7 - (-6) = -1. Its magnitude stays below
    // that of the divisor, at most 32768, so it fits a signed word.
    const int64_t remainder = dividend - quotient * divisor;  // the sign of the dividend
    setQuotient(dx, static_cast<uint32_t>(quotient), static_cast<uint32_t>(remainder));
}

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpMuluW_Dn_Dn()      { multiplyUnsigned<Dn>(); }
// Handlers take no arguments, so that one pointer type serves every row; the template argument
// carries the mode. There is no form with an address register as the source.
void m68kOpMuluW_Ind_Dn()     { multiplyUnsigned<Ind>(); }
void m68kOpMuluW_PostInc_Dn() { multiplyUnsigned<PostInc>(); }
void m68kOpMuluW_PreDec_Dn()  { multiplyUnsigned<PreDec>(); }
void m68kOpMuluW_Disp_Dn()    { multiplyUnsigned<Disp>(); }
void m68kOpMuluW_Index_Dn()   { multiplyUnsigned<Index>(); }
void m68kOpMuluW_AbsW_Dn()    { multiplyUnsigned<AbsW>(); }
void m68kOpMuluW_AbsL_Dn()    { multiplyUnsigned<AbsL>(); }
void m68kOpMuluW_PcDisp_Dn()  { multiplyUnsigned<PcDisp>(); }
void m68kOpMuluW_PcIndex_Dn() { multiplyUnsigned<PcIndex>(); }
void m68kOpMuluW_Imm_Dn()     { multiplyUnsigned<Imm>(); }

void m68kOpMulsW_Dn_Dn()      { multiplySigned<Dn>(); }
void m68kOpMulsW_Ind_Dn()     { multiplySigned<Ind>(); }
void m68kOpMulsW_PostInc_Dn() { multiplySigned<PostInc>(); }
void m68kOpMulsW_PreDec_Dn()  { multiplySigned<PreDec>(); }
void m68kOpMulsW_Disp_Dn()    { multiplySigned<Disp>(); }
void m68kOpMulsW_Index_Dn()   { multiplySigned<Index>(); }
void m68kOpMulsW_AbsW_Dn()    { multiplySigned<AbsW>(); }
void m68kOpMulsW_AbsL_Dn()    { multiplySigned<AbsL>(); }
void m68kOpMulsW_PcDisp_Dn()  { multiplySigned<PcDisp>(); }
void m68kOpMulsW_PcIndex_Dn() { multiplySigned<PcIndex>(); }
void m68kOpMulsW_Imm_Dn()     { multiplySigned<Imm>(); }

void m68kOpDivuW_Dn_Dn()      { divideUnsigned<Dn>(); }
void m68kOpDivuW_Ind_Dn()     { divideUnsigned<Ind>(); }
void m68kOpDivuW_PostInc_Dn() { divideUnsigned<PostInc>(); }
void m68kOpDivuW_PreDec_Dn()  { divideUnsigned<PreDec>(); }
void m68kOpDivuW_Disp_Dn()    { divideUnsigned<Disp>(); }
void m68kOpDivuW_Index_Dn()   { divideUnsigned<Index>(); }
void m68kOpDivuW_AbsW_Dn()    { divideUnsigned<AbsW>(); }
void m68kOpDivuW_AbsL_Dn()    { divideUnsigned<AbsL>(); }
void m68kOpDivuW_PcDisp_Dn()  { divideUnsigned<PcDisp>(); }
void m68kOpDivuW_PcIndex_Dn() { divideUnsigned<PcIndex>(); }
void m68kOpDivuW_Imm_Dn()     { divideUnsigned<Imm>(); }

void m68kOpDivsW_Dn_Dn()      { divideSigned<Dn>(); }
void m68kOpDivsW_Ind_Dn()     { divideSigned<Ind>(); }
void m68kOpDivsW_PostInc_Dn() { divideSigned<PostInc>(); }
void m68kOpDivsW_PreDec_Dn()  { divideSigned<PreDec>(); }
void m68kOpDivsW_Disp_Dn()    { divideSigned<Disp>(); }
void m68kOpDivsW_Index_Dn()   { divideSigned<Index>(); }
void m68kOpDivsW_AbsW_Dn()    { divideSigned<AbsW>(); }
void m68kOpDivsW_AbsL_Dn()    { divideSigned<AbsL>(); }
void m68kOpDivsW_PcDisp_Dn()  { divideSigned<PcDisp>(); }
void m68kOpDivsW_PcIndex_Dn() { divideSigned<PcIndex>(); }
void m68kOpDivsW_Imm_Dn()     { divideSigned<Imm>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

// The shift of 9 places the destination number in opcode bits 9-11. The last five modes are told
// apart by the low three bits, which hold no register there, hence their mask of 0x0000. Memory
// and immediate sources add 4 to 12 cycles to the 70 of the register form.
const M68kOpDesc MULU_ROWS[] = {
    {m68kOpMuluW_Dn_Dn,      0xC0C0, 9, 0x8007,  70},
    {m68kOpMuluW_Ind_Dn,     0xC0D0, 9, 0x8007,  74},
    {m68kOpMuluW_PostInc_Dn, 0xC0D8, 9, 0x8007,  74},
    {m68kOpMuluW_PreDec_Dn,  0xC0E0, 9, 0x8007,  76},
    {m68kOpMuluW_Disp_Dn,    0xC0E8, 9, 0x8007,  78},
    {m68kOpMuluW_Index_Dn,   0xC0F0, 9, 0x8007,  80},
    {m68kOpMuluW_AbsW_Dn,    0xC0F8, 9, 0x0000,  78},
    {m68kOpMuluW_AbsL_Dn,    0xC0F9, 9, 0x0000,  82},
    {m68kOpMuluW_PcDisp_Dn,  0xC0FA, 9, 0x0000,  78},
    {m68kOpMuluW_PcIndex_Dn, 0xC0FB, 9, 0x0000,  80},
    {m68kOpMuluW_Imm_Dn,     0xC0FC, 9, 0x0000,  74},
};

// Bit 8 separates these patterns from the MULU ones; the times are the same.
const M68kOpDesc MULS_ROWS[] = {
    {m68kOpMulsW_Dn_Dn,      0xC1C0, 9, 0x8007,  70},
    {m68kOpMulsW_Ind_Dn,     0xC1D0, 9, 0x8007,  74},
    {m68kOpMulsW_PostInc_Dn, 0xC1D8, 9, 0x8007,  74},
    {m68kOpMulsW_PreDec_Dn,  0xC1E0, 9, 0x8007,  76},
    {m68kOpMulsW_Disp_Dn,    0xC1E8, 9, 0x8007,  78},
    {m68kOpMulsW_Index_Dn,   0xC1F0, 9, 0x8007,  80},
    {m68kOpMulsW_AbsW_Dn,    0xC1F8, 9, 0x0000,  78},
    {m68kOpMulsW_AbsL_Dn,    0xC1F9, 9, 0x0000,  82},
    {m68kOpMulsW_PcDisp_Dn,  0xC1FA, 9, 0x0000,  78},
    {m68kOpMulsW_PcIndex_Dn, 0xC1FB, 9, 0x0000,  80},
    {m68kOpMulsW_Imm_Dn,     0xC1FC, 9, 0x0000,  74},
};

const M68kOpDesc DIVU_ROWS[] = {
    {m68kOpDivuW_Dn_Dn,      0x80C0, 9, 0x8007, 140},
    {m68kOpDivuW_Ind_Dn,     0x80D0, 9, 0x8007, 144},
    {m68kOpDivuW_PostInc_Dn, 0x80D8, 9, 0x8007, 144},
    {m68kOpDivuW_PreDec_Dn,  0x80E0, 9, 0x8007, 146},
    {m68kOpDivuW_Disp_Dn,    0x80E8, 9, 0x8007, 148},
    {m68kOpDivuW_Index_Dn,   0x80F0, 9, 0x8007, 150},
    {m68kOpDivuW_AbsW_Dn,    0x80F8, 9, 0x0000, 148},
    {m68kOpDivuW_AbsL_Dn,    0x80F9, 9, 0x0000, 152},
    {m68kOpDivuW_PcDisp_Dn,  0x80FA, 9, 0x0000, 148},
    {m68kOpDivuW_PcIndex_Dn, 0x80FB, 9, 0x0000, 150},
    {m68kOpDivuW_Imm_Dn,     0x80FC, 9, 0x0000, 144},
};

// Each mode costs 18 cycles more than its DIVU row.
const M68kOpDesc DIVS_ROWS[] = {
    {m68kOpDivsW_Dn_Dn,      0x81C0, 9, 0x8007, 158},
    {m68kOpDivsW_Ind_Dn,     0x81D0, 9, 0x8007, 162},
    {m68kOpDivsW_PostInc_Dn, 0x81D8, 9, 0x8007, 162},
    {m68kOpDivsW_PreDec_Dn,  0x81E0, 9, 0x8007, 164},
    {m68kOpDivsW_Disp_Dn,    0x81E8, 9, 0x8007, 166},
    {m68kOpDivsW_Index_Dn,   0x81F0, 9, 0x8007, 168},
    {m68kOpDivsW_AbsW_Dn,    0x81F8, 9, 0x0000, 166},
    {m68kOpDivsW_AbsL_Dn,    0x81F9, 9, 0x0000, 170},
    {m68kOpDivsW_PcDisp_Dn,  0x81FA, 9, 0x0000, 166},
    {m68kOpDivsW_PcIndex_Dn, 0x81FB, 9, 0x0000, 168},
    {m68kOpDivsW_Imm_Dn,     0x81FC, 9, 0x0000, 162},
};

}  // namespace

// Each group is built from the whole array with no separate count, so a row is added in the table
// alone.
const M68kOpRowGroup M68K_ROWS_MULU = m68kRowGroup(MULU_ROWS);
const M68kOpRowGroup M68K_ROWS_MULS = m68kRowGroup(MULS_ROWS);
const M68kOpRowGroup M68K_ROWS_DIVU = m68kRowGroup(DIVU_ROWS);
const M68kOpRowGroup M68K_ROWS_DIVS = m68kRowGroup(DIVS_ROWS);
