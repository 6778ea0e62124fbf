// 68000 compare, test, clear, negate and extend: CMP, CMPA, CMPI, CMPM, TST, CLR, NEG, NEGX
// and EXT. Each handler form is a one-line instance of the templates below; its time is the
// fixed count of its row.
#include "m68k/alu.h"
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// The compares form dst - src for its flags only and leave X alone.
template <int S, M68kMode Src>
void compareToDn()
{
    // The source is the operand named by the low register field; extension words, if the mode has
    // them, are consumed here.
    const uint32_t src = m68kEaRead<Src, S>(m68kRy());
    // The destination goes first, as the flags are those of dst - src. With a byte destination of
    // 0x00 and a source of 0x01 the difference is 0xFF, so C and N are set and Z is clear.
    // Swapping the arguments would turn every ordered comparison around.
    m68kSubFlags<S>(m68kGetD<S>(m68kRx()), src);
}

// CMPA compares on all 32 bits, a word source sign-extended first.
template <int S, M68kMode Src>
void compareToAn()
{
    // A source word of 0xFFFF becomes 0xFFFFFFFF and so equals an address register holding -1.
    // Without the extension it would be compared as 0x0000FFFF.
    const uint32_t src = m68kSignExtend<S>(m68kEaRead<Src, S>(m68kRy()));
    // The size is 4 even when S is 2, because the address register takes part with its full width.
    // It is read after the source, so when both name the same register a step made by the source
    // mode counts: CMPA.L (A0)+,A0 from 0x1000 compares 0x1004 with the long at 0x1000.
    m68kSubFlags<4>(m68kA[m68kRx()], src);
}

// CMPI: the immediate first, then the destination, which is only read.
template <int S, M68kMode Dst>
void compareImmediate()
{
    // The immediate follows the opcode directly, ahead of the destination's extension words:
    // CMPI.W #5,(8,A0) is 0x0C68, 0x0005, 0x0008. Reading the destination first would take 5 as
    // the displacement. Immediate mode names no register, so 0 merely fills the argument.
    const uint32_t src = m68kEaRead<Imm, S>(0);
    // Uses the same read helper as the memory forms of BTST, the other instruction here whose
    // destination is never written back.
    const uint32_t dst = m68kEaReadPeekSkip<Dst, S>(m68kRy());
    // The flags describe destination minus immediate, although the immediate was fetched first.
    m68kSubFlags<S>(dst, src);
}

// CMPM (Ay)+,(Ax)+: Ay steps before Ax is read, so with Ax = Ay two consecutive items meet.
template <int S>
void compareMemory()
{
    // The two reads must remain separate statements. Written as arguments of one call, their order
    // would be unspecified in C++, and with it the outcome when both fields name one register.
    const uint32_t src = m68kEaRead<PostInc, S>(m68kRy());
    // With both fields naming A0 = 0x1000, CMPM.W takes the source from 0x1000 and the destination
    // from 0x1002, and A0 ends at 0x1004.
    const uint32_t dst = m68kEaRead<PostInc, S>(m68kRx());
    // The item at (Ax) is the one subtracted from, so after the compare a set C means that it is
    // below the item at (Ay) as an unsigned number.
    m68kSubFlags<S>(dst, src);
}

// Reads the operand once and keeps nothing but the flags. The read still has the mode's side
// effects, so TST (A0)+ moves A0 on.
template <int S, M68kMode M>
void test()
{
    // Sets the flags as a MOVE of the same value would: a byte of 0x80 gives N = 1 and Z = 0, a
    // byte of 0 gives Z = 1 and N = 0.
    m68kSetMoveFlags<S>(m68kEaRead<M, S>(m68kRy()));
}

// CLR only writes its operand; nothing is read first.
template <int S, M68kMode M>
void clear()
{
    // The write helper alone works out the address, steps the register for (An)+ and -(An), and
    // consumes extension words.
    m68kEaWrite<M, S>(m68kRy(), 0);
    // The result is known in advance, so the flags come from the constant 0: Z is set, and N, V
    // and C are clear.
    m68kSetMoveFlags<S>(0);
}

// Works out 0 - dst and its flags for m68kUnaryOnEa, which supplies the operand and stores the
// returned value. It relies on dst holding just the S operand bytes: stray upper bits would make
// the test for C see a nonzero value.
template <int S>
uint32_t negated(uint32_t dst)
{
    // The subtraction runs on 32 unsigned bits and wraps, so the mask is what makes it an S-byte
    // result: for a byte 0x01, 0xFFFFFFFF is cut to 0xFF.
    const uint32_t r = (0u - dst) & M68kSize<S>::mask;
    // Subtracting from 0 borrows exactly when the operand is nonzero. X receives the same value,
    // ready for a NEGX on the next higher part.
    m68kFlagC = m68kFlagX = dst != 0 ? 1 : 0;
    // The sign bit is set both before and after only for the most negative number, which has no
    // positive counterpart: byte 0x80 negates to 0x80 and sets V. For 0x01 the result is 0xFF, the
    // AND is 0x01, and V stays clear.
    m68kFlagV = m68kMsb<S>(dst & r);
    // Z is set or cleared from this result alone, so NEG can start a chain that NEGX then carries
    // on.
    m68kSetNZ<S>(r);
    return r;
}

// NEGX only ever clears Z, like ADDX and SUBX.
template <int S>
uint32_t negatedWithExtend(uint32_t dst)
{
    // X must be used here, before the next line replaces it with the new borrow. For a byte, dst =
    // 0x01 gives 0xFF with X = 0 and 0xFE with X = 1.
    const uint32_t r = (0u - dst - m68kFlagX) & M68kSize<S>::mask;
    // There is no borrow only when dst and X are both 0, and then dst and r are both 0 as well.
    // Otherwise at least one has its sign bit set: byte 0x00 with X = 1 gives r = 0xFF, and 0xFF
    // with X = 1 gives r = 0x00 while dst still has the bit. Testing r alone would miss that
    // second case.
    m68kFlagC = m68kFlagX = m68kMsb<S>(dst | r);
    // Byte 0x80 overflows only without an incoming borrow: X = 0 gives 0x80 and V = 1, X = 1 gives
    // 0x7F and V = 0.
    m68kFlagV = m68kMsb<S>(dst & r);
    // A zero result leaves Z as the lower parts set it. Negating 0x0100 bytewise, NEG on 0x00 sets
    // Z and leaves X = 0; NEGX on 0x01 then gives 0xFF and clears Z, as the whole number is not
    // zero.
    if (r != 0) m68kFlagZ = 0;
    // N is set on its own because m68kSetNZ, as used in negated, would also overwrite Z and break
    // the chain rule.
    m68kFlagN = m68kMsb<S>(r);
    return r;
}

// Register and memory destinations both go through m68kUnaryOnEa; the arithmetic and flags come
// from negated, passed as a template argument of the same size S.
template <int S, M68kMode M>
void negate() { m68kUnaryOnEa<S, M, negated<S>>(); }

// The size is given twice, once for the operand access and once for the arithmetic. The two must
// agree, or the mask and sign tests would look at the wrong bits.
template <int S, M68kMode M>
void negateExtend() { m68kUnaryOnEa<S, M, negatedWithExtend<S>>(); }

// EXT.W sign-extends the low byte into the low word, EXT.L the low word into the long.
template <int S>
void extend()
{
    // Size of the part that is extended, in bytes: 1 for EXT.W and 2 for EXT.L. S is the size of
    // the result, and the handlers use only 2 and 4.
    constexpr int from = S == 2 ? 1 : 2;
    const uint32_t dy = m68kRy();
    // With Dy = 0x12345680, EXT.W keeps 0x80 and extends it to 0xFFFFFF80, whose low word is
    // 0xFF80. EXT.L keeps 0x5680, whose sign bit is clear, and gives 0x00005680.
    const uint32_t r = m68kSignExtend<from>(m68kD[dy] & M68kSize<from>::mask);
    // Stores with the result size, not with the size of the part that was read: a word for EXT.W,
    // a long for EXT.L.
    m68kSetD<S>(dy, r);
    // Flags are judged at the result size. As sign extension preserves the value, N and Z agree
    // with those of the part that was extended.
    m68kSetMoveFlags<S>(r);
}

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpCmpB_Dn_Dn()      { compareToDn<1, Dn>(); }
// The name gives size, source and destination in that order, and the template arguments repeat the
// size in bytes and the source mode. The destination is fixed by compareToDn.
void m68kOpCmpB_Ind_Dn()     { compareToDn<1, Ind>(); }
void m68kOpCmpB_PostInc_Dn() { compareToDn<1, PostInc>(); }
void m68kOpCmpB_PreDec_Dn()  { compareToDn<1, PreDec>(); }
void m68kOpCmpB_Disp_Dn()    { compareToDn<1, Disp>(); }
void m68kOpCmpB_Index_Dn()   { compareToDn<1, Index>(); }
void m68kOpCmpB_AbsW_Dn()    { compareToDn<1, AbsW>(); }
void m68kOpCmpB_AbsL_Dn()    { compareToDn<1, AbsL>(); }
// PC-relative sources are accepted because a compare only reads them; the forms that write their
// operand have no such handlers.
void m68kOpCmpB_PcDisp_Dn()  { compareToDn<1, PcDisp>(); }
void m68kOpCmpB_PcIndex_Dn() { compareToDn<1, PcIndex>(); }
// The immediate form of CMP itself. CMPI #imm,Dn compares the same operands but has its own opcode
// and handler.
void m68kOpCmpB_Imm_Dn()     { compareToDn<1, Imm>(); }
void m68kOpCmpW_Dn_Dn()      { compareToDn<2, Dn>(); }
// Address registers appear as a source from word size up. There is no byte form, since the 68000
// does not allow byte access to an address register.
void m68kOpCmpW_An_Dn()      { compareToDn<2, An>(); }
void m68kOpCmpW_Ind_Dn()     { compareToDn<2, Ind>(); }
void m68kOpCmpW_PostInc_Dn() { compareToDn<2, PostInc>(); }
void m68kOpCmpW_PreDec_Dn()  { compareToDn<2, PreDec>(); }
void m68kOpCmpW_Disp_Dn()    { compareToDn<2, Disp>(); }
void m68kOpCmpW_Index_Dn()   { compareToDn<2, Index>(); }
void m68kOpCmpW_AbsW_Dn()    { compareToDn<2, AbsW>(); }
void m68kOpCmpW_AbsL_Dn()    { compareToDn<2, AbsL>(); }
void m68kOpCmpW_PcDisp_Dn()  { compareToDn<2, PcDisp>(); }
void m68kOpCmpW_PcIndex_Dn() { compareToDn<2, PcIndex>(); }
void m68kOpCmpW_Imm_Dn()     { compareToDn<2, Imm>(); }
void m68kOpCmpL_Dn_Dn()      { compareToDn<4, Dn>(); }
void m68kOpCmpL_An_Dn()      { compareToDn<4, An>(); }
void m68kOpCmpL_Ind_Dn()     { compareToDn<4, Ind>(); }
void m68kOpCmpL_PostInc_Dn() { compareToDn<4, PostInc>(); }
void m68kOpCmpL_PreDec_Dn()  { compareToDn<4, PreDec>(); }
void m68kOpCmpL_Disp_Dn()    { compareToDn<4, Disp>(); }
void m68kOpCmpL_Index_Dn()   { compareToDn<4, Index>(); }
void m68kOpCmpL_AbsW_Dn()    { compareToDn<4, AbsW>(); }
void m68kOpCmpL_AbsL_Dn()    { compareToDn<4, AbsL>(); }
void m68kOpCmpL_PcDisp_Dn()  { compareToDn<4, PcDisp>(); }
void m68kOpCmpL_PcIndex_Dn() { compareToDn<4, PcIndex>(); }
void m68kOpCmpL_Imm_Dn()     { compareToDn<4, Imm>(); }

// There are two sizes only, as CMPA has no byte form. Both end in a 32-bit compare, so the size
// affects just how the source is read.
void m68kOpCmpaW_Dn_An()      { compareToAn<2, Dn>(); }
void m68kOpCmpaW_An_An()      { compareToAn<2, An>(); }
void m68kOpCmpaW_Ind_An()     { compareToAn<2, Ind>(); }
void m68kOpCmpaW_PostInc_An() { compareToAn<2, PostInc>(); }
void m68kOpCmpaW_PreDec_An()  { compareToAn<2, PreDec>(); }
void m68kOpCmpaW_Disp_An()    { compareToAn<2, Disp>(); }
void m68kOpCmpaW_Index_An()   { compareToAn<2, Index>(); }
void m68kOpCmpaW_AbsW_An()    { compareToAn<2, AbsW>(); }
void m68kOpCmpaW_AbsL_An()    { compareToAn<2, AbsL>(); }
void m68kOpCmpaW_PcDisp_An()  { compareToAn<2, PcDisp>(); }
void m68kOpCmpaW_PcIndex_An() { compareToAn<2, PcIndex>(); }
// CMPA.W #-1,A0 holds the single immediate word 0xFFFF and compares A0 with 0xFFFFFFFF.
void m68kOpCmpaW_Imm_An()     { compareToAn<2, Imm>(); }
void m68kOpCmpaL_Dn_An()      { compareToAn<4, Dn>(); }
void m68kOpCmpaL_An_An()      { compareToAn<4, An>(); }
void m68kOpCmpaL_Ind_An()     { compareToAn<4, Ind>(); }
void m68kOpCmpaL_PostInc_An() { compareToAn<4, PostInc>(); }
void m68kOpCmpaL_PreDec_An()  { compareToAn<4, PreDec>(); }
void m68kOpCmpaL_Disp_An()    { compareToAn<4, Disp>(); }
void m68kOpCmpaL_Index_An()   { compareToAn<4, Index>(); }
void m68kOpCmpaL_AbsW_An()    { compareToAn<4, AbsW>(); }
void m68kOpCmpaL_AbsL_An()    { compareToAn<4, AbsL>(); }
void m68kOpCmpaL_PcDisp_An()  { compareToAn<4, PcDisp>(); }
void m68kOpCmpaL_PcIndex_An() { compareToAn<4, PcIndex>(); }
void m68kOpCmpaL_Imm_An()     { compareToAn<4, Imm>(); }

// The mode argument names the destination here, while in the CMP handlers above it names the
// source.
void m68kOpCmpiB_Imm_Dn()      { compareImmediate<1, Dn>(); }
void m68kOpCmpiB_Imm_Ind()     { compareImmediate<1, Ind>(); }
void m68kOpCmpiB_Imm_PostInc() { compareImmediate<1, PostInc>(); }
void m68kOpCmpiB_Imm_PreDec()  { compareImmediate<1, PreDec>(); }
void m68kOpCmpiB_Imm_Disp()    { compareImmediate<1, Disp>(); }
void m68kOpCmpiB_Imm_Index()   { compareImmediate<1, Index>(); }
void m68kOpCmpiB_Imm_AbsW()    { compareImmediate<1, AbsW>(); }
void m68kOpCmpiB_Imm_AbsL()    { compareImmediate<1, AbsL>(); }
void m68kOpCmpiW_Imm_Dn()      { compareImmediate<2, Dn>(); }
void m68kOpCmpiW_Imm_Ind()     { compareImmediate<2, Ind>(); }
void m68kOpCmpiW_Imm_PostInc() { compareImmediate<2, PostInc>(); }
void m68kOpCmpiW_Imm_PreDec()  { compareImmediate<2, PreDec>(); }
void m68kOpCmpiW_Imm_Disp()    { compareImmediate<2, Disp>(); }
void m68kOpCmpiW_Imm_Index()   { compareImmediate<2, Index>(); }
void m68kOpCmpiW_Imm_AbsW()    { compareImmediate<2, AbsW>(); }
void m68kOpCmpiW_Imm_AbsL()    { compareImmediate<2, AbsL>(); }
// A long immediate takes up two words, so CMPI.L #1,D0 is 0x0C80, 0x0000, 0x0001, and extension
// words of the destination start only after both.
void m68kOpCmpiL_Imm_Dn()      { compareImmediate<4, Dn>(); }
void m68kOpCmpiL_Imm_Ind()     { compareImmediate<4, Ind>(); }
void m68kOpCmpiL_Imm_PostInc() { compareImmediate<4, PostInc>(); }
void m68kOpCmpiL_Imm_PreDec()  { compareImmediate<4, PreDec>(); }
void m68kOpCmpiL_Imm_Disp()    { compareImmediate<4, Disp>(); }
void m68kOpCmpiL_Imm_Index()   { compareImmediate<4, Index>(); }
void m68kOpCmpiL_Imm_AbsW()    { compareImmediate<4, AbsW>(); }
void m68kOpCmpiL_Imm_AbsL()    { compareImmediate<4, AbsL>(); }

// The instruction has one addressing mode for both operands, so size is the only template
// argument.
void m68kOpCmpmB_PostInc_PostInc() { compareMemory<1>(); }
void m68kOpCmpmW_PostInc_PostInc() { compareMemory<2>(); }
void m68kOpCmpmL_PostInc_PostInc() { compareMemory<4>(); }

// These forms cover data registers and the memory modes that can be written. The PC-relative,
// immediate and An operands of TST came with later members of the family.
void m68kOpTstB_Dn()      { test<1, Dn>(); }
void m68kOpTstB_Ind()     { test<1, Ind>(); }
void m68kOpTstB_PostInc() { test<1, PostInc>(); }
void m68kOpTstB_PreDec()  { test<1, PreDec>(); }
void m68kOpTstB_Disp()    { test<1, Disp>(); }
void m68kOpTstB_Index()   { test<1, Index>(); }
void m68kOpTstB_AbsW()    { test<1, AbsW>(); }
void m68kOpTstB_AbsL()    { test<1, AbsL>(); }
void m68kOpTstW_Dn()      { test<2, Dn>(); }
void m68kOpTstW_Ind()     { test<2, Ind>(); }
void m68kOpTstW_PostInc() { test<2, PostInc>(); }
void m68kOpTstW_PreDec()  { test<2, PreDec>(); }
void m68kOpTstW_Disp()    { test<2, Disp>(); }
void m68kOpTstW_Index()   { test<2, Index>(); }
void m68kOpTstW_AbsW()    { test<2, AbsW>(); }
void m68kOpTstW_AbsL()    { test<2, AbsL>(); }
void m68kOpTstL_Dn()      { test<4, Dn>(); }
void m68kOpTstL_Ind()     { test<4, Ind>(); }
void m68kOpTstL_PostInc() { test<4, PostInc>(); }
void m68kOpTstL_PreDec()  { test<4, PreDec>(); }
void m68kOpTstL_Disp()    { test<4, Disp>(); }
void m68kOpTstL_Index()   { test<4, Index>(); }
void m68kOpTstL_AbsW()    { test<4, AbsW>(); }
void m68kOpTstL_AbsL()    { test<4, AbsL>(); }

// Z ends up set after each of these, whatever the operand held before.
void m68kOpClrB_Dn()      { clear<1, Dn>(); }
void m68kOpClrB_Ind()     { clear<1, Ind>(); }
void m68kOpClrB_PostInc() { clear<1, PostInc>(); }
void m68kOpClrB_PreDec()  { clear<1, PreDec>(); }
void m68kOpClrB_Disp()    { clear<1, Disp>(); }
void m68kOpClrB_Index()   { clear<1, Index>(); }
void m68kOpClrB_AbsW()    { clear<1, AbsW>(); }
void m68kOpClrB_AbsL()    { clear<1, AbsL>(); }
void m68kOpClrW_Dn()      { clear<2, Dn>(); }
void m68kOpClrW_Ind()     { clear<2, Ind>(); }
void m68kOpClrW_PostInc() { clear<2, PostInc>(); }
void m68kOpClrW_PreDec()  { clear<2, PreDec>(); }
void m68kOpClrW_Disp()    { clear<2, Disp>(); }
void m68kOpClrW_Index()   { clear<2, Index>(); }
void m68kOpClrW_AbsW()    { clear<2, AbsW>(); }
void m68kOpClrW_AbsL()    { clear<2, AbsL>(); }
// The full register is cleared here, whereas the byte and word forms name a smaller size to the
// write helper.
void m68kOpClrL_Dn()      { clear<4, Dn>(); }
void m68kOpClrL_Ind()     { clear<4, Ind>(); }
void m68kOpClrL_PostInc() { clear<4, PostInc>(); }
void m68kOpClrL_PreDec()  { clear<4, PreDec>(); }
void m68kOpClrL_Disp()    { clear<4, Disp>(); }
void m68kOpClrL_Index()   { clear<4, Index>(); }
void m68kOpClrL_AbsW()    { clear<4, AbsW>(); }
void m68kOpClrL_AbsL()    { clear<4, AbsL>(); }

// NEG serves a single-size number or the lowest part of a longer one; the higher parts need NEGX.
void m68kOpNegB_Dn()      { negate<1, Dn>(); }
void m68kOpNegB_Ind()     { negate<1, Ind>(); }
void m68kOpNegB_PostInc() { negate<1, PostInc>(); }
void m68kOpNegB_PreDec()  { negate<1, PreDec>(); }
void m68kOpNegB_Disp()    { negate<1, Disp>(); }
void m68kOpNegB_Index()   { negate<1, Index>(); }
void m68kOpNegB_AbsW()    { negate<1, AbsW>(); }
void m68kOpNegB_AbsL()    { negate<1, AbsL>(); }
void m68kOpNegW_Dn()      { negate<2, Dn>(); }
void m68kOpNegW_Ind()     { negate<2, Ind>(); }
void m68kOpNegW_PostInc() { negate<2, PostInc>(); }
void m68kOpNegW_PreDec()  { negate<2, PreDec>(); }
void m68kOpNegW_Disp()    { negate<2, Disp>(); }
void m68kOpNegW_Index()   { negate<2, Index>(); }
void m68kOpNegW_AbsW()    { negate<2, AbsW>(); }
void m68kOpNegW_AbsL()    { negate<2, AbsL>(); }
void m68kOpNegL_Dn()      { negate<4, Dn>(); }
void m68kOpNegL_Ind()     { negate<4, Ind>(); }
void m68kOpNegL_PostInc() { negate<4, PostInc>(); }
void m68kOpNegL_PreDec()  { negate<4, PreDec>(); }
void m68kOpNegL_Disp()    { negate<4, Disp>(); }
void m68kOpNegL_Index()   { negate<4, Index>(); }
void m68kOpNegL_AbsW()    { negate<4, AbsW>(); }
void m68kOpNegL_AbsL()    { negate<4, AbsL>(); }

// For a number spread over several operands these must run from the lowest part upward, because
// each takes in the X that the one before it left.
void m68kOpNegxB_Dn()      { negateExtend<1, Dn>(); }
void m68kOpNegxB_Ind()     { negateExtend<1, Ind>(); }
void m68kOpNegxB_PostInc() { negateExtend<1, PostInc>(); }
void m68kOpNegxB_PreDec()  { negateExtend<1, PreDec>(); }
void m68kOpNegxB_Disp()    { negateExtend<1, Disp>(); }
void m68kOpNegxB_Index()   { negateExtend<1, Index>(); }
void m68kOpNegxB_AbsW()    { negateExtend<1, AbsW>(); }
void m68kOpNegxB_AbsL()    { negateExtend<1, AbsL>(); }
void m68kOpNegxW_Dn()      { negateExtend<2, Dn>(); }
void m68kOpNegxW_Ind()     { negateExtend<2, Ind>(); }
void m68kOpNegxW_PostInc() { negateExtend<2, PostInc>(); }
void m68kOpNegxW_PreDec()  { negateExtend<2, PreDec>(); }
void m68kOpNegxW_Disp()    { negateExtend<2, Disp>(); }
void m68kOpNegxW_Index()   { negateExtend<2, Index>(); }
void m68kOpNegxW_AbsW()    { negateExtend<2, AbsW>(); }
void m68kOpNegxW_AbsL()    { negateExtend<2, AbsL>(); }
void m68kOpNegxL_Dn()      { negateExtend<4, Dn>(); }
void m68kOpNegxL_Ind()     { negateExtend<4, Ind>(); }
void m68kOpNegxL_PostInc() { negateExtend<4, PostInc>(); }
void m68kOpNegxL_PreDec()  { negateExtend<4, PreDec>(); }
void m68kOpNegxL_Disp()    { negateExtend<4, Disp>(); }
void m68kOpNegxL_Index()   { negateExtend<4, Index>(); }
void m68kOpNegxL_AbsW()    { negateExtend<4, AbsW>(); }
void m68kOpNegxL_AbsL()    { negateExtend<4, AbsL>(); }

// The template argument is the size of the result, so extend<2> reads a byte and extend<4> reads a
// word.
void m68kOpExtW_Dn() { extend<2>(); }
void m68kOpExtL_Dn() { extend<4>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

const M68kOpDesc CMP_ROWS[] = {
    {m68kOpCmpB_Dn_Dn,      0xB000, 9, 0x8007,   4},
    {m68kOpCmpB_Ind_Dn,     0xB010, 9, 0x8007,   8},
    {m68kOpCmpB_PostInc_Dn, 0xB018, 9, 0x8007,   8},
    {m68kOpCmpB_PreDec_Dn,  0xB020, 9, 0x8007,  10},
    {m68kOpCmpB_Disp_Dn,    0xB028, 9, 0x8007,  12},
    {m68kOpCmpB_Index_Dn,   0xB030, 9, 0x8007,  14},
    {m68kOpCmpB_AbsW_Dn,    0xB038, 9, 0x0000,  12},
    {m68kOpCmpB_AbsL_Dn,    0xB039, 9, 0x0000,  16},
    {m68kOpCmpB_PcDisp_Dn,  0xB03A, 9, 0x0000,  12},
    {m68kOpCmpB_PcIndex_Dn, 0xB03B, 9, 0x0000,  14},
    {m68kOpCmpB_Imm_Dn,     0xB03C, 9, 0x0000,   8},
    {m68kOpCmpW_Dn_Dn,      0xB040, 9, 0x8007,   4},
    {m68kOpCmpW_An_Dn,      0xB048, 9, 0x8007,   4},
    {m68kOpCmpW_Ind_Dn,     0xB050, 9, 0x8007,   8},
    {m68kOpCmpW_PostInc_Dn, 0xB058, 9, 0x8007,   8},
    {m68kOpCmpW_PreDec_Dn,  0xB060, 9, 0x8007,  10},
    {m68kOpCmpW_Disp_Dn,    0xB068, 9, 0x8007,  12},
    {m68kOpCmpW_Index_Dn,   0xB070, 9, 0x8007,  14},
    {m68kOpCmpW_AbsW_Dn,    0xB078, 9, 0x0000,  12},
    {m68kOpCmpW_AbsL_Dn,    0xB079, 9, 0x0000,  16},
    {m68kOpCmpW_PcDisp_Dn,  0xB07A, 9, 0x0000,  12},
    {m68kOpCmpW_PcIndex_Dn, 0xB07B, 9, 0x0000,  14},
    {m68kOpCmpW_Imm_Dn,     0xB07C, 9, 0x0000,   8},
    {m68kOpCmpL_Dn_Dn,      0xB080, 9, 0x8007,   6},
    {m68kOpCmpL_An_Dn,      0xB088, 9, 0x8007,   6},
    {m68kOpCmpL_Ind_Dn,     0xB090, 9, 0x8007,  14},
    {m68kOpCmpL_PostInc_Dn, 0xB098, 9, 0x8007,  14},
    {m68kOpCmpL_PreDec_Dn,  0xB0A0, 9, 0x8007,  16},
    {m68kOpCmpL_Disp_Dn,    0xB0A8, 9, 0x8007,  18},
    {m68kOpCmpL_Index_Dn,   0xB0B0, 9, 0x8007,  20},
    {m68kOpCmpL_AbsW_Dn,    0xB0B8, 9, 0x0000,  18},
    {m68kOpCmpL_AbsL_Dn,    0xB0B9, 9, 0x0000,  22},
    {m68kOpCmpL_PcDisp_Dn,  0xB0BA, 9, 0x0000,  18},
    {m68kOpCmpL_PcIndex_Dn, 0xB0BB, 9, 0x0000,  20},
    {m68kOpCmpL_Imm_Dn,     0xB0BC, 9, 0x0000,  14},
};

// CMPA uses the size code that CMP leaves free, 3 in bits 6-7, and bit 8 tells word (0xB0C0) from
// long (0xB1C0). Bits 9-11 name an address register here.
const M68kOpDesc CMPA_ROWS[] = {
    {m68kOpCmpaW_Dn_An,      0xB0C0, 9, 0x8007,   6},
    {m68kOpCmpaW_An_An,      0xB0C8, 9, 0x8007,   6},
    {m68kOpCmpaW_Ind_An,     0xB0D0, 9, 0x8007,  10},
    {m68kOpCmpaW_PostInc_An, 0xB0D8, 9, 0x8007,  10},
    {m68kOpCmpaW_PreDec_An,  0xB0E0, 9, 0x8007,  12},
    {m68kOpCmpaW_Disp_An,    0xB0E8, 9, 0x8007,  14},
    {m68kOpCmpaW_Index_An,   0xB0F0, 9, 0x8007,  16},
    {m68kOpCmpaW_AbsW_An,    0xB0F8, 9, 0x0000,  12},
    {m68kOpCmpaW_AbsL_An,    0xB0F9, 9, 0x0000,  18},
    {m68kOpCmpaW_PcDisp_An,  0xB0FA, 9, 0x0000,  14},
    {m68kOpCmpaW_PcIndex_An, 0xB0FB, 9, 0x0000,  16},
    {m68kOpCmpaW_Imm_An,     0xB0FC, 9, 0x0000,  10},
    {m68kOpCmpaL_Dn_An,      0xB1C0, 9, 0x8007,   6},
    {m68kOpCmpaL_An_An,      0xB1C8, 9, 0x8007,   6},
    {m68kOpCmpaL_Ind_An,     0xB1D0, 9, 0x8007,  14},
    {m68kOpCmpaL_PostInc_An, 0xB1D8, 9, 0x8007,  14},
    {m68kOpCmpaL_PreDec_An,  0xB1E0, 9, 0x8007,  16},
    {m68kOpCmpaL_Disp_An,    0xB1E8, 9, 0x8007,  18},
    {m68kOpCmpaL_Index_An,   0xB1F0, 9, 0x8007,  20},
    {m68kOpCmpaL_AbsW_An,    0xB1F8, 9, 0x0000,  18},
    {m68kOpCmpaL_AbsL_An,    0xB1F9, 9, 0x0000,  22},
    {m68kOpCmpaL_PcDisp_An,  0xB1FA, 9, 0x0000,  18},
    {m68kOpCmpaL_PcIndex_An, 0xB1FB, 9, 0x0000,  20},
    {m68kOpCmpaL_Imm_An,     0xB1FC, 9, 0x0000,  14},
};

// The shift is 0 because there is just one register field, in bits 0-2; bits 9-11 are part of the
// opcode. The long forms take longer by the extra immediate word, and in memory by the extra
// operand word too.
const M68kOpDesc CMPI_ROWS[] = {
    {m68kOpCmpiB_Imm_Dn,      0x0C00, 0, 0x8007,   8},
    {m68kOpCmpiB_Imm_Ind,     0x0C10, 0, 0x8007,  12},
    {m68kOpCmpiB_Imm_PostInc, 0x0C18, 0, 0x8007,  12},
    {m68kOpCmpiB_Imm_PreDec,  0x0C20, 0, 0x8007,  14},
    {m68kOpCmpiB_Imm_Disp,    0x0C28, 0, 0x8007,  16},
    {m68kOpCmpiB_Imm_Index,   0x0C30, 0, 0x8007,  18},
    {m68kOpCmpiB_Imm_AbsW,    0x0C38, 0, 0x0000,  16},
    {m68kOpCmpiB_Imm_AbsL,    0x0C39, 0, 0x0000,  20},
    {m68kOpCmpiW_Imm_Dn,      0x0C40, 0, 0x8007,   8},
    {m68kOpCmpiW_Imm_Ind,     0x0C50, 0, 0x8007,  12},
    {m68kOpCmpiW_Imm_PostInc, 0x0C58, 0, 0x8007,  12},
    {m68kOpCmpiW_Imm_PreDec,  0x0C60, 0, 0x8007,  14},
    {m68kOpCmpiW_Imm_Disp,    0x0C68, 0, 0x8007,  16},
    {m68kOpCmpiW_Imm_Index,   0x0C70, 0, 0x8007,  18},
    {m68kOpCmpiW_Imm_AbsW,    0x0C78, 0, 0x0000,  16},
    {m68kOpCmpiW_Imm_AbsL,    0x0C79, 0, 0x0000,  20},
    {m68kOpCmpiL_Imm_Dn,      0x0C80, 0, 0x8007,  14},
    {m68kOpCmpiL_Imm_Ind,     0x0C90, 0, 0x8007,  20},
    {m68kOpCmpiL_Imm_PostInc, 0x0C98, 0, 0x8007,  20},
    {m68kOpCmpiL_Imm_PreDec,  0x0CA0, 0, 0x8007,  22},
    {m68kOpCmpiL_Imm_Disp,    0x0CA8, 0, 0x8007,  24},
    {m68kOpCmpiL_Imm_Index,   0x0CB0, 0, 0x8007,  26},
    {m68kOpCmpiL_Imm_AbsW,    0x0CB8, 0, 0x0000,  24},
    {m68kOpCmpiL_Imm_AbsL,    0x0CB9, 0, 0x0000,  28},
};

// These patterns lie among the EOR Dn,<ea> encodings, at the mode value that would mean An. Bits
// 9-11 give Ax and bits 0-2 Ay: CMPM.L (A1)+,(A2)+ is 0xB188 + (2 << 9) + 1 = 0xB589.
const M68kOpDesc CMPM_ROWS[] = {
    {m68kOpCmpmB_PostInc_PostInc, 0xB108, 9, 0x8007,  12},
    {m68kOpCmpmW_PostInc_PostInc, 0xB148, 9, 0x8007,  12},
    {m68kOpCmpmL_PostInc_PostInc, 0xB188, 9, 0x8007,  20},
};

// Size code 3 is missing from this table because 0x4AC0 and up belong to TAS. A long in memory
// costs 4 cycles more than a word, the time of a second bus read, while the register form takes 4
// at each size.
const M68kOpDesc TST_ROWS[] = {
    {m68kOpTstB_Dn,      0x4A00, 0, 0x8007,   4},
    {m68kOpTstB_Ind,     0x4A10, 0, 0x8007,   8},
    {m68kOpTstB_PostInc, 0x4A18, 0, 0x8007,   8},
    {m68kOpTstB_PreDec,  0x4A20, 0, 0x8007,  10},
    {m68kOpTstB_Disp,    0x4A28, 0, 0x8007,  12},
    {m68kOpTstB_Index,   0x4A30, 0, 0x8007,  14},
    {m68kOpTstB_AbsW,    0x4A38, 0, 0x0000,  12},
    {m68kOpTstB_AbsL,    0x4A39, 0, 0x0000,  16},
    {m68kOpTstW_Dn,      0x4A40, 0, 0x8007,   4},
    {m68kOpTstW_Ind,     0x4A50, 0, 0x8007,   8},
    {m68kOpTstW_PostInc, 0x4A58, 0, 0x8007,   8},
    {m68kOpTstW_PreDec,  0x4A60, 0, 0x8007,  10},
    {m68kOpTstW_Disp,    0x4A68, 0, 0x8007,  12},
    {m68kOpTstW_Index,   0x4A70, 0, 0x8007,  14},
    {m68kOpTstW_AbsW,    0x4A78, 0, 0x0000,  12},
    {m68kOpTstW_AbsL,    0x4A79, 0, 0x0000,  16},
    {m68kOpTstL_Dn,      0x4A80, 0, 0x8007,   4},
    {m68kOpTstL_Ind,     0x4A90, 0, 0x8007,  12},
    {m68kOpTstL_PostInc, 0x4A98, 0, 0x8007,  12},
    {m68kOpTstL_PreDec,  0x4AA0, 0, 0x8007,  14},
    {m68kOpTstL_Disp,    0x4AA8, 0, 0x8007,  16},
    {m68kOpTstL_Index,   0x4AB0, 0, 0x8007,  18},
    {m68kOpTstL_AbsW,    0x4AB8, 0, 0x0000,  16},
    {m68kOpTstL_AbsL,    0x4AB9, 0, 0x0000,  20},
};

// Bits 6-7 step through the three sizes, 0x4200, 0x4240 and 0x4280. In memory the long forms take
// 8 cycles more than the word forms, in a register 2 more.
const M68kOpDesc CLR_ROWS[] = {
    {m68kOpClrB_Dn,      0x4200, 0, 0x8007,   4},
    {m68kOpClrB_Ind,     0x4210, 0, 0x8007,  12},
    {m68kOpClrB_PostInc, 0x4218, 0, 0x8007,  12},
    {m68kOpClrB_PreDec,  0x4220, 0, 0x8007,  14},
    {m68kOpClrB_Disp,    0x4228, 0, 0x8007,  16},
    {m68kOpClrB_Index,   0x4230, 0, 0x8007,  18},
    {m68kOpClrB_AbsW,    0x4238, 0, 0x0000,  16},
    {m68kOpClrB_AbsL,    0x4239, 0, 0x0000,  20},
    {m68kOpClrW_Dn,      0x4240, 0, 0x8007,   4},
    {m68kOpClrW_Ind,     0x4250, 0, 0x8007,  12},
    {m68kOpClrW_PostInc, 0x4258, 0, 0x8007,  12},
    {m68kOpClrW_PreDec,  0x4260, 0, 0x8007,  14},
    {m68kOpClrW_Disp,    0x4268, 0, 0x8007,  16},
    {m68kOpClrW_Index,   0x4270, 0, 0x8007,  18},
    {m68kOpClrW_AbsW,    0x4278, 0, 0x0000,  16},
    {m68kOpClrW_AbsL,    0x4279, 0, 0x0000,  20},
    {m68kOpClrL_Dn,      0x4280, 0, 0x8007,   6},
    {m68kOpClrL_Ind,     0x4290, 0, 0x8007,  20},
    {m68kOpClrL_PostInc, 0x4298, 0, 0x8007,  20},
    {m68kOpClrL_PreDec,  0x42A0, 0, 0x8007,  22},
    {m68kOpClrL_Disp,    0x42A8, 0, 0x8007,  24},
    {m68kOpClrL_Index,   0x42B0, 0, 0x8007,  26},
    {m68kOpClrL_AbsW,    0x42B8, 0, 0x0000,  24},
    {m68kOpClrL_AbsL,    0x42B9, 0, 0x0000,  28},
};

// The patterns stop below 0x44C0, since size code 3 in this range encodes MOVE to CCR.
const M68kOpDesc NEG_ROWS[] = {
    {m68kOpNegB_Dn,      0x4400, 0, 0x8007,   4},
    {m68kOpNegB_Ind,     0x4410, 0, 0x8007,  12},
    {m68kOpNegB_PostInc, 0x4418, 0, 0x8007,  12},
    {m68kOpNegB_PreDec,  0x4420, 0, 0x8007,  14},
    {m68kOpNegB_Disp,    0x4428, 0, 0x8007,  16},
    {m68kOpNegB_Index,   0x4430, 0, 0x8007,  18},
    {m68kOpNegB_AbsW,    0x4438, 0, 0x0000,  16},
    {m68kOpNegB_AbsL,    0x4439, 0, 0x0000,  20},
    {m68kOpNegW_Dn,      0x4440, 0, 0x8007,   4},
    {m68kOpNegW_Ind,     0x4450, 0, 0x8007,  12},
    {m68kOpNegW_PostInc, 0x4458, 0, 0x8007,  12},
    {m68kOpNegW_PreDec,  0x4460, 0, 0x8007,  14},
    {m68kOpNegW_Disp,    0x4468, 0, 0x8007,  16},
    {m68kOpNegW_Index,   0x4470, 0, 0x8007,  18},
    {m68kOpNegW_AbsW,    0x4478, 0, 0x0000,  16},
    {m68kOpNegW_AbsL,    0x4479, 0, 0x0000,  20},
    {m68kOpNegL_Dn,      0x4480, 0, 0x8007,   6},
    {m68kOpNegL_Ind,     0x4490, 0, 0x8007,  20},
    {m68kOpNegL_PostInc, 0x4498, 0, 0x8007,  20},
    {m68kOpNegL_PreDec,  0x44A0, 0, 0x8007,  22},
    {m68kOpNegL_Disp,    0x44A8, 0, 0x8007,  24},
    {m68kOpNegL_Index,   0x44B0, 0, 0x8007,  26},
    {m68kOpNegL_AbsW,    0x44B8, 0, 0x0000,  24},
    {m68kOpNegL_AbsL,    0x44B9, 0, 0x0000,  28},
};

// Row for row the times equal those of NEG, so taking in X costs nothing extra. Size code 3, from
// 0x40C0, is MOVE from SR and has no row here.
const M68kOpDesc NEGX_ROWS[] = {
    {m68kOpNegxB_Dn,      0x4000, 0, 0x8007,   4},
    {m68kOpNegxB_Ind,     0x4010, 0, 0x8007,  12},
    {m68kOpNegxB_PostInc, 0x4018, 0, 0x8007,  12},
    {m68kOpNegxB_PreDec,  0x4020, 0, 0x8007,  14},
    {m68kOpNegxB_Disp,    0x4028, 0, 0x8007,  16},
    {m68kOpNegxB_Index,   0x4030, 0, 0x8007,  18},
    {m68kOpNegxB_AbsW,    0x4038, 0, 0x0000,  16},
    {m68kOpNegxB_AbsL,    0x4039, 0, 0x0000,  20},
    {m68kOpNegxW_Dn,      0x4040, 0, 0x8007,   4},
    {m68kOpNegxW_Ind,     0x4050, 0, 0x8007,  12},
    {m68kOpNegxW_PostInc, 0x4058, 0, 0x8007,  12},
    {m68kOpNegxW_PreDec,  0x4060, 0, 0x8007,  14},
    {m68kOpNegxW_Disp,    0x4068, 0, 0x8007,  16},
    {m68kOpNegxW_Index,   0x4070, 0, 0x8007,  18},
    {m68kOpNegxW_AbsW,    0x4078, 0, 0x0000,  16},
    {m68kOpNegxW_AbsL,    0x4079, 0, 0x0000,  20},
    {m68kOpNegxL_Dn,      0x4080, 0, 0x8007,   6},
    {m68kOpNegxL_Ind,     0x4090, 0, 0x8007,  20},
    {m68kOpNegxL_PostInc, 0x4098, 0, 0x8007,  20},
    {m68kOpNegxL_PreDec,  0x40A0, 0, 0x8007,  22},
    {m68kOpNegxL_Disp,    0x40A8, 0, 0x8007,  24},
    {m68kOpNegxL_Index,   0x40B0, 0, 0x8007,  26},
    {m68kOpNegxL_AbsW,    0x40B8, 0, 0x0000,  24},
    {m68kOpNegxL_AbsL,    0x40B9, 0, 0x0000,  28},
};

// Bit 6 selects the result size. Only mode 0 may be covered, because the same upper bits with a
// memory mode, such as 0x4890, encode MOVEM.
const M68kOpDesc EXT_ROWS[] = {
    {m68kOpExtW_Dn, 0x4880, 0, 0x8007,   4},
    {m68kOpExtL_Dn, 0x48C0, 0, 0x8007,   4},
};

}  // namespace

// Only the array is passed, with no row count beside it, so adding a row to a table leaves no
// number here to keep in step.
const M68kOpRowGroup M68K_ROWS_CMP = m68kRowGroup(CMP_ROWS);
const M68kOpRowGroup M68K_ROWS_CMPA = m68kRowGroup(CMPA_ROWS);
const M68kOpRowGroup M68K_ROWS_CMPI = m68kRowGroup(CMPI_ROWS);
const M68kOpRowGroup M68K_ROWS_CMPM = m68kRowGroup(CMPM_ROWS);
const M68kOpRowGroup M68K_ROWS_TST = m68kRowGroup(TST_ROWS);
const M68kOpRowGroup M68K_ROWS_CLR = m68kRowGroup(CLR_ROWS);
const M68kOpRowGroup M68K_ROWS_NEG = m68kRowGroup(NEG_ROWS);
const M68kOpRowGroup M68K_ROWS_NEGX = m68kRowGroup(NEGX_ROWS);
// An instruction needs its handler, a row in its table and a group like these; a handler without a
// row has no opcode pattern attached to it here.
const M68kOpRowGroup M68K_ROWS_EXT = m68kRowGroup(EXT_ROWS);
