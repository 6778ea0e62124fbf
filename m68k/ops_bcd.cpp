// 68000 packed-decimal arithmetic: ABCD, SBCD, NBCD. A byte holds two decimal digits and X
// carries the decimal carry or borrow from byte to byte. The digit steps work on plain ints, so
// that bytes with digits 0xA-0xF go through the same steps without surprises.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

enum class Decimal : uint8_t { Abcd, Sbcd };
constexpr Decimal Abcd = Decimal::Abcd;
constexpr Decimal Sbcd = Decimal::Sbcd;

constexpr int digitMax = 9;
constexpr int digitAdjust = 6;
constexpr int byteMax = 0x99;
constexpr int byteAdjust = 0x60;

// X = C; Z is only ever cleared so that a chain over a multi-byte number keeps it set only when
// every byte was zero.
inline void setDecimalResult(uint32_t result)
{
    m68kFlagX = m68kFlagC;
    if (result != 0) m68kFlagZ = 0;
}

// d + s + X; N and V are cleared.
inline uint32_t addDecimal(uint32_t d, uint32_t s)
{
    int lo = static_cast<int>((s & 0x0F) + (d & 0x0F) + m68kFlagX);
    if (lo > digitMax) lo += digitAdjust;
    int sum = static_cast<int>((s & 0xF0) + (d & 0xF0)) + lo;
    m68kFlagC = sum > byteMax ? 1 : 0;
    if (m68kFlagC) sum += byteAdjust;
    const uint32_t result = static_cast<uint32_t>(sum) & 0xFF;
    setDecimalResult(result);
    m68kFlagN = 0;
    m68kFlagV = 0;
    return result;
}

// d - s - X; N and V keep their values.
inline uint32_t subDecimal(uint32_t d, uint32_t s)
{
    int lo = static_cast<int>(d & 0x0F) - static_cast<int>(s & 0x0F) - static_cast<int>(m68kFlagX);
    int hi = static_cast<int>(d & 0xF0) - static_cast<int>(s & 0xF0);
    if (lo < 0 || lo > digitMax) {
        lo -= digitAdjust;
        hi -= 0x10;
    }
    int diff = (lo & 0x0F) + hi;
    m68kFlagC = (diff < 0 || diff > byteMax) ? 1 : 0;
    if (m68kFlagC) diff -= byteAdjust;
    const uint32_t result = static_cast<uint32_t>(diff) & 0xFF;
    setDecimalResult(result);
    return result;
}

template <Decimal Op>
inline uint32_t decimal(uint32_t d, uint32_t s)
{
    return Op == Abcd ? addDecimal(d, s) : subDecimal(d, s);
}

template <Decimal Op>
void decimalRegs() { m68kBinaryRegs<1, decimal<Op>>(); }

template <Decimal Op>
void decimalMemory() { m68kBinaryPreDecPair<1, decimal<Op>>(); }

// NBCD is SBCD from 0.
inline uint32_t negatedDecimal(uint32_t value) { return subDecimal(0, value); }

template <M68kMode M>
void negateDecimal() { m68kUnaryOnEa<1, M, negatedDecimal>(); }

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpAbcdB_Dn_Dn()         { decimalRegs<Abcd>(); }
void m68kOpAbcdB_PreDec_PreDec() { decimalMemory<Abcd>(); }

void m68kOpSbcdB_Dn_Dn()         { decimalRegs<Sbcd>(); }
void m68kOpSbcdB_PreDec_PreDec() { decimalMemory<Sbcd>(); }

void m68kOpNbcdB_Dn()      { negateDecimal<Dn>(); }
void m68kOpNbcdB_Ind()     { negateDecimal<Ind>(); }
void m68kOpNbcdB_PostInc() { negateDecimal<PostInc>(); }
void m68kOpNbcdB_PreDec()  { negateDecimal<PreDec>(); }
void m68kOpNbcdB_Disp()    { negateDecimal<Disp>(); }
void m68kOpNbcdB_Index()   { negateDecimal<Index>(); }
void m68kOpNbcdB_AbsW()    { negateDecimal<AbsW>(); }
void m68kOpNbcdB_AbsL()    { negateDecimal<AbsL>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

const M68kOpDesc ABCD_ROWS[] = {
    {m68kOpAbcdB_Dn_Dn,         0xC100, 9, 0x8007,   6},
    {m68kOpAbcdB_PreDec_PreDec, 0xC108, 9, 0x8007,  18},
};

const M68kOpDesc SBCD_ROWS[] = {
    {m68kOpSbcdB_Dn_Dn,         0x8100, 9, 0x8007,   6},
    {m68kOpSbcdB_PreDec_PreDec, 0x8108, 9, 0x8007,  18},
};

const M68kOpDesc NBCD_ROWS[] = {
    {m68kOpNbcdB_Dn,      0x4800, 0, 0x8007,   6},
    {m68kOpNbcdB_Ind,     0x4810, 0, 0x8007,  12},
    {m68kOpNbcdB_PostInc, 0x4818, 0, 0x8007,  12},
    {m68kOpNbcdB_PreDec,  0x4820, 0, 0x8007,  14},
    {m68kOpNbcdB_Disp,    0x4828, 0, 0x8007,  16},
    {m68kOpNbcdB_Index,   0x4830, 0, 0x8007,  18},
    {m68kOpNbcdB_AbsW,    0x4838, 0, 0x0000,  16},
    {m68kOpNbcdB_AbsL,    0x4839, 0, 0x0000,  20},
};

}  // namespace

const M68kOpRowGroup M68K_ROWS_ABCD = m68kRowGroup(ABCD_ROWS);
const M68kOpRowGroup M68K_ROWS_SBCD = m68kRowGroup(SBCD_ROWS);
const M68kOpRowGroup M68K_ROWS_NBCD = m68kRowGroup(NBCD_ROWS);
