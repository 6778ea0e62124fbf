// 68000 bitwise logic: AND, OR, EOR between a data register and an effective address, their
// immediate forms ANDI, ORI, EORI, and NOT. All set N and Z from the result and clear V and C
// (the move rule); X is never touched. Each form takes the fixed time of its row.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// Selects the operation at compile time. It is passed as a template argument, so combine settles
// the choice separately in each instantiation and no handler tests it at run time. NOT has no
// entry because it takes one operand and goes through complemented instead.
enum class Logic : uint8_t { And, Or, Eor };
// These constants let the handler lines write logicToDn<And, ...> without the Logic:: prefix. The
// capitals matter: lower-case "and" and "or" are operator tokens in C++ and can't be used as
// names. The names share the file's scope with the M68kMode enumerators brought in above, so a new
// constant must not clash with a mode name.
constexpr Logic And = Logic::And;
constexpr Logic Or = Logic::Or;
constexpr Logic Eor = Logic::Eor;

// The arithmetic core shared by the two-operand forms. It is handed to the operand helpers as a
// function template argument, so its signature must stay two uint32_t in and one uint32_t out.
// AND, OR and EOR give the same result with a and b swapped, so it doesn't matter here which one
// came from the destination; a non-commutative operation added to this function would depend on
// it.
template <Logic Op, int S>
inline uint32_t combine(uint32_t a, uint32_t b)
{
    // No mask is needed, unlike in complemented: if the bits above the operand size are clear in
    // both a and b, none of the three operations can set one. For bytes 0x81 and 0xF0, And gives
    // 0x80, Or gives 0xF1 and Eor gives 0x71. Anything that is neither And nor Or falls through to
    // exclusive or, so a further Logic value would need its own branch.
    const uint32_t r = Op == And ? (a & b) : Op == Or ? (a | b) : (a ^ b);
    // The flags are set from the result while it is still being computed, before the calling
    // helper has a value to store. S decides which bit is the sign: 0x80 is negative as a byte but
    // positive as a word. In the byte example above, 0x80 and 0xF1 set N and 0x71 clears it; 0x0F
    // and 0xF0 under And give 0, which sets Z.
    m68kSetMoveFlags<S>(r);
    return r;
}

// For the direction where the data register is both the second operand and the destination. Src
// may be a mode that can only be read, such as Imm or PcDisp, because nothing is written back
// through it.
template <Logic Op, int S, M68kMode Src>
void logicToDn() { m68kBinaryToDn<S, Src, combine<Op, S>>(); }

// Dn,<ea>, and EOR Dx,Dy.
template <Logic Op, int S, M68kMode Dst>
void logicToEa() { m68kBinaryDnToEa<S, Dst, combine<Op, S>>(); }

// The 68000 places the immediate directly after the opcode word, ahead of any extension words the
// destination needs. For ANDI.W #imm,(d16,An) the stream is opcode, immediate, displacement, so
// taking the displacement first would swap the two values. A byte immediate still occupies a whole
// word, with the value in its low half.
template <Logic Op, int S, M68kMode Dst>
void logicImmediate() { m68kBinaryImmToEa<S, Dst, combine<Op, S>>(); }

// The one-operand counterpart of combine, passed to m68kUnaryOnEa in the same way. It returns the
// value to write back and sets the flags on the way, so the two can't disagree.
template <int S>
uint32_t complemented(uint32_t value)
{
    // Inverting a 32-bit variable also turns the unused upper bits to ones, so the result is cut
    // back to the operand size. For the byte 0x0F, ~value is 0xFFFFFFF0 and the mask leaves 0xF0.
    // For the byte 0xFF it leaves 0, whereas without the mask 0xFFFFFF00 would remain and would no
    // longer be a zero value.
    const uint32_t r = ~value & M68kSize<S>::mask;
    m68kSetMoveFlags<S>(r);
    return r;
}

// M is source and destination at once: NOT reads the operand and writes the result back to the
// same place. For PostInc and PreDec, the instruction therefore moves the address register once,
// not once for the read and again for the write.
template <int S, M68kMode M>
void complement() { m68kUnaryOnEa<S, M, complemented<S>>(); }

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpAndB_Dn_Dn()      { logicToDn<And, 1, Dn>(); }
// In the handler names the source mode comes before the destination, and B, W or L matches the
// template size 1, 2 or 4 in bytes. The functions take no arguments and return nothing, so they
// share one type and can sit in the same descriptor tables. For that reason the compiler can't
// notice a handler whose name, template arguments and table pattern disagree; the three have to be
// kept in step by hand.
void m68kOpAndB_Ind_Dn()     { logicToDn<And, 1, Ind>(); }
void m68kOpAndB_PostInc_Dn() { logicToDn<And, 1, PostInc>(); }
void m68kOpAndB_PreDec_Dn()  { logicToDn<And, 1, PreDec>(); }
void m68kOpAndB_Disp_Dn()    { logicToDn<And, 1, Disp>(); }
void m68kOpAndB_Index_Dn()   { logicToDn<And, 1, Index>(); }
void m68kOpAndB_AbsW_Dn()    { logicToDn<And, 1, AbsW>(); }
void m68kOpAndB_AbsL_Dn()    { logicToDn<And, 1, AbsL>(); }
// The PC-relative modes and Imm appear only as sources. The 68000 doesn't allow them as
// destinations for these instructions, so they have a ToDn handler but no ToEa one.
void m68kOpAndB_PcDisp_Dn()  { logicToDn<And, 1, PcDisp>(); }
void m68kOpAndB_PcIndex_Dn() { logicToDn<And, 1, PcIndex>(); }
void m68kOpAndB_Imm_Dn()     { logicToDn<And, 1, Imm>(); }
// The memory-destination direction, in which the data register is only read. There is no And
// handler with a Dn destination here: register to register is encoded in the other direction and
// served by m68kOpAndB_Dn_Dn. The 68000 uses the opcodes that would express it in this direction
// for other instructions, among them ABCD.
void m68kOpAndB_Dn_Ind()     { logicToEa<And, 1, Ind>(); }
void m68kOpAndB_Dn_PostInc() { logicToEa<And, 1, PostInc>(); }
void m68kOpAndB_Dn_PreDec()  { logicToEa<And, 1, PreDec>(); }
void m68kOpAndB_Dn_Disp()    { logicToEa<And, 1, Disp>(); }
void m68kOpAndB_Dn_Index()   { logicToEa<And, 1, Index>(); }
void m68kOpAndB_Dn_AbsW()    { logicToEa<And, 1, AbsW>(); }
void m68kOpAndB_Dn_AbsL()    { logicToEa<And, 1, AbsL>(); }
// The word group repeats the byte group with size 2, so the sign is taken from bit 15 rather than
// bit 7. The operation itself is unchanged.
void m68kOpAndW_Dn_Dn()      { logicToDn<And, 2, Dn>(); }
void m68kOpAndW_Ind_Dn()     { logicToDn<And, 2, Ind>(); }
void m68kOpAndW_PostInc_Dn() { logicToDn<And, 2, PostInc>(); }
void m68kOpAndW_PreDec_Dn()  { logicToDn<And, 2, PreDec>(); }
void m68kOpAndW_Disp_Dn()    { logicToDn<And, 2, Disp>(); }
void m68kOpAndW_Index_Dn()   { logicToDn<And, 2, Index>(); }
void m68kOpAndW_AbsW_Dn()    { logicToDn<And, 2, AbsW>(); }
void m68kOpAndW_AbsL_Dn()    { logicToDn<And, 2, AbsL>(); }
void m68kOpAndW_PcDisp_Dn()  { logicToDn<And, 2, PcDisp>(); }
void m68kOpAndW_PcIndex_Dn() { logicToDn<And, 2, PcIndex>(); }
void m68kOpAndW_Imm_Dn()     { logicToDn<And, 2, Imm>(); }
void m68kOpAndW_Dn_Ind()     { logicToEa<And, 2, Ind>(); }
void m68kOpAndW_Dn_PostInc() { logicToEa<And, 2, PostInc>(); }
void m68kOpAndW_Dn_PreDec()  { logicToEa<And, 2, PreDec>(); }
void m68kOpAndW_Dn_Disp()    { logicToEa<And, 2, Disp>(); }
void m68kOpAndW_Dn_Index()   { logicToEa<And, 2, Index>(); }
void m68kOpAndW_Dn_AbsW()    { logicToEa<And, 2, AbsW>(); }
void m68kOpAndW_Dn_AbsL()    { logicToEa<And, 2, AbsL>(); }
// Long forms work on the full 32 bits, with the sign in bit 31. They pass through the same
// templates as the smaller sizes; what differs outside the arithmetic is the cost in the rows,
// since the 68000 moves a long to or from memory as two 16-bit transfers.
void m68kOpAndL_Dn_Dn()      { logicToDn<And, 4, Dn>(); }
void m68kOpAndL_Ind_Dn()     { logicToDn<And, 4, Ind>(); }
void m68kOpAndL_PostInc_Dn() { logicToDn<And, 4, PostInc>(); }
void m68kOpAndL_PreDec_Dn()  { logicToDn<And, 4, PreDec>(); }
void m68kOpAndL_Disp_Dn()    { logicToDn<And, 4, Disp>(); }
void m68kOpAndL_Index_Dn()   { logicToDn<And, 4, Index>(); }
void m68kOpAndL_AbsW_Dn()    { logicToDn<And, 4, AbsW>(); }
void m68kOpAndL_AbsL_Dn()    { logicToDn<And, 4, AbsL>(); }
void m68kOpAndL_PcDisp_Dn()  { logicToDn<And, 4, PcDisp>(); }
void m68kOpAndL_PcIndex_Dn() { logicToDn<And, 4, PcIndex>(); }
// An immediate AND to a data register has two encodings: this one, with the immediate as an
// ordinary source mode, and ANDI with a Dn destination. Both end in combine<And, 4> and so give
// the same result and flags, but they decode from different patterns, 0xC0BC here and 0x0280
// there, and neither can stand in for the other's row.
void m68kOpAndL_Imm_Dn()     { logicToDn<And, 4, Imm>(); }
void m68kOpAndL_Dn_Ind()     { logicToEa<And, 4, Ind>(); }
void m68kOpAndL_Dn_PostInc() { logicToEa<And, 4, PostInc>(); }
void m68kOpAndL_Dn_PreDec()  { logicToEa<And, 4, PreDec>(); }
void m68kOpAndL_Dn_Disp()    { logicToEa<And, 4, Disp>(); }
void m68kOpAndL_Dn_Index()   { logicToEa<And, 4, Index>(); }
void m68kOpAndL_Dn_AbsW()    { logicToEa<And, 4, AbsW>(); }
void m68kOpAndL_Dn_AbsL()    { logicToEa<And, 4, AbsL>(); }

// OR offers the same modes in the same two directions as AND, so this block mirrors the one above
// with Or in place of And. A change to the set of modes in one block probably concerns the other
// too, along with its table.
void m68kOpOrB_Dn_Dn()      { logicToDn<Or, 1, Dn>(); }
void m68kOpOrB_Ind_Dn()     { logicToDn<Or, 1, Ind>(); }
void m68kOpOrB_PostInc_Dn() { logicToDn<Or, 1, PostInc>(); }
void m68kOpOrB_PreDec_Dn()  { logicToDn<Or, 1, PreDec>(); }
void m68kOpOrB_Disp_Dn()    { logicToDn<Or, 1, Disp>(); }
void m68kOpOrB_Index_Dn()   { logicToDn<Or, 1, Index>(); }
void m68kOpOrB_AbsW_Dn()    { logicToDn<Or, 1, AbsW>(); }
void m68kOpOrB_AbsL_Dn()    { logicToDn<Or, 1, AbsL>(); }
void m68kOpOrB_PcDisp_Dn()  { logicToDn<Or, 1, PcDisp>(); }
void m68kOpOrB_PcIndex_Dn() { logicToDn<Or, 1, PcIndex>(); }
void m68kOpOrB_Imm_Dn()     { logicToDn<Or, 1, Imm>(); }
// As with AND, no Dn destination is listed in this direction, because the 68000 gives those
// opcodes to other instructions, SBCD among them.
void m68kOpOrB_Dn_Ind()     { logicToEa<Or, 1, Ind>(); }
void m68kOpOrB_Dn_PostInc() { logicToEa<Or, 1, PostInc>(); }
void m68kOpOrB_Dn_PreDec()  { logicToEa<Or, 1, PreDec>(); }
void m68kOpOrB_Dn_Disp()    { logicToEa<Or, 1, Disp>(); }
void m68kOpOrB_Dn_Index()   { logicToEa<Or, 1, Index>(); }
void m68kOpOrB_Dn_AbsW()    { logicToEa<Or, 1, AbsW>(); }
void m68kOpOrB_Dn_AbsL()    { logicToEa<Or, 1, AbsL>(); }
// Word OR. A result such as 0x7F00 | 0x8000 = 0xFF00 sets N from bit 15, while the low byte being
// zero has no effect on Z because the whole word is tested.
void m68kOpOrW_Dn_Dn()      { logicToDn<Or, 2, Dn>(); }
void m68kOpOrW_Ind_Dn()     { logicToDn<Or, 2, Ind>(); }
void m68kOpOrW_PostInc_Dn() { logicToDn<Or, 2, PostInc>(); }
void m68kOpOrW_PreDec_Dn()  { logicToDn<Or, 2, PreDec>(); }
void m68kOpOrW_Disp_Dn()    { logicToDn<Or, 2, Disp>(); }
void m68kOpOrW_Index_Dn()   { logicToDn<Or, 2, Index>(); }
void m68kOpOrW_AbsW_Dn()    { logicToDn<Or, 2, AbsW>(); }
void m68kOpOrW_AbsL_Dn()    { logicToDn<Or, 2, AbsL>(); }
void m68kOpOrW_PcDisp_Dn()  { logicToDn<Or, 2, PcDisp>(); }
void m68kOpOrW_PcIndex_Dn() { logicToDn<Or, 2, PcIndex>(); }
void m68kOpOrW_Imm_Dn()     { logicToDn<Or, 2, Imm>(); }
void m68kOpOrW_Dn_Ind()     { logicToEa<Or, 2, Ind>(); }
void m68kOpOrW_Dn_PostInc() { logicToEa<Or, 2, PostInc>(); }
void m68kOpOrW_Dn_PreDec()  { logicToEa<Or, 2, PreDec>(); }
void m68kOpOrW_Dn_Disp()    { logicToEa<Or, 2, Disp>(); }
void m68kOpOrW_Dn_Index()   { logicToEa<Or, 2, Index>(); }
void m68kOpOrW_Dn_AbsW()    { logicToEa<Or, 2, AbsW>(); }
void m68kOpOrW_Dn_AbsL()    { logicToEa<Or, 2, AbsL>(); }
// Long OR. Testing two longs for both being zero is a typical use: the result is 0, and Z set,
// only if neither operand has a bit set.
void m68kOpOrL_Dn_Dn()      { logicToDn<Or, 4, Dn>(); }
void m68kOpOrL_Ind_Dn()     { logicToDn<Or, 4, Ind>(); }
void m68kOpOrL_PostInc_Dn() { logicToDn<Or, 4, PostInc>(); }
void m68kOpOrL_PreDec_Dn()  { logicToDn<Or, 4, PreDec>(); }
void m68kOpOrL_Disp_Dn()    { logicToDn<Or, 4, Disp>(); }
void m68kOpOrL_Index_Dn()   { logicToDn<Or, 4, Index>(); }
void m68kOpOrL_AbsW_Dn()    { logicToDn<Or, 4, AbsW>(); }
void m68kOpOrL_AbsL_Dn()    { logicToDn<Or, 4, AbsL>(); }
void m68kOpOrL_PcDisp_Dn()  { logicToDn<Or, 4, PcDisp>(); }
void m68kOpOrL_PcIndex_Dn() { logicToDn<Or, 4, PcIndex>(); }
void m68kOpOrL_Imm_Dn()     { logicToDn<Or, 4, Imm>(); }
void m68kOpOrL_Dn_Ind()     { logicToEa<Or, 4, Ind>(); }
void m68kOpOrL_Dn_PostInc() { logicToEa<Or, 4, PostInc>(); }
void m68kOpOrL_Dn_PreDec()  { logicToEa<Or, 4, PreDec>(); }
void m68kOpOrL_Dn_Disp()    { logicToEa<Or, 4, Disp>(); }
void m68kOpOrL_Dn_Index()   { logicToEa<Or, 4, Index>(); }
void m68kOpOrL_Dn_AbsW()    { logicToEa<Or, 4, AbsW>(); }
void m68kOpOrL_Dn_AbsL()    { logicToEa<Or, 4, AbsL>(); }

// EOR has only the direction from the register to the effective address, so even the register form
// goes through logicToEa with Dn as its destination mode. The roles of the two register fields are
// therefore the reverse of AND and OR: the field at bit 9 is the source and the low three bits
// name the destination. Calling logicToDn here would write the wrong register.
void m68kOpEorB_Dn_Dn()      { logicToEa<Eor, 1, Dn>(); }
void m68kOpEorB_Dn_Ind()     { logicToEa<Eor, 1, Ind>(); }
void m68kOpEorB_Dn_PostInc() { logicToEa<Eor, 1, PostInc>(); }
void m68kOpEorB_Dn_PreDec()  { logicToEa<Eor, 1, PreDec>(); }
void m68kOpEorB_Dn_Disp()    { logicToEa<Eor, 1, Disp>(); }
void m68kOpEorB_Dn_Index()   { logicToEa<Eor, 1, Index>(); }
void m68kOpEorB_Dn_AbsW()    { logicToEa<Eor, 1, AbsW>(); }
void m68kOpEorB_Dn_AbsL()    { logicToEa<Eor, 1, AbsL>(); }
// There are no PC-relative or immediate sources for EOR at any size, since its source is always
// the data register. An exclusive or with a constant is done with EORI. EOR of a register with
// itself gives 0 and sets Z.
void m68kOpEorW_Dn_Dn()      { logicToEa<Eor, 2, Dn>(); }
void m68kOpEorW_Dn_Ind()     { logicToEa<Eor, 2, Ind>(); }
void m68kOpEorW_Dn_PostInc() { logicToEa<Eor, 2, PostInc>(); }
void m68kOpEorW_Dn_PreDec()  { logicToEa<Eor, 2, PreDec>(); }
void m68kOpEorW_Dn_Disp()    { logicToEa<Eor, 2, Disp>(); }
void m68kOpEorW_Dn_Index()   { logicToEa<Eor, 2, Index>(); }
void m68kOpEorW_Dn_AbsW()    { logicToEa<Eor, 2, AbsW>(); }
void m68kOpEorW_Dn_AbsL()    { logicToEa<Eor, 2, AbsL>(); }
void m68kOpEorL_Dn_Dn()      { logicToEa<Eor, 4, Dn>(); }
void m68kOpEorL_Dn_Ind()     { logicToEa<Eor, 4, Ind>(); }
void m68kOpEorL_Dn_PostInc() { logicToEa<Eor, 4, PostInc>(); }
void m68kOpEorL_Dn_PreDec()  { logicToEa<Eor, 4, PreDec>(); }
void m68kOpEorL_Dn_Disp()    { logicToEa<Eor, 4, Disp>(); }
void m68kOpEorL_Dn_Index()   { logicToEa<Eor, 4, Index>(); }
void m68kOpEorL_Dn_AbsW()    { logicToEa<Eor, 4, AbsW>(); }
void m68kOpEorL_Dn_AbsL()    { logicToEa<Eor, 4, AbsL>(); }

// The immediate forms use mode Dn through the same template as the memory modes, so the register
// needs no special case here. The destination has to be writable, which leaves out the PC-relative
// and immediate modes. ANDI to CCR and to SR look like an immediate destination in the encoding
// but are separate instructions and are not among these handlers.
void m68kOpAndiB_Imm_Dn()      { logicImmediate<And, 1, Dn>(); }
void m68kOpAndiB_Imm_Ind()     { logicImmediate<And, 1, Ind>(); }
void m68kOpAndiB_Imm_PostInc() { logicImmediate<And, 1, PostInc>(); }
void m68kOpAndiB_Imm_PreDec()  { logicImmediate<And, 1, PreDec>(); }
void m68kOpAndiB_Imm_Disp()    { logicImmediate<And, 1, Disp>(); }
void m68kOpAndiB_Imm_Index()   { logicImmediate<And, 1, Index>(); }
void m68kOpAndiB_Imm_AbsW()    { logicImmediate<And, 1, AbsW>(); }
void m68kOpAndiB_Imm_AbsL()    { logicImmediate<And, 1, AbsL>(); }
void m68kOpAndiW_Imm_Dn()      { logicImmediate<And, 2, Dn>(); }
void m68kOpAndiW_Imm_Ind()     { logicImmediate<And, 2, Ind>(); }
void m68kOpAndiW_Imm_PostInc() { logicImmediate<And, 2, PostInc>(); }
void m68kOpAndiW_Imm_PreDec()  { logicImmediate<And, 2, PreDec>(); }
void m68kOpAndiW_Imm_Disp()    { logicImmediate<And, 2, Disp>(); }
void m68kOpAndiW_Imm_Index()   { logicImmediate<And, 2, Index>(); }
void m68kOpAndiW_Imm_AbsW()    { logicImmediate<And, 2, AbsW>(); }
void m68kOpAndiW_Imm_AbsL()    { logicImmediate<And, 2, AbsL>(); }
void m68kOpAndiL_Imm_Dn()      { logicImmediate<And, 4, Dn>(); }
void m68kOpAndiL_Imm_Ind()     { logicImmediate<And, 4, Ind>(); }
void m68kOpAndiL_Imm_PostInc() { logicImmediate<And, 4, PostInc>(); }
void m68kOpAndiL_Imm_PreDec()  { logicImmediate<And, 4, PreDec>(); }
void m68kOpAndiL_Imm_Disp()    { logicImmediate<And, 4, Disp>(); }
void m68kOpAndiL_Imm_Index()   { logicImmediate<And, 4, Index>(); }
void m68kOpAndiL_Imm_AbsW()    { logicImmediate<And, 4, AbsW>(); }
void m68kOpAndiL_Imm_AbsL()    { logicImmediate<And, 4, AbsL>(); }

// EORI inverts exactly the bits that are one in the immediate. With an immediate of 0xFF on the
// byte 0x0F the result is 0xF0, the same value and the same flags as NOT.B would give.
void m68kOpEoriB_Imm_Dn()      { logicImmediate<Eor, 1, Dn>(); }
void m68kOpEoriB_Imm_Ind()     { logicImmediate<Eor, 1, Ind>(); }
void m68kOpEoriB_Imm_PostInc() { logicImmediate<Eor, 1, PostInc>(); }
void m68kOpEoriB_Imm_PreDec()  { logicImmediate<Eor, 1, PreDec>(); }
void m68kOpEoriB_Imm_Disp()    { logicImmediate<Eor, 1, Disp>(); }
void m68kOpEoriB_Imm_Index()   { logicImmediate<Eor, 1, Index>(); }
void m68kOpEoriB_Imm_AbsW()    { logicImmediate<Eor, 1, AbsW>(); }
void m68kOpEoriB_Imm_AbsL()    { logicImmediate<Eor, 1, AbsL>(); }
void m68kOpEoriW_Imm_Dn()      { logicImmediate<Eor, 2, Dn>(); }
void m68kOpEoriW_Imm_Ind()     { logicImmediate<Eor, 2, Ind>(); }
void m68kOpEoriW_Imm_PostInc() { logicImmediate<Eor, 2, PostInc>(); }
void m68kOpEoriW_Imm_PreDec()  { logicImmediate<Eor, 2, PreDec>(); }
void m68kOpEoriW_Imm_Disp()    { logicImmediate<Eor, 2, Disp>(); }
void m68kOpEoriW_Imm_Index()   { logicImmediate<Eor, 2, Index>(); }
void m68kOpEoriW_Imm_AbsW()    { logicImmediate<Eor, 2, AbsW>(); }
void m68kOpEoriW_Imm_AbsL()    { logicImmediate<Eor, 2, AbsL>(); }
void m68kOpEoriL_Imm_Dn()      { logicImmediate<Eor, 4, Dn>(); }
void m68kOpEoriL_Imm_Ind()     { logicImmediate<Eor, 4, Ind>(); }
void m68kOpEoriL_Imm_PostInc() { logicImmediate<Eor, 4, PostInc>(); }
void m68kOpEoriL_Imm_PreDec()  { logicImmediate<Eor, 4, PreDec>(); }
void m68kOpEoriL_Imm_Disp()    { logicImmediate<Eor, 4, Disp>(); }
void m68kOpEoriL_Imm_Index()   { logicImmediate<Eor, 4, Index>(); }
void m68kOpEoriL_Imm_AbsW()    { logicImmediate<Eor, 4, AbsW>(); }
void m68kOpEoriL_Imm_AbsL()    { logicImmediate<Eor, 4, AbsL>(); }

// ORI with an immediate of 0 leaves the operand's value as it was but is not without effect: the
// result still passes through combine, so N and Z are set from it and V and C are cleared. For a
// memory destination it is still a read followed by a write.
void m68kOpOriB_Imm_Dn()      { logicImmediate<Or, 1, Dn>(); }
void m68kOpOriB_Imm_Ind()     { logicImmediate<Or, 1, Ind>(); }
void m68kOpOriB_Imm_PostInc() { logicImmediate<Or, 1, PostInc>(); }
void m68kOpOriB_Imm_PreDec()  { logicImmediate<Or, 1, PreDec>(); }
void m68kOpOriB_Imm_Disp()    { logicImmediate<Or, 1, Disp>(); }
void m68kOpOriB_Imm_Index()   { logicImmediate<Or, 1, Index>(); }
void m68kOpOriB_Imm_AbsW()    { logicImmediate<Or, 1, AbsW>(); }
void m68kOpOriB_Imm_AbsL()    { logicImmediate<Or, 1, AbsL>(); }
void m68kOpOriW_Imm_Dn()      { logicImmediate<Or, 2, Dn>(); }
void m68kOpOriW_Imm_Ind()     { logicImmediate<Or, 2, Ind>(); }
void m68kOpOriW_Imm_PostInc() { logicImmediate<Or, 2, PostInc>(); }
void m68kOpOriW_Imm_PreDec()  { logicImmediate<Or, 2, PreDec>(); }
void m68kOpOriW_Imm_Disp()    { logicImmediate<Or, 2, Disp>(); }
void m68kOpOriW_Imm_Index()   { logicImmediate<Or, 2, Index>(); }
void m68kOpOriW_Imm_AbsW()    { logicImmediate<Or, 2, AbsW>(); }
void m68kOpOriW_Imm_AbsL()    { logicImmediate<Or, 2, AbsL>(); }
void m68kOpOriL_Imm_Dn()      { logicImmediate<Or, 4, Dn>(); }
void m68kOpOriL_Imm_Ind()     { logicImmediate<Or, 4, Ind>(); }
void m68kOpOriL_Imm_PostInc() { logicImmediate<Or, 4, PostInc>(); }
void m68kOpOriL_Imm_PreDec()  { logicImmediate<Or, 4, PreDec>(); }
void m68kOpOriL_Imm_Disp()    { logicImmediate<Or, 4, Disp>(); }
void m68kOpOriL_Imm_Index()   { logicImmediate<Or, 4, Index>(); }
void m68kOpOriL_Imm_AbsW()    { logicImmediate<Or, 4, AbsW>(); }
void m68kOpOriL_Imm_AbsL()    { logicImmediate<Or, 4, AbsL>(); }

// NOT has one operand, so the handler names carry a single mode, and the modes are the writable
// ones. Applying the same form twice to one location restores its value, while the flags reflect
// the second result.
void m68kOpNotB_Dn()      { complement<1, Dn>(); }
void m68kOpNotB_Ind()     { complement<1, Ind>(); }
void m68kOpNotB_PostInc() { complement<1, PostInc>(); }
void m68kOpNotB_PreDec()  { complement<1, PreDec>(); }
void m68kOpNotB_Disp()    { complement<1, Disp>(); }
void m68kOpNotB_Index()   { complement<1, Index>(); }
void m68kOpNotB_AbsW()    { complement<1, AbsW>(); }
void m68kOpNotB_AbsL()    { complement<1, AbsL>(); }
void m68kOpNotW_Dn()      { complement<2, Dn>(); }
void m68kOpNotW_Ind()     { complement<2, Ind>(); }
void m68kOpNotW_PostInc() { complement<2, PostInc>(); }
void m68kOpNotW_PreDec()  { complement<2, PreDec>(); }
void m68kOpNotW_Disp()    { complement<2, Disp>(); }
void m68kOpNotW_Index()   { complement<2, Index>(); }
void m68kOpNotW_AbsW()    { complement<2, AbsW>(); }
void m68kOpNotW_AbsL()    { complement<2, AbsL>(); }
void m68kOpNotL_Dn()      { complement<4, Dn>(); }
void m68kOpNotL_Ind()     { complement<4, Ind>(); }
void m68kOpNotL_PostInc() { complement<4, PostInc>(); }
void m68kOpNotL_PreDec()  { complement<4, PreDec>(); }
void m68kOpNotL_Disp()    { complement<4, Disp>(); }
void m68kOpNotL_Index()   { complement<4, Index>(); }
void m68kOpNotL_AbsW()    { complement<4, AbsW>(); }
void m68kOpNotL_AbsL()    { complement<4, AbsL>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

// Each pattern is an opcode with its register fields zero. From 0xC000, adding 0x40 or 0x80
// selects word or long, adding 0x100 selects the memory destination, and the low six bits hold the
// mode. AND.W (A2),D3 is 0xC050 + (3 << 9) + 2 = 0xC652. Rows whose low three bits name a register
// carry mask 0x8007; absolute, PC-relative and immediate rows use those bits to tell the modes
// apart and carry 0. Address registers can't be logic operands, so there is no row at 0xC008.
const M68kOpDesc AND_ROWS[] = {
    {m68kOpAndB_Dn_Dn,      0xC000, 9, 0x8007,   4},
    {m68kOpAndB_Ind_Dn,     0xC010, 9, 0x8007,   8},
    {m68kOpAndB_PostInc_Dn, 0xC018, 9, 0x8007,   8},
    {m68kOpAndB_PreDec_Dn,  0xC020, 9, 0x8007,  10},
    {m68kOpAndB_Disp_Dn,    0xC028, 9, 0x8007,  12},
    {m68kOpAndB_Index_Dn,   0xC030, 9, 0x8007,  14},
    {m68kOpAndB_AbsW_Dn,    0xC038, 9, 0x0000,  12},
    {m68kOpAndB_AbsL_Dn,    0xC039, 9, 0x0000,  16},
    {m68kOpAndB_PcDisp_Dn,  0xC03A, 9, 0x0000,  12},
    {m68kOpAndB_PcIndex_Dn, 0xC03B, 9, 0x0000,  14},
    {m68kOpAndB_Imm_Dn,     0xC03C, 9, 0x0000,   8},
    {m68kOpAndB_Dn_Ind,     0xC110, 9, 0x8007,  12},
    {m68kOpAndB_Dn_PostInc, 0xC118, 9, 0x8007,  12},
    {m68kOpAndB_Dn_PreDec,  0xC120, 9, 0x8007,  14},
    {m68kOpAndB_Dn_Disp,    0xC128, 9, 0x8007,  16},
    {m68kOpAndB_Dn_Index,   0xC130, 9, 0x8007,  18},
    {m68kOpAndB_Dn_AbsW,    0xC138, 9, 0x0000,  16},
    {m68kOpAndB_Dn_AbsL,    0xC139, 9, 0x0000,  20},
    {m68kOpAndW_Dn_Dn,      0xC040, 9, 0x8007,   4},
    {m68kOpAndW_Ind_Dn,     0xC050, 9, 0x8007,   8},
    {m68kOpAndW_PostInc_Dn, 0xC058, 9, 0x8007,   8},
    {m68kOpAndW_PreDec_Dn,  0xC060, 9, 0x8007,  10},
    {m68kOpAndW_Disp_Dn,    0xC068, 9, 0x8007,  12},
    {m68kOpAndW_Index_Dn,   0xC070, 9, 0x8007,  14},
    {m68kOpAndW_AbsW_Dn,    0xC078, 9, 0x0000,  12},
    {m68kOpAndW_AbsL_Dn,    0xC079, 9, 0x0000,  16},
    {m68kOpAndW_PcDisp_Dn,  0xC07A, 9, 0x0000,  12},
    {m68kOpAndW_PcIndex_Dn, 0xC07B, 9, 0x0000,  14},
    {m68kOpAndW_Imm_Dn,     0xC07C, 9, 0x0000,   8},
    {m68kOpAndW_Dn_Ind,     0xC150, 9, 0x8007,  12},
    {m68kOpAndW_Dn_PostInc, 0xC158, 9, 0x8007,  12},
    {m68kOpAndW_Dn_PreDec,  0xC160, 9, 0x8007,  14},
    {m68kOpAndW_Dn_Disp,    0xC168, 9, 0x8007,  16},
    {m68kOpAndW_Dn_Index,   0xC170, 9, 0x8007,  18},
    {m68kOpAndW_Dn_AbsW,    0xC178, 9, 0x0000,  16},
    {m68kOpAndW_Dn_AbsL,    0xC179, 9, 0x0000,  20},
    {m68kOpAndL_Dn_Dn,      0xC080, 9, 0x8007,   8},
    {m68kOpAndL_Ind_Dn,     0xC090, 9, 0x8007,  14},
    {m68kOpAndL_PostInc_Dn, 0xC098, 9, 0x8007,  14},
    {m68kOpAndL_PreDec_Dn,  0xC0A0, 9, 0x8007,  16},
    {m68kOpAndL_Disp_Dn,    0xC0A8, 9, 0x8007,  18},
    {m68kOpAndL_Index_Dn,   0xC0B0, 9, 0x8007,  20},
    {m68kOpAndL_AbsW_Dn,    0xC0B8, 9, 0x0000,  18},
    {m68kOpAndL_AbsL_Dn,    0xC0B9, 9, 0x0000,  22},
    {m68kOpAndL_PcDisp_Dn,  0xC0BA, 9, 0x0000,  18},
    {m68kOpAndL_PcIndex_Dn, 0xC0BB, 9, 0x0000,  20},
    {m68kOpAndL_Imm_Dn,     0xC0BC, 9, 0x0000,  14},
    {m68kOpAndL_Dn_Ind,     0xC190, 9, 0x8007,  20},
    {m68kOpAndL_Dn_PostInc, 0xC198, 9, 0x8007,  20},
    {m68kOpAndL_Dn_PreDec,  0xC1A0, 9, 0x8007,  22},
    {m68kOpAndL_Dn_Disp,    0xC1A8, 9, 0x8007,  24},
    {m68kOpAndL_Dn_Index,   0xC1B0, 9, 0x8007,  26},
    {m68kOpAndL_Dn_AbsW,    0xC1B8, 9, 0x0000,  24},
    {m68kOpAndL_Dn_AbsL,    0xC1B9, 9, 0x0000,  28},
};

// The layout follows AND_ROWS with 0x8000 as the base, so 0x8150 is 0x8000 + 0x100 + 0x40 + 0x10,
// a word OR from a register to (An). For byte and word a memory destination costs 4 cycles more
// than the same mode as a source, 12 against 8 for (An), because the operand is read and then
// written back. Size bits of 0xC0 do not appear: the 68000 uses 0x80C0 and 0x81C0 for DIVU and
// DIVS.
const M68kOpDesc OR_ROWS[] = {
    {m68kOpOrB_Dn_Dn,      0x8000, 9, 0x8007,   4},
    {m68kOpOrB_Ind_Dn,     0x8010, 9, 0x8007,   8},
    {m68kOpOrB_PostInc_Dn, 0x8018, 9, 0x8007,   8},
    {m68kOpOrB_PreDec_Dn,  0x8020, 9, 0x8007,  10},
    {m68kOpOrB_Disp_Dn,    0x8028, 9, 0x8007,  12},
    {m68kOpOrB_Index_Dn,   0x8030, 9, 0x8007,  14},
    {m68kOpOrB_AbsW_Dn,    0x8038, 9, 0x0000,  12},
    {m68kOpOrB_AbsL_Dn,    0x8039, 9, 0x0000,  16},
    {m68kOpOrB_PcDisp_Dn,  0x803A, 9, 0x0000,  12},
    {m68kOpOrB_PcIndex_Dn, 0x803B, 9, 0x0000,  14},
    {m68kOpOrB_Imm_Dn,     0x803C, 9, 0x0000,   8},
    {m68kOpOrB_Dn_Ind,     0x8110, 9, 0x8007,  12},
    {m68kOpOrB_Dn_PostInc, 0x8118, 9, 0x8007,  12},
    {m68kOpOrB_Dn_PreDec,  0x8120, 9, 0x8007,  14},
    {m68kOpOrB_Dn_Disp,    0x8128, 9, 0x8007,  16},
    {m68kOpOrB_Dn_Index,   0x8130, 9, 0x8007,  18},
    {m68kOpOrB_Dn_AbsW,    0x8138, 9, 0x0000,  16},
    {m68kOpOrB_Dn_AbsL,    0x8139, 9, 0x0000,  20},
    {m68kOpOrW_Dn_Dn,      0x8040, 9, 0x8007,   4},
    {m68kOpOrW_Ind_Dn,     0x8050, 9, 0x8007,   8},
    {m68kOpOrW_PostInc_Dn, 0x8058, 9, 0x8007,   8},
    {m68kOpOrW_PreDec_Dn,  0x8060, 9, 0x8007,  10},
    {m68kOpOrW_Disp_Dn,    0x8068, 9, 0x8007,  12},
    {m68kOpOrW_Index_Dn,   0x8070, 9, 0x8007,  14},
    {m68kOpOrW_AbsW_Dn,    0x8078, 9, 0x0000,  12},
    {m68kOpOrW_AbsL_Dn,    0x8079, 9, 0x0000,  16},
    {m68kOpOrW_PcDisp_Dn,  0x807A, 9, 0x0000,  12},
    {m68kOpOrW_PcIndex_Dn, 0x807B, 9, 0x0000,  14},
    {m68kOpOrW_Imm_Dn,     0x807C, 9, 0x0000,   8},
    {m68kOpOrW_Dn_Ind,     0x8150, 9, 0x8007,  12},
    {m68kOpOrW_Dn_PostInc, 0x8158, 9, 0x8007,  12},
    {m68kOpOrW_Dn_PreDec,  0x8160, 9, 0x8007,  14},
    {m68kOpOrW_Dn_Disp,    0x8168, 9, 0x8007,  16},
    {m68kOpOrW_Dn_Index,   0x8170, 9, 0x8007,  18},
    {m68kOpOrW_Dn_AbsW,    0x8178, 9, 0x0000,  16},
    {m68kOpOrW_Dn_AbsL,    0x8179, 9, 0x0000,  20},
    {m68kOpOrL_Dn_Dn,      0x8080, 9, 0x8007,   8},
    {m68kOpOrL_Ind_Dn,     0x8090, 9, 0x8007,  14},
    {m68kOpOrL_PostInc_Dn, 0x8098, 9, 0x8007,  14},
    {m68kOpOrL_PreDec_Dn,  0x80A0, 9, 0x8007,  16},
    {m68kOpOrL_Disp_Dn,    0x80A8, 9, 0x8007,  18},
    {m68kOpOrL_Index_Dn,   0x80B0, 9, 0x8007,  20},
    {m68kOpOrL_AbsW_Dn,    0x80B8, 9, 0x0000,  18},
    {m68kOpOrL_AbsL_Dn,    0x80B9, 9, 0x0000,  22},
    {m68kOpOrL_PcDisp_Dn,  0x80BA, 9, 0x0000,  18},
    {m68kOpOrL_PcIndex_Dn, 0x80BB, 9, 0x0000,  20},
    {m68kOpOrL_Imm_Dn,     0x80BC, 9, 0x0000,  14},
    {m68kOpOrL_Dn_Ind,     0x8190, 9, 0x8007,  20},
    {m68kOpOrL_Dn_PostInc, 0x8198, 9, 0x8007,  20},
    {m68kOpOrL_Dn_PreDec,  0x81A0, 9, 0x8007,  22},
    {m68kOpOrL_Dn_Disp,    0x81A8, 9, 0x8007,  24},
    {m68kOpOrL_Dn_Index,   0x81B0, 9, 0x8007,  26},
    {m68kOpOrL_Dn_AbsW,    0x81B8, 9, 0x0000,  24},
    {m68kOpOrL_Dn_AbsL,    0x81B9, 9, 0x0000,  28},
};

// The patterns start at 0xB100, not 0xB000, because bit 8 is set throughout: with it clear the
// same opcodes are CMP. EOR.W D1,D0 is 0xB140 + (1 << 9) = 0xB340, whereas 0xB141 is EOR.W D0,D1.
// The gap at 0xB108, between the Dn and (An) rows, belongs to CMPM and must not be covered by an
// EOR row.
const M68kOpDesc EOR_ROWS[] = {
    {m68kOpEorB_Dn_Dn,      0xB100, 9, 0x8007,   4},
    {m68kOpEorB_Dn_Ind,     0xB110, 9, 0x8007,  12},
    {m68kOpEorB_Dn_PostInc, 0xB118, 9, 0x8007,  12},
    {m68kOpEorB_Dn_PreDec,  0xB120, 9, 0x8007,  14},
    {m68kOpEorB_Dn_Disp,    0xB128, 9, 0x8007,  16},
    {m68kOpEorB_Dn_Index,   0xB130, 9, 0x8007,  18},
    {m68kOpEorB_Dn_AbsW,    0xB138, 9, 0x0000,  16},
    {m68kOpEorB_Dn_AbsL,    0xB139, 9, 0x0000,  20},
    {m68kOpEorW_Dn_Dn,      0xB140, 9, 0x8007,   4},
    {m68kOpEorW_Dn_Ind,     0xB150, 9, 0x8007,  12},
    {m68kOpEorW_Dn_PostInc, 0xB158, 9, 0x8007,  12},
    {m68kOpEorW_Dn_PreDec,  0xB160, 9, 0x8007,  14},
    {m68kOpEorW_Dn_Disp,    0xB168, 9, 0x8007,  16},
    {m68kOpEorW_Dn_Index,   0xB170, 9, 0x8007,  18},
    {m68kOpEorW_Dn_AbsW,    0xB178, 9, 0x0000,  16},
    {m68kOpEorW_Dn_AbsL,    0xB179, 9, 0x0000,  20},
    {m68kOpEorL_Dn_Dn,      0xB180, 9, 0x8007,   8},
    {m68kOpEorL_Dn_Ind,     0xB190, 9, 0x8007,  20},
    {m68kOpEorL_Dn_PostInc, 0xB198, 9, 0x8007,  20},
    {m68kOpEorL_Dn_PreDec,  0xB1A0, 9, 0x8007,  22},
    {m68kOpEorL_Dn_Disp,    0xB1A8, 9, 0x8007,  24},
    {m68kOpEorL_Dn_Index,   0xB1B0, 9, 0x8007,  26},
    {m68kOpEorL_Dn_AbsW,    0xB1B8, 9, 0x0000,  24},
    {m68kOpEorL_Dn_AbsL,    0xB1B9, 9, 0x0000,  28},
};

// The register-field shift is 0 because the opcode holds just one register, in the low three bits;
// the other operand follows as an immediate. Bits 9 to 11 are part of the fixed pattern here and
// tell ANDI at 0x0200 from ORI at 0x0000 and EORI at 0x0A00. No row has 0x023C or 0x027C, which
// are ANDI to CCR and ANDI to SR.
const M68kOpDesc ANDI_ROWS[] = {
    {m68kOpAndiB_Imm_Dn,      0x0200, 0, 0x8007,   8},
    {m68kOpAndiB_Imm_Ind,     0x0210, 0, 0x8007,  16},
    {m68kOpAndiB_Imm_PostInc, 0x0218, 0, 0x8007,  16},
    {m68kOpAndiB_Imm_PreDec,  0x0220, 0, 0x8007,  18},
    {m68kOpAndiB_Imm_Disp,    0x0228, 0, 0x8007,  20},
    {m68kOpAndiB_Imm_Index,   0x0230, 0, 0x8007,  22},
    {m68kOpAndiB_Imm_AbsW,    0x0238, 0, 0x0000,  20},
    {m68kOpAndiB_Imm_AbsL,    0x0239, 0, 0x0000,  24},
    {m68kOpAndiW_Imm_Dn,      0x0240, 0, 0x8007,   8},
    {m68kOpAndiW_Imm_Ind,     0x0250, 0, 0x8007,  16},
    {m68kOpAndiW_Imm_PostInc, 0x0258, 0, 0x8007,  16},
    {m68kOpAndiW_Imm_PreDec,  0x0260, 0, 0x8007,  18},
    {m68kOpAndiW_Imm_Disp,    0x0268, 0, 0x8007,  20},
    {m68kOpAndiW_Imm_Index,   0x0270, 0, 0x8007,  22},
    {m68kOpAndiW_Imm_AbsW,    0x0278, 0, 0x0000,  20},
    {m68kOpAndiW_Imm_AbsL,    0x0279, 0, 0x0000,  24},
    {m68kOpAndiL_Imm_Dn,      0x0280, 0, 0x8007,  16},
    {m68kOpAndiL_Imm_Ind,     0x0290, 0, 0x8007,  28},
    {m68kOpAndiL_Imm_PostInc, 0x0298, 0, 0x8007,  28},
    {m68kOpAndiL_Imm_PreDec,  0x02A0, 0, 0x8007,  30},
    {m68kOpAndiL_Imm_Disp,    0x02A8, 0, 0x8007,  32},
    {m68kOpAndiL_Imm_Index,   0x02B0, 0, 0x8007,  24},
    {m68kOpAndiL_Imm_AbsW,    0x02B8, 0, 0x0000,  32},
    {m68kOpAndiL_Imm_AbsL,    0x02B9, 0, 0x0000,  36},
};

// Byte and word memory rows come to 12 cycles plus the time of the addressing mode, and long rows
// to 20 plus it: (An) adds 4 or 8, giving 16 and 28, and an absolute long address adds 12 or 16,
// giving 24 and 36. The register rows are outside this pattern, since nothing is written to
// memory. The CCR and SR forms, 0x0A3C and 0x0A7C, are not in the table.
const M68kOpDesc EORI_ROWS[] = {
    {m68kOpEoriB_Imm_Dn,      0x0A00, 0, 0x8007,   8},
    {m68kOpEoriB_Imm_Ind,     0x0A10, 0, 0x8007,  16},
    {m68kOpEoriB_Imm_PostInc, 0x0A18, 0, 0x8007,  16},
    {m68kOpEoriB_Imm_PreDec,  0x0A20, 0, 0x8007,  18},
    {m68kOpEoriB_Imm_Disp,    0x0A28, 0, 0x8007,  20},
    {m68kOpEoriB_Imm_Index,   0x0A30, 0, 0x8007,  22},
    {m68kOpEoriB_Imm_AbsW,    0x0A38, 0, 0x0000,  20},
    {m68kOpEoriB_Imm_AbsL,    0x0A39, 0, 0x0000,  24},
    {m68kOpEoriW_Imm_Dn,      0x0A40, 0, 0x8007,   8},
    {m68kOpEoriW_Imm_Ind,     0x0A50, 0, 0x8007,  16},
    {m68kOpEoriW_Imm_PostInc, 0x0A58, 0, 0x8007,  16},
    {m68kOpEoriW_Imm_PreDec,  0x0A60, 0, 0x8007,  18},
    {m68kOpEoriW_Imm_Disp,    0x0A68, 0, 0x8007,  20},
    {m68kOpEoriW_Imm_Index,   0x0A70, 0, 0x8007,  22},
    {m68kOpEoriW_Imm_AbsW,    0x0A78, 0, 0x0000,  20},
    {m68kOpEoriW_Imm_AbsL,    0x0A79, 0, 0x0000,  24},
    {m68kOpEoriL_Imm_Dn,      0x0A80, 0, 0x8007,  16},
    {m68kOpEoriL_Imm_Ind,     0x0A90, 0, 0x8007,  28},
    {m68kOpEoriL_Imm_PostInc, 0x0A98, 0, 0x8007,  28},
    {m68kOpEoriL_Imm_PreDec,  0x0AA0, 0, 0x8007,  30},
    {m68kOpEoriL_Imm_Disp,    0x0AA8, 0, 0x8007,  32},
    {m68kOpEoriL_Imm_Index,   0x0AB0, 0, 0x8007,  34},
    {m68kOpEoriL_Imm_AbsW,    0x0AB8, 0, 0x0000,  32},
    {m68kOpEoriL_Imm_AbsL,    0x0AB9, 0, 0x0000,  36},
};

// The first pattern, 0x0000, is a real instruction, ORI.B #imm,D0, and not an empty entry or end
// marker. Code that walks these rows therefore can't treat a zero pattern as "no row", and a run
// of zero words in emulated memory decodes as ORI.B #0,D0 repeated, two words at a time.
const M68kOpDesc ORI_ROWS[] = {
    {m68kOpOriB_Imm_Dn,      0x0000, 0, 0x8007,   8},
    {m68kOpOriB_Imm_Ind,     0x0010, 0, 0x8007,  16},
    {m68kOpOriB_Imm_PostInc, 0x0018, 0, 0x8007,  16},
    {m68kOpOriB_Imm_PreDec,  0x0020, 0, 0x8007,  18},
    {m68kOpOriB_Imm_Disp,    0x0028, 0, 0x8007,  20},
    {m68kOpOriB_Imm_Index,   0x0030, 0, 0x8007,  22},
    {m68kOpOriB_Imm_AbsW,    0x0038, 0, 0x0000,  20},
    {m68kOpOriB_Imm_AbsL,    0x0039, 0, 0x0000,  24},
    {m68kOpOriW_Imm_Dn,      0x0040, 0, 0x8007,   8},
    {m68kOpOriW_Imm_Ind,     0x0050, 0, 0x8007,  16},
    {m68kOpOriW_Imm_PostInc, 0x0058, 0, 0x8007,  16},
    {m68kOpOriW_Imm_PreDec,  0x0060, 0, 0x8007,  18},
    {m68kOpOriW_Imm_Disp,    0x0068, 0, 0x8007,  20},
    {m68kOpOriW_Imm_Index,   0x0070, 0, 0x8007,  22},
    {m68kOpOriW_Imm_AbsW,    0x0078, 0, 0x0000,  20},
    {m68kOpOriW_Imm_AbsL,    0x0079, 0, 0x0000,  24},
    {m68kOpOriL_Imm_Dn,      0x0080, 0, 0x8007,  16},
    {m68kOpOriL_Imm_Ind,     0x0090, 0, 0x8007,  30},
    {m68kOpOriL_Imm_PostInc, 0x0098, 0, 0x8007,  30},
    {m68kOpOriL_Imm_PreDec,  0x00A0, 0, 0x8007,  32},
    {m68kOpOriL_Imm_Disp,    0x00A8, 0, 0x8007,  34},
    {m68kOpOriL_Imm_Index,   0x00B0, 0, 0x8007,  36},
    {m68kOpOriL_Imm_AbsW,    0x00B8, 0, 0x0000,  34},
    {m68kOpOriL_Imm_AbsL,    0x00B9, 0, 0x0000,  38},
};

// With a single operand the register-field shift is 0 here as well. A long NOT on a register takes
// 6 cycles against 4 for byte and word, and in memory 20 against 12 for (An), covering both the
// read and the write. The opcodes from 0x46C0 up, where the size bits are both set, are MOVE to SR
// and so have no row.
const M68kOpDesc NOT_ROWS[] = {
    {m68kOpNotB_Dn,      0x4600, 0, 0x8007,   4},
    {m68kOpNotB_Ind,     0x4610, 0, 0x8007,  12},
    {m68kOpNotB_PostInc, 0x4618, 0, 0x8007,  12},
    {m68kOpNotB_PreDec,  0x4620, 0, 0x8007,  14},
    {m68kOpNotB_Disp,    0x4628, 0, 0x8007,  16},
    {m68kOpNotB_Index,   0x4630, 0, 0x8007,  18},
    {m68kOpNotB_AbsW,    0x4638, 0, 0x0000,  16},
    {m68kOpNotB_AbsL,    0x4639, 0, 0x0000,  20},
    {m68kOpNotW_Dn,      0x4640, 0, 0x8007,   4},
    {m68kOpNotW_Ind,     0x4650, 0, 0x8007,  12},
    {m68kOpNotW_PostInc, 0x4658, 0, 0x8007,  12},
    {m68kOpNotW_PreDec,  0x4660, 0, 0x8007,  14},
    {m68kOpNotW_Disp,    0x4668, 0, 0x8007,  16},
    {m68kOpNotW_Index,   0x4670, 0, 0x8007,  18},
    {m68kOpNotW_AbsW,    0x4678, 0, 0x0000,  16},
    {m68kOpNotW_AbsL,    0x4679, 0, 0x0000,  20},
    {m68kOpNotL_Dn,      0x4680, 0, 0x8007,   6},
    {m68kOpNotL_Ind,     0x4690, 0, 0x8007,  20},
    {m68kOpNotL_PostInc, 0x4698, 0, 0x8007,  20},
    {m68kOpNotL_PreDec,  0x46A0, 0, 0x8007,  22},
    {m68kOpNotL_Disp,    0x46A8, 0, 0x8007,  24},
    {m68kOpNotL_Index,   0x46B0, 0, 0x8007,  26},
    {m68kOpNotL_AbsW,    0x46B8, 0, 0x0000,  24},
    {m68kOpNotL_AbsL,    0x46B9, 0, 0x0000,  28},
};

}  // namespace

// These groups are how the tables leave the file, since the arrays themselves are in an unnamed
// namespace. A const object at namespace scope has internal linkage in C++ unless an earlier
// declaration says extern, so other files can reach a group only if such a declaration is in view
// here. The tables are defined first because each group is built from its array.
const M68kOpRowGroup M68K_ROWS_AND = m68kRowGroup(AND_ROWS);
const M68kOpRowGroup M68K_ROWS_OR = m68kRowGroup(OR_ROWS);
const M68kOpRowGroup M68K_ROWS_EOR = m68kRowGroup(EOR_ROWS);
const M68kOpRowGroup M68K_ROWS_ANDI = m68kRowGroup(ANDI_ROWS);
const M68kOpRowGroup M68K_ROWS_EORI = m68kRowGroup(EORI_ROWS);
const M68kOpRowGroup M68K_ROWS_ORI = m68kRowGroup(ORI_ROWS);
// A new instruction family needs its handlers, its row table and a group of its own like this one;
// a handler that is in no table compiles without complaint but has no pattern leading to it from
// here.
const M68kOpRowGroup M68K_ROWS_NOT = m68kRowGroup(NOT_ROWS);
