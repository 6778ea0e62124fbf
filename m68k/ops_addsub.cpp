// 68000 add and subtract: ADD, ADDA, ADDI, ADDQ, ADDX and their subtracting twins SUB, SUBA,
// SUBI, SUBQ, SUBX. Each handler form is a one-line instance of the templates below over the
// operation, the size and the addressing mode; its time is the fixed count of its row.
#include "m68k/alu.h"
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

// Implements 68000 add and subtract in three layers. Two arithmetic cores turn a destination and a
// source into a result plus condition codes; thin templates bind a core to an operand helper that
// fetches and stores; parameterless handlers name one instance each, and descriptor rows tie
// handlers to opcode patterns. Handlers take no arguments: what varies at run time comes from
// m68kOpcode, the register file and the flag globals. The X flag is the state that links one
// instruction to the next, written by both cores and consumed by the extended one.
// Address-register forms bypass the cores, which is how they leave the flags alone.
enum class AddSub : uint8_t { Add, Sub };
// Unqualified aliases that keep the instances below short. The using enum above puts the
// addressing-mode names into this same scope, so a mode enumerator called Add or Sub would clash
// with these constants.
constexpr AddSub Add = AddSub::Add;
constexpr AddSub Sub = AddSub::Sub;

// ADDQ and SUBQ carry 1-8 in opcode bits 9-11, 0 standing for 8.
constexpr uint32_t quickEight = 8;
// Takes the constant from the opcode itself, so the quick forms need no immediate word after it.
// 0x5248 shifted right by 9 is 0x29, whose low three bits give 1; 0x5048 gives 0x28, whose low
// three bits are 0 and so mean 8.
inline uint32_t quickValue()
{
    // The mask is needed because the shift leaves opcode bits 12-15 above the field: 0x5E48 >> 9
    // is 0x2F, and only & 7 brings it down to 7.
    const uint32_t q = (m68kOpcode >> 9) & 7;
    // A quick operand of zero cannot be encoded, so the result is in the range 1 to 8 and callers
    // need no zero case.
    return q == 0 ? quickEight : q;
}

// The sum or difference with N, Z, V, C, and X = C.
template <AddSub Op, int S>
inline uint32_t addSub(uint32_t dst, uint32_t src)
{
    // Op is a template constant, so just one of the two helpers runs in a given instance and the
    // flags are set once. Argument order matters for subtraction: dst is the minuend and src is
    // taken from it.
    const uint32_t r = Op == Add ? m68kAddFlags<S>(dst, src) : m68kSubFlags<S>(dst, src);
    // Must follow the helper call, which is what leaves the new carry in C; copied earlier, X
    // would hold the carry of a previous instruction. For bytes, 0x80 + 0x80 carries out of bit 7,
    // so C and X both end as 1. X is kept apart from C so that a later ADDX or SUBX can still find
    // the carry after instructions that change C alone, such as compares.
    m68kFlagX = m68kFlagC;
    // The returned value is what the operand helper stores; the flags are already final by then.
    return r;
}

// Source from the effective address, destination a data register. The core is passed as a template
// argument rather than a run-time pointer, so each instance has its arithmetic fixed at compile
// time. The core expects (dst, src), which for subtraction means register minus operand.
template <AddSub Op, int S, M68kMode Src>
void addSubToDn() { m68kBinaryToDn<S, Src, addSub<Op, S>>(); }

// The mirror direction: the data register is the source and the memory operand is both read and
// rewritten, so subtraction gives memory minus register. It is instantiated for memory modes only;
// the encodings that would name a register destination belong to ADDX and SUBX.
template <AddSub Op, int S, M68kMode Dst>
void addSubToEa() { m68kBinaryDnToEa<S, Dst, addSub<Op, S>>(); }

// ADDA, SUBA: a word source is sign-extended and the whole An changes; no flag does.
template <AddSub Op, int S, M68kMode Src>
void addSubToAn()
{
    // The operand is read before the destination is used, because the two register fields may name
    // the same An. With a postincrement source, A0 at 0x1000 and a word 0x0010 there, the read
    // steps A0 to 0x1002 and the sum is then 0x1012. Sign extension makes word 0xFFFE into
    // 0xFFFFFFFE, so adding it moves an address down by 2.
    const uint32_t src = m68kSignExtend<S>(m68kEaRead<Src, S>(m68kRy()));
    // A reference, not a copy, so the next line uses the register as the source read left it and
    // writes the result straight back at full width.
    uint32_t& an = m68kA[m68kRx()];
    // Unsigned 32-bit arithmetic wraps by definition in C++, matching an address register:
    // 0x00000001 - 2 becomes 0xFFFFFFFF. Neither core is called, since both would write the
    // condition codes.
    an = Op == Add ? an + src : an - src;
}

// The source follows the opcode in the instruction stream and the effective address is the
// destination. The immediate words come ahead of any extension words of the destination, so the
// two must be fetched in that order. Unlike the quick forms, the immediate has the full operand
// size, and a long one takes two words.
template <AddSub Op, int S, M68kMode Dst>
void addSubImmediate() { m68kBinaryImmToEa<S, Dst, addSub<Op, S>>(); }

// Shares the flag-setting core with the ordinary forms, so ADDQ and SUBQ to a data register or to
// memory update X as well. The constant is passed as a run-time argument because it comes from the
// opcode, while the operation, size and mode are fixed in the instance.
template <AddSub Op, int S, M68kMode Dst>
void addSubQuick() { m68kBinaryToEa<S, Dst, addSub<Op, S>>(quickValue()); }

// ADDQ and SUBQ to An act on all 32 bits whatever size the opcode names, and touch no flag:
// the .W and .L rows share this handler.
template <AddSub Op>
void addSubQuickAn()
{
    // The register number comes from the low opcode field, not from bits 9-11 as in ADDA and SUBA,
    // because those bits hold the constant here.
    uint32_t& an = m68kA[m68kRy()];
    // There is no size parameter to narrow the result: with A0 at 0x0000FFFF, ADDQ.W #1 gives
    // 0x00010000, the carry going into the upper half.
    an = Op == Add ? an + quickValue() : an - quickValue();
}

// ADDX, SUBX: dst +/- src +/- X. Z is only ever cleared, so that a chain over a multi-precision
// number leaves it set only when every part of the result was zero.
template <AddSub Op, int S>
uint32_t addSubExtend(uint32_t dst, uint32_t src)
{
    // All ones over the operand width. It drops whatever the 32-bit arithmetic leaves above a byte
    // or word; for a long it changes nothing.
    constexpr uint32_t mask = M68kSize<S>::mask;
    // X is read here as the carry or borrow left by the previous step, so it must not be written
    // before this line. Bytes 0xFF + 0x00 with X = 1 make 0x100, masked to 0x00; 0x00 - 0x00 with
    // X = 1 wraps to 0xFFFFFFFF, masked to 0xFF.
    const uint32_t r = (Op == Add ? dst + src + m68kFlagX : dst - src - m68kFlagX) & mask;
    // The sign bits of the operands and the result are enough to rebuild carry and overflow.
    // Working from them lets one formula serve all three sizes, including long, where the carry
    // out of bit 31 is already lost from the 32-bit sum. The formulas rely on each value being 0
    // or 1, since ^ 1 is used as logical not.
    const uint32_t sm = m68kMsb<S>(src);
    const uint32_t dm = m68kMsb<S>(dst);
    const uint32_t rm = m68kMsb<S>(r);
    if constexpr (Op == Add) {
        // Carry out of the top bit: both top bits were set, or one was and the result's top bit
        // came out clear, which takes a carry from below. 0xFF + 0x00 + 1 has dm = 1, sm = 0 and
        // rm = 0, so C is 1 through the second term.
        m68kFlagC = (sm & dm) | ((rm ^ 1) & (sm | dm));
        // Signed overflow: operands of equal sign give a result of the other sign. 0x7F + 0x00 + 1
        // = 0x80 has sm = dm = 0 and rm = 1, so V is 1 while C stays 0.
        m68kFlagV = (sm & dm & (rm ^ 1)) | ((sm ^ 1) & (dm ^ 1) & rm);
    } else {
        // Borrow: a source top bit over a clear destination one, or a set result bit when the
        // operands' top bits do not account for it. 0x00 - 0x00 - 1 = 0xFF has sm = dm = 0 and rm
        // = 1, so the second term gives C = 1 even though the operands are equal.
        m68kFlagC = (sm & (dm ^ 1)) | (rm & (sm | (dm ^ 1)));
        // Signed overflow for a difference needs operands of unlike sign and a result whose sign
        // differs from the destination's. 0x80 - 0x01 = 0x7F sets it through the first term, 0x7F
        // - 0xFF = 0x80 through the second.
        m68kFlagV = ((sm ^ 1) & dm & (rm ^ 1)) | (sm & (dm ^ 1) & rm);
    }
    // Hands the carry to the next, more significant part. In long steps, 0x00000001FFFFFFFF + 1
    // gives a low half of 0 with X = 1, and the high half then becomes 1 + 0 + 1 = 2.
    m68kFlagX = m68kFlagC;
    // There is deliberately no else branch setting Z: a zero high part after a nonzero low part
    // must still report a nonzero whole. It follows that the emulated program has to enter the
    // chain with Z set, or an all-zero result will not show as zero.
    if (r != 0) m68kFlagZ = 0;
    // N is overwritten at each step, so after a chain it reflects the last part processed, the
    // most significant one, and thus the sign of the whole number.
    m68kFlagN = rm;
    return r;
}

// Register pair form: both operands are data registers, so no addressing mode is needed as a
// parameter.
template <AddSub Op, int S>
void addSubExtendRegs() { m68kBinaryRegs<S, addSubExtend<Op, S>>(); }

// Both operands are addressed by predecrement. The 68000 stores numbers with the most significant
// byte first, so stepping down through memory visits the least significant part first, which is
// the direction the carry in X has to travel.
template <AddSub Op, int S>
void addSubExtendMemory() { m68kBinaryPreDecPair<S, addSubExtend<Op, S>>(); }

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpAddB_Dn_Dn()      { addSubToDn<Add, 1, Dn>(); }
// Handler names give the source before the destination: this one reads memory and writes a data
// register. The byte group has no address-register source, because the 68000 allows An as an
// operand only at word and long size.
void m68kOpAddB_Ind_Dn()     { addSubToDn<Add, 1, Ind>(); }
void m68kOpAddB_PostInc_Dn() { addSubToDn<Add, 1, PostInc>(); }
void m68kOpAddB_PreDec_Dn()  { addSubToDn<Add, 1, PreDec>(); }
void m68kOpAddB_Disp_Dn()    { addSubToDn<Add, 1, Disp>(); }
void m68kOpAddB_Index_Dn()   { addSubToDn<Add, 1, Index>(); }
void m68kOpAddB_AbsW_Dn()    { addSubToDn<Add, 1, AbsW>(); }
void m68kOpAddB_AbsL_Dn()    { addSubToDn<Add, 1, AbsL>(); }
void m68kOpAddB_PcDisp_Dn()  { addSubToDn<Add, 1, PcDisp>(); }
void m68kOpAddB_PcIndex_Dn() { addSubToDn<Add, 1, PcIndex>(); }
// An immediate added to a data register can be encoded in two ways, here as 0xD03C and in the ADDI
// group as 0x0600. The two reach the same core, so they agree on result and flags.
void m68kOpAddB_Imm_Dn()     { addSubToDn<Add, 1, Imm>(); }
// From here the direction is reversed and memory is the destination. PC-relative and immediate
// operands cannot be written, so those modes appear only in the forms above that load into a
// register.
void m68kOpAddB_Dn_Ind()     { addSubToEa<Add, 1, Ind>(); }
void m68kOpAddB_Dn_PostInc() { addSubToEa<Add, 1, PostInc>(); }
void m68kOpAddB_Dn_PreDec()  { addSubToEa<Add, 1, PreDec>(); }
void m68kOpAddB_Dn_Disp()    { addSubToEa<Add, 1, Disp>(); }
void m68kOpAddB_Dn_Index()   { addSubToEa<Add, 1, Index>(); }
void m68kOpAddB_Dn_AbsW()    { addSubToEa<Add, 1, AbsW>(); }
void m68kOpAddB_Dn_AbsL()    { addSubToEa<Add, 1, AbsL>(); }
void m68kOpAddW_Dn_Dn()      { addSubToDn<Add, 2, Dn>(); }
// Word size is the smallest at which an address register may be the source; the word form takes
// part of An as an ordinary operand and, unlike ADDA, sets the flags.
void m68kOpAddW_An_Dn()      { addSubToDn<Add, 2, An>(); }
void m68kOpAddW_Ind_Dn()     { addSubToDn<Add, 2, Ind>(); }
void m68kOpAddW_PostInc_Dn() { addSubToDn<Add, 2, PostInc>(); }
void m68kOpAddW_PreDec_Dn()  { addSubToDn<Add, 2, PreDec>(); }
void m68kOpAddW_Disp_Dn()    { addSubToDn<Add, 2, Disp>(); }
void m68kOpAddW_Index_Dn()   { addSubToDn<Add, 2, Index>(); }
void m68kOpAddW_AbsW_Dn()    { addSubToDn<Add, 2, AbsW>(); }
void m68kOpAddW_AbsL_Dn()    { addSubToDn<Add, 2, AbsL>(); }
void m68kOpAddW_PcDisp_Dn()  { addSubToDn<Add, 2, PcDisp>(); }
void m68kOpAddW_PcIndex_Dn() { addSubToDn<Add, 2, PcIndex>(); }
void m68kOpAddW_Imm_Dn()     { addSubToDn<Add, 2, Imm>(); }
void m68kOpAddW_Dn_Ind()     { addSubToEa<Add, 2, Ind>(); }
void m68kOpAddW_Dn_PostInc() { addSubToEa<Add, 2, PostInc>(); }
void m68kOpAddW_Dn_PreDec()  { addSubToEa<Add, 2, PreDec>(); }
void m68kOpAddW_Dn_Disp()    { addSubToEa<Add, 2, Disp>(); }
void m68kOpAddW_Dn_Index()   { addSubToEa<Add, 2, Index>(); }
void m68kOpAddW_Dn_AbsW()    { addSubToEa<Add, 2, AbsW>(); }
void m68kOpAddW_Dn_AbsL()    { addSubToEa<Add, 2, AbsL>(); }
// Long forms repeat the word set of modes. The size argument is the operand width in bytes, so 4
// stands for .L throughout.
void m68kOpAddL_Dn_Dn()      { addSubToDn<Add, 4, Dn>(); }
void m68kOpAddL_An_Dn()      { addSubToDn<Add, 4, An>(); }
void m68kOpAddL_Ind_Dn()     { addSubToDn<Add, 4, Ind>(); }
void m68kOpAddL_PostInc_Dn() { addSubToDn<Add, 4, PostInc>(); }
void m68kOpAddL_PreDec_Dn()  { addSubToDn<Add, 4, PreDec>(); }
void m68kOpAddL_Disp_Dn()    { addSubToDn<Add, 4, Disp>(); }
void m68kOpAddL_Index_Dn()   { addSubToDn<Add, 4, Index>(); }
void m68kOpAddL_AbsW_Dn()    { addSubToDn<Add, 4, AbsW>(); }
void m68kOpAddL_AbsL_Dn()    { addSubToDn<Add, 4, AbsL>(); }
void m68kOpAddL_PcDisp_Dn()  { addSubToDn<Add, 4, PcDisp>(); }
void m68kOpAddL_PcIndex_Dn() { addSubToDn<Add, 4, PcIndex>(); }
void m68kOpAddL_Imm_Dn()     { addSubToDn<Add, 4, Imm>(); }
void m68kOpAddL_Dn_Ind()     { addSubToEa<Add, 4, Ind>(); }
void m68kOpAddL_Dn_PostInc() { addSubToEa<Add, 4, PostInc>(); }
void m68kOpAddL_Dn_PreDec()  { addSubToEa<Add, 4, PreDec>(); }
void m68kOpAddL_Dn_Disp()    { addSubToEa<Add, 4, Disp>(); }
void m68kOpAddL_Dn_Index()   { addSubToEa<Add, 4, Index>(); }
void m68kOpAddL_Dn_AbsW()    { addSubToEa<Add, 4, AbsW>(); }
void m68kOpAddL_Dn_AbsL()    { addSubToEa<Add, 4, AbsL>(); }

// ADDA comes in word and long only, so no instance uses size 1. The source may be any mode,
// including PC-relative and immediate, since it is only read.
void m68kOpAddaW_Dn_An()      { addSubToAn<Add, 2, Dn>(); }
void m68kOpAddaW_An_An()      { addSubToAn<Add, 2, An>(); }
void m68kOpAddaW_Ind_An()     { addSubToAn<Add, 2, Ind>(); }
void m68kOpAddaW_PostInc_An() { addSubToAn<Add, 2, PostInc>(); }
void m68kOpAddaW_PreDec_An()  { addSubToAn<Add, 2, PreDec>(); }
void m68kOpAddaW_Disp_An()    { addSubToAn<Add, 2, Disp>(); }
void m68kOpAddaW_Index_An()   { addSubToAn<Add, 2, Index>(); }
void m68kOpAddaW_AbsW_An()    { addSubToAn<Add, 2, AbsW>(); }
void m68kOpAddaW_AbsL_An()    { addSubToAn<Add, 2, AbsL>(); }
void m68kOpAddaW_PcDisp_An()  { addSubToAn<Add, 2, PcDisp>(); }
void m68kOpAddaW_PcIndex_An() { addSubToAn<Add, 2, PcIndex>(); }
void m68kOpAddaW_Imm_An()     { addSubToAn<Add, 2, Imm>(); }
// With a long source there is nothing to extend: the operand already fills the register width, and
// the same template serves unchanged.
void m68kOpAddaL_Dn_An()      { addSubToAn<Add, 4, Dn>(); }
void m68kOpAddaL_An_An()      { addSubToAn<Add, 4, An>(); }
void m68kOpAddaL_Ind_An()     { addSubToAn<Add, 4, Ind>(); }
void m68kOpAddaL_PostInc_An() { addSubToAn<Add, 4, PostInc>(); }
void m68kOpAddaL_PreDec_An()  { addSubToAn<Add, 4, PreDec>(); }
void m68kOpAddaL_Disp_An()    { addSubToAn<Add, 4, Disp>(); }
void m68kOpAddaL_Index_An()   { addSubToAn<Add, 4, Index>(); }
void m68kOpAddaL_AbsW_An()    { addSubToAn<Add, 4, AbsW>(); }
void m68kOpAddaL_AbsL_An()    { addSubToAn<Add, 4, AbsL>(); }
void m68kOpAddaL_PcDisp_An()  { addSubToAn<Add, 4, PcDisp>(); }
void m68kOpAddaL_PcIndex_An() { addSubToAn<Add, 4, PcIndex>(); }
void m68kOpAddaL_Imm_An()     { addSubToAn<Add, 4, Imm>(); }

// Here the mode argument describes the destination, not the source as in the Dn-destination forms,
// so Dn means the immediate is added into a data register.
void m68kOpAddiB_Imm_Dn()      { addSubImmediate<Add, 1, Dn>(); }
void m68kOpAddiB_Imm_Ind()     { addSubImmediate<Add, 1, Ind>(); }
void m68kOpAddiB_Imm_PostInc() { addSubImmediate<Add, 1, PostInc>(); }
void m68kOpAddiB_Imm_PreDec()  { addSubImmediate<Add, 1, PreDec>(); }
void m68kOpAddiB_Imm_Disp()    { addSubImmediate<Add, 1, Disp>(); }
void m68kOpAddiB_Imm_Index()   { addSubImmediate<Add, 1, Index>(); }
void m68kOpAddiB_Imm_AbsW()    { addSubImmediate<Add, 1, AbsW>(); }
void m68kOpAddiB_Imm_AbsL()    { addSubImmediate<Add, 1, AbsL>(); }
void m68kOpAddiW_Imm_Dn()      { addSubImmediate<Add, 2, Dn>(); }
void m68kOpAddiW_Imm_Ind()     { addSubImmediate<Add, 2, Ind>(); }
void m68kOpAddiW_Imm_PostInc() { addSubImmediate<Add, 2, PostInc>(); }
void m68kOpAddiW_Imm_PreDec()  { addSubImmediate<Add, 2, PreDec>(); }
void m68kOpAddiW_Imm_Disp()    { addSubImmediate<Add, 2, Disp>(); }
void m68kOpAddiW_Imm_Index()   { addSubImmediate<Add, 2, Index>(); }
void m68kOpAddiW_Imm_AbsW()    { addSubImmediate<Add, 2, AbsW>(); }
void m68kOpAddiW_Imm_AbsL()    { addSubImmediate<Add, 2, AbsL>(); }
void m68kOpAddiL_Imm_Dn()      { addSubImmediate<Add, 4, Dn>(); }
void m68kOpAddiL_Imm_Ind()     { addSubImmediate<Add, 4, Ind>(); }
void m68kOpAddiL_Imm_PostInc() { addSubImmediate<Add, 4, PostInc>(); }
void m68kOpAddiL_Imm_PreDec()  { addSubImmediate<Add, 4, PreDec>(); }
void m68kOpAddiL_Imm_Disp()    { addSubImmediate<Add, 4, Disp>(); }
void m68kOpAddiL_Imm_Index()   { addSubImmediate<Add, 4, Index>(); }
void m68kOpAddiL_Imm_AbsW()    { addSubImmediate<Add, 4, AbsW>(); }
void m68kOpAddiL_Imm_AbsL()    { addSubImmediate<Add, 4, AbsL>(); }

// The immediate in these names is the three-bit opcode field, not a following word. The byte group
// has no An form, again because address registers take no byte operations.
void m68kOpAddqB_Imm_Dn()      { addSubQuick<Add, 1, Dn>(); }
void m68kOpAddqB_Imm_Ind()     { addSubQuick<Add, 1, Ind>(); }
void m68kOpAddqB_Imm_PostInc() { addSubQuick<Add, 1, PostInc>(); }
void m68kOpAddqB_Imm_PreDec()  { addSubQuick<Add, 1, PreDec>(); }
void m68kOpAddqB_Imm_Disp()    { addSubQuick<Add, 1, Disp>(); }
void m68kOpAddqB_Imm_Index()   { addSubQuick<Add, 1, Index>(); }
void m68kOpAddqB_Imm_AbsW()    { addSubQuick<Add, 1, AbsW>(); }
void m68kOpAddqB_Imm_AbsL()    { addSubQuick<Add, 1, AbsL>(); }
void m68kOpAddqW_Imm_Dn()      { addSubQuick<Add, 2, Dn>(); }
// Carries no size letter because two rows point at it, 0x5048 for .W and 0x5088 for .L. Only the
// row's cycle count tells them apart.
void m68kOpAddq_Imm_An()       { addSubQuickAn<Add>(); }
void m68kOpAddqW_Imm_Ind()     { addSubQuick<Add, 2, Ind>(); }
void m68kOpAddqW_Imm_PostInc() { addSubQuick<Add, 2, PostInc>(); }
void m68kOpAddqW_Imm_PreDec()  { addSubQuick<Add, 2, PreDec>(); }
void m68kOpAddqW_Imm_Disp()    { addSubQuick<Add, 2, Disp>(); }
void m68kOpAddqW_Imm_Index()   { addSubQuick<Add, 2, Index>(); }
void m68kOpAddqW_Imm_AbsW()    { addSubQuick<Add, 2, AbsW>(); }
void m68kOpAddqW_Imm_AbsL()    { addSubQuick<Add, 2, AbsL>(); }
void m68kOpAddqL_Imm_Dn()      { addSubQuick<Add, 4, Dn>(); }
void m68kOpAddqL_Imm_Ind()     { addSubQuick<Add, 4, Ind>(); }
void m68kOpAddqL_Imm_PostInc() { addSubQuick<Add, 4, PostInc>(); }
void m68kOpAddqL_Imm_PreDec()  { addSubQuick<Add, 4, PreDec>(); }
void m68kOpAddqL_Imm_Disp()    { addSubQuick<Add, 4, Disp>(); }
void m68kOpAddqL_Imm_Index()   { addSubQuick<Add, 4, Index>(); }
void m68kOpAddqL_Imm_AbsW()    { addSubQuick<Add, 4, AbsW>(); }
void m68kOpAddqL_Imm_AbsL()    { addSubQuick<Add, 4, AbsL>(); }

// ADDX has just these two operand shapes per size, register to register and predecrement to
// predecrement; the other modes have no encoding.
void m68kOpAddxB_Dn_Dn()         { addSubExtendRegs<Add, 1>(); }
void m68kOpAddxB_PreDec_PreDec() { addSubExtendMemory<Add, 1>(); }
void m68kOpAddxW_Dn_Dn()         { addSubExtendRegs<Add, 2>(); }
void m68kOpAddxW_PreDec_PreDec() { addSubExtendMemory<Add, 2>(); }
void m68kOpAddxL_Dn_Dn()         { addSubExtendRegs<Add, 4>(); }
void m68kOpAddxL_PreDec_PreDec() { addSubExtendMemory<Add, 4>(); }

// The subtracting half runs through the same templates with Sub in place of Add. Operand order now
// shows in the result: with the data register at 5 and the source at 3 these leave 2.
void m68kOpSubB_Dn_Dn()      { addSubToDn<Sub, 1, Dn>(); }
void m68kOpSubB_Ind_Dn()     { addSubToDn<Sub, 1, Ind>(); }
void m68kOpSubB_PostInc_Dn() { addSubToDn<Sub, 1, PostInc>(); }
void m68kOpSubB_PreDec_Dn()  { addSubToDn<Sub, 1, PreDec>(); }
void m68kOpSubB_Disp_Dn()    { addSubToDn<Sub, 1, Disp>(); }
void m68kOpSubB_Index_Dn()   { addSubToDn<Sub, 1, Index>(); }
void m68kOpSubB_AbsW_Dn()    { addSubToDn<Sub, 1, AbsW>(); }
void m68kOpSubB_AbsL_Dn()    { addSubToDn<Sub, 1, AbsL>(); }
void m68kOpSubB_PcDisp_Dn()  { addSubToDn<Sub, 1, PcDisp>(); }
void m68kOpSubB_PcIndex_Dn() { addSubToDn<Sub, 1, PcIndex>(); }
void m68kOpSubB_Imm_Dn()     { addSubToDn<Sub, 1, Imm>(); }
// Memory is the minuend here: a byte 5 in memory with 3 in the data register leaves 2 in memory,
// and the register is unchanged.
void m68kOpSubB_Dn_Ind()     { addSubToEa<Sub, 1, Ind>(); }
void m68kOpSubB_Dn_PostInc() { addSubToEa<Sub, 1, PostInc>(); }
void m68kOpSubB_Dn_PreDec()  { addSubToEa<Sub, 1, PreDec>(); }
void m68kOpSubB_Dn_Disp()    { addSubToEa<Sub, 1, Disp>(); }
void m68kOpSubB_Dn_Index()   { addSubToEa<Sub, 1, Index>(); }
void m68kOpSubB_Dn_AbsW()    { addSubToEa<Sub, 1, AbsW>(); }
void m68kOpSubB_Dn_AbsL()    { addSubToEa<Sub, 1, AbsL>(); }
void m68kOpSubW_Dn_Dn()      { addSubToDn<Sub, 2, Dn>(); }
void m68kOpSubW_An_Dn()      { addSubToDn<Sub, 2, An>(); }
void m68kOpSubW_Ind_Dn()     { addSubToDn<Sub, 2, Ind>(); }
void m68kOpSubW_PostInc_Dn() { addSubToDn<Sub, 2, PostInc>(); }
void m68kOpSubW_PreDec_Dn()  { addSubToDn<Sub, 2, PreDec>(); }
void m68kOpSubW_Disp_Dn()    { addSubToDn<Sub, 2, Disp>(); }
void m68kOpSubW_Index_Dn()   { addSubToDn<Sub, 2, Index>(); }
void m68kOpSubW_AbsW_Dn()    { addSubToDn<Sub, 2, AbsW>(); }
void m68kOpSubW_AbsL_Dn()    { addSubToDn<Sub, 2, AbsL>(); }
void m68kOpSubW_PcDisp_Dn()  { addSubToDn<Sub, 2, PcDisp>(); }
void m68kOpSubW_PcIndex_Dn() { addSubToDn<Sub, 2, PcIndex>(); }
void m68kOpSubW_Imm_Dn()     { addSubToDn<Sub, 2, Imm>(); }
void m68kOpSubW_Dn_Ind()     { addSubToEa<Sub, 2, Ind>(); }
void m68kOpSubW_Dn_PostInc() { addSubToEa<Sub, 2, PostInc>(); }
void m68kOpSubW_Dn_PreDec()  { addSubToEa<Sub, 2, PreDec>(); }
void m68kOpSubW_Dn_Disp()    { addSubToEa<Sub, 2, Disp>(); }
void m68kOpSubW_Dn_Index()   { addSubToEa<Sub, 2, Index>(); }
// Reached from more opcodes than the plain abs.W encoding, as described at the SUB rows. The mode
// is fixed by the template argument, so those extra opcodes are treated as absolute short too.
void m68kOpSubW_Dn_AbsW()    { addSubToEa<Sub, 2, AbsW>(); }
void m68kOpSubW_Dn_AbsL()    { addSubToEa<Sub, 2, AbsL>(); }
void m68kOpSubL_Dn_Dn()      { addSubToDn<Sub, 4, Dn>(); }
void m68kOpSubL_An_Dn()      { addSubToDn<Sub, 4, An>(); }
void m68kOpSubL_Ind_Dn()     { addSubToDn<Sub, 4, Ind>(); }
void m68kOpSubL_PostInc_Dn() { addSubToDn<Sub, 4, PostInc>(); }
void m68kOpSubL_PreDec_Dn()  { addSubToDn<Sub, 4, PreDec>(); }
void m68kOpSubL_Disp_Dn()    { addSubToDn<Sub, 4, Disp>(); }
void m68kOpSubL_Index_Dn()   { addSubToDn<Sub, 4, Index>(); }
void m68kOpSubL_AbsW_Dn()    { addSubToDn<Sub, 4, AbsW>(); }
void m68kOpSubL_AbsL_Dn()    { addSubToDn<Sub, 4, AbsL>(); }
void m68kOpSubL_PcDisp_Dn()  { addSubToDn<Sub, 4, PcDisp>(); }
void m68kOpSubL_PcIndex_Dn() { addSubToDn<Sub, 4, PcIndex>(); }
void m68kOpSubL_Imm_Dn()     { addSubToDn<Sub, 4, Imm>(); }
void m68kOpSubL_Dn_Ind()     { addSubToEa<Sub, 4, Ind>(); }
void m68kOpSubL_Dn_PostInc() { addSubToEa<Sub, 4, PostInc>(); }
void m68kOpSubL_Dn_PreDec()  { addSubToEa<Sub, 4, PreDec>(); }
void m68kOpSubL_Dn_Disp()    { addSubToEa<Sub, 4, Disp>(); }
void m68kOpSubL_Dn_Index()   { addSubToEa<Sub, 4, Index>(); }
void m68kOpSubL_Dn_AbsW()    { addSubToEa<Sub, 4, AbsW>(); }
void m68kOpSubL_Dn_AbsL()    { addSubToEa<Sub, 4, AbsL>(); }

// A word source is extended before the subtraction, so SUBA.W with 0xFFFF adds 1 to the address
// register instead of taking 65535 away.
void m68kOpSubaW_Dn_An()      { addSubToAn<Sub, 2, Dn>(); }
void m68kOpSubaW_An_An()      { addSubToAn<Sub, 2, An>(); }
void m68kOpSubaW_Ind_An()     { addSubToAn<Sub, 2, Ind>(); }
void m68kOpSubaW_PostInc_An() { addSubToAn<Sub, 2, PostInc>(); }
void m68kOpSubaW_PreDec_An()  { addSubToAn<Sub, 2, PreDec>(); }
void m68kOpSubaW_Disp_An()    { addSubToAn<Sub, 2, Disp>(); }
void m68kOpSubaW_Index_An()   { addSubToAn<Sub, 2, Index>(); }
void m68kOpSubaW_AbsW_An()    { addSubToAn<Sub, 2, AbsW>(); }
void m68kOpSubaW_AbsL_An()    { addSubToAn<Sub, 2, AbsL>(); }
void m68kOpSubaW_PcDisp_An()  { addSubToAn<Sub, 2, PcDisp>(); }
void m68kOpSubaW_PcIndex_An() { addSubToAn<Sub, 2, PcIndex>(); }
void m68kOpSubaW_Imm_An()     { addSubToAn<Sub, 2, Imm>(); }
void m68kOpSubaL_Dn_An()      { addSubToAn<Sub, 4, Dn>(); }
void m68kOpSubaL_An_An()      { addSubToAn<Sub, 4, An>(); }
void m68kOpSubaL_Ind_An()     { addSubToAn<Sub, 4, Ind>(); }
void m68kOpSubaL_PostInc_An() { addSubToAn<Sub, 4, PostInc>(); }
void m68kOpSubaL_PreDec_An()  { addSubToAn<Sub, 4, PreDec>(); }
void m68kOpSubaL_Disp_An()    { addSubToAn<Sub, 4, Disp>(); }
void m68kOpSubaL_Index_An()   { addSubToAn<Sub, 4, Index>(); }
void m68kOpSubaL_AbsW_An()    { addSubToAn<Sub, 4, AbsW>(); }
void m68kOpSubaL_AbsL_An()    { addSubToAn<Sub, 4, AbsL>(); }
void m68kOpSubaL_PcDisp_An()  { addSubToAn<Sub, 4, PcDisp>(); }
void m68kOpSubaL_PcIndex_An() { addSubToAn<Sub, 4, PcIndex>(); }
void m68kOpSubaL_Imm_An()     { addSubToAn<Sub, 4, Imm>(); }

// Destination minus immediate, with X set along with C, which is what separates SUBI from an
// immediate compare besides the stored result.
void m68kOpSubiB_Imm_Dn()      { addSubImmediate<Sub, 1, Dn>(); }
void m68kOpSubiB_Imm_Ind()     { addSubImmediate<Sub, 1, Ind>(); }
void m68kOpSubiB_Imm_PostInc() { addSubImmediate<Sub, 1, PostInc>(); }
void m68kOpSubiB_Imm_PreDec()  { addSubImmediate<Sub, 1, PreDec>(); }
void m68kOpSubiB_Imm_Disp()    { addSubImmediate<Sub, 1, Disp>(); }
void m68kOpSubiB_Imm_Index()   { addSubImmediate<Sub, 1, Index>(); }
void m68kOpSubiB_Imm_AbsW()    { addSubImmediate<Sub, 1, AbsW>(); }
void m68kOpSubiB_Imm_AbsL()    { addSubImmediate<Sub, 1, AbsL>(); }
void m68kOpSubiW_Imm_Dn()      { addSubImmediate<Sub, 2, Dn>(); }
void m68kOpSubiW_Imm_Ind()     { addSubImmediate<Sub, 2, Ind>(); }
void m68kOpSubiW_Imm_PostInc() { addSubImmediate<Sub, 2, PostInc>(); }
void m68kOpSubiW_Imm_PreDec()  { addSubImmediate<Sub, 2, PreDec>(); }
void m68kOpSubiW_Imm_Disp()    { addSubImmediate<Sub, 2, Disp>(); }
void m68kOpSubiW_Imm_Index()   { addSubImmediate<Sub, 2, Index>(); }
void m68kOpSubiW_Imm_AbsW()    { addSubImmediate<Sub, 2, AbsW>(); }
void m68kOpSubiW_Imm_AbsL()    { addSubImmediate<Sub, 2, AbsL>(); }
void m68kOpSubiL_Imm_Dn()      { addSubImmediate<Sub, 4, Dn>(); }
void m68kOpSubiL_Imm_Ind()     { addSubImmediate<Sub, 4, Ind>(); }
void m68kOpSubiL_Imm_PostInc() { addSubImmediate<Sub, 4, PostInc>(); }
void m68kOpSubiL_Imm_PreDec()  { addSubImmediate<Sub, 4, PreDec>(); }
void m68kOpSubiL_Imm_Disp()    { addSubImmediate<Sub, 4, Disp>(); }
void m68kOpSubiL_Imm_Index()   { addSubImmediate<Sub, 4, Index>(); }
void m68kOpSubiL_Imm_AbsW()    { addSubImmediate<Sub, 4, AbsW>(); }
void m68kOpSubiL_Imm_AbsL()    { addSubImmediate<Sub, 4, AbsL>(); }

// Destination minus a constant of 1 to 8. Taking 1 from a zero byte stores 0xFF and sets N, C and
// X, since the flag-setting core is in use.
void m68kOpSubqB_Imm_Dn()      { addSubQuick<Sub, 1, Dn>(); }
void m68kOpSubqB_Imm_Ind()     { addSubQuick<Sub, 1, Ind>(); }
void m68kOpSubqB_Imm_PostInc() { addSubQuick<Sub, 1, PostInc>(); }
void m68kOpSubqB_Imm_PreDec()  { addSubQuick<Sub, 1, PreDec>(); }
void m68kOpSubqB_Imm_Disp()    { addSubQuick<Sub, 1, Disp>(); }
void m68kOpSubqB_Imm_Index()   { addSubQuick<Sub, 1, Index>(); }
void m68kOpSubqB_Imm_AbsW()    { addSubQuick<Sub, 1, AbsW>(); }
void m68kOpSubqB_Imm_AbsL()    { addSubQuick<Sub, 1, AbsL>(); }
void m68kOpSubqW_Imm_Dn()      { addSubQuick<Sub, 2, Dn>(); }
// Taking a constant from an address register sets no flag, so a program that counts down in An
// cannot branch on the result without a separate test.
void m68kOpSubq_Imm_An()       { addSubQuickAn<Sub>(); }
void m68kOpSubqW_Imm_Ind()     { addSubQuick<Sub, 2, Ind>(); }
void m68kOpSubqW_Imm_PostInc() { addSubQuick<Sub, 2, PostInc>(); }
void m68kOpSubqW_Imm_PreDec()  { addSubQuick<Sub, 2, PreDec>(); }
void m68kOpSubqW_Imm_Disp()    { addSubQuick<Sub, 2, Disp>(); }
void m68kOpSubqW_Imm_Index()   { addSubQuick<Sub, 2, Index>(); }
void m68kOpSubqW_Imm_AbsW()    { addSubQuick<Sub, 2, AbsW>(); }
void m68kOpSubqW_Imm_AbsL()    { addSubQuick<Sub, 2, AbsL>(); }
void m68kOpSubqL_Imm_Dn()      { addSubQuick<Sub, 4, Dn>(); }
void m68kOpSubqL_Imm_Ind()     { addSubQuick<Sub, 4, Ind>(); }
void m68kOpSubqL_Imm_PostInc() { addSubQuick<Sub, 4, PostInc>(); }
void m68kOpSubqL_Imm_PreDec()  { addSubQuick<Sub, 4, PreDec>(); }
void m68kOpSubqL_Imm_Disp()    { addSubQuick<Sub, 4, Disp>(); }
void m68kOpSubqL_Imm_Index()   { addSubQuick<Sub, 4, Index>(); }
void m68kOpSubqL_Imm_AbsW()    { addSubQuick<Sub, 4, AbsW>(); }
void m68kOpSubqL_Imm_AbsL()    { addSubQuick<Sub, 4, AbsL>(); }

// Destination minus source minus X, the borrow chain that matches ADDX. Equal operands with X = 1
// give all ones and a new borrow.
void m68kOpSubxB_Dn_Dn()         { addSubExtendRegs<Sub, 1>(); }
void m68kOpSubxB_PreDec_PreDec() { addSubExtendMemory<Sub, 1>(); }
void m68kOpSubxW_Dn_Dn()         { addSubExtendRegs<Sub, 2>(); }
void m68kOpSubxW_PreDec_PreDec() { addSubExtendMemory<Sub, 2>(); }
void m68kOpSubxL_Dn_Dn()         { addSubExtendRegs<Sub, 4>(); }
void m68kOpSubxL_PreDec_PreDec() { addSubExtendMemory<Sub, 4>(); }

// --- descriptor rows: handler, pattern, register-field shift, mode mask, cycles ---------------------
namespace {

// The low pattern bits choose the mode and, where the mask is 0x8007, a register; bits 9-11 take
// the data register. ADD.B (A2),D3 is therefore 0xD010 + 0x0600 + 2 = 0xD612. Absolute,
// PC-relative and immediate rows have mask 0 because there bits 0-2 select the mode itself. Counts
// include the operand access: 4 for a byte register add, 8 once it is read through (An), 12 when
// memory is also written back.
const M68kOpDesc ADD_ROWS[] = {
    {m68kOpAddB_Dn_Dn,      0xD000, 9, 0x8007,   4},
    {m68kOpAddB_Ind_Dn,     0xD010, 9, 0x8007,   8},
    {m68kOpAddB_PostInc_Dn, 0xD018, 9, 0x8007,   8},
    {m68kOpAddB_PreDec_Dn,  0xD020, 9, 0x8007,  10},
    {m68kOpAddB_Disp_Dn,    0xD028, 9, 0x8007,  12},
    {m68kOpAddB_Index_Dn,   0xD030, 9, 0x8007,  14},
    {m68kOpAddB_AbsW_Dn,    0xD038, 9, 0x0000,  12},
    {m68kOpAddB_AbsL_Dn,    0xD039, 9, 0x0000,  16},
    {m68kOpAddB_PcDisp_Dn,  0xD03A, 9, 0x0000,  12},
    {m68kOpAddB_PcIndex_Dn, 0xD03B, 9, 0x0000,  14},
    {m68kOpAddB_Imm_Dn,     0xD03C, 9, 0x0000,   8},
    {m68kOpAddB_Dn_Ind,     0xD110, 9, 0x8007,  12},
    {m68kOpAddB_Dn_PostInc, 0xD118, 9, 0x8007,  12},
    {m68kOpAddB_Dn_PreDec,  0xD120, 9, 0x8007,  14},
    {m68kOpAddB_Dn_Disp,    0xD128, 9, 0x8007,  16},
    {m68kOpAddB_Dn_Index,   0xD130, 9, 0x8007,  18},
    {m68kOpAddB_Dn_AbsW,    0xD138, 9, 0x0000,  16},
    {m68kOpAddB_Dn_AbsL,    0xD139, 9, 0x0000,  20},
    {m68kOpAddW_Dn_Dn,      0xD040, 9, 0x8007,   4},
    {m68kOpAddW_An_Dn,      0xD048, 9, 0x8007,   4},
    {m68kOpAddW_Ind_Dn,     0xD050, 9, 0x8007,   8},
    {m68kOpAddW_PostInc_Dn, 0xD058, 9, 0x8007,   8},
    {m68kOpAddW_PreDec_Dn,  0xD060, 9, 0x8007,  10},
    {m68kOpAddW_Disp_Dn,    0xD068, 9, 0x8007,  12},
    {m68kOpAddW_Index_Dn,   0xD070, 9, 0x8007,  14},
    {m68kOpAddW_AbsW_Dn,    0xD078, 9, 0x0000,  12},
    {m68kOpAddW_AbsL_Dn,    0xD079, 9, 0x0000,  16},
    {m68kOpAddW_PcDisp_Dn,  0xD07A, 9, 0x0000,  12},
    {m68kOpAddW_PcIndex_Dn, 0xD07B, 9, 0x0000,  14},
    {m68kOpAddW_Imm_Dn,     0xD07C, 9, 0x0000,   8},
    {m68kOpAddW_Dn_Ind,     0xD150, 9, 0x8007,  12},
    {m68kOpAddW_Dn_PostInc, 0xD158, 9, 0x8007,  12},
    {m68kOpAddW_Dn_PreDec,  0xD160, 9, 0x8007,  14},
    {m68kOpAddW_Dn_Disp,    0xD168, 9, 0x8007,  16},
    {m68kOpAddW_Dn_Index,   0xD170, 9, 0x8007,  18},
    {m68kOpAddW_Dn_AbsW,    0xD178, 9, 0x0000,  16},
    {m68kOpAddW_Dn_AbsL,    0xD179, 9, 0x0000,  20},
    {m68kOpAddL_Dn_Dn,      0xD080, 9, 0x8007,   8},
    {m68kOpAddL_An_Dn,      0xD088, 9, 0x8007,   8},
    {m68kOpAddL_Ind_Dn,     0xD090, 9, 0x8007,  14},
    {m68kOpAddL_PostInc_Dn, 0xD098, 9, 0x8007,  14},
    {m68kOpAddL_PreDec_Dn,  0xD0A0, 9, 0x8007,  16},
    {m68kOpAddL_Disp_Dn,    0xD0A8, 9, 0x8007,  18},
    {m68kOpAddL_Index_Dn,   0xD0B0, 9, 0x8007,  20},
    {m68kOpAddL_AbsW_Dn,    0xD0B8, 9, 0x0000,  18},
    {m68kOpAddL_AbsL_Dn,    0xD0B9, 9, 0x0000,  22},
    {m68kOpAddL_PcDisp_Dn,  0xD0BA, 9, 0x0000,  18},
    {m68kOpAddL_PcIndex_Dn, 0xD0BB, 9, 0x0000,  20},
    {m68kOpAddL_Imm_Dn,     0xD0BC, 9, 0x0000,  14},
    {m68kOpAddL_Dn_Ind,     0xD190, 9, 0x8007,  20},
    {m68kOpAddL_Dn_PostInc, 0xD198, 9, 0x8007,  20},
    {m68kOpAddL_Dn_PreDec,  0xD1A0, 9, 0x8007,  22},
    {m68kOpAddL_Dn_Disp,    0xD1A8, 9, 0x8007,  24},
    {m68kOpAddL_Dn_Index,   0xD1B0, 9, 0x8007,  26},
    {m68kOpAddL_Dn_AbsW,    0xD1B8, 9, 0x0000,  24},
    {m68kOpAddL_Dn_AbsL,    0xD1B9, 9, 0x0000,  28},
};

// Size bits 6-7 are both set in these patterns, a value ADD leaves unused, and bit 8 then picks
// word (0xD0C0) or long (0xD1C0). Bits 9-11 name the address register written. Word forms from
// memory cost 4 more than the matching ADD.W, 12 against 8 through (An).
const M68kOpDesc ADDA_ROWS[] = {
    {m68kOpAddaW_Dn_An,      0xD0C0, 9, 0x8007,   8},
    {m68kOpAddaW_An_An,      0xD0C8, 9, 0x8007,   8},
    {m68kOpAddaW_Ind_An,     0xD0D0, 9, 0x8007,  12},
    {m68kOpAddaW_PostInc_An, 0xD0D8, 9, 0x8007,  12},
    {m68kOpAddaW_PreDec_An,  0xD0E0, 9, 0x8007,  14},
    {m68kOpAddaW_Disp_An,    0xD0E8, 9, 0x8007,  16},
    {m68kOpAddaW_Index_An,   0xD0F0, 9, 0x8007,  18},
    {m68kOpAddaW_AbsW_An,    0xD0F8, 9, 0x0000,  16},
    {m68kOpAddaW_AbsL_An,    0xD0F9, 9, 0x0000,  20},
    {m68kOpAddaW_PcDisp_An,  0xD0FA, 9, 0x0000,  16},
    {m68kOpAddaW_PcIndex_An, 0xD0FB, 9, 0x0000,  18},
    {m68kOpAddaW_Imm_An,     0xD0FC, 9, 0x0000,  12},
    {m68kOpAddaL_Dn_An,      0xD1C0, 9, 0x8007,   8},
    {m68kOpAddaL_An_An,      0xD1C8, 9, 0x8007,   8},
    {m68kOpAddaL_Ind_An,     0xD1D0, 9, 0x8007,  14},
    {m68kOpAddaL_PostInc_An, 0xD1D8, 9, 0x8007,  14},
    {m68kOpAddaL_PreDec_An,  0xD1E0, 9, 0x8007,  16},
    {m68kOpAddaL_Disp_An,    0xD1E8, 9, 0x8007,  18},
    {m68kOpAddaL_Index_An,   0xD1F0, 9, 0x8007,  20},
    {m68kOpAddaL_AbsW_An,    0xD1F8, 9, 0x0000,  18},
    {m68kOpAddaL_AbsL_An,    0xD1F9, 9, 0x0000,  22},
    {m68kOpAddaL_PcDisp_An,  0xD1FA, 9, 0x0000,  18},
    {m68kOpAddaL_PcIndex_An, 0xD1FB, 9, 0x0000,  20},
    {m68kOpAddaL_Imm_An,     0xD1FC, 9, 0x0000,  14},
};

// Shift 0, since there is no second register field: bits 9-11 are part of the operation code, 011
// here and 010 for SUBI. Varying them as in the other tables would run into other instructions.
// The counts cover fetching the immediate too, which is why the long memory forms are the slowest
// add rows, up to 36.
const M68kOpDesc ADDI_ROWS[] = {
    {m68kOpAddiB_Imm_Dn,      0x0600, 0, 0x8007,   8},
    {m68kOpAddiB_Imm_Ind,     0x0610, 0, 0x8007,  16},
    {m68kOpAddiB_Imm_PostInc, 0x0618, 0, 0x8007,  16},
    {m68kOpAddiB_Imm_PreDec,  0x0620, 0, 0x8007,  18},
    {m68kOpAddiB_Imm_Disp,    0x0628, 0, 0x8007,  20},
    {m68kOpAddiB_Imm_Index,   0x0630, 0, 0x8007,  22},
    {m68kOpAddiB_Imm_AbsW,    0x0638, 0, 0x0000,  20},
    {m68kOpAddiB_Imm_AbsL,    0x0639, 0, 0x0000,  24},
    {m68kOpAddiW_Imm_Dn,      0x0640, 0, 0x8007,   8},
    {m68kOpAddiW_Imm_Ind,     0x0650, 0, 0x8007,  16},
    {m68kOpAddiW_Imm_PostInc, 0x0658, 0, 0x8007,  16},
    {m68kOpAddiW_Imm_PreDec,  0x0660, 0, 0x8007,  18},
    {m68kOpAddiW_Imm_Disp,    0x0668, 0, 0x8007,  20},
    {m68kOpAddiW_Imm_Index,   0x0670, 0, 0x8007,  22},
    {m68kOpAddiW_Imm_AbsW,    0x0678, 0, 0x0000,  20},
    {m68kOpAddiW_Imm_AbsL,    0x0679, 0, 0x0000,  24},
    {m68kOpAddiL_Imm_Dn,      0x0680, 0, 0x8007,  16},
    {m68kOpAddiL_Imm_Ind,     0x0690, 0, 0x8007,  28},
    {m68kOpAddiL_Imm_PostInc, 0x0698, 0, 0x8007,  28},
    {m68kOpAddiL_Imm_PreDec,  0x06A0, 0, 0x8007,  30},
    {m68kOpAddiL_Imm_Disp,    0x06A8, 0, 0x8007,  32},
    {m68kOpAddiL_Imm_Index,   0x06B0, 0, 0x8007,  34},
    {m68kOpAddiL_Imm_AbsW,    0x06B8, 0, 0x0000,  32},
    {m68kOpAddiL_Imm_AbsL,    0x06B9, 0, 0x0000,  36},
};

// Shift 9 here spreads the row over the eight constants rather than over registers: 0x5048 is
// ADDQ.W #8,A0 and 0x5248 is ADDQ.W #1,A0. The two An rows share a handler but need separate
// entries, as their patterns and times differ, 4 and 8.
const M68kOpDesc ADDQ_ROWS[] = {
    {m68kOpAddqB_Imm_Dn,      0x5000, 9, 0x8007,   4},
    {m68kOpAddqB_Imm_Ind,     0x5010, 9, 0x8007,  12},
    {m68kOpAddqB_Imm_PostInc, 0x5018, 9, 0x8007,  12},
    {m68kOpAddqB_Imm_PreDec,  0x5020, 9, 0x8007,  14},
    {m68kOpAddqB_Imm_Disp,    0x5028, 9, 0x8007,  16},
    {m68kOpAddqB_Imm_Index,   0x5030, 9, 0x8007,  18},
    {m68kOpAddqB_Imm_AbsW,    0x5038, 9, 0x0000,  16},
    {m68kOpAddqB_Imm_AbsL,    0x5039, 9, 0x0000,  20},
    {m68kOpAddqW_Imm_Dn,      0x5040, 9, 0x8007,   4},
    {m68kOpAddq_Imm_An,       0x5048, 9, 0x8007,   4},
    {m68kOpAddqW_Imm_Ind,     0x5050, 9, 0x8007,  12},
    {m68kOpAddqW_Imm_PostInc, 0x5058, 9, 0x8007,  12},
    {m68kOpAddqW_Imm_PreDec,  0x5060, 9, 0x8007,  14},
    {m68kOpAddqW_Imm_Disp,    0x5068, 9, 0x8007,  16},
    {m68kOpAddqW_Imm_Index,   0x5070, 9, 0x8007,  18},
    {m68kOpAddqW_Imm_AbsW,    0x5078, 9, 0x0000,  16},
    {m68kOpAddqW_Imm_AbsL,    0x5079, 9, 0x0000,  20},
    {m68kOpAddqL_Imm_Dn,      0x5080, 9, 0x8007,   8},
    {m68kOpAddq_Imm_An,       0x5088, 9, 0x8007,   8},
    {m68kOpAddqL_Imm_Ind,     0x5090, 9, 0x8007,  20},
    {m68kOpAddqL_Imm_PostInc, 0x5098, 9, 0x8007,  20},
    {m68kOpAddqL_Imm_PreDec,  0x50A0, 9, 0x8007,  22},
    {m68kOpAddqL_Imm_Disp,    0x50A8, 9, 0x8007,  24},
    {m68kOpAddqL_Imm_Index,   0x50B0, 9, 0x8007,  26},
    {m68kOpAddqL_Imm_AbsW,    0x50B8, 9, 0x0000,  24},
    {m68kOpAddqL_Imm_AbsL,    0x50B9, 9, 0x0000,  28},
};

// These patterns sit where ADD Dn,<ea> would have a Dn or An destination, modes 0 and 1 with bit 8
// set, so the two tables do not overlap: ADD.B to memory starts at 0xD110. Bit 3 chooses registers
// or memory, and bits 9-11 name the destination: ADDX.B D1,D0 is 0xD101.
const M68kOpDesc ADDX_ROWS[] = {
    {m68kOpAddxB_Dn_Dn,         0xD100, 9, 0x8007,   4},
    {m68kOpAddxB_PreDec_PreDec, 0xD108, 9, 0x8007,  18},
    {m68kOpAddxW_Dn_Dn,         0xD140, 9, 0x8007,   4},
    {m68kOpAddxW_PreDec_PreDec, 0xD148, 9, 0x8007,  18},
    {m68kOpAddxL_Dn_Dn,         0xD180, 9, 0x8007,   8},
    {m68kOpAddxL_PreDec_PreDec, 0xD188, 9, 0x8007,  30},
};

// The SUB.W and SUB.L Dn,abs.W and Dn,abs.L rows cover all eight values of bits 0-2, and the
// abs.L row, coming after, takes back the odd ones: ea bits 0x3A, 0x3C and 0x3E run as abs.W,
// 0x3B, 0x3D and 0x3F as abs.L. The ADD rows have no such spill.
const M68kOpDesc SUB_ROWS[] = {
    {m68kOpSubB_Dn_Dn,      0x9000, 9, 0x8007,   4},
    {m68kOpSubB_Ind_Dn,     0x9010, 9, 0x8007,   8},
    {m68kOpSubB_PostInc_Dn, 0x9018, 9, 0x8007,   8},
    {m68kOpSubB_PreDec_Dn,  0x9020, 9, 0x8007,  10},
    {m68kOpSubB_Disp_Dn,    0x9028, 9, 0x8007,  12},
    {m68kOpSubB_Index_Dn,   0x9030, 9, 0x8007,  14},
    {m68kOpSubB_AbsW_Dn,    0x9038, 9, 0x0000,  12},
    {m68kOpSubB_AbsL_Dn,    0x9039, 9, 0x0000,  16},
    {m68kOpSubB_PcDisp_Dn,  0x903A, 9, 0x0000,  12},
    {m68kOpSubB_PcIndex_Dn, 0x903B, 9, 0x0000,  14},
    {m68kOpSubB_Imm_Dn,     0x903C, 9, 0x0000,   8},
    {m68kOpSubB_Dn_Ind,     0x9110, 9, 0x8007,  12},
    {m68kOpSubB_Dn_PostInc, 0x9118, 9, 0x8007,  12},
    {m68kOpSubB_Dn_PreDec,  0x9120, 9, 0x8007,  14},
    {m68kOpSubB_Dn_Disp,    0x9128, 9, 0x8007,  16},
    {m68kOpSubB_Dn_Index,   0x9130, 9, 0x8007,  18},
    {m68kOpSubB_Dn_AbsW,    0x9138, 9, 0x0000,  16},
    {m68kOpSubB_Dn_AbsL,    0x9139, 9, 0x0000,  20},
    {m68kOpSubW_Dn_Dn,      0x9040, 9, 0x8007,   4},
    {m68kOpSubW_An_Dn,      0x9048, 9, 0x8007,   4},
    {m68kOpSubW_Ind_Dn,     0x9050, 9, 0x8007,   8},
    {m68kOpSubW_PostInc_Dn, 0x9058, 9, 0x8007,   8},
    {m68kOpSubW_PreDec_Dn,  0x9060, 9, 0x8007,  10},
    {m68kOpSubW_Disp_Dn,    0x9068, 9, 0x8007,  12},
    {m68kOpSubW_Index_Dn,   0x9070, 9, 0x8007,  14},
    {m68kOpSubW_AbsW_Dn,    0x9078, 9, 0x0000,  12},
    {m68kOpSubW_AbsL_Dn,    0x9079, 9, 0x0000,  16},
    {m68kOpSubW_PcDisp_Dn,  0x907A, 9, 0x0000,  12},
    {m68kOpSubW_PcIndex_Dn, 0x907B, 9, 0x0000,  14},
    {m68kOpSubW_Imm_Dn,     0x907C, 9, 0x0000,   8},
    {m68kOpSubW_Dn_Ind,     0x9150, 9, 0x8007,  12},
    {m68kOpSubW_Dn_PostInc, 0x9158, 9, 0x8007,  12},
    {m68kOpSubW_Dn_PreDec,  0x9160, 9, 0x8007,  14},
    {m68kOpSubW_Dn_Disp,    0x9168, 9, 0x8007,  16},
    {m68kOpSubW_Dn_Index,   0x9170, 9, 0x8007,  18},
    {m68kOpSubW_Dn_AbsW,    0x9178, 9, 0x8007,  16},
    {m68kOpSubW_Dn_AbsL,    0x9179, 9, 0x8007,  20},
    {m68kOpSubL_Dn_Dn,      0x9080, 9, 0x8007,   8},
    {m68kOpSubL_An_Dn,      0x9088, 9, 0x8007,   8},
    {m68kOpSubL_Ind_Dn,     0x9090, 9, 0x8007,  14},
    {m68kOpSubL_PostInc_Dn, 0x9098, 9, 0x8007,  14},
    {m68kOpSubL_PreDec_Dn,  0x90A0, 9, 0x8007,  16},
    {m68kOpSubL_Disp_Dn,    0x90A8, 9, 0x8007,  18},
    {m68kOpSubL_Index_Dn,   0x90B0, 9, 0x8007,  20},
    {m68kOpSubL_AbsW_Dn,    0x90B8, 9, 0x0000,  18},
    {m68kOpSubL_AbsL_Dn,    0x90B9, 9, 0x0000,  22},
    {m68kOpSubL_PcDisp_Dn,  0x90BA, 9, 0x0000,  18},
    {m68kOpSubL_PcIndex_Dn, 0x90BB, 9, 0x0000,  20},
    {m68kOpSubL_Imm_Dn,     0x90BC, 9, 0x0000,  14},
    {m68kOpSubL_Dn_Ind,     0x9190, 9, 0x8007,  20},
    {m68kOpSubL_Dn_PostInc, 0x9198, 9, 0x8007,  20},
    {m68kOpSubL_Dn_PreDec,  0x91A0, 9, 0x8007,  22},
    {m68kOpSubL_Dn_Disp,    0x91A8, 9, 0x8007,  24},
    {m68kOpSubL_Dn_Index,   0x91B0, 9, 0x8007,  26},
    {m68kOpSubL_Dn_AbsW,    0x91B8, 9, 0x8007,  24},
    {m68kOpSubL_Dn_AbsL,    0x91B9, 9, 0x8007,  28},
};

// Each pattern is its ADDA counterpart less 0x4000, and the counts agree row for row. The table
// does not collide with the widened SUB rows: those end at 0x917F and 0x91BF for register field 0,
// just below 0x9180 and 0x91C0.
const M68kOpDesc SUBA_ROWS[] = {
    {m68kOpSubaW_Dn_An,      0x90C0, 9, 0x8007,   8},
    {m68kOpSubaW_An_An,      0x90C8, 9, 0x8007,   8},
    {m68kOpSubaW_Ind_An,     0x90D0, 9, 0x8007,  12},
    {m68kOpSubaW_PostInc_An, 0x90D8, 9, 0x8007,  12},
    {m68kOpSubaW_PreDec_An,  0x90E0, 9, 0x8007,  14},
    {m68kOpSubaW_Disp_An,    0x90E8, 9, 0x8007,  16},
    {m68kOpSubaW_Index_An,   0x90F0, 9, 0x8007,  18},
    {m68kOpSubaW_AbsW_An,    0x90F8, 9, 0x0000,  16},
    {m68kOpSubaW_AbsL_An,    0x90F9, 9, 0x0000,  20},
    {m68kOpSubaW_PcDisp_An,  0x90FA, 9, 0x0000,  16},
    {m68kOpSubaW_PcIndex_An, 0x90FB, 9, 0x0000,  18},
    {m68kOpSubaW_Imm_An,     0x90FC, 9, 0x0000,  12},
    {m68kOpSubaL_Dn_An,      0x91C0, 9, 0x8007,   8},
    {m68kOpSubaL_An_An,      0x91C8, 9, 0x8007,   8},
    {m68kOpSubaL_Ind_An,     0x91D0, 9, 0x8007,  14},
    {m68kOpSubaL_PostInc_An, 0x91D8, 9, 0x8007,  14},
    {m68kOpSubaL_PreDec_An,  0x91E0, 9, 0x8007,  16},
    {m68kOpSubaL_Disp_An,    0x91E8, 9, 0x8007,  18},
    {m68kOpSubaL_Index_An,   0x91F0, 9, 0x8007,  20},
    {m68kOpSubaL_AbsW_An,    0x91F8, 9, 0x0000,  18},
    {m68kOpSubaL_AbsL_An,    0x91F9, 9, 0x0000,  22},
    {m68kOpSubaL_PcDisp_An,  0x91FA, 9, 0x0000,  18},
    {m68kOpSubaL_PcIndex_An, 0x91FB, 9, 0x0000,  20},
    {m68kOpSubaL_Imm_An,     0x91FC, 9, 0x0000,  14},
};

// Patterns are those of ADDI less 0x0200, the operation being told by bits 9-11, so the shift has
// to be 0 here as well. A change to a mode or count in ADDI normally has a twin in this table.
const M68kOpDesc SUBI_ROWS[] = {
    {m68kOpSubiB_Imm_Dn,      0x0400, 0, 0x8007,   8},
    {m68kOpSubiB_Imm_Ind,     0x0410, 0, 0x8007,  16},
    {m68kOpSubiB_Imm_PostInc, 0x0418, 0, 0x8007,  16},
    {m68kOpSubiB_Imm_PreDec,  0x0420, 0, 0x8007,  18},
    {m68kOpSubiB_Imm_Disp,    0x0428, 0, 0x8007,  20},
    {m68kOpSubiB_Imm_Index,   0x0430, 0, 0x8007,  22},
    {m68kOpSubiB_Imm_AbsW,    0x0438, 0, 0x0000,  20},
    {m68kOpSubiB_Imm_AbsL,    0x0439, 0, 0x0000,  24},
    {m68kOpSubiW_Imm_Dn,      0x0440, 0, 0x8007,   8},
    {m68kOpSubiW_Imm_Ind,     0x0450, 0, 0x8007,  16},
    {m68kOpSubiW_Imm_PostInc, 0x0458, 0, 0x8007,  16},
    {m68kOpSubiW_Imm_PreDec,  0x0460, 0, 0x8007,  18},
    {m68kOpSubiW_Imm_Disp,    0x0468, 0, 0x8007,  20},
    {m68kOpSubiW_Imm_Index,   0x0470, 0, 0x8007,  22},
    {m68kOpSubiW_Imm_AbsW,    0x0478, 0, 0x0000,  20},
    {m68kOpSubiW_Imm_AbsL,    0x0479, 0, 0x0000,  24},
    {m68kOpSubiL_Imm_Dn,      0x0480, 0, 0x8007,  16},
    {m68kOpSubiL_Imm_Ind,     0x0490, 0, 0x8007,  28},
    {m68kOpSubiL_Imm_PostInc, 0x0498, 0, 0x8007,  28},
    {m68kOpSubiL_Imm_PreDec,  0x04A0, 0, 0x8007,  30},
    {m68kOpSubiL_Imm_Disp,    0x04A8, 0, 0x8007,  32},
    {m68kOpSubiL_Imm_Index,   0x04B0, 0, 0x8007,  34},
    {m68kOpSubiL_Imm_AbsW,    0x04B8, 0, 0x0000,  32},
    {m68kOpSubiL_Imm_AbsL,    0x04B9, 0, 0x0000,  36},
};

// Bit 8 alone separates these patterns from ADDQ, 0x5100 against 0x5000, and bits 9-11 again hold
// the constant. As there, the An handler is listed twice, once for each size that may name an
// address register.
const M68kOpDesc SUBQ_ROWS[] = {
    {m68kOpSubqB_Imm_Dn,      0x5100, 9, 0x8007,   4},
    {m68kOpSubqB_Imm_Ind,     0x5110, 9, 0x8007,  12},
    {m68kOpSubqB_Imm_PostInc, 0x5118, 9, 0x8007,  12},
    {m68kOpSubqB_Imm_PreDec,  0x5120, 9, 0x8007,  14},
    {m68kOpSubqB_Imm_Disp,    0x5128, 9, 0x8007,  16},
    {m68kOpSubqB_Imm_Index,   0x5130, 9, 0x8007,  18},
    {m68kOpSubqB_Imm_AbsW,    0x5138, 9, 0x0000,  16},
    {m68kOpSubqB_Imm_AbsL,    0x5139, 9, 0x0000,  20},
    {m68kOpSubqW_Imm_Dn,      0x5140, 9, 0x8007,   4},
    {m68kOpSubq_Imm_An,       0x5148, 9, 0x8007,   4},
    {m68kOpSubqW_Imm_Ind,     0x5150, 9, 0x8007,  12},
    {m68kOpSubqW_Imm_PostInc, 0x5158, 9, 0x8007,  12},
    {m68kOpSubqW_Imm_PreDec,  0x5160, 9, 0x8007,  14},
    {m68kOpSubqW_Imm_Disp,    0x5168, 9, 0x8007,  16},
    {m68kOpSubqW_Imm_Index,   0x5170, 9, 0x8007,  18},
    {m68kOpSubqW_Imm_AbsW,    0x5178, 9, 0x0000,  16},
    {m68kOpSubqW_Imm_AbsL,    0x5179, 9, 0x0000,  20},
    {m68kOpSubqL_Imm_Dn,      0x5180, 9, 0x8007,   8},
    {m68kOpSubq_Imm_An,       0x5188, 9, 0x8007,   8},
    {m68kOpSubqL_Imm_Ind,     0x5190, 9, 0x8007,  16},
    {m68kOpSubqL_Imm_PostInc, 0x5198, 9, 0x8007,  16},
    {m68kOpSubqL_Imm_PreDec,  0x51A0, 9, 0x8007,  22},
    {m68kOpSubqL_Imm_Disp,    0x51A8, 9, 0x8007,  24},
    {m68kOpSubqL_Imm_Index,   0x51B0, 9, 0x8007,  26},
    {m68kOpSubqL_Imm_AbsW,    0x51B8, 9, 0x0000,  24},
    {m68kOpSubqL_Imm_AbsL,    0x51B9, 9, 0x0000,  28},
};

// Uses the register-destination slots that the SUB table leaves free, as ADDX does within ADD: bit
// 8 set with mode 0 or 1. SUBX.W -(A1),-(A0) is 0x9149, with the destination register in bits
// 9-11.
const M68kOpDesc SUBX_ROWS[] = {
    {m68kOpSubxB_Dn_Dn,         0x9100, 9, 0x8007,   4},
    {m68kOpSubxB_PreDec_PreDec, 0x9108, 9, 0x8007,   8},
    {m68kOpSubxW_Dn_Dn,         0x9140, 9, 0x8007,   4},
    {m68kOpSubxW_PreDec_PreDec, 0x9148, 9, 0x8007,   8},
    {m68kOpSubxL_Dn_Dn,         0x9180, 9, 0x8007,   8},
    {m68kOpSubxL_PreDec_PreDec, 0x9188, 9, 0x8007,  30},
};

}  // namespace

// The row arrays are local to this source file, so these groups are the handle by which other code
// reaches them. A const object at namespace scope is itself file-local in C++ unless an earlier
// declaration makes it extern, so that declaration has to stay in step with the name and type
// here. No row count is written out, so adding a row needs no edit at this point.
const M68kOpRowGroup M68K_ROWS_ADD = m68kRowGroup(ADD_ROWS);
const M68kOpRowGroup M68K_ROWS_ADDA = m68kRowGroup(ADDA_ROWS);
const M68kOpRowGroup M68K_ROWS_ADDI = m68kRowGroup(ADDI_ROWS);
const M68kOpRowGroup M68K_ROWS_ADDQ = m68kRowGroup(ADDQ_ROWS);
const M68kOpRowGroup M68K_ROWS_ADDX = m68kRowGroup(ADDX_ROWS);
// This group depends on the order of its rows, because the abs.L patterns override part of what
// the abs.W rows claim; sorting or regrouping SUB_ROWS would change which handler some opcodes
// get.
const M68kOpRowGroup M68K_ROWS_SUB = m68kRowGroup(SUB_ROWS);
const M68kOpRowGroup M68K_ROWS_SUBA = m68kRowGroup(SUBA_ROWS);
const M68kOpRowGroup M68K_ROWS_SUBI = m68kRowGroup(SUBI_ROWS);
const M68kOpRowGroup M68K_ROWS_SUBQ = m68kRowGroup(SUBQ_ROWS);
const M68kOpRowGroup M68K_ROWS_SUBX = m68kRowGroup(SUBX_ROWS);
