// 68000 MOVE, MOVEA, MOVEQ, LEA, PEA, EXG and SWAP. Every MOVE and MOVEA form is a one-line
// instance of a template over the size and the two addressing modes; the rows below are the
// descriptor table's, literal and in table order.
#include <utility>

#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// The source is taken whole (extension words, read, (An)+ / -(An) step) before the destination's
// words are fetched; nothing is read from the destination. The flags follow the value moved.
template <int S, M68kMode Src, M68kMode Dst>
inline void move()
{
    // The source operand is finished before the destination is touched, so a register named on
    // both sides reaches the destination already stepped. MOVE.W (A0)+,(A0)+ with A0 = 0x1000
    // reads at 0x1000, steps A0 to 0x1002, writes at 0x1002 and leaves A0 at 0x1004. Extension
    // words also sit in the instruction stream in that order, source first, so swapping the two
    // calls would hand the source's words to the destination.
    const uint32_t value = m68kEaRead<Src, S>(m68kRy());
    // What is stored is the captured value, not the register as it stands now. MOVE.L A0,-(A0)
    // with A0 = 0x1000 therefore writes 0x00001000 at 0x0FFC, the pointer from before the
    // decrement. An absolute destination has no register in its encoding, so for AbsW and AbsL the
    // m68kRx() argument carries no meaning.
    m68kEaWrite<Dst, S>(m68kRx(), value);
    // Working from the local value avoids a second access to the destination, which matters on a
    // bus where a read can have side effects. S has to go along because the sign bit depends on
    // the size: 0x80 is negative as a byte but positive as a word or long.
    m68kSetMoveFlags<S>(value);
}

// A word goes into An sign-extended; a (An)+ or -(An) source on Ax itself is stepped and then
// overwritten by the value read. No flag changes.
template <int S, M68kMode Src>
inline void movea()
{
    // The read has to be complete, including its register step, before the assignment below. If
    // the step came after it, MOVEA.L (A0)+,A0 would end with the loaded pointer plus 4 instead of
    // the pointer itself.
    const uint32_t value = m68kEaRead<Src, S>(m68kRy());
    // All 32 bits of Ax are replaced even for a word source, so no old upper half survives. With S
    // = 2 a value of 0x8000 becomes 0xFFFF8000 and 0x7FFF becomes 0x00007FFF; with S = 4 there is
    // nothing left to extend and the long goes in as read.
    m68kA[m68kRx()] = m68kSignExtend<S>(value);
}

// Loads the effective address itself into Ax, so the operand at that address is not read and the
// flags are left alone. The address is complete before the store, which makes the same register
// usable on both sides: LEA 4(A0),A0 with A0 = 0x1000 gives 0x1004. Only modes that yield an
// address without stepping a register are instantiated below.
template <M68kMode M>
inline void lea()
{
    m68kA[m68kRx()] = m68kEaAddress<M>(m68kRy());
}

// The address is formed from the registers before the push: PEA (A7) pushes the old A7.
template <M68kMode M>
inline void pea()
{
    // Keeping the address in a local fixes it before A7 moves. PEA 4(A7) with A7 = 0x2000 yields
    // 0x2004; if it were computed after the decrement it would come out as 0x2000, four too low.
    const uint32_t address = m68kEaAddress<M>(m68kRy());
    // The stack grows downward and A7 points at the last item pushed, so the decrement precedes
    // the write. The register is an unsigned 32-bit value and wraps: from 0 it goes to 0xFFFFFFFC.
    m68kA[7] -= 4;
    // A full long is pushed whatever the addressing mode, and no flags are set. With the example
    // of A7 = 0x2000, the long 0x2004 lands at 0x1FFC, where A7 now points.
    m68kWriteSized<4>(m68kA[7], address);
}

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpMoveB_Dn_Dn()            { move<1, Dn, Dn>(); }
// Handler names give size, source and destination, in the same order as the template arguments.
// The handlers run in blocks of one destination with the sources cycling inside it, and MOVE_ROWS
// follows the same order, so a form added here has an obvious place there. They take no arguments:
// the operands come from the current opcode's register fields and the global register arrays.
void m68kOpMoveB_Ind_Dn()           { move<1, Ind, Dn>(); }
void m68kOpMoveB_PostInc_Dn()       { move<1, PostInc, Dn>(); }
// The decrement happens before the read, inside the source step. MOVE.B -(A0),D0 with A0 = 0x1000
// leaves A0 at 0x0FFF and loads the byte found there.
void m68kOpMoveB_PreDec_Dn()        { move<1, PreDec, Dn>(); }
void m68kOpMoveB_Disp_Dn()          { move<1, Disp, Dn>(); }
void m68kOpMoveB_Index_Dn()         { move<1, Index, Dn>(); }
void m68kOpMoveB_AbsW_Dn()          { move<1, AbsW, Dn>(); }
void m68kOpMoveB_AbsL_Dn()          { move<1, AbsL, Dn>(); }
// PC-relative modes and immediates occur as sources and have no destination counterpart in these
// handlers, because the 68000 does not allow them to be written. That is why each destination
// block has more sources than there are destination blocks.
void m68kOpMoveB_PcDisp_Dn()        { move<1, PcDisp, Dn>(); }
void m68kOpMoveB_PcIndex_Dn()       { move<1, PcIndex, Dn>(); }
// A byte immediate still occupies a whole extension word on the 68000, with the data in its low
// half, so the PC has to move on by two and not by one.
void m68kOpMoveB_Imm_Dn()           { move<1, Imm, Dn>(); }
void m68kOpMoveB_Dn_Ind()           { move<1, Dn, Ind>(); }
void m68kOpMoveB_Ind_Ind()          { move<1, Ind, Ind>(); }
void m68kOpMoveB_PostInc_Ind()      { move<1, PostInc, Ind>(); }
void m68kOpMoveB_PreDec_Ind()       { move<1, PreDec, Ind>(); }
void m68kOpMoveB_Disp_Ind()         { move<1, Disp, Ind>(); }
void m68kOpMoveB_Index_Ind()        { move<1, Index, Ind>(); }
void m68kOpMoveB_AbsW_Ind()         { move<1, AbsW, Ind>(); }
void m68kOpMoveB_AbsL_Ind()         { move<1, AbsL, Ind>(); }
void m68kOpMoveB_PcDisp_Ind()       { move<1, PcDisp, Ind>(); }
void m68kOpMoveB_PcIndex_Ind()      { move<1, PcIndex, Ind>(); }
void m68kOpMoveB_Imm_Ind()          { move<1, Imm, Ind>(); }
// From here the destination register is stepped as part of the write. The step is by the operand
// size, one for a byte with A0 to A6, and it comes after the store.
void m68kOpMoveB_Dn_PostInc()       { move<1, Dn, PostInc>(); }
void m68kOpMoveB_Ind_PostInc()      { move<1, Ind, PostInc>(); }
void m68kOpMoveB_PostInc_PostInc()  { move<1, PostInc, PostInc>(); }
// With the same register on both sides the two steps cancel out. MOVE.B -(A0),(A0)+ from A0 =
// 0x1000 reads 0x0FFF, writes the byte back to 0x0FFF and ends at 0x1000 again, though the flags
// have changed.
void m68kOpMoveB_PreDec_PostInc()   { move<1, PreDec, PostInc>(); }
void m68kOpMoveB_Disp_PostInc()     { move<1, Disp, PostInc>(); }
void m68kOpMoveB_Index_PostInc()    { move<1, Index, PostInc>(); }
void m68kOpMoveB_AbsW_PostInc()     { move<1, AbsW, PostInc>(); }
void m68kOpMoveB_AbsL_PostInc()     { move<1, AbsL, PostInc>(); }
void m68kOpMoveB_PcDisp_PostInc()   { move<1, PcDisp, PostInc>(); }
void m68kOpMoveB_PcIndex_PostInc()  { move<1, PcIndex, PostInc>(); }
void m68kOpMoveB_Imm_PostInc()      { move<1, Imm, PostInc>(); }
void m68kOpMoveB_Dn_PreDec()        { move<1, Dn, PreDec>(); }
void m68kOpMoveB_Ind_PreDec()       { move<1, Ind, PreDec>(); }
void m68kOpMoveB_PostInc_PreDec()   { move<1, PostInc, PreDec>(); }
// Two decrements on one register happen one after the other, not together. MOVE.B -(A0),-(A0) from
// A0 = 0x1000 reads 0x0FFF and writes 0x0FFE, which leaves A0 at 0x0FFE.
void m68kOpMoveB_PreDec_PreDec()    { move<1, PreDec, PreDec>(); }
void m68kOpMoveB_Disp_PreDec()      { move<1, Disp, PreDec>(); }
void m68kOpMoveB_Index_PreDec()     { move<1, Index, PreDec>(); }
void m68kOpMoveB_AbsW_PreDec()      { move<1, AbsW, PreDec>(); }
void m68kOpMoveB_AbsL_PreDec()      { move<1, AbsL, PreDec>(); }
void m68kOpMoveB_PcDisp_PreDec()    { move<1, PcDisp, PreDec>(); }
void m68kOpMoveB_PcIndex_PreDec()   { move<1, PcIndex, PreDec>(); }
void m68kOpMoveB_Imm_PreDec()       { move<1, Imm, PreDec>(); }
void m68kOpMoveB_Dn_Disp()          { move<1, Dn, Disp>(); }
void m68kOpMoveB_Ind_Disp()         { move<1, Ind, Disp>(); }
void m68kOpMoveB_PostInc_Disp()     { move<1, PostInc, Disp>(); }
void m68kOpMoveB_PreDec_Disp()      { move<1, PreDec, Disp>(); }
// Both operands have a displacement word here. The first one after the opcode belongs to the
// source and the second to the destination, so the source must be resolved first even when the two
// registers differ.
void m68kOpMoveB_Disp_Disp()        { move<1, Disp, Disp>(); }
void m68kOpMoveB_Index_Disp()       { move<1, Index, Disp>(); }
void m68kOpMoveB_AbsW_Disp()        { move<1, AbsW, Disp>(); }
void m68kOpMoveB_AbsL_Disp()        { move<1, AbsL, Disp>(); }
void m68kOpMoveB_PcDisp_Disp()      { move<1, PcDisp, Disp>(); }
void m68kOpMoveB_PcIndex_Disp()     { move<1, PcIndex, Disp>(); }
void m68kOpMoveB_Imm_Disp()         { move<1, Imm, Disp>(); }
void m68kOpMoveB_Dn_Index()         { move<1, Dn, Index>(); }
void m68kOpMoveB_Ind_Index()        { move<1, Ind, Index>(); }
void m68kOpMoveB_PostInc_Index()    { move<1, PostInc, Index>(); }
void m68kOpMoveB_PreDec_Index()     { move<1, PreDec, Index>(); }
void m68kOpMoveB_Disp_Index()       { move<1, Disp, Index>(); }
void m68kOpMoveB_Index_Index()      { move<1, Index, Index>(); }
void m68kOpMoveB_AbsW_Index()       { move<1, AbsW, Index>(); }
void m68kOpMoveB_AbsL_Index()       { move<1, AbsL, Index>(); }
void m68kOpMoveB_PcDisp_Index()     { move<1, PcDisp, Index>(); }
void m68kOpMoveB_PcIndex_Index()    { move<1, PcIndex, Index>(); }
void m68kOpMoveB_Imm_Index()        { move<1, Imm, Index>(); }
// In the byte group this handler serves more than the one regular encoding. The row at 0x11C0 with
// destination field 2 gives 0x11C0 | (2 << 9) = 0x15C0, which still runs as MOVE.B Dn,abs.W and
// still takes one address word from the stream.
void m68kOpMoveB_Dn_AbsW()          { move<1, Dn, AbsW>(); }
void m68kOpMoveB_Ind_AbsW()         { move<1, Ind, AbsW>(); }
void m68kOpMoveB_PostInc_AbsW()     { move<1, PostInc, AbsW>(); }
void m68kOpMoveB_PreDec_AbsW()      { move<1, PreDec, AbsW>(); }
void m68kOpMoveB_Disp_AbsW()        { move<1, Disp, AbsW>(); }
void m68kOpMoveB_Index_AbsW()       { move<1, Index, AbsW>(); }
void m68kOpMoveB_AbsW_AbsW()        { move<1, AbsW, AbsW>(); }
void m68kOpMoveB_AbsL_AbsW()        { move<1, AbsL, AbsW>(); }
void m68kOpMoveB_PcDisp_AbsW()      { move<1, PcDisp, AbsW>(); }
void m68kOpMoveB_PcIndex_AbsW()     { move<1, PcIndex, AbsW>(); }
void m68kOpMoveB_Imm_AbsW()         { move<1, Imm, AbsW>(); }
// The regular encoding is 0x13C0, destination field 1. Or-ing a field into that base keeps bit 9
// set, so 0x13C0 | (2 << 9) = 0x17C0 is field 3, and the row reaches odd fields without disturbing
// the even ones.
void m68kOpMoveB_Dn_AbsL()          { move<1, Dn, AbsL>(); }
void m68kOpMoveB_Ind_AbsL()         { move<1, Ind, AbsL>(); }
void m68kOpMoveB_PostInc_AbsL()     { move<1, PostInc, AbsL>(); }
void m68kOpMoveB_PreDec_AbsL()      { move<1, PreDec, AbsL>(); }
void m68kOpMoveB_Disp_AbsL()        { move<1, Disp, AbsL>(); }
void m68kOpMoveB_Index_AbsL()       { move<1, Index, AbsL>(); }
void m68kOpMoveB_AbsW_AbsL()        { move<1, AbsW, AbsL>(); }
void m68kOpMoveB_AbsL_AbsL()        { move<1, AbsL, AbsL>(); }
void m68kOpMoveB_PcDisp_AbsL()      { move<1, PcDisp, AbsL>(); }
void m68kOpMoveB_PcIndex_AbsL()     { move<1, PcIndex, AbsL>(); }
void m68kOpMoveB_Imm_AbsL()         { move<1, Imm, AbsL>(); }
// The word group repeats the byte group's pattern and adds An as a source in every destination
// block. There is no byte form with An as source because the 68000 has no byte access to address
// registers.
void m68kOpMoveW_Dn_Dn()            { move<2, Dn, Dn>(); }
// An as a source is an ordinary read, so this form sets flags like the other moves. A move into An
// is a different instruction with different rules and goes through movea instead, which is why no
// move handler has An as its destination.
void m68kOpMoveW_An_Dn()            { move<2, An, Dn>(); }
void m68kOpMoveW_Ind_Dn()           { move<2, Ind, Dn>(); }
void m68kOpMoveW_PostInc_Dn()       { move<2, PostInc, Dn>(); }
void m68kOpMoveW_PreDec_Dn()        { move<2, PreDec, Dn>(); }
void m68kOpMoveW_Disp_Dn()          { move<2, Disp, Dn>(); }
void m68kOpMoveW_Index_Dn()         { move<2, Index, Dn>(); }
void m68kOpMoveW_AbsW_Dn()          { move<2, AbsW, Dn>(); }
void m68kOpMoveW_AbsL_Dn()          { move<2, AbsL, Dn>(); }
void m68kOpMoveW_PcDisp_Dn()        { move<2, PcDisp, Dn>(); }
void m68kOpMoveW_PcIndex_Dn()       { move<2, PcIndex, Dn>(); }
void m68kOpMoveW_Imm_Dn()           { move<2, Imm, Dn>(); }
void m68kOpMoveW_Dn_Ind()           { move<2, Dn, Ind>(); }
void m68kOpMoveW_An_Ind()           { move<2, An, Ind>(); }
void m68kOpMoveW_Ind_Ind()          { move<2, Ind, Ind>(); }
void m68kOpMoveW_PostInc_Ind()      { move<2, PostInc, Ind>(); }
void m68kOpMoveW_PreDec_Ind()       { move<2, PreDec, Ind>(); }
void m68kOpMoveW_Disp_Ind()         { move<2, Disp, Ind>(); }
void m68kOpMoveW_Index_Ind()        { move<2, Index, Ind>(); }
void m68kOpMoveW_AbsW_Ind()         { move<2, AbsW, Ind>(); }
void m68kOpMoveW_AbsL_Ind()         { move<2, AbsL, Ind>(); }
void m68kOpMoveW_PcDisp_Ind()       { move<2, PcDisp, Ind>(); }
void m68kOpMoveW_PcIndex_Ind()      { move<2, PcIndex, Ind>(); }
void m68kOpMoveW_Imm_Ind()          { move<2, Imm, Ind>(); }
void m68kOpMoveW_Dn_PostInc()       { move<2, Dn, PostInc>(); }
void m68kOpMoveW_An_PostInc()       { move<2, An, PostInc>(); }
void m68kOpMoveW_Ind_PostInc()      { move<2, Ind, PostInc>(); }
void m68kOpMoveW_PostInc_PostInc()  { move<2, PostInc, PostInc>(); }
void m68kOpMoveW_PreDec_PostInc()   { move<2, PreDec, PostInc>(); }
void m68kOpMoveW_Disp_PostInc()     { move<2, Disp, PostInc>(); }
void m68kOpMoveW_Index_PostInc()    { move<2, Index, PostInc>(); }
void m68kOpMoveW_AbsW_PostInc()     { move<2, AbsW, PostInc>(); }
void m68kOpMoveW_AbsL_PostInc()     { move<2, AbsL, PostInc>(); }
void m68kOpMoveW_PcDisp_PostInc()   { move<2, PcDisp, PostInc>(); }
void m68kOpMoveW_PcIndex_PostInc()  { move<2, PcIndex, PostInc>(); }
void m68kOpMoveW_Imm_PostInc()      { move<2, Imm, PostInc>(); }
void m68kOpMoveW_Dn_PreDec()        { move<2, Dn, PreDec>(); }
// A pointer can be pushed through itself, and what gets stored is the low word from before the
// decrement. MOVE.W A0,-(A0) with A0 = 0x00012000 writes 0x2000 at 0x00011FFE.
void m68kOpMoveW_An_PreDec()        { move<2, An, PreDec>(); }
void m68kOpMoveW_Ind_PreDec()       { move<2, Ind, PreDec>(); }
void m68kOpMoveW_PostInc_PreDec()   { move<2, PostInc, PreDec>(); }
void m68kOpMoveW_PreDec_PreDec()    { move<2, PreDec, PreDec>(); }
void m68kOpMoveW_Disp_PreDec()      { move<2, Disp, PreDec>(); }
void m68kOpMoveW_Index_PreDec()     { move<2, Index, PreDec>(); }
void m68kOpMoveW_AbsW_PreDec()      { move<2, AbsW, PreDec>(); }
void m68kOpMoveW_AbsL_PreDec()      { move<2, AbsL, PreDec>(); }
void m68kOpMoveW_PcDisp_PreDec()    { move<2, PcDisp, PreDec>(); }
void m68kOpMoveW_PcIndex_PreDec()   { move<2, PcIndex, PreDec>(); }
void m68kOpMoveW_Imm_PreDec()       { move<2, Imm, PreDec>(); }
void m68kOpMoveW_Dn_Disp()          { move<2, Dn, Disp>(); }
void m68kOpMoveW_An_Disp()          { move<2, An, Disp>(); }
void m68kOpMoveW_Ind_Disp()         { move<2, Ind, Disp>(); }
void m68kOpMoveW_PostInc_Disp()     { move<2, PostInc, Disp>(); }
void m68kOpMoveW_PreDec_Disp()      { move<2, PreDec, Disp>(); }
void m68kOpMoveW_Disp_Disp()        { move<2, Disp, Disp>(); }
void m68kOpMoveW_Index_Disp()       { move<2, Index, Disp>(); }
void m68kOpMoveW_AbsW_Disp()        { move<2, AbsW, Disp>(); }
void m68kOpMoveW_AbsL_Disp()        { move<2, AbsL, Disp>(); }
void m68kOpMoveW_PcDisp_Disp()      { move<2, PcDisp, Disp>(); }
void m68kOpMoveW_PcIndex_Disp()     { move<2, PcIndex, Disp>(); }
void m68kOpMoveW_Imm_Disp()         { move<2, Imm, Disp>(); }
void m68kOpMoveW_Dn_Index()         { move<2, Dn, Index>(); }
void m68kOpMoveW_An_Index()         { move<2, An, Index>(); }
void m68kOpMoveW_Ind_Index()        { move<2, Ind, Index>(); }
void m68kOpMoveW_PostInc_Index()    { move<2, PostInc, Index>(); }
void m68kOpMoveW_PreDec_Index()     { move<2, PreDec, Index>(); }
void m68kOpMoveW_Disp_Index()       { move<2, Disp, Index>(); }
void m68kOpMoveW_Index_Index()      { move<2, Index, Index>(); }
void m68kOpMoveW_AbsW_Index()       { move<2, AbsW, Index>(); }
void m68kOpMoveW_AbsL_Index()       { move<2, AbsL, Index>(); }
void m68kOpMoveW_PcDisp_Index()     { move<2, PcDisp, Index>(); }
void m68kOpMoveW_PcIndex_Index()    { move<2, PcIndex, Index>(); }
void m68kOpMoveW_Imm_Index()        { move<2, Imm, Index>(); }
void m68kOpMoveW_Dn_AbsW()          { move<2, Dn, AbsW>(); }
void m68kOpMoveW_An_AbsW()          { move<2, An, AbsW>(); }
void m68kOpMoveW_Ind_AbsW()         { move<2, Ind, AbsW>(); }
void m68kOpMoveW_PostInc_AbsW()     { move<2, PostInc, AbsW>(); }
void m68kOpMoveW_PreDec_AbsW()      { move<2, PreDec, AbsW>(); }
void m68kOpMoveW_Disp_AbsW()        { move<2, Disp, AbsW>(); }
void m68kOpMoveW_Index_AbsW()       { move<2, Index, AbsW>(); }
void m68kOpMoveW_AbsW_AbsW()        { move<2, AbsW, AbsW>(); }
void m68kOpMoveW_AbsL_AbsW()        { move<2, AbsL, AbsW>(); }
void m68kOpMoveW_PcDisp_AbsW()      { move<2, PcDisp, AbsW>(); }
void m68kOpMoveW_PcIndex_AbsW()     { move<2, PcIndex, AbsW>(); }
void m68kOpMoveW_Imm_AbsW()         { move<2, Imm, AbsW>(); }
void m68kOpMoveW_Dn_AbsL()          { move<2, Dn, AbsL>(); }
void m68kOpMoveW_An_AbsL()          { move<2, An, AbsL>(); }
void m68kOpMoveW_Ind_AbsL()         { move<2, Ind, AbsL>(); }
void m68kOpMoveW_PostInc_AbsL()     { move<2, PostInc, AbsL>(); }
void m68kOpMoveW_PreDec_AbsL()      { move<2, PreDec, AbsL>(); }
void m68kOpMoveW_Disp_AbsL()        { move<2, Disp, AbsL>(); }
void m68kOpMoveW_Index_AbsL()       { move<2, Index, AbsL>(); }
void m68kOpMoveW_AbsW_AbsL()        { move<2, AbsW, AbsL>(); }
void m68kOpMoveW_AbsL_AbsL()        { move<2, AbsL, AbsL>(); }
void m68kOpMoveW_PcDisp_AbsL()      { move<2, PcDisp, AbsL>(); }
void m68kOpMoveW_PcIndex_AbsL()     { move<2, PcIndex, AbsL>(); }
void m68kOpMoveW_Imm_AbsL()         { move<2, Imm, AbsL>(); }
// Long forms differ from the word forms in the template size alone. That changes the register
// steps to 4, the immediate to two extension words and the sign bit used for the flags to bit 31.
void m68kOpMoveL_Dn_Dn()            { move<4, Dn, Dn>(); }
void m68kOpMoveL_An_Dn()            { move<4, An, Dn>(); }
void m68kOpMoveL_Ind_Dn()           { move<4, Ind, Dn>(); }
void m68kOpMoveL_PostInc_Dn()       { move<4, PostInc, Dn>(); }
void m68kOpMoveL_PreDec_Dn()        { move<4, PreDec, Dn>(); }
void m68kOpMoveL_Disp_Dn()          { move<4, Disp, Dn>(); }
void m68kOpMoveL_Index_Dn()         { move<4, Index, Dn>(); }
void m68kOpMoveL_AbsW_Dn()          { move<4, AbsW, Dn>(); }
void m68kOpMoveL_AbsL_Dn()          { move<4, AbsL, Dn>(); }
void m68kOpMoveL_PcDisp_Dn()        { move<4, PcDisp, Dn>(); }
void m68kOpMoveL_PcIndex_Dn()       { move<4, PcIndex, Dn>(); }
void m68kOpMoveL_Imm_Dn()           { move<4, Imm, Dn>(); }
void m68kOpMoveL_Dn_Ind()           { move<4, Dn, Ind>(); }
void m68kOpMoveL_An_Ind()           { move<4, An, Ind>(); }
void m68kOpMoveL_Ind_Ind()          { move<4, Ind, Ind>(); }
void m68kOpMoveL_PostInc_Ind()      { move<4, PostInc, Ind>(); }
void m68kOpMoveL_PreDec_Ind()       { move<4, PreDec, Ind>(); }
void m68kOpMoveL_Disp_Ind()         { move<4, Disp, Ind>(); }
void m68kOpMoveL_Index_Ind()        { move<4, Index, Ind>(); }
void m68kOpMoveL_AbsW_Ind()         { move<4, AbsW, Ind>(); }
void m68kOpMoveL_AbsL_Ind()         { move<4, AbsL, Ind>(); }
void m68kOpMoveL_PcDisp_Ind()       { move<4, PcDisp, Ind>(); }
void m68kOpMoveL_PcIndex_Ind()      { move<4, PcIndex, Ind>(); }
void m68kOpMoveL_Imm_Ind()          { move<4, Imm, Ind>(); }
void m68kOpMoveL_Dn_PostInc()       { move<4, Dn, PostInc>(); }
void m68kOpMoveL_An_PostInc()       { move<4, An, PostInc>(); }
void m68kOpMoveL_Ind_PostInc()      { move<4, Ind, PostInc>(); }
// This is the usual longword copy step. With A0 = 0x1000 and A1 = 0x2000, MOVE.L (A0)+,(A1)+
// copies the long at 0x1000 to 0x2000 and leaves the registers at 0x1004 and 0x2004; the flags
// reflect the long just copied.
void m68kOpMoveL_PostInc_PostInc()  { move<4, PostInc, PostInc>(); }
void m68kOpMoveL_PreDec_PostInc()   { move<4, PreDec, PostInc>(); }
void m68kOpMoveL_Disp_PostInc()     { move<4, Disp, PostInc>(); }
void m68kOpMoveL_Index_PostInc()    { move<4, Index, PostInc>(); }
void m68kOpMoveL_AbsW_PostInc()     { move<4, AbsW, PostInc>(); }
void m68kOpMoveL_AbsL_PostInc()     { move<4, AbsL, PostInc>(); }
void m68kOpMoveL_PcDisp_PostInc()   { move<4, PcDisp, PostInc>(); }
void m68kOpMoveL_PcIndex_PostInc()  { move<4, PcIndex, PostInc>(); }
void m68kOpMoveL_Imm_PostInc()      { move<4, Imm, PostInc>(); }
void m68kOpMoveL_Dn_PreDec()        { move<4, Dn, PreDec>(); }
void m68kOpMoveL_An_PreDec()        { move<4, An, PreDec>(); }
void m68kOpMoveL_Ind_PreDec()       { move<4, Ind, PreDec>(); }
void m68kOpMoveL_PostInc_PreDec()   { move<4, PostInc, PreDec>(); }
void m68kOpMoveL_PreDec_PreDec()    { move<4, PreDec, PreDec>(); }
void m68kOpMoveL_Disp_PreDec()      { move<4, Disp, PreDec>(); }
void m68kOpMoveL_Index_PreDec()     { move<4, Index, PreDec>(); }
void m68kOpMoveL_AbsW_PreDec()      { move<4, AbsW, PreDec>(); }
void m68kOpMoveL_AbsL_PreDec()      { move<4, AbsL, PreDec>(); }
void m68kOpMoveL_PcDisp_PreDec()    { move<4, PcDisp, PreDec>(); }
void m68kOpMoveL_PcIndex_PreDec()   { move<4, PcIndex, PreDec>(); }
void m68kOpMoveL_Imm_PreDec()       { move<4, Imm, PreDec>(); }
void m68kOpMoveL_Dn_Disp()          { move<4, Dn, Disp>(); }
void m68kOpMoveL_An_Disp()          { move<4, An, Disp>(); }
void m68kOpMoveL_Ind_Disp()         { move<4, Ind, Disp>(); }
void m68kOpMoveL_PostInc_Disp()     { move<4, PostInc, Disp>(); }
void m68kOpMoveL_PreDec_Disp()      { move<4, PreDec, Disp>(); }
void m68kOpMoveL_Disp_Disp()        { move<4, Disp, Disp>(); }
void m68kOpMoveL_Index_Disp()       { move<4, Index, Disp>(); }
void m68kOpMoveL_AbsW_Disp()        { move<4, AbsW, Disp>(); }
void m68kOpMoveL_AbsL_Disp()        { move<4, AbsL, Disp>(); }
void m68kOpMoveL_PcDisp_Disp()      { move<4, PcDisp, Disp>(); }
void m68kOpMoveL_PcIndex_Disp()     { move<4, PcIndex, Disp>(); }
void m68kOpMoveL_Imm_Disp()         { move<4, Imm, Disp>(); }
void m68kOpMoveL_Dn_Index()         { move<4, Dn, Index>(); }
void m68kOpMoveL_An_Index()         { move<4, An, Index>(); }
void m68kOpMoveL_Ind_Index()        { move<4, Ind, Index>(); }
void m68kOpMoveL_PostInc_Index()    { move<4, PostInc, Index>(); }
void m68kOpMoveL_PreDec_Index()     { move<4, PreDec, Index>(); }
void m68kOpMoveL_Disp_Index()       { move<4, Disp, Index>(); }
void m68kOpMoveL_Index_Index()      { move<4, Index, Index>(); }
void m68kOpMoveL_AbsW_Index()       { move<4, AbsW, Index>(); }
void m68kOpMoveL_AbsL_Index()       { move<4, AbsL, Index>(); }
void m68kOpMoveL_PcDisp_Index()     { move<4, PcDisp, Index>(); }
void m68kOpMoveL_PcIndex_Index()    { move<4, PcIndex, Index>(); }
void m68kOpMoveL_Imm_Index()        { move<4, Imm, Index>(); }
void m68kOpMoveL_Dn_AbsW()          { move<4, Dn, AbsW>(); }
void m68kOpMoveL_An_AbsW()          { move<4, An, AbsW>(); }
void m68kOpMoveL_Ind_AbsW()         { move<4, Ind, AbsW>(); }
void m68kOpMoveL_PostInc_AbsW()     { move<4, PostInc, AbsW>(); }
void m68kOpMoveL_PreDec_AbsW()      { move<4, PreDec, AbsW>(); }
void m68kOpMoveL_Disp_AbsW()        { move<4, Disp, AbsW>(); }
void m68kOpMoveL_Index_AbsW()       { move<4, Index, AbsW>(); }
void m68kOpMoveL_AbsW_AbsW()        { move<4, AbsW, AbsW>(); }
void m68kOpMoveL_AbsL_AbsW()        { move<4, AbsL, AbsW>(); }
void m68kOpMoveL_PcDisp_AbsW()      { move<4, PcDisp, AbsW>(); }
void m68kOpMoveL_PcIndex_AbsW()     { move<4, PcIndex, AbsW>(); }
void m68kOpMoveL_Imm_AbsW()         { move<4, Imm, AbsW>(); }
void m68kOpMoveL_Dn_AbsL()          { move<4, Dn, AbsL>(); }
void m68kOpMoveL_An_AbsL()          { move<4, An, AbsL>(); }
void m68kOpMoveL_Ind_AbsL()         { move<4, Ind, AbsL>(); }
void m68kOpMoveL_PostInc_AbsL()     { move<4, PostInc, AbsL>(); }
void m68kOpMoveL_PreDec_AbsL()      { move<4, PreDec, AbsL>(); }
void m68kOpMoveL_Disp_AbsL()        { move<4, Disp, AbsL>(); }
void m68kOpMoveL_Index_AbsL()       { move<4, Index, AbsL>(); }
void m68kOpMoveL_AbsW_AbsL()        { move<4, AbsW, AbsL>(); }
// Four extension words follow the opcode here: two for the source address, then two for the
// destination address. The instruction is ten bytes long, the maximum on the 68000, and the PC
// ends up right only if both operands take their words in full.
void m68kOpMoveL_AbsL_AbsL()        { move<4, AbsL, AbsL>(); }
void m68kOpMoveL_PcDisp_AbsL()      { move<4, PcDisp, AbsL>(); }
void m68kOpMoveL_PcIndex_AbsL()     { move<4, PcIndex, AbsL>(); }
// Like the abs.L to abs.L form this takes four extension words, but the first two are the data
// itself and not an address. Reading them in the other order would store the address at the
// location given by the data.
void m68kOpMoveL_Imm_AbsL()         { move<4, Imm, AbsL>(); }

// Destination An is fixed by the template, so these forms vary in size and source only. There is
// no byte variant, as the 68000 has no byte-sized MOVEA.
void m68kOpMoveaW_Dn_An()       { movea<2, Dn>(); }
// A word move of a register onto itself is not a no-op. MOVEA.W A0,A0 with A0 = 0x00018000 takes
// the low word 0x8000 and leaves 0xFFFF8000.
void m68kOpMoveaW_An_An()       { movea<2, An>(); }
void m68kOpMoveaW_Ind_An()      { movea<2, Ind>(); }
void m68kOpMoveaW_PostInc_An()  { movea<2, PostInc>(); }
void m68kOpMoveaW_PreDec_An()   { movea<2, PreDec>(); }
void m68kOpMoveaW_Disp_An()     { movea<2, Disp>(); }
void m68kOpMoveaW_Index_An()    { movea<2, Index>(); }
void m68kOpMoveaW_AbsW_An()     { movea<2, AbsW>(); }
void m68kOpMoveaW_AbsL_An()     { movea<2, AbsL>(); }
void m68kOpMoveaW_PcDisp_An()   { movea<2, PcDisp>(); }
void m68kOpMoveaW_PcIndex_An()  { movea<2, PcIndex>(); }
// LEA_ROWS uses this handler as well, for LEA abs.W: the extension word is sign-extended into Ax,
// exactly how a short absolute address is formed. A word of 0x8000 gives 0xFFFF8000 in both
// instructions. A change made here for MOVEA alone would change LEA too.
void m68kOpMoveaW_Imm_An()      { movea<2, Imm>(); }
void m68kOpMoveaL_Dn_An()       { movea<4, Dn>(); }
// Also the handler behind LEA (Ay),Ax, where the effective address is simply the content of Ay. It
// copies 32 bits, reads no memory and leaves the flags alone, and it must stay that way for both
// uses.
void m68kOpMoveaL_An_An()       { movea<4, An>(); }
void m68kOpMoveaL_Ind_An()      { movea<4, Ind>(); }
void m68kOpMoveaL_PostInc_An()  { movea<4, PostInc>(); }
// When source and destination are the same register the decrement matters for the read and is then
// lost. MOVEA.L -(A0),A0 with A0 = 0x1000 loads the long at 0x0FFC, and that long is what A0 holds
// afterwards.
void m68kOpMoveaL_PreDec_An()   { movea<4, PreDec>(); }
void m68kOpMoveaL_Disp_An()     { movea<4, Disp>(); }
void m68kOpMoveaL_Index_An()    { movea<4, Index>(); }
void m68kOpMoveaL_AbsW_An()     { movea<4, AbsW>(); }
void m68kOpMoveaL_AbsL_An()     { movea<4, AbsL>(); }
void m68kOpMoveaL_PcDisp_An()   { movea<4, PcDisp>(); }
void m68kOpMoveaL_PcIndex_An()  { movea<4, PcIndex>(); }
// Shared with LEA abs.L, since a long immediate and a long absolute address are both two extension
// words taken unchanged into Ax.
void m68kOpMoveaL_Imm_An()      { movea<4, Imm>(); }

// LEA (Ay), abs.W and abs.L run the MOVEA.L An, MOVEA.W #imm and MOVEA.L #imm handlers, whose
// effect is the same.
void m68kOpLea_Disp_An()     { lea<Disp>(); }
// The index register contributes to the address and is not modified. Using the destination as base
// is fine, because Ax is written after the sum has been formed.
void m68kOpLea_Index_An()    { lea<Index>(); }
// PC-relative LEA gives code the address of data placed near it wherever it is loaded. The result
// in Ax is an absolute 32-bit address, so later PC changes do not affect it.
void m68kOpLea_PcDisp_An()   { lea<PcDisp>(); }
void m68kOpLea_PcIndex_An()  { lea<PcIndex>(); }

// PEA needs its own handlers even for the simple and absolute modes. LEA can borrow MOVEA for
// those because both end in an address register, while here the result goes to the stack and no
// register but A7 changes.
void m68kOpPea_Ind()      { pea<Ind>(); }
void m68kOpPea_Disp()     { pea<Disp>(); }
void m68kOpPea_Index()    { pea<Index>(); }
// The short address is widened before it is pushed, so an extension word of 0x8000 puts the long
// 0xFFFF8000 on the stack. The stack use is four bytes, as with the other forms.
void m68kOpPea_AbsW()     { pea<AbsW>(); }
void m68kOpPea_AbsL()     { pea<AbsL>(); }
void m68kOpPea_PcDisp()   { pea<PcDisp>(); }
void m68kOpPea_PcIndex()  { pea<PcIndex>(); }

// Loads a small constant from the opcode itself, without any extension word. The range is -128 to
// 127, and the whole of Dn is replaced, unlike a byte MOVE to Dn, which on the 68000 leaves the
// upper 24 bits in place.
void m68kOpMoveq()
{
    // The mask drops the operation code and register field, leaving the data byte. For opcode
    // 0x7280 that is 0x80, which extends to 0xFFFFFF80, or -128, and goes to D1.
    const uint32_t value = m68kSignExtend<1>(m68kOpcode & 0xFF);
    m68kD[m68kRx()] = value;
    // Flags are taken at long size from the extended value. For the data byte 0x80 a byte-size
    // test would agree, since extension copies the sign upward, but long is the size of the
    // operation.
    m68kSetMoveFlags<4>(value);
}

// Exchanges all 32 bits and leaves the flags alone. Naming the same register twice is harmless:
// the swap puts its own value back. Opcode 0xC342 is 0xC140 | (1 << 9) | 2 and exchanges D1 with
// D2.
void m68kOpExg_Dn_Dn() { std::swap(m68kD[m68kRx()], m68kD[m68kRy()]); }
void m68kOpExg_An_An() { std::swap(m68kA[m68kRx()], m68kA[m68kRy()]); }
// The roles are fixed in the mixed form: the field at bit 9 names the data register and the low
// field the address register. Opcode 0xC38A is 0xC188 | (1 << 9) | 2, which exchanges D1 with A2.
// std::swap requires both arguments to have one type, so this line stops compiling if the elements
// of m68kD and m68kA ever differ.
void m68kOpExg_Dn_An() { std::swap(m68kD[m68kRx()], m68kA[m68kRy()]); }

// Exchanges the upper and lower halves of one data register. The register number sits in the low
// three opcode bits, so m68kRy() is used here although the register is also the destination.
void m68kOpSwap()
{
    // A reference, so the assignment below updates the register array directly and the flag call
    // reads the new value.
    uint32_t& dn = m68kD[m68kRy()];
    // Both shifts use the old value, since the right side is complete before the store. 0x12345678
    // gives 0x00001234 | 0x56780000 = 0x56781234. The unsigned type matters: a signed right shift
    // could fill the upper half with copies of the sign bit and spoil the result.
    dn = (dn >> 16) | (dn << 16);
    // The flags describe the swapped 32-bit result, so the sign is what used to be bit 15. A
    // register holding 0x00008000 becomes 0x80000000 and counts as negative.
    m68kSetMoveFlags<4>(dn);
}

// --- descriptor rows -----------------------------------------------------------------------------
// The MOVE.B rows with an abs.W or abs.L destination carry regShift 9 like the other byte rows:
// each abs.W row also takes destination fields 2-7, and the abs.L row after it takes back the odd
// fields, so the invalid byte encodings run as abs.W (even field) or abs.L (odd field) moves.

namespace {

// In the base opcode the top nibble is the size (1 byte, 3 word, 2 long), bits 6-8 the destination
// mode, bits 3-5 the source mode. Register fields are zero in the base unless they select a mode 7
// form. MOVE.W D1,(A2) is 0x3080 | (2 << 9) | 1 = 0x3481. 0x8007 marks rows whose low three bits
// name a source register; where those bits pick the mode the entry is 0x0000. Word and long rows
// with an absolute destination have regShift 0, so each keeps to a single destination field.
const M68kOpDesc MOVE_ROWS[] = {
    {m68kOpMoveB_Dn_Dn,           0x1000, 9, 0x8007,   4},
    {m68kOpMoveB_Ind_Dn,          0x1010, 9, 0x8007,   8},
    {m68kOpMoveB_PostInc_Dn,      0x1018, 9, 0x8007,   8},
    {m68kOpMoveB_PreDec_Dn,       0x1020, 9, 0x8007,  10},
    {m68kOpMoveB_Disp_Dn,         0x1028, 9, 0x8007,  12},
    {m68kOpMoveB_Index_Dn,        0x1030, 9, 0x8007,  14},
    {m68kOpMoveB_AbsW_Dn,         0x1038, 9, 0x0000,  12},
    {m68kOpMoveB_AbsL_Dn,         0x1039, 9, 0x0000,  16},
    {m68kOpMoveB_PcDisp_Dn,       0x103A, 9, 0x0000,  12},
    {m68kOpMoveB_PcIndex_Dn,      0x103B, 9, 0x0000,  14},
    {m68kOpMoveB_Imm_Dn,          0x103C, 9, 0x0000,   8},
    {m68kOpMoveB_Dn_Ind,          0x1080, 9, 0x8007,   8},
    {m68kOpMoveB_Ind_Ind,         0x1090, 9, 0x8007,  12},
    {m68kOpMoveB_PostInc_Ind,     0x1098, 9, 0x8007,  12},
    {m68kOpMoveB_PreDec_Ind,      0x10A0, 9, 0x8007,  14},
    {m68kOpMoveB_Disp_Ind,        0x10A8, 9, 0x8007,  16},
    {m68kOpMoveB_Index_Ind,       0x10B0, 9, 0x8007,  18},
    {m68kOpMoveB_AbsW_Ind,        0x10B8, 9, 0x0000,  16},
    {m68kOpMoveB_AbsL_Ind,        0x10B9, 9, 0x0000,  20},
    {m68kOpMoveB_PcDisp_Ind,      0x10BA, 9, 0x0000,  16},
    {m68kOpMoveB_PcIndex_Ind,     0x10BB, 9, 0x0000,  18},
    {m68kOpMoveB_Imm_Ind,         0x10BC, 9, 0x0000,  12},
    {m68kOpMoveB_Dn_PostInc,      0x10C0, 9, 0x8007,   8},
    {m68kOpMoveB_Ind_PostInc,     0x10D0, 9, 0x8007,  12},
    {m68kOpMoveB_PostInc_PostInc, 0x10D8, 9, 0x8007,  12},
    {m68kOpMoveB_PreDec_PostInc,  0x10E0, 9, 0x8007,  14},
    {m68kOpMoveB_Disp_PostInc,    0x10E8, 9, 0x8007,  16},
    {m68kOpMoveB_Index_PostInc,   0x10F0, 9, 0x8007,  18},
    {m68kOpMoveB_AbsW_PostInc,    0x10F8, 9, 0x0000,  16},
    {m68kOpMoveB_AbsL_PostInc,    0x10F9, 9, 0x0000,  20},
    {m68kOpMoveB_PcDisp_PostInc,  0x10FA, 9, 0x0000,  16},
    {m68kOpMoveB_PcIndex_PostInc, 0x10FB, 9, 0x0000,  18},
    {m68kOpMoveB_Imm_PostInc,     0x10FC, 9, 0x0000,  12},
    {m68kOpMoveB_Dn_PreDec,       0x1100, 9, 0x8007,   8},
    {m68kOpMoveB_Ind_PreDec,      0x1110, 9, 0x8007,  12},
    {m68kOpMoveB_PostInc_PreDec,  0x1118, 9, 0x8007,  12},
    {m68kOpMoveB_PreDec_PreDec,   0x1120, 9, 0x8007,  14},
    {m68kOpMoveB_Disp_PreDec,     0x1128, 9, 0x8007,  16},
    {m68kOpMoveB_Index_PreDec,    0x1130, 9, 0x8007,  18},
    {m68kOpMoveB_AbsW_PreDec,     0x1138, 9, 0x0000,  16},
    {m68kOpMoveB_AbsL_PreDec,     0x1139, 9, 0x0000,  20},
    {m68kOpMoveB_PcDisp_PreDec,   0x113A, 9, 0x0000,  16},
    {m68kOpMoveB_PcIndex_PreDec,  0x113B, 9, 0x0000,  18},
    {m68kOpMoveB_Imm_PreDec,      0x113C, 9, 0x0000,  12},
    {m68kOpMoveB_Dn_Disp,         0x1140, 9, 0x8007,  12},
    {m68kOpMoveB_Ind_Disp,        0x1150, 9, 0x8007,  16},
    {m68kOpMoveB_PostInc_Disp,    0x1158, 9, 0x8007,  16},
    {m68kOpMoveB_PreDec_Disp,     0x1160, 9, 0x8007,  18},
    {m68kOpMoveB_Disp_Disp,       0x1168, 9, 0x8007,  20},
    {m68kOpMoveB_Index_Disp,      0x1170, 9, 0x8007,  22},
    {m68kOpMoveB_AbsW_Disp,       0x1178, 9, 0x0000,  20},
    {m68kOpMoveB_AbsL_Disp,       0x1179, 9, 0x0000,  24},
    {m68kOpMoveB_PcDisp_Disp,     0x117A, 9, 0x0000,  20},
    {m68kOpMoveB_PcIndex_Disp,    0x117B, 9, 0x0000,  22},
    {m68kOpMoveB_Imm_Disp,        0x117C, 9, 0x0000,  16},
    {m68kOpMoveB_Dn_Index,        0x1180, 9, 0x8007,  14},
    {m68kOpMoveB_Ind_Index,       0x1190, 9, 0x8007,  18},
    {m68kOpMoveB_PostInc_Index,   0x1198, 9, 0x8007,  18},
    {m68kOpMoveB_PreDec_Index,    0x11A0, 9, 0x8007,  20},
    {m68kOpMoveB_Disp_Index,      0x11A8, 9, 0x8007,  22},
    {m68kOpMoveB_Index_Index,     0x11B0, 9, 0x8007,  24},
    {m68kOpMoveB_AbsW_Index,      0x11B8, 9, 0x0000,  22},
    {m68kOpMoveB_AbsL_Index,      0x11B9, 9, 0x0000,  26},
    {m68kOpMoveB_PcDisp_Index,    0x11BA, 9, 0x0000,  22},
    {m68kOpMoveB_PcIndex_Index,   0x11BB, 9, 0x0000,  24},
    {m68kOpMoveB_Imm_Index,       0x11BC, 9, 0x0000,  18},
    {m68kOpMoveB_Dn_AbsW,         0x11C0, 9, 0x8007,  12},
    {m68kOpMoveB_Ind_AbsW,        0x11D0, 9, 0x8007,  16},
    {m68kOpMoveB_PostInc_AbsW,    0x11D8, 9, 0x8007,  16},
    {m68kOpMoveB_PreDec_AbsW,     0x11E0, 9, 0x8007,  18},
    {m68kOpMoveB_Disp_AbsW,       0x11E8, 9, 0x8007,  20},
    {m68kOpMoveB_Index_AbsW,      0x11F0, 9, 0x8007,  22},
    {m68kOpMoveB_AbsW_AbsW,       0x11F8, 9, 0x0000,  20},
    {m68kOpMoveB_AbsL_AbsW,       0x11F9, 9, 0x0000,  24},
    {m68kOpMoveB_PcDisp_AbsW,     0x11FA, 9, 0x0000,  20},
    {m68kOpMoveB_PcIndex_AbsW,    0x11FB, 9, 0x0000,  22},
    {m68kOpMoveB_Imm_AbsW,        0x11FC, 9, 0x0000,  16},
    {m68kOpMoveB_Dn_AbsL,         0x13C0, 9, 0x8007,  16},
    {m68kOpMoveB_Ind_AbsL,        0x13D0, 9, 0x8007,  20},
    {m68kOpMoveB_PostInc_AbsL,    0x13D8, 9, 0x8007,  20},
    {m68kOpMoveB_PreDec_AbsL,     0x13E0, 9, 0x8007,  22},
    {m68kOpMoveB_Disp_AbsL,       0x13E8, 9, 0x8007,  24},
    {m68kOpMoveB_Index_AbsL,      0x13F0, 9, 0x8007,  26},
    {m68kOpMoveB_AbsW_AbsL,       0x13F8, 9, 0x0000,  24},
    {m68kOpMoveB_AbsL_AbsL,       0x13F9, 9, 0x0000,  28},
    {m68kOpMoveB_PcDisp_AbsL,     0x13FA, 9, 0x0000,  24},
    {m68kOpMoveB_PcIndex_AbsL,    0x13FB, 9, 0x0000,  26},
    {m68kOpMoveB_Imm_AbsL,        0x13FC, 9, 0x0000,  20},
    {m68kOpMoveW_Dn_Dn,           0x3000, 9, 0x8007,   4},
    {m68kOpMoveW_An_Dn,           0x3008, 9, 0x8007,   4},
    {m68kOpMoveW_Ind_Dn,          0x3010, 9, 0x8007,   8},
    {m68kOpMoveW_PostInc_Dn,      0x3018, 9, 0x8007,   8},
    {m68kOpMoveW_PreDec_Dn,       0x3020, 9, 0x8007,  10},
    {m68kOpMoveW_Disp_Dn,         0x3028, 9, 0x8007,  12},
    {m68kOpMoveW_Index_Dn,        0x3030, 9, 0x8007,  14},
    {m68kOpMoveW_AbsW_Dn,         0x3038, 9, 0x0000,  12},
    {m68kOpMoveW_AbsL_Dn,         0x3039, 9, 0x0000,  16},
    {m68kOpMoveW_PcDisp_Dn,       0x303A, 9, 0x0000,  12},
    {m68kOpMoveW_PcIndex_Dn,      0x303B, 9, 0x0000,  14},
    {m68kOpMoveW_Imm_Dn,          0x303C, 9, 0x0000,   8},
    {m68kOpMoveW_Dn_Ind,          0x3080, 9, 0x8007,   8},
    {m68kOpMoveW_An_Ind,          0x3088, 9, 0x8007,   8},
    {m68kOpMoveW_Ind_Ind,         0x3090, 9, 0x8007,  12},
    {m68kOpMoveW_PostInc_Ind,     0x3098, 9, 0x8007,  12},
    {m68kOpMoveW_PreDec_Ind,      0x30A0, 9, 0x8007,  14},
    {m68kOpMoveW_Disp_Ind,        0x30A8, 9, 0x8007,  16},
    {m68kOpMoveW_Index_Ind,       0x30B0, 9, 0x8007,  18},
    {m68kOpMoveW_AbsW_Ind,        0x30B8, 9, 0x0000,  16},
    {m68kOpMoveW_AbsL_Ind,        0x30B9, 9, 0x0000,  20},
    {m68kOpMoveW_PcDisp_Ind,      0x30BA, 9, 0x0000,  16},
    {m68kOpMoveW_PcIndex_Ind,     0x30BB, 9, 0x0000,  18},
    {m68kOpMoveW_Imm_Ind,         0x30BC, 9, 0x0000,  12},
    {m68kOpMoveW_Dn_PostInc,      0x30C0, 9, 0x8007,   8},
    {m68kOpMoveW_An_PostInc,      0x30C8, 9, 0x8007,   8},
    {m68kOpMoveW_Ind_PostInc,     0x30D0, 9, 0x8007,  12},
    {m68kOpMoveW_PostInc_PostInc, 0x30D8, 9, 0x8007,  12},
    {m68kOpMoveW_PreDec_PostInc,  0x30E0, 9, 0x8007,  14},
    {m68kOpMoveW_Disp_PostInc,    0x30E8, 9, 0x8007,  16},
    {m68kOpMoveW_Index_PostInc,   0x30F0, 9, 0x8007,  18},
    {m68kOpMoveW_AbsW_PostInc,    0x30F8, 9, 0x0000,  16},
    {m68kOpMoveW_AbsL_PostInc,    0x30F9, 9, 0x0000,  20},
    {m68kOpMoveW_PcDisp_PostInc,  0x30FA, 9, 0x0000,  16},
    {m68kOpMoveW_PcIndex_PostInc, 0x30FB, 9, 0x0000,  18},
    {m68kOpMoveW_Imm_PostInc,     0x30FC, 9, 0x0000,  12},
    {m68kOpMoveW_Dn_PreDec,       0x3100, 9, 0x8007,   8},
    {m68kOpMoveW_An_PreDec,       0x3108, 9, 0x8007,   8},
    {m68kOpMoveW_Ind_PreDec,      0x3110, 9, 0x8007,  12},
    {m68kOpMoveW_PostInc_PreDec,  0x3118, 9, 0x8007,  12},
    {m68kOpMoveW_PreDec_PreDec,   0x3120, 9, 0x8007,  14},
    {m68kOpMoveW_Disp_PreDec,     0x3128, 9, 0x8007,  16},
    {m68kOpMoveW_Index_PreDec,    0x3130, 9, 0x8007,  18},
    {m68kOpMoveW_AbsW_PreDec,     0x3138, 9, 0x0000,  16},
    {m68kOpMoveW_AbsL_PreDec,     0x3139, 9, 0x0000,  20},
    {m68kOpMoveW_PcDisp_PreDec,   0x313A, 9, 0x0000,  16},
    {m68kOpMoveW_PcIndex_PreDec,  0x313B, 9, 0x0000,  18},
    {m68kOpMoveW_Imm_PreDec,      0x313C, 9, 0x0000,  12},
    {m68kOpMoveW_Dn_Disp,         0x3140, 9, 0x8007,  12},
    {m68kOpMoveW_An_Disp,         0x3148, 9, 0x8007,  12},
    {m68kOpMoveW_Ind_Disp,        0x3150, 9, 0x8007,  16},
    {m68kOpMoveW_PostInc_Disp,    0x3158, 9, 0x8007,  16},
    {m68kOpMoveW_PreDec_Disp,     0x3160, 9, 0x8007,  18},
    {m68kOpMoveW_Disp_Disp,       0x3168, 9, 0x8007,  20},
    {m68kOpMoveW_Index_Disp,      0x3170, 9, 0x8007,  22},
    {m68kOpMoveW_AbsW_Disp,       0x3178, 9, 0x0000,  20},
    {m68kOpMoveW_AbsL_Disp,       0x3179, 9, 0x0000,  24},
    {m68kOpMoveW_PcDisp_Disp,     0x317A, 9, 0x0000,  20},
    {m68kOpMoveW_PcIndex_Disp,    0x317B, 9, 0x0000,  22},
    {m68kOpMoveW_Imm_Disp,        0x317C, 9, 0x0000,  16},
    {m68kOpMoveW_Dn_Index,        0x3180, 9, 0x8007,  14},
    {m68kOpMoveW_An_Index,        0x3188, 9, 0x8007,  14},
    {m68kOpMoveW_Ind_Index,       0x3190, 9, 0x8007,  18},
    {m68kOpMoveW_PostInc_Index,   0x3198, 9, 0x8007,  18},
    {m68kOpMoveW_PreDec_Index,    0x31A0, 9, 0x8007,  20},
    {m68kOpMoveW_Disp_Index,      0x31A8, 9, 0x8007,  22},
    {m68kOpMoveW_Index_Index,     0x31B0, 9, 0x8007,  24},
    {m68kOpMoveW_AbsW_Index,      0x31B8, 9, 0x0000,  22},
    {m68kOpMoveW_AbsL_Index,      0x31B9, 9, 0x0000,  26},
    {m68kOpMoveW_PcDisp_Index,    0x31BA, 9, 0x0000,  22},
    {m68kOpMoveW_PcIndex_Index,   0x31BB, 9, 0x0000,  24},
    {m68kOpMoveW_Imm_Index,       0x31BC, 9, 0x0000,  18},
    {m68kOpMoveW_Dn_AbsW,         0x31C0, 0, 0x8007,  12},
    {m68kOpMoveW_An_AbsW,         0x31C8, 0, 0x8007,  12},
    {m68kOpMoveW_Ind_AbsW,        0x31D0, 0, 0x8007,  16},
    {m68kOpMoveW_PostInc_AbsW,    0x31D8, 0, 0x8007,  16},
    {m68kOpMoveW_PreDec_AbsW,     0x31E0, 0, 0x8007,  18},
    {m68kOpMoveW_Disp_AbsW,       0x31E8, 0, 0x8007,  20},
    {m68kOpMoveW_Index_AbsW,      0x31F0, 0, 0x8007,  22},
    {m68kOpMoveW_AbsW_AbsW,       0x31F8, 0, 0x0000,  20},
    {m68kOpMoveW_AbsL_AbsW,       0x31F9, 0, 0x0000,  24},
    {m68kOpMoveW_PcDisp_AbsW,     0x31FA, 0, 0x0000,  20},
    {m68kOpMoveW_PcIndex_AbsW,    0x31FB, 0, 0x0000,  22},
    {m68kOpMoveW_Imm_AbsW,        0x31FC, 0, 0x0000,  16},
    {m68kOpMoveW_Dn_AbsL,         0x33C0, 0, 0x8007,  16},
    {m68kOpMoveW_An_AbsL,         0x33C8, 0, 0x8007,  16},
    {m68kOpMoveW_Ind_AbsL,        0x33D0, 0, 0x8007,  20},
    {m68kOpMoveW_PostInc_AbsL,    0x33D8, 0, 0x8007,  20},
    {m68kOpMoveW_PreDec_AbsL,     0x33E0, 0, 0x8007,  22},
    {m68kOpMoveW_Disp_AbsL,       0x33E8, 0, 0x8007,  24},
    {m68kOpMoveW_Index_AbsL,      0x33F0, 0, 0x8007,  26},
    {m68kOpMoveW_AbsW_AbsL,       0x33F8, 0, 0x0000,  24},
    {m68kOpMoveW_AbsL_AbsL,       0x33F9, 0, 0x0000,  28},
    {m68kOpMoveW_PcDisp_AbsL,     0x33FA, 0, 0x0000,  24},
    {m68kOpMoveW_PcIndex_AbsL,    0x33FB, 0, 0x0000,  26},
    {m68kOpMoveW_Imm_AbsL,        0x33FC, 0, 0x0000,  20},
    {m68kOpMoveL_Dn_Dn,           0x2000, 9, 0x8007,   4},
    {m68kOpMoveL_An_Dn,           0x2008, 9, 0x8007,   4},
    {m68kOpMoveL_Ind_Dn,          0x2010, 9, 0x8007,  12},
    {m68kOpMoveL_PostInc_Dn,      0x2018, 9, 0x8007,  12},
    {m68kOpMoveL_PreDec_Dn,       0x2020, 9, 0x8007,  14},
    {m68kOpMoveL_Disp_Dn,         0x2028, 9, 0x8007,  16},
    {m68kOpMoveL_Index_Dn,        0x2030, 9, 0x8007,  18},
    {m68kOpMoveL_AbsW_Dn,         0x2038, 9, 0x0000,  16},
    {m68kOpMoveL_AbsL_Dn,         0x2039, 9, 0x0000,  20},
    {m68kOpMoveL_PcDisp_Dn,       0x203A, 9, 0x0000,  16},
    {m68kOpMoveL_PcIndex_Dn,      0x203B, 9, 0x0000,  18},
    {m68kOpMoveL_Imm_Dn,          0x203C, 9, 0x0000,  12},
    {m68kOpMoveL_Dn_Ind,          0x2080, 9, 0x8007,  12},
    {m68kOpMoveL_An_Ind,          0x2088, 9, 0x8007,  12},
    {m68kOpMoveL_Ind_Ind,         0x2090, 9, 0x8007,  20},
    {m68kOpMoveL_PostInc_Ind,     0x2098, 9, 0x8007,  20},
    {m68kOpMoveL_PreDec_Ind,      0x20A0, 9, 0x8007,  22},
    {m68kOpMoveL_Disp_Ind,        0x20A8, 9, 0x8007,  24},
    {m68kOpMoveL_Index_Ind,       0x20B0, 9, 0x8007,  26},
    {m68kOpMoveL_AbsW_Ind,        0x20B8, 9, 0x0000,  24},
    {m68kOpMoveL_AbsL_Ind,        0x20B9, 9, 0x0000,  28},
    {m68kOpMoveL_PcDisp_Ind,      0x20BA, 9, 0x0000,  24},
    {m68kOpMoveL_PcIndex_Ind,     0x20BB, 9, 0x0000,  26},
    {m68kOpMoveL_Imm_Ind,         0x20BC, 9, 0x0000,  20},
    {m68kOpMoveL_Dn_PostInc,      0x20C0, 9, 0x8007,  12},
    {m68kOpMoveL_An_PostInc,      0x20C8, 9, 0x8007,  12},
    {m68kOpMoveL_Ind_PostInc,     0x20D0, 9, 0x8007,  20},
    {m68kOpMoveL_PostInc_PostInc, 0x20D8, 9, 0x8007,  20},
    {m68kOpMoveL_PreDec_PostInc,  0x20E0, 9, 0x8007,  22},
    {m68kOpMoveL_Disp_PostInc,    0x20E8, 9, 0x8007,  24},
    {m68kOpMoveL_Index_PostInc,   0x20F0, 9, 0x8007,  26},
    {m68kOpMoveL_AbsW_PostInc,    0x20F8, 9, 0x0000,  24},
    {m68kOpMoveL_AbsL_PostInc,    0x20F9, 9, 0x0000,  28},
    {m68kOpMoveL_PcDisp_PostInc,  0x20FA, 9, 0x0000,  24},
    {m68kOpMoveL_PcIndex_PostInc, 0x20FB, 9, 0x0000,  26},
    {m68kOpMoveL_Imm_PostInc,     0x20FC, 9, 0x0000,  20},
    {m68kOpMoveL_Dn_PreDec,       0x2100, 9, 0x8007,  12},
    {m68kOpMoveL_An_PreDec,       0x2108, 9, 0x8007,  12},
    {m68kOpMoveL_Ind_PreDec,      0x2110, 9, 0x8007,  20},
    {m68kOpMoveL_PostInc_PreDec,  0x2118, 9, 0x8007,  20},
    {m68kOpMoveL_PreDec_PreDec,   0x2120, 9, 0x8007,  22},
    {m68kOpMoveL_Disp_PreDec,     0x2128, 9, 0x8007,  24},
    {m68kOpMoveL_Index_PreDec,    0x2130, 9, 0x8007,  26},
    {m68kOpMoveL_AbsW_PreDec,     0x2138, 9, 0x0000,  24},
    {m68kOpMoveL_AbsL_PreDec,     0x2139, 9, 0x0000,  28},
    {m68kOpMoveL_PcDisp_PreDec,   0x213A, 9, 0x0000,  24},
    {m68kOpMoveL_PcIndex_PreDec,  0x213B, 9, 0x0000,  26},
    {m68kOpMoveL_Imm_PreDec,      0x213C, 9, 0x0000,  20},
    {m68kOpMoveL_Dn_Disp,         0x2140, 9, 0x8007,  16},
    {m68kOpMoveL_An_Disp,         0x2148, 9, 0x8007,  16},
    {m68kOpMoveL_Ind_Disp,        0x2150, 9, 0x8007,  24},
    {m68kOpMoveL_PostInc_Disp,    0x2158, 9, 0x8007,  24},
    {m68kOpMoveL_PreDec_Disp,     0x2160, 9, 0x8007,  26},
    {m68kOpMoveL_Disp_Disp,       0x2168, 9, 0x8007,  28},
    {m68kOpMoveL_Index_Disp,      0x2170, 9, 0x8007,  30},
    {m68kOpMoveL_AbsW_Disp,       0x2178, 9, 0x0000,  28},
    {m68kOpMoveL_AbsL_Disp,       0x2179, 9, 0x0000,  32},
    {m68kOpMoveL_PcDisp_Disp,     0x217A, 9, 0x0000,  28},
    {m68kOpMoveL_PcIndex_Disp,    0x217B, 9, 0x0000,  30},
    {m68kOpMoveL_Imm_Disp,        0x217C, 9, 0x0000,  24},
    {m68kOpMoveL_Dn_Index,        0x2180, 9, 0x8007,  18},
    {m68kOpMoveL_An_Index,        0x2188, 9, 0x8007,  18},
    {m68kOpMoveL_Ind_Index,       0x2190, 9, 0x8007,  26},
    {m68kOpMoveL_PostInc_Index,   0x2198, 9, 0x8007,  26},
    {m68kOpMoveL_PreDec_Index,    0x21A0, 9, 0x8007,  28},
    {m68kOpMoveL_Disp_Index,      0x21A8, 9, 0x8007,  30},
    {m68kOpMoveL_Index_Index,     0x21B0, 9, 0x8007,  32},
    {m68kOpMoveL_AbsW_Index,      0x21B8, 9, 0x0000,  30},
    {m68kOpMoveL_AbsL_Index,      0x21B9, 9, 0x0000,  34},
    {m68kOpMoveL_PcDisp_Index,    0x21BA, 9, 0x0000,  30},
    {m68kOpMoveL_PcIndex_Index,   0x21BB, 9, 0x0000,  32},
    {m68kOpMoveL_Imm_Index,       0x21BC, 9, 0x0000,  26},
    {m68kOpMoveL_Dn_AbsW,         0x21C0, 0, 0x8007,  16},
    {m68kOpMoveL_An_AbsW,         0x21C8, 0, 0x8007,  16},
    {m68kOpMoveL_Ind_AbsW,        0x21D0, 0, 0x8007,  24},
    {m68kOpMoveL_PostInc_AbsW,    0x21D8, 0, 0x8007,  24},
    {m68kOpMoveL_PreDec_AbsW,     0x21E0, 0, 0x8007,  26},
    {m68kOpMoveL_Disp_AbsW,       0x21E8, 0, 0x8007,  28},
    {m68kOpMoveL_Index_AbsW,      0x21F0, 0, 0x8007,  30},
    {m68kOpMoveL_AbsW_AbsW,       0x21F8, 0, 0x0000,  28},
    {m68kOpMoveL_AbsL_AbsW,       0x21F9, 0, 0x0000,  32},
    {m68kOpMoveL_PcDisp_AbsW,     0x21FA, 0, 0x0000,  28},
    {m68kOpMoveL_PcIndex_AbsW,    0x21FB, 0, 0x0000,  30},
    {m68kOpMoveL_Imm_AbsW,        0x21FC, 0, 0x0000,  24},
    {m68kOpMoveL_Dn_AbsL,         0x23C0, 0, 0x8007,  20},
    {m68kOpMoveL_An_AbsL,         0x23C8, 0, 0x8007,  20},
    {m68kOpMoveL_Ind_AbsL,        0x23D0, 0, 0x8007,  28},
    {m68kOpMoveL_PostInc_AbsL,    0x23D8, 0, 0x8007,  28},
    {m68kOpMoveL_PreDec_AbsL,     0x23E0, 0, 0x8007,  30},
    {m68kOpMoveL_Disp_AbsL,       0x23E8, 0, 0x8007,  32},
    {m68kOpMoveL_Index_AbsL,      0x23F0, 0, 0x8007,  34},
    {m68kOpMoveL_AbsW_AbsL,       0x23F8, 0, 0x0000,  32},
    {m68kOpMoveL_AbsL_AbsL,       0x23F9, 0, 0x0000,  36},
    {m68kOpMoveL_PcDisp_AbsL,     0x23FA, 0, 0x0000,  32},
    {m68kOpMoveL_PcIndex_AbsL,    0x23FB, 0, 0x0000,  34},
    {m68kOpMoveL_Imm_AbsL,        0x23FC, 0, 0x0000,  28},
};

// Destination mode 1 sets these apart from MOVE: 0x3040 and 0x2040 differ from the MOVE to Dn
// bases 0x3000 and 0x2000 by 0x40. No opcode is claimed by both tables, so their relative order
// has no effect. The last column equals that of the MOVE to Dn row with the same size and source,
// for example 14 for a word indexed source and 20 for a long abs.L source.
const M68kOpDesc MOVEA_ROWS[] = {
    {m68kOpMoveaW_Dn_An,      0x3040, 9, 0x8007,   4},
    {m68kOpMoveaW_An_An,      0x3048, 9, 0x8007,   4},
    {m68kOpMoveaW_Ind_An,     0x3050, 9, 0x8007,   8},
    {m68kOpMoveaW_PostInc_An, 0x3058, 9, 0x8007,   8},
    {m68kOpMoveaW_PreDec_An,  0x3060, 9, 0x8007,  10},
    {m68kOpMoveaW_Disp_An,    0x3068, 9, 0x8007,  12},
    {m68kOpMoveaW_Index_An,   0x3070, 9, 0x8007,  14},
    {m68kOpMoveaW_AbsW_An,    0x3078, 9, 0x0000,  12},
    {m68kOpMoveaW_AbsL_An,    0x3079, 9, 0x0000,  16},
    {m68kOpMoveaW_PcDisp_An,  0x307A, 9, 0x0000,  12},
    {m68kOpMoveaW_PcIndex_An, 0x307B, 9, 0x0000,  14},
    {m68kOpMoveaW_Imm_An,     0x307C, 9, 0x0000,   8},
    {m68kOpMoveaL_Dn_An,      0x2040, 9, 0x8007,   4},
    {m68kOpMoveaL_An_An,      0x2048, 9, 0x8007,   4},
    {m68kOpMoveaL_Ind_An,     0x2050, 9, 0x8007,  12},
    {m68kOpMoveaL_PostInc_An, 0x2058, 9, 0x8007,  12},
    {m68kOpMoveaL_PreDec_An,  0x2060, 9, 0x8007,  14},
    {m68kOpMoveaL_Disp_An,    0x2068, 9, 0x8007,  16},
    {m68kOpMoveaL_Index_An,   0x2070, 9, 0x8007,  18},
    {m68kOpMoveaL_AbsW_An,    0x2078, 9, 0x0000,  16},
    {m68kOpMoveaL_AbsL_An,    0x2079, 9, 0x0000,  20},
    {m68kOpMoveaL_PcDisp_An,  0x207A, 9, 0x0000,  16},
    {m68kOpMoveaL_PcIndex_An, 0x207B, 9, 0x0000,  18},
    {m68kOpMoveaL_Imm_An,     0x207C, 9, 0x0000,  12},
};

// One row covers the whole instruction. The low byte of 0x80FF spans the eight data bits, where
// other tables have the three bits of a register, and regShift 9 adds the destination. Bit 8
// belongs to neither, so it keeps the base value of 0.
const M68kOpDesc MOVEQ_ROWS[] = {
    {m68kOpMoveq, 0x7000, 9, 0x80FF,   4},
};

// Three rows point at MOVEA handlers, which works because those handlers look at the register
// fields and the extension words and not at the rest of the opcode. Their last column also matches
// the MOVEA rows they borrow from: 4, 8 and 12. Only address-yielding modes appear; Dn, An, (An)+,
// -(An) and immediate have no row because the 68000 defines no LEA for them.
const M68kOpDesc LEA_ROWS[] = {
    {m68kOpMoveaL_An_An,   0x41D0, 9, 0x8007,   4},
    {m68kOpLea_Disp_An,    0x41E8, 9, 0x8007,   8},
    {m68kOpLea_Index_An,   0x41F0, 9, 0x8007,  12},
    {m68kOpMoveaW_Imm_An,  0x41F8, 9, 0x0000,   8},
    {m68kOpMoveaL_Imm_An,  0x41F9, 9, 0x0000,  12},
    {m68kOpLea_PcDisp_An,  0x41FA, 9, 0x0000,   8},
    {m68kOpLea_PcIndex_An, 0x41FB, 9, 0x0000,  12},
};

// The destination is implied, the stack through A7, so there is no second register field and
// regShift is 0. In the first three rows the low bits name the base register; in the remaining
// ones they tell the absolute and PC-relative forms apart.
const M68kOpDesc PEA_ROWS[] = {
    {m68kOpPea_Ind,     0x4850, 0, 0x8007,  14},
    {m68kOpPea_Disp,    0x4868, 0, 0x8007,  18},
    {m68kOpPea_Index,   0x4870, 0, 0x8007,  22},
    {m68kOpPea_AbsW,    0x4878, 0, 0x0000,  18},
    {m68kOpPea_AbsL,    0x4879, 0, 0x0000,  22},
    {m68kOpPea_PcDisp,  0x487A, 0, 0x0000,  18},
    {m68kOpPea_PcIndex, 0x487B, 0, 0x0000,  22},
};

// All three forms have two register fields, at bit 9 and at bit 0. The bases differ in the bits
// between them, which decide whether each field indexes m68kD or m68kA, so a base paired with the
// wrong handler would exchange registers of the wrong kind.
const M68kOpDesc EXG_ROWS[] = {
    {m68kOpExg_Dn_Dn, 0xC140, 9, 0x8007,   6},
    {m68kOpExg_An_An, 0xC148, 9, 0x8007,   6},
    {m68kOpExg_Dn_An, 0xC188, 9, 0x8007,   6},
};

// One register in the low three bits gives 0x4840 to 0x4847. PEA starts at 0x4850 in the same
// area, so the two tables stay disjoint.
const M68kOpDesc SWAP_ROWS[] = {
    {m68kOpSwap, 0x4840, 0, 0x8007,   4},
};

}  // namespace

// A const at namespace scope has internal linkage in C++ unless an earlier declaration says
// extern, so other units can name these groups only if such a declaration is visible here. The
// rows themselves are in an unnamed namespace and are reached through the groups. They have static
// storage duration, so they stay valid for the whole run.
const M68kOpRowGroup M68K_ROWS_MOVE = m68kRowGroup(MOVE_ROWS);
const M68kOpRowGroup M68K_ROWS_MOVEA = m68kRowGroup(MOVEA_ROWS);
const M68kOpRowGroup M68K_ROWS_MOVEQ = m68kRowGroup(MOVEQ_ROWS);
// The group depends on MOVEA handlers but not on MOVEA_ROWS: the handlers are referenced directly
// by the LEA rows, so editing the MOVEA table leaves LEA as it is, while editing those handlers
// does not.
const M68kOpRowGroup M68K_ROWS_LEA = m68kRowGroup(LEA_ROWS);
const M68kOpRowGroup M68K_ROWS_PEA = m68kRowGroup(PEA_ROWS);
const M68kOpRowGroup M68K_ROWS_EXG = m68kRowGroup(EXG_ROWS);
const M68kOpRowGroup M68K_ROWS_SWAP = m68kRowGroup(SWAP_ROWS);
