// 68000 status register, system and trap instructions: the immediate logic to CCR and SR, MOVE
// to CCR, to and from SR, MOVE USP, RTE, STOP, the traps, CHK, NOP and RESET.
//
// Every write of the status register ends with m68kSrChanged, which keeps the one stack pointer in
// the new mode's slot and offers the VDP's pending interrupts to the new mask (m68k/m68k.h).
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

constexpr uint32_t pcMask = 0xFFFFFF;
constexpr int vectorTrapv = 7;
constexpr int vectorLineA = 10;
constexpr int vectorLineF = 11;
constexpr int vectorTrapBase = 32;
constexpr uint32_t trapvCyclesTaken = 34;
constexpr uint32_t trapvCyclesNotTaken = 4;
constexpr uint32_t rteFrameBytes = 6;

// A write of the whole status register: the flags take bits 0-4, both stack slots hold A7 (the
// old mode's here, the new mode's in m68kSrChanged), and the new mask may let a pending
// interrupt in.
inline void writeSr(uint32_t value)
{
    m68kSplitCcr(value);
    m68kStoreStackSlot();
    m68kSr = static_cast<uint16_t>(value);
    m68kSrChanged();
}

// ANDI, ORI and EORI to CCR work on the flag words bit by bit: bit i of the immediate on the flag
// of CCR bit i (C, V, Z, N, X); bits 5-15 act on no flag.
enum class CcrOp : uint8_t { And, Or, Eor };

template <CcrOp Op>
inline void ccrLogic(uint32_t imm)
{
    uint32_t* const flags[5] = {&m68kFlagC, &m68kFlagV, &m68kFlagZ, &m68kFlagN, &m68kFlagX};
    for (uint32_t i = 0; i < 5; ++i) {
        const uint32_t bit = (imm >> i) & 1;
        if constexpr (Op == CcrOp::And) *flags[i] &= bit;
        else if constexpr (Op == CcrOp::Or) *flags[i] |= bit;
        else *flags[i] ^= bit;
    }
}

template <CcrOp Op>
inline void ccrImmediate()
{
    ccrLogic<Op>(m68kFetchWord(&m68kPc));
}

// ANDI to SR can only leave supervisor mode, so only the new mode's slot is stored (by
// m68kSrChanged); ORI and EORI store the old mode's slot first as well.
template <CcrOp Op>
inline void srImmediate()
{
    const uint32_t imm = m68kFetchWord(&m68kPc);
    ccrLogic<Op>(imm);
    if constexpr (Op == CcrOp::And) {
        m68kSr = static_cast<uint16_t>(m68kSr & imm);
    } else {
        m68kStoreStackSlot();
        m68kSr = static_cast<uint16_t>(Op == CcrOp::Or ? m68kSr | imm : m68kSr ^ imm);
    }
    m68kSrChanged();
}

template <M68kMode M>
inline void moveToCcr()
{
    m68kSplitCcr(m68kEaRead<M, 2>(m68kRy()));
}

template <M68kMode M>
inline void moveToSr()
{
    writeSr(m68kEaRead<M, 2>(m68kRy()));
}

// The fold is a write of SR too; the destination's words are fetched after it.
template <M68kMode M>
inline void moveFromSr()
{
    m68kFoldSr();
    m68kSrChanged();
    m68kEaWrite<M, 2>(m68kRy(), m68kSr);
}

// CHK takes its operand (extension words, read, address register step) and nothing more: there
// is no bound test and no trap.
template <M68kMode M>
inline void chk()
{
    static_cast<void>(m68kEaRead<M, 2>(m68kRy()));
}

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpOriToCcr() { ccrImmediate<CcrOp::Or>(); }
void m68kOpOriToSr() { srImmediate<CcrOp::Or>(); }
void m68kOpAndiToCcr() { ccrImmediate<CcrOp::And>(); }
void m68kOpAndiToSr() { srImmediate<CcrOp::And>(); }
void m68kOpEoriToCcr() { ccrImmediate<CcrOp::Eor>(); }
void m68kOpEoriToSr() { srImmediate<CcrOp::Eor>(); }

void m68kOpMoveToCcr_Dn()       { moveToCcr<Dn>(); }
void m68kOpMoveToCcr_Ind()      { moveToCcr<Ind>(); }
void m68kOpMoveToCcr_PostInc()  { moveToCcr<PostInc>(); }
void m68kOpMoveToCcr_PreDec()   { moveToCcr<PreDec>(); }
void m68kOpMoveToCcr_Disp()     { moveToCcr<Disp>(); }
void m68kOpMoveToCcr_Index()    { moveToCcr<Index>(); }
void m68kOpMoveToCcr_AbsW()     { moveToCcr<AbsW>(); }
void m68kOpMoveToCcr_AbsL()     { moveToCcr<AbsL>(); }
void m68kOpMoveToCcr_PcDisp()   { moveToCcr<PcDisp>(); }
void m68kOpMoveToCcr_PcIndex()  { moveToCcr<PcIndex>(); }
void m68kOpMoveToCcr_Imm()      { moveToCcr<Imm>(); }

void m68kOpMoveToSr_Dn()       { moveToSr<Dn>(); }
void m68kOpMoveToSr_Ind()      { moveToSr<Ind>(); }
void m68kOpMoveToSr_PostInc()  { moveToSr<PostInc>(); }
void m68kOpMoveToSr_PreDec()   { moveToSr<PreDec>(); }
void m68kOpMoveToSr_Disp()     { moveToSr<Disp>(); }
void m68kOpMoveToSr_Index()    { moveToSr<Index>(); }
void m68kOpMoveToSr_AbsW()     { moveToSr<AbsW>(); }
void m68kOpMoveToSr_AbsL()     { moveToSr<AbsL>(); }
void m68kOpMoveToSr_PcDisp()   { moveToSr<PcDisp>(); }
void m68kOpMoveToSr_PcIndex()  { moveToSr<PcIndex>(); }
void m68kOpMoveToSr_Imm()      { moveToSr<Imm>(); }

void m68kOpMoveFromSr_Dn()       { moveFromSr<Dn>(); }
void m68kOpMoveFromSr_Ind()      { moveFromSr<Ind>(); }
void m68kOpMoveFromSr_PostInc()  { moveFromSr<PostInc>(); }
void m68kOpMoveFromSr_PreDec()   { moveFromSr<PreDec>(); }
void m68kOpMoveFromSr_Disp()     { moveFromSr<Disp>(); }
void m68kOpMoveFromSr_Index()    { moveFromSr<Index>(); }
void m68kOpMoveFromSr_AbsW()     { moveFromSr<AbsW>(); }
void m68kOpMoveFromSr_AbsL()     { moveFromSr<AbsL>(); }

// In supervisor mode MOVE USP,An reads the user slot (MOVE USP,A7 then copies the loaded A7 into
// the supervisor slot); in user mode the user slot is A7 itself.
void m68kOpMoveUsp_Usp_An()
{
    m68kStoreStackSlot();
    m68kA[m68kRy()] = m68kUsp;
    m68kStoreStackSlot();
}

// In user mode the user slot is A7 and An is not used.
void m68kOpMoveUsp_An_Usp()
{
    if (m68kSr & m68kSrSupervisor) {
        m68kSsp = m68kA[7];
        m68kUsp = m68kA[m68kRy()];
    } else {
        m68kUsp = m68kA[7];
    }
}

// RTE pops SR then PC and works in either mode; A7 only loses the six bytes of the frame.
void m68kOpRte()
{
    const uint32_t sp = m68kA[7];
    const uint32_t sr = m68kReadSized<2>(sp);
    const uint32_t pc = m68kReadSized<4>(sp + 2);
    m68kPc = pc & pcMask;
    m68kSplitCcr(sr);
    m68kA[7] = sp + rteFrameBytes;
    m68kStoreStackSlot();
    m68kSr = static_cast<uint16_t>(sr);
    m68kSrChanged();
}

// STOP loads SR and waits for an interrupt that the new mask admits: one already pending is
// entered at once, with the address after STOP stacked; otherwise the 68000 stops, and the rest
// of this slice and every later one pass with nothing run until the VDP enters an interrupt.
void m68kOpStop()
{
    const uint32_t value = m68kFetchWord(&m68kPc);
    m68kStopped = 1;
    m68kSr = static_cast<uint16_t>(value);
    m68kSplitCcr(value);
    m68kSrChanged();  // an interrupt entered here ends the wait before it begins
    if (m68kStopped) m68kWaitRestOfSlice();
}

void m68kOpTrap() { m68kException(vectorTrapBase + (m68kOpcode & 15)); }

void m68kOpTrapv()
{
    if (m68kFlagV) {
        m68kSetCycles(trapvCyclesTaken);
        m68kException(vectorTrapv);
    } else {
        m68kSetCycles(trapvCyclesNotTaken);
    }
}

// The unimplemented-instruction traps stack the opcode's own address, so that a handler can
// decode it.
void m68kOpLineA()
{
    m68kPc -= 2;
    m68kException(vectorLineA);
}

void m68kOpLineF()
{
    m68kPc -= 2;
    m68kException(vectorLineF);
}

void m68kOpChk_Dn_Dn()       { chk<Dn>(); }
void m68kOpChk_Ind_Dn()      { chk<Ind>(); }
void m68kOpChk_PostInc_Dn()  { chk<PostInc>(); }
void m68kOpChk_PreDec_Dn()   { chk<PreDec>(); }
void m68kOpChk_Disp_Dn()     { chk<Disp>(); }
void m68kOpChk_Index_Dn()    { chk<Index>(); }
void m68kOpChk_AbsW_Dn()     { chk<AbsW>(); }
void m68kOpChk_AbsL_Dn()     { chk<AbsL>(); }
void m68kOpChk_PcDisp_Dn()   { chk<PcDisp>(); }
void m68kOpChk_PcIndex_Dn()  { chk<PcIndex>(); }
void m68kOpChk_Imm_Dn()      { chk<Imm>(); }

// NOP and RESET: the bus reset line reaches no device of the console, so both only cost time.
namespace {
void doNothing() {}
}  // namespace

// --- descriptor rows -----------------------------------------------------------------------------

namespace {

const M68kOpDesc ORI_SR_ROWS[] = {
    {m68kOpOriToCcr, 0x003C, 0, 0x0000,  20},
    {m68kOpOriToSr,  0x007C, 0, 0x0000,  20},
};

const M68kOpDesc ANDI_SR_ROWS[] = {
    {m68kOpAndiToCcr, 0x023C, 0, 0x0000,  20},
    {m68kOpAndiToSr,  0x027C, 0, 0x0000,  20},
};

const M68kOpDesc EORI_SR_ROWS[] = {
    {m68kOpEoriToCcr, 0x0A3C, 0, 0x0000,  20},
    {m68kOpEoriToSr,  0x0A7C, 0, 0x0000,  20},
};

// MOVE to CCR, MOVE to SR, MOVE from SR, then MOVE USP,An and MOVE An,USP.
const M68kOpDesc MOVE_SR_ROWS[] = {
    {m68kOpMoveToCcr_Dn,       0x44C0, 0, 0x8007,  12},
    {m68kOpMoveToCcr_Ind,      0x44D0, 0, 0x8007,  16},
    {m68kOpMoveToCcr_PostInc,  0x44D8, 0, 0x8007,  16},
    {m68kOpMoveToCcr_PreDec,   0x44E0, 0, 0x8007,  18},
    {m68kOpMoveToCcr_Disp,     0x44E8, 0, 0x8007,  20},
    {m68kOpMoveToCcr_Index,    0x44F0, 0, 0x8007,  22},
    {m68kOpMoveToCcr_AbsW,     0x44F8, 0, 0x0000,  20},
    {m68kOpMoveToCcr_AbsL,     0x44F9, 0, 0x0000,  24},
    {m68kOpMoveToCcr_PcDisp,   0x44FA, 0, 0x0000,  20},
    {m68kOpMoveToCcr_PcIndex,  0x44FB, 0, 0x0000,  22},
    {m68kOpMoveToCcr_Imm,      0x44FC, 0, 0x0000,  16},
    {m68kOpMoveToSr_Dn,        0x46C0, 0, 0x8007,  12},
    {m68kOpMoveToSr_Ind,       0x46D0, 0, 0x8007,  16},
    {m68kOpMoveToSr_PostInc,   0x46D8, 0, 0x8007,  16},
    {m68kOpMoveToSr_PreDec,    0x46E0, 0, 0x8007,  18},
    {m68kOpMoveToSr_Disp,      0x46E8, 0, 0x8007,  20},
    {m68kOpMoveToSr_Index,     0x46F0, 0, 0x8007,  22},
    {m68kOpMoveToSr_AbsW,      0x46F8, 0, 0x0000,  20},
    {m68kOpMoveToSr_AbsL,      0x46F9, 0, 0x0000,  24},
    {m68kOpMoveToSr_PcDisp,    0x46FA, 0, 0x0000,  20},
    {m68kOpMoveToSr_PcIndex,   0x46FB, 0, 0x0000,  22},
    {m68kOpMoveToSr_Imm,       0x46FC, 0, 0x0000,  16},
    {m68kOpMoveFromSr_Dn,      0x40C0, 0, 0x8007,   6},
    {m68kOpMoveFromSr_Ind,     0x40D0, 0, 0x8007,  12},
    {m68kOpMoveFromSr_PostInc, 0x40D8, 0, 0x8007,  12},
    {m68kOpMoveFromSr_PreDec,  0x40E0, 0, 0x8007,  14},
    {m68kOpMoveFromSr_Disp,    0x40E8, 0, 0x8007,  16},
    {m68kOpMoveFromSr_Index,   0x40F0, 0, 0x8007,  18},
    {m68kOpMoveFromSr_AbsW,    0x40F8, 0, 0x0000,  16},
    {m68kOpMoveFromSr_AbsL,    0x40F9, 0, 0x0000,  20},
    {m68kOpMoveUsp_Usp_An,     0x4E68, 0, 0x8007,   4},
    {m68kOpMoveUsp_An_Usp,     0x4E60, 0, 0x8007,   4},
};

const M68kOpDesc RTE_ROWS[] = {{m68kOpRte, 0x4E73, 0, 0x0000, 20}};
const M68kOpDesc STOP_ROWS[] = {{m68kOpStop, 0x4E72, 0, 0x0000, 4}};
const M68kOpDesc TRAP_ROWS[] = {{m68kOpTrap, 0x4E40, 0, 0x800F, 34}};
const M68kOpDesc TRAPV_ROWS[] = {{m68kOpTrapv, 0x4E76, 0, 0x0000, 0}};
const M68kOpDesc LINEA_ROWS[] = {{m68kOpLineA, 0xA000, 0, 0x8FFF, 34}};
const M68kOpDesc LINEF_ROWS[] = {{m68kOpLineF, 0xF000, 0, 0x8FFF, 34}};

const M68kOpDesc CHK_ROWS[] = {
    {m68kOpChk_Dn_Dn,      0x4180, 9, 0x8007,  10},
    {m68kOpChk_Ind_Dn,     0x4190, 9, 0x8007,  14},
    {m68kOpChk_PostInc_Dn, 0x4198, 9, 0x8007,  14},
    {m68kOpChk_PreDec_Dn,  0x41A0, 9, 0x8007,  16},
    {m68kOpChk_Disp_Dn,    0x41A8, 9, 0x8007,  18},
    {m68kOpChk_Index_Dn,   0x41B0, 9, 0x8007,  20},
    {m68kOpChk_AbsW_Dn,    0x41B8, 9, 0x0000,  18},
    {m68kOpChk_AbsL_Dn,    0x41B9, 9, 0x0000,  22},
    {m68kOpChk_PcDisp_Dn,  0x41BA, 9, 0x0000,  18},
    {m68kOpChk_PcIndex_Dn, 0x41BB, 9, 0x0000,  20},
    {m68kOpChk_Imm_Dn,     0x41BC, 9, 0x0000,  14},
};

const M68kOpDesc NOP_ROWS[] = {{doNothing, 0x4E71, 0, 0x0000, 4}};
const M68kOpDesc RESET_ROWS[] = {{doNothing, 0x4E70, 0, 0x0000, 132}};

}  // namespace

const M68kOpRowGroup M68K_ROWS_ORI_SR = m68kRowGroup(ORI_SR_ROWS);
const M68kOpRowGroup M68K_ROWS_ANDI_SR = m68kRowGroup(ANDI_SR_ROWS);
const M68kOpRowGroup M68K_ROWS_EORI_SR = m68kRowGroup(EORI_SR_ROWS);
const M68kOpRowGroup M68K_ROWS_MOVE_SR = m68kRowGroup(MOVE_SR_ROWS);
const M68kOpRowGroup M68K_ROWS_RTE = m68kRowGroup(RTE_ROWS);
const M68kOpRowGroup M68K_ROWS_STOP = m68kRowGroup(STOP_ROWS);
const M68kOpRowGroup M68K_ROWS_TRAP = m68kRowGroup(TRAP_ROWS);
const M68kOpRowGroup M68K_ROWS_TRAPV = m68kRowGroup(TRAPV_ROWS);
const M68kOpRowGroup M68K_ROWS_LINEA = m68kRowGroup(LINEA_ROWS);
const M68kOpRowGroup M68K_ROWS_LINEF = m68kRowGroup(LINEF_ROWS);
const M68kOpRowGroup M68K_ROWS_CHK = m68kRowGroup(CHK_ROWS);
const M68kOpRowGroup M68K_ROWS_NOP = m68kRowGroup(NOP_ROWS);
const M68kOpRowGroup M68K_ROWS_RESET = m68kRowGroup(RESET_ROWS);
