// 68000 program control: Bcc, BRA, BSR, DBcc, Scc, JMP, JSR, RTS, RTR, LINK and UNLK. Each
// condition has handlers of its own, instances of templates over the condition code (and the
// addressing mode), so no condition is decoded at run time.
#include "m68k/op_rows.h"
#include "m68k/operands.h"

namespace {

using enum M68kMode;

constexpr uint32_t pcMask = 0xFFFFFF;
constexpr uint32_t dbccCyclesTrue = 12;     // condition true: falls through
constexpr uint32_t dbccCyclesExpired = 14;  // counter ran out (-1): falls through
constexpr uint32_t dbccCyclesBranch = 10;   // loops

// The condition test on the flag words (0 or 1 each), code as in opcode bits 8-11.
template <int Code>
inline bool condition()
{
    if constexpr (Code == 0) return true;                                             // T
    else if constexpr (Code == 1) return false;                                       // F
    else if constexpr (Code == 2) return !m68kFlagC && !m68kFlagZ;                    // HI
    else if constexpr (Code == 3) return m68kFlagC || m68kFlagZ;                      // LS
    else if constexpr (Code == 4) return !m68kFlagC;                                  // CC
    else if constexpr (Code == 5) return m68kFlagC;                                   // CS
    else if constexpr (Code == 6) return !m68kFlagZ;                                  // NE
    else if constexpr (Code == 7) return m68kFlagZ;                                   // EQ
    else if constexpr (Code == 8) return !m68kFlagV;                                  // VC
    else if constexpr (Code == 9) return m68kFlagV;                                   // VS
    else if constexpr (Code == 10) return !m68kFlagN;                                 // PL
    else if constexpr (Code == 11) return m68kFlagN;                                  // MI
    else if constexpr (Code == 12) return m68kFlagN == m68kFlagV;                     // GE
    else if constexpr (Code == 13) return m68kFlagN != m68kFlagV;                     // LT
    else if constexpr (Code == 14) return !m68kFlagZ && m68kFlagN == m68kFlagV;       // GT
    else return m68kFlagZ || m68kFlagN != m68kFlagV;                                  // LE
}

// The 8-bit displacement is the opcode's low byte, relative to the word after the opcode.
inline uint32_t shortDisplacement() { return m68kSignExtend<1>(m68kOpcode & 0xFF); }

// The 16-bit displacement is read through the data bus at the displacement word, which stays
// unconsumed: a branch adds it to that word's address, a fall-through steps over it.
inline uint32_t wordDisplacement() { return m68kSignExtend<2>(m68kReadWord(m68kPc)); }

inline void pushLong(uint32_t value)
{
    m68kA[7] -= 4;
    m68kWriteSized<4>(m68kA[7], value);
}

// --- wait loops passed in one step ---------------------------------------------------------------
// Programs wait for an interrupt or for the V-blank in loops of one or two instructions closed by
// a short branch back: "TST.x <abs>; BEQ/BNE", "MOVE.W <status port>,Dn; BTST #b,Dn; BEQ/BNE"
// (the port as abs.W, abs.L or (An)), or a BRA to itself. While a slice runs only the 68000 acts
// (the Z80, the interrupts and the VDP's line flags come between slices), so when every read of
// such a loop is steady (m68kReadSteady) and the branch is taken again with what the reads give
// now, the loop goes round until the slice ends. Its whole passes are then counted off the budget
// at once, leaving between one cycle and one pass, so that the last pass runs instruction by
// instruction and the slice ends on the instruction where the single steps would end it. That
// pass runs at least the loop's first instruction, which sets the register and the flags as every
// pass does (flags left over from before an interrupt are tested again here, not kept). Under the
// test bus nothing is passed.

constexpr uint16_t branchToItself = 0xFE;        // BRA.s -2
constexpr uint16_t shortestWaitLoop = 0xF4;      // displacement -12: MOVE.W abs.L, BTST, Bcc
constexpr uint16_t longestWaitLoop = 0xFA;       // displacement -6: TST.x abs.W, Bcc
constexpr uint16_t tstMask = 0xFF00, tstBase = 0x4A00;
constexpr uint16_t eaAbsW = 0x38, eaAbsL = 0x39, eaIndMode = 0x10, eaModeMask = 0x38;
constexpr uint16_t moveWordToDnBase = 0x3000;    // MOVE.W <ea>,Dn: Dn in bits 9-11
constexpr uint16_t moveWordToDnMask = 0xF1C0;
constexpr uint16_t btstImmDnBase = 0x0800;       // BTST #b,Dn: Dn in bits 0-2
constexpr uint32_t registerBitNumberMask = 31;

// With this little budget left there are at most a pass or two to count off, worth less than
// decoding the loop or copying the registers: the short H-blank slices and the last pass of a
// passed loop skip both.
constexpr int32_t passFloor = 64;

// Counts whole passes of passCycles off the budget, keeping more than zero and at most one pass.
// The branch being run is charged by the execute loop after its handler, so it is taken off
// first.
void countOffWholePasses(uint32_t passCycles)
{
    const int32_t left = m68kCycleBudget - static_cast<int32_t>(m68kCycleTable[m68kOpcode]);
    const int32_t pass = static_cast<int32_t>(passCycles);
    if (pass > 0 && left > pass) m68kCycleBudget -= ((left - 1) / pass) * pass;
}

// Any other loop closed by a short branch back is watched: when the 68000 comes back to the same
// branch in the same slice with no bus event (m68kBusEvents) since it was last there, and with
// every register and flag as they were then, the stretch between is a cycle of a machine that
// nothing else moves: it repeats, with the same cycles, until the slice ends. Its length is the
// budget spent between the two arrivals (every handler that sets its own cycle entry sets it on
// every path, so each instruction's count follows from the state it runs in). The registers are
// copied when a branch is first reached and after an event-free stretch, so loops that write pay
// only the first tests.
//
// A cycle found this way holds in a later slice too, from an arrival with the same registers and
// no bus event since: of what such a cycle may read, only the VDP's status word can move between
// slices (work RAM changes only by bus writes, which are events), and of what it may meet, only
// the interrupt level that the console requests (a write of SR inside the loop would take it).
// So the cycle is kept with the status word and the level that it ran with, and a later slice
// whose first arrival finds all of them as kept counts its passes off there, without going round
// once more to find the cycle again.
struct LoopWatch {
    uint32_t branchAt;
    uint32_t slice;
    uint32_t events;
    uint32_t stateKept;
    int32_t budget;
    uint32_t cycleKept;     // 1 when the stretch from the kept state was found to be a cycle:
    uint32_t cycleCycles;   // its length,
    uint32_t cycleStatus;   // the VDP's status word
    uint32_t cycleLevel;    // and the interrupt level requested while it ran
    uint32_t d[8];
    uint32_t a[8];
    uint32_t flags[5];
    uint32_t usp, ssp;
    uint16_t sr;
};
LoopWatch loopWatch;

bool stateAsKept()
{
    const LoopWatch& w = loopWatch;
    for (int i = 0; i < 8; ++i) {
        if (w.d[i] != m68kD[i] || w.a[i] != m68kA[i]) return false;
    }
    return w.flags[0] == m68kFlagC && w.flags[1] == m68kFlagV && w.flags[2] == m68kFlagZ && w.flags[3] == m68kFlagN &&
           w.flags[4] == m68kFlagX && w.sr == m68kSr && w.usp == m68kUsp && w.ssp == m68kSsp;
}

void keepState()
{
    LoopWatch& w = loopWatch;
    for (int i = 0; i < 8; ++i) {
        w.d[i] = m68kD[i];
        w.a[i] = m68kA[i];
    }
    w.flags[0] = m68kFlagC;
    w.flags[1] = m68kFlagV;
    w.flags[2] = m68kFlagZ;
    w.flags[3] = m68kFlagN;
    w.flags[4] = m68kFlagX;
    w.sr = m68kSr;
    w.usp = m68kUsp;
    w.ssp = m68kSsp;
    w.budget = m68kCycleBudget;
    w.stateKept = 1;
    w.cycleKept = 0;
}

constexpr uint32_t vdpStatusPort = 0xC00004;

// The VDP's status word as the 68000 would read it now (steady between slices only while the
// console's map is in place; 0 otherwise, when no cycle is kept anyway).
uint32_t statusNow()
{
    uint32_t status = 0;
    m68kReadSteady(vdpStatusPort, 2, &status);
    return status;
}

[[gnu::noinline]] void watchLoop(uint32_t branchAt)
{
    LoopWatch& w = loopWatch;
    // An arrival skipped here leaves the one before it kept: the stretch from there is a cycle
    // of the machine all the same (of two passes or more), so the count stays exact.
    if (m68kCycleBudget <= passFloor || m68kBusOverride != nullptr) return;
    if (branchAt != w.branchAt || m68kSliceNumber != w.slice) {
        if (branchAt == w.branchAt && w.cycleKept && m68kBusEvents == w.events && stateAsKept() &&
            statusNow() == w.cycleStatus && m68kInterruptLevel() == w.cycleLevel) {
            // The first arrival of a later slice at a cycle kept from an earlier one.
            w.slice = m68kSliceNumber;
            w.budget = m68kCycleBudget;
            countOffWholePasses(w.cycleCycles);
            return;
        }
        w.branchAt = branchAt;
        w.slice = m68kSliceNumber;
        w.events = m68kBusEvents;
        keepState();
        return;
    }
    if (m68kBusEvents != w.events) {
        w.events = m68kBusEvents;
        w.stateKept = 0;
        w.cycleKept = 0;
        return;
    }
    if (w.stateKept && stateAsKept()) {
        const uint32_t cycles = static_cast<uint32_t>(w.budget - m68kCycleBudget);
        w.cycleKept = 1;
        w.cycleCycles = cycles;
        w.cycleStatus = statusNow();
        w.cycleLevel = m68kInterruptLevel();
        countOffWholePasses(cycles);
        return;
    }
    keepState();
}

[[gnu::noinline]] void passBranchToItself()
{
    if (m68kBusOverride == nullptr) countOffWholePasses(m68kCycleTable[m68kOpcode]);
}

// Only BEQ (7) and BNE (6) close a wait loop here: Z alone decides them.
template <int Code>
constexpr bool takenOnZ(uint32_t z) { return Code == 7 ? z != 0 : z == 0; }

// m68kPc is the branch's target, the loop's first instruction; branchAt is the branch's address.
// Returns true when the loop is of these shapes and its passes were counted off.
template <int Code>
[[gnu::noinline]] bool passWaitLoop(uint32_t branchAt)
{
    const uint32_t branchCycles = m68kCycleTable[m68kOpcode];
    if (m68kCycleBudget <= passFloor || m68kBusOverride != nullptr) return false;
    uint32_t at = m68kPc;
    const uint16_t first = m68kFetchWord(&at);
    if ((first & tstMask) == tstBase && (first & 0xC0) != 0xC0 &&
        ((first & 0x3F) == eaAbsW || (first & 0x3F) == eaAbsL)) {
        const uint32_t address = (first & 0x3F) == eaAbsL ? m68kFetchLong(&at) : m68kSignExtend<2>(m68kFetchWord(&at));
        const uint32_t size = 1u << ((first >> 6) & 3);
        uint32_t value;
        if (at != branchAt || !m68kReadSteady(address, size, &value)) return false;
        const uint32_t z = (size == 1 ? value & 0xFF : size == 2 ? value & 0xFFFF : value) == 0 ? 1 : 0;
        if (!takenOnZ<Code>(z)) return false;
        countOffWholePasses(m68kCycleTable[first] + branchCycles);
        return true;
    }
    if ((first & moveWordToDnMask) != moveWordToDnBase) return false;
    const uint32_t dn = (first >> 9) & 7;
    const uint16_t source = first & 0x3F;
    uint32_t address;
    if (source == eaAbsL) address = m68kFetchLong(&at);
    else if (source == eaAbsW) address = m68kSignExtend<2>(m68kFetchWord(&at));
    else if ((source & eaModeMask) == eaIndMode) address = m68kA[source & 7];
    else return false;
    const uint16_t test = m68kFetchWord(&at);
    const uint32_t bitNumber = m68kFetchWord(&at) & registerBitNumberMask;
    uint32_t value;
    if (test != (btstImmDnBase | dn) || at != branchAt || !m68kReadSteady(address, 2, &value)) return false;
    const uint32_t d = (m68kD[dn] & 0xFFFF0000u) | value;  // Dn as the MOVE.W leaves it
    const uint32_t z = ((d >> bitNumber) & 1) == 0 ? 1 : 0;
    if (!takenOnZ<Code>(z)) return false;
    countOffWholePasses(m68kCycleTable[first] + m68kCycleTable[test] + branchCycles);
    return true;
}

template <int Code>
inline void branchShort()
{
    if (condition<Code>()) {
        m68kPc += shortDisplacement();
        const uint32_t displacement = m68kOpcode & 0xFF;
        // Back: a loop. With passFloor cycles left or fewer, both shortcuts would refuse it.
        if ((displacement & 0x80) && m68kCycleBudget > passFloor) {
            const uint32_t branchAt = m68kPc + 0x100 - displacement - 2;
            if constexpr (Code == 6 || Code == 7) {
                if (displacement >= shortestWaitLoop && displacement <= longestWaitLoop && passWaitLoop<Code>(branchAt))
                    return;
            }
            watchLoop(branchAt);
        }
    }
}

template <int Code>
inline void branchWord()
{
    if (condition<Code>()) m68kPc += wordDisplacement();
    else m68kPc += 2;
}

// DBT never reads its displacement; the others read it before testing the condition. Only the
// low word of Dn counts; bits 16-31 stay.
template <int Code>
inline void dbcc()
{
    if constexpr (Code == 0) {
        m68kPc += 2;
        m68kSetCycles(dbccCyclesTrue);
    } else {
        const uint32_t displacement = wordDisplacement();
        if (condition<Code>()) {
            m68kPc += 2;
            m68kSetCycles(dbccCyclesTrue);
            return;
        }
        const uint32_t n = m68kRy();
        const uint32_t counter = (m68kD[n] - 1) & 0xFFFF;
        m68kSetD<2>(n, counter);
        if (counter == 0xFFFF) {
            m68kPc += 2;
            m68kSetCycles(dbccCyclesExpired);
        } else {
            m68kPc += displacement;
            m68kSetCycles(dbccCyclesBranch);
        }
    }
}

// A write-only byte destination: nothing is read first.
template <int Code, M68kMode M>
inline void scc()
{
    m68kEaWrite<M, 1>(m68kRy(), condition<Code>() ? 0xFF : 0x00);
}

template <M68kMode M>
inline void jump()
{
    m68kPc = m68kEaAddress<M>(m68kRy()) & pcMask;
}

// The target is formed (and its words fetched) before the push, so JSR (A7) and JSR d16(A7) use
// A7 as it was; the address pushed is that of the next instruction.
template <M68kMode M>
inline void jumpToSubroutine()
{
    const uint32_t target = m68kEaAddress<M>(m68kRy());
    pushLong(m68kPc);
    m68kPc = target & pcMask;
}

}  // namespace

// --- handler forms -------------------------------------------------------------------------------

void m68kOpBccB()  { branchShort<4>(); }
void m68kOpBcsB()  { branchShort<5>(); }
void m68kOpBeqB()  { branchShort<7>(); }
void m68kOpBgeB()  { branchShort<12>(); }
void m68kOpBgtB()  { branchShort<14>(); }
void m68kOpBhiB()  { branchShort<2>(); }
void m68kOpBleB()  { branchShort<15>(); }
void m68kOpBlsB()  { branchShort<3>(); }
void m68kOpBltB()  { branchShort<13>(); }
void m68kOpBmiB()  { branchShort<11>(); }
void m68kOpBneB()  { branchShort<6>(); }
void m68kOpBplB()  { branchShort<10>(); }
void m68kOpBvcB()  { branchShort<8>(); }
void m68kOpBvsB()  { branchShort<9>(); }
void m68kOpBccW()  { branchWord<4>(); }
void m68kOpBcsW()  { branchWord<5>(); }
void m68kOpBeqW()  { branchWord<7>(); }
void m68kOpBgeW()  { branchWord<12>(); }
void m68kOpBgtW()  { branchWord<14>(); }
void m68kOpBhiW()  { branchWord<2>(); }
void m68kOpBleW()  { branchWord<15>(); }
void m68kOpBlsW()  { branchWord<3>(); }
void m68kOpBltW()  { branchWord<13>(); }
void m68kOpBmiW()  { branchWord<11>(); }
void m68kOpBneW()  { branchWord<6>(); }
void m68kOpBplW()  { branchWord<10>(); }
void m68kOpBvcW()  { branchWord<8>(); }
void m68kOpBvsW()  { branchWord<9>(); }

void m68kOpBraB()
{
    m68kPc += shortDisplacement();
    const uint32_t displacement = m68kOpcode & 0xFF;
    if (displacement == branchToItself) [[unlikely]] passBranchToItself();
    else if (displacement & 0x80) watchLoop(m68kPc + 0x100 - displacement - 2);
}
void m68kOpBraW() { m68kPc += wordDisplacement(); }

void m68kOpBsrB()
{
    const uint32_t displacement = shortDisplacement();
    pushLong(m68kPc);
    m68kPc += displacement;
}

void m68kOpBsrW()
{
    const uint32_t displacement = wordDisplacement();
    pushLong(m68kPc + 2);
    m68kPc += displacement;
}

void m68kOpDbt()   { dbcc<0>(); }
void m68kOpDbf()   { dbcc<1>(); }
void m68kOpDbhi()  { dbcc<2>(); }
void m68kOpDbls()  { dbcc<3>(); }
void m68kOpDbcc()  { dbcc<4>(); }
void m68kOpDbcs()  { dbcc<5>(); }
void m68kOpDbne()  { dbcc<6>(); }
void m68kOpDbeq()  { dbcc<7>(); }
void m68kOpDbvc()  { dbcc<8>(); }
void m68kOpDbvs()  { dbcc<9>(); }
void m68kOpDbpl()  { dbcc<10>(); }
void m68kOpDbmi()  { dbcc<11>(); }
void m68kOpDbge()  { dbcc<12>(); }
void m68kOpDblt()  { dbcc<13>(); }
void m68kOpDbgt()  { dbcc<14>(); }
void m68kOpDble()  { dbcc<15>(); }

void m68kOpSt_Dn()        { scc<0, Dn>(); }
void m68kOpSt_Ind()       { scc<0, Ind>(); }
void m68kOpSt_PostInc()   { scc<0, PostInc>(); }
void m68kOpSt_PreDec()    { scc<0, PreDec>(); }
void m68kOpSt_Disp()      { scc<0, Disp>(); }
void m68kOpSt_Index()     { scc<0, Index>(); }
void m68kOpSt_AbsW()      { scc<0, AbsW>(); }
void m68kOpSt_AbsL()      { scc<0, AbsL>(); }
void m68kOpSf_Dn()        { scc<1, Dn>(); }
void m68kOpSf_Ind()       { scc<1, Ind>(); }
void m68kOpSf_PostInc()   { scc<1, PostInc>(); }
void m68kOpSf_PreDec()    { scc<1, PreDec>(); }
void m68kOpSf_Disp()      { scc<1, Disp>(); }
void m68kOpSf_Index()     { scc<1, Index>(); }
void m68kOpSf_AbsW()      { scc<1, AbsW>(); }
void m68kOpSf_AbsL()      { scc<1, AbsL>(); }
void m68kOpShi_Dn()       { scc<2, Dn>(); }
void m68kOpShi_Ind()      { scc<2, Ind>(); }
void m68kOpShi_PostInc()  { scc<2, PostInc>(); }
void m68kOpShi_PreDec()   { scc<2, PreDec>(); }
void m68kOpShi_Disp()     { scc<2, Disp>(); }
void m68kOpShi_Index()    { scc<2, Index>(); }
void m68kOpShi_AbsW()     { scc<2, AbsW>(); }
void m68kOpShi_AbsL()     { scc<2, AbsL>(); }
void m68kOpSls_Dn()       { scc<3, Dn>(); }
void m68kOpSls_Ind()      { scc<3, Ind>(); }
void m68kOpSls_PostInc()  { scc<3, PostInc>(); }
void m68kOpSls_PreDec()   { scc<3, PreDec>(); }
void m68kOpSls_Disp()     { scc<3, Disp>(); }
void m68kOpSls_Index()    { scc<3, Index>(); }
void m68kOpSls_AbsW()     { scc<3, AbsW>(); }
void m68kOpSls_AbsL()     { scc<3, AbsL>(); }
void m68kOpScc_Dn()       { scc<4, Dn>(); }
void m68kOpScc_Ind()      { scc<4, Ind>(); }
void m68kOpScc_PostInc()  { scc<4, PostInc>(); }
void m68kOpScc_PreDec()   { scc<4, PreDec>(); }
void m68kOpScc_Disp()     { scc<4, Disp>(); }
void m68kOpScc_Index()    { scc<4, Index>(); }
void m68kOpScc_AbsW()     { scc<4, AbsW>(); }
void m68kOpScc_AbsL()     { scc<4, AbsL>(); }
void m68kOpScs_Dn()       { scc<5, Dn>(); }
void m68kOpScs_Ind()      { scc<5, Ind>(); }
void m68kOpScs_PostInc()  { scc<5, PostInc>(); }
void m68kOpScs_PreDec()   { scc<5, PreDec>(); }
void m68kOpScs_Disp()     { scc<5, Disp>(); }
void m68kOpScs_Index()    { scc<5, Index>(); }
void m68kOpScs_AbsW()     { scc<5, AbsW>(); }
void m68kOpScs_AbsL()     { scc<5, AbsL>(); }
void m68kOpSne_Dn()       { scc<6, Dn>(); }
void m68kOpSne_Ind()      { scc<6, Ind>(); }
void m68kOpSne_PostInc()  { scc<6, PostInc>(); }
void m68kOpSne_PreDec()   { scc<6, PreDec>(); }
void m68kOpSne_Disp()     { scc<6, Disp>(); }
void m68kOpSne_Index()    { scc<6, Index>(); }
void m68kOpSne_AbsW()     { scc<6, AbsW>(); }
void m68kOpSne_AbsL()     { scc<6, AbsL>(); }
void m68kOpSeq_Dn()       { scc<7, Dn>(); }
void m68kOpSeq_Ind()      { scc<7, Ind>(); }
void m68kOpSeq_PostInc()  { scc<7, PostInc>(); }
void m68kOpSeq_PreDec()   { scc<7, PreDec>(); }
void m68kOpSeq_Disp()     { scc<7, Disp>(); }
void m68kOpSeq_Index()    { scc<7, Index>(); }
void m68kOpSeq_AbsW()     { scc<7, AbsW>(); }
void m68kOpSeq_AbsL()     { scc<7, AbsL>(); }
void m68kOpSvc_Dn()       { scc<8, Dn>(); }
void m68kOpSvc_Ind()      { scc<8, Ind>(); }
void m68kOpSvc_PostInc()  { scc<8, PostInc>(); }
void m68kOpSvc_PreDec()   { scc<8, PreDec>(); }
void m68kOpSvc_Disp()     { scc<8, Disp>(); }
void m68kOpSvc_Index()    { scc<8, Index>(); }
void m68kOpSvc_AbsW()     { scc<8, AbsW>(); }
void m68kOpSvc_AbsL()     { scc<8, AbsL>(); }
void m68kOpSvs_Dn()       { scc<9, Dn>(); }
void m68kOpSvs_Ind()      { scc<9, Ind>(); }
void m68kOpSvs_PostInc()  { scc<9, PostInc>(); }
void m68kOpSvs_PreDec()   { scc<9, PreDec>(); }
void m68kOpSvs_Disp()     { scc<9, Disp>(); }
void m68kOpSvs_Index()    { scc<9, Index>(); }
void m68kOpSvs_AbsW()     { scc<9, AbsW>(); }
void m68kOpSvs_AbsL()     { scc<9, AbsL>(); }
void m68kOpSpl_Dn()       { scc<10, Dn>(); }
void m68kOpSpl_Ind()      { scc<10, Ind>(); }
void m68kOpSpl_PostInc()  { scc<10, PostInc>(); }
void m68kOpSpl_PreDec()   { scc<10, PreDec>(); }
void m68kOpSpl_Disp()     { scc<10, Disp>(); }
void m68kOpSpl_Index()    { scc<10, Index>(); }
void m68kOpSpl_AbsW()     { scc<10, AbsW>(); }
void m68kOpSpl_AbsL()     { scc<10, AbsL>(); }
void m68kOpSmi_Dn()       { scc<11, Dn>(); }
void m68kOpSmi_Ind()      { scc<11, Ind>(); }
void m68kOpSmi_PostInc()  { scc<11, PostInc>(); }
void m68kOpSmi_PreDec()   { scc<11, PreDec>(); }
void m68kOpSmi_Disp()     { scc<11, Disp>(); }
void m68kOpSmi_Index()    { scc<11, Index>(); }
void m68kOpSmi_AbsW()     { scc<11, AbsW>(); }
void m68kOpSmi_AbsL()     { scc<11, AbsL>(); }
void m68kOpSge_Dn()       { scc<12, Dn>(); }
void m68kOpSge_Ind()      { scc<12, Ind>(); }
void m68kOpSge_PostInc()  { scc<12, PostInc>(); }
void m68kOpSge_PreDec()   { scc<12, PreDec>(); }
void m68kOpSge_Disp()     { scc<12, Disp>(); }
void m68kOpSge_Index()    { scc<12, Index>(); }
void m68kOpSge_AbsW()     { scc<12, AbsW>(); }
void m68kOpSge_AbsL()     { scc<12, AbsL>(); }
void m68kOpSlt_Dn()       { scc<13, Dn>(); }
void m68kOpSlt_Ind()      { scc<13, Ind>(); }
void m68kOpSlt_PostInc()  { scc<13, PostInc>(); }
void m68kOpSlt_PreDec()   { scc<13, PreDec>(); }
void m68kOpSlt_Disp()     { scc<13, Disp>(); }
void m68kOpSlt_Index()    { scc<13, Index>(); }
void m68kOpSlt_AbsW()     { scc<13, AbsW>(); }
void m68kOpSlt_AbsL()     { scc<13, AbsL>(); }
void m68kOpSgt_Dn()       { scc<14, Dn>(); }
void m68kOpSgt_Ind()      { scc<14, Ind>(); }
void m68kOpSgt_PostInc()  { scc<14, PostInc>(); }
void m68kOpSgt_PreDec()   { scc<14, PreDec>(); }
void m68kOpSgt_Disp()     { scc<14, Disp>(); }
void m68kOpSgt_Index()    { scc<14, Index>(); }
void m68kOpSgt_AbsW()     { scc<14, AbsW>(); }
void m68kOpSgt_AbsL()     { scc<14, AbsL>(); }
void m68kOpSle_Dn()       { scc<15, Dn>(); }
void m68kOpSle_Ind()      { scc<15, Ind>(); }
void m68kOpSle_PostInc()  { scc<15, PostInc>(); }
void m68kOpSle_PreDec()   { scc<15, PreDec>(); }
void m68kOpSle_Disp()     { scc<15, Disp>(); }
void m68kOpSle_Index()    { scc<15, Index>(); }
void m68kOpSle_AbsW()     { scc<15, AbsW>(); }
void m68kOpSle_AbsL()     { scc<15, AbsL>(); }

void m68kOpJmp_Ind()      { jump<Ind>(); }
void m68kOpJmp_Disp()     { jump<Disp>(); }
void m68kOpJmp_Index()    { jump<Index>(); }
void m68kOpJmp_AbsW()     { jump<AbsW>(); }
void m68kOpJmp_AbsL()     { jump<AbsL>(); }
void m68kOpJmp_PcDisp()   { jump<PcDisp>(); }
void m68kOpJmp_PcIndex()  { jump<PcIndex>(); }

void m68kOpJsr_Ind()      { jumpToSubroutine<Ind>(); }
void m68kOpJsr_Disp()     { jumpToSubroutine<Disp>(); }
void m68kOpJsr_Index()    { jumpToSubroutine<Index>(); }
void m68kOpJsr_AbsW()     { jumpToSubroutine<AbsW>(); }
void m68kOpJsr_AbsL()     { jumpToSubroutine<AbsL>(); }
void m68kOpJsr_PcDisp()   { jumpToSubroutine<PcDisp>(); }
void m68kOpJsr_PcIndex()  { jumpToSubroutine<PcIndex>(); }

void m68kOpRts()
{
    m68kPc = m68kReadSized<4>(m68kA[7]) & pcMask;
    m68kA[7] += 4;
}

// RTR restores the condition codes only; the system byte of SR is left alone.
void m68kOpRtr()
{
    const uint32_t ccr = m68kReadSized<2>(m68kA[7]);
    m68kA[7] += 2;
    m68kPc = m68kReadSized<4>(m68kA[7]) & pcMask;
    m68kA[7] += 4;
    m68kSplitCcr(ccr);
}

// An is read after A7 is lowered, so LINK A7 stores the lowered A7.
void m68kOpLink()
{
    const uint32_t displacement = m68kSignExtend<2>(m68kFetchWord(&m68kPc));
    uint32_t& an = m68kA[m68kRy()];
    m68kA[7] -= 4;
    m68kWriteSized<4>(m68kA[7], an);
    an = m68kA[7];
    m68kA[7] += displacement;
}

// For UNLK A7 the final load wins over the step.
void m68kOpUnlk()
{
    uint32_t& an = m68kA[m68kRy()];
    m68kA[7] = an;
    const uint32_t value = m68kReadSized<4>(m68kA[7]);
    m68kA[7] += 4;
    an = value;
}

// --- descriptor rows -----------------------------------------------------------------------------
// The 16-bit branch rows follow the 8-bit ones and take over displacement 0x00.

namespace {

const M68kOpDesc BCC_ROWS[] = {
    {m68kOpBccB, 0x6400, 0, 0x80FF,  10},
    {m68kOpBcsB, 0x6500, 0, 0x80FF,  10},
    {m68kOpBeqB, 0x6700, 0, 0x80FF,  10},
    {m68kOpBgeB, 0x6C00, 0, 0x80FF,  10},
    {m68kOpBgtB, 0x6E00, 0, 0x80FF,  10},
    {m68kOpBhiB, 0x6200, 0, 0x80FF,  10},
    {m68kOpBleB, 0x6F00, 0, 0x80FF,  10},
    {m68kOpBlsB, 0x6300, 0, 0x80FF,  10},
    {m68kOpBltB, 0x6D00, 0, 0x80FF,  10},
    {m68kOpBmiB, 0x6B00, 0, 0x80FF,  10},
    {m68kOpBneB, 0x6600, 0, 0x80FF,  10},
    {m68kOpBplB, 0x6A00, 0, 0x80FF,  10},
    {m68kOpBvcB, 0x6800, 0, 0x80FF,  10},
    {m68kOpBvsB, 0x6900, 0, 0x80FF,  10},
    {m68kOpBccW, 0x6400, 0, 0x0000,   8},
    {m68kOpBcsW, 0x6500, 0, 0x0000,   8},
    {m68kOpBeqW, 0x6700, 0, 0x0000,   8},
    {m68kOpBgeW, 0x6C00, 0, 0x0000,   8},
    {m68kOpBgtW, 0x6E00, 0, 0x0000,   8},
    {m68kOpBhiW, 0x6200, 0, 0x0000,   8},
    {m68kOpBleW, 0x6F00, 0, 0x0000,   8},
    {m68kOpBlsW, 0x6300, 0, 0x0000,   8},
    {m68kOpBltW, 0x6D00, 0, 0x0000,   8},
    {m68kOpBmiW, 0x6B00, 0, 0x0000,   8},
    {m68kOpBneW, 0x6600, 0, 0x0000,   8},
    {m68kOpBplW, 0x6A00, 0, 0x0000,   8},
    {m68kOpBvcW, 0x6800, 0, 0x0000,   8},
    {m68kOpBvsW, 0x6900, 0, 0x0000,   8},
};

const M68kOpDesc BRA_ROWS[] = {
    {m68kOpBraB, 0x6000, 0, 0x80FF,  10},
    {m68kOpBraW, 0x6000, 0, 0x0000,  10},
};

const M68kOpDesc BSR_ROWS[] = {
    {m68kOpBsrB, 0x6100, 0, 0x80FF,  20},
    {m68kOpBsrW, 0x6100, 0, 0x0000,  20},
};

const M68kOpDesc DBCC_ROWS[] = {
    {m68kOpDbt,  0x50C8, 0, 0x8007,   0},
    {m68kOpDbf,  0x51C8, 0, 0x8007,   0},
    {m68kOpDbhi, 0x52C8, 0, 0x8007,   0},
    {m68kOpDbls, 0x53C8, 0, 0x8007,   0},
    {m68kOpDbcc, 0x54C8, 0, 0x8007,   0},
    {m68kOpDbcs, 0x55C8, 0, 0x8007,   0},
    {m68kOpDbne, 0x56C8, 0, 0x8007,   0},
    {m68kOpDbeq, 0x57C8, 0, 0x8007,   0},
    {m68kOpDbvc, 0x58C8, 0, 0x8007,   0},
    {m68kOpDbvs, 0x59C8, 0, 0x8007,   0},
    {m68kOpDbpl, 0x5AC8, 0, 0x8007,   0},
    {m68kOpDbmi, 0x5BC8, 0, 0x8007,   0},
    {m68kOpDbge, 0x5CC8, 0, 0x8007,   0},
    {m68kOpDblt, 0x5DC8, 0, 0x8007,   0},
    {m68kOpDbgt, 0x5EC8, 0, 0x8007,   0},
    {m68kOpDble, 0x5FC8, 0, 0x8007,   0},
};

const M68kOpDesc SCC_ROWS[] = {
    {m68kOpSt_Dn,       0x50C0, 0, 0x8007,   4},
    {m68kOpSt_Ind,      0x50D0, 0, 0x8007,   4},
    {m68kOpSt_PostInc,  0x50D8, 0, 0x8007,   4},
    {m68kOpSt_PreDec,   0x50E0, 0, 0x8007,   4},
    {m68kOpSt_Disp,     0x50E8, 0, 0x8007,   4},
    {m68kOpSt_Index,    0x50F0, 0, 0x8007,   4},
    {m68kOpSt_AbsW,     0x50F8, 0, 0x0000,   4},
    {m68kOpSt_AbsL,     0x50F9, 0, 0x0000,   4},
    {m68kOpSf_Dn,       0x51C0, 0, 0x8007,   4},
    {m68kOpSf_Ind,      0x51D0, 0, 0x8007,   4},
    {m68kOpSf_PostInc,  0x51D8, 0, 0x8007,   4},
    {m68kOpSf_PreDec,   0x51E0, 0, 0x8007,   4},
    {m68kOpSf_Disp,     0x51E8, 0, 0x8007,   4},
    {m68kOpSf_Index,    0x51F0, 0, 0x8007,   4},
    {m68kOpSf_AbsW,     0x51F8, 0, 0x0000,   4},
    {m68kOpSf_AbsL,     0x51F9, 0, 0x0000,   4},
    {m68kOpShi_Dn,      0x52C0, 0, 0x8007,   4},
    {m68kOpShi_Ind,     0x52D0, 0, 0x8007,   4},
    {m68kOpShi_PostInc, 0x52D8, 0, 0x8007,   4},
    {m68kOpShi_PreDec,  0x52E0, 0, 0x8007,   4},
    {m68kOpShi_Disp,    0x52E8, 0, 0x8007,   4},
    {m68kOpShi_Index,   0x52F0, 0, 0x8007,   4},
    {m68kOpShi_AbsW,    0x52F8, 0, 0x0000,   4},
    {m68kOpShi_AbsL,    0x52F9, 0, 0x0000,   4},
    {m68kOpSls_Dn,      0x53C0, 0, 0x8007,   4},
    {m68kOpSls_Ind,     0x53D0, 0, 0x8007,   4},
    {m68kOpSls_PostInc, 0x53D8, 0, 0x8007,   4},
    {m68kOpSls_PreDec,  0x53E0, 0, 0x8007,   4},
    {m68kOpSls_Disp,    0x53E8, 0, 0x8007,   4},
    {m68kOpSls_Index,   0x53F0, 0, 0x8007,   4},
    {m68kOpSls_AbsW,    0x53F8, 0, 0x0000,   4},
    {m68kOpSls_AbsL,    0x53F9, 0, 0x0000,   4},
    {m68kOpScc_Dn,      0x54C0, 0, 0x8007,   4},
    {m68kOpScc_Ind,     0x54D0, 0, 0x8007,   4},
    {m68kOpScc_PostInc, 0x54D8, 0, 0x8007,   4},
    {m68kOpScc_PreDec,  0x54E0, 0, 0x8007,   4},
    {m68kOpScc_Disp,    0x54E8, 0, 0x8007,   4},
    {m68kOpScc_Index,   0x54F0, 0, 0x8007,   4},
    {m68kOpScc_AbsW,    0x54F8, 0, 0x0000,   4},
    {m68kOpScc_AbsL,    0x54F9, 0, 0x0000,   4},
    {m68kOpScs_Dn,      0x55C0, 0, 0x8007,   4},
    {m68kOpScs_Ind,     0x55D0, 0, 0x8007,   4},
    {m68kOpScs_PostInc, 0x55D8, 0, 0x8007,   4},
    {m68kOpScs_PreDec,  0x55E0, 0, 0x8007,   4},
    {m68kOpScs_Disp,    0x55E8, 0, 0x8007,   4},
    {m68kOpScs_Index,   0x55F0, 0, 0x8007,   4},
    {m68kOpScs_AbsW,    0x55F8, 0, 0x0000,   4},
    {m68kOpScs_AbsL,    0x55F9, 0, 0x0000,   4},
    {m68kOpSne_Dn,      0x56C0, 0, 0x8007,   4},
    {m68kOpSne_Ind,     0x56D0, 0, 0x8007,   4},
    {m68kOpSne_PostInc, 0x56D8, 0, 0x8007,   4},
    {m68kOpSne_PreDec,  0x56E0, 0, 0x8007,   4},
    {m68kOpSne_Disp,    0x56E8, 0, 0x8007,   4},
    {m68kOpSne_Index,   0x56F0, 0, 0x8007,   4},
    {m68kOpSne_AbsW,    0x56F8, 0, 0x0000,   4},
    {m68kOpSne_AbsL,    0x56F9, 0, 0x0000,   4},
    {m68kOpSeq_Dn,      0x57C0, 0, 0x8007,   4},
    {m68kOpSeq_Ind,     0x57D0, 0, 0x8007,   4},
    {m68kOpSeq_PostInc, 0x57D8, 0, 0x8007,   4},
    {m68kOpSeq_PreDec,  0x57E0, 0, 0x8007,   4},
    {m68kOpSeq_Disp,    0x57E8, 0, 0x8007,   4},
    {m68kOpSeq_Index,   0x57F0, 0, 0x8007,   4},
    {m68kOpSeq_AbsW,    0x57F8, 0, 0x0000,   4},
    {m68kOpSeq_AbsL,    0x57F9, 0, 0x0000,   4},
    {m68kOpSvc_Dn,      0x58C0, 0, 0x8007,   4},
    {m68kOpSvc_Ind,     0x58D0, 0, 0x8007,   4},
    {m68kOpSvc_PostInc, 0x58D8, 0, 0x8007,   4},
    {m68kOpSvc_PreDec,  0x58E0, 0, 0x8007,   4},
    {m68kOpSvc_Disp,    0x58E8, 0, 0x8007,   4},
    {m68kOpSvc_Index,   0x58F0, 0, 0x8007,   4},
    {m68kOpSvc_AbsW,    0x58F8, 0, 0x0000,   4},
    {m68kOpSvc_AbsL,    0x58F9, 0, 0x0000,   4},
    {m68kOpSvs_Dn,      0x59C0, 0, 0x8007,   4},
    {m68kOpSvs_Ind,     0x59D0, 0, 0x8007,   4},
    {m68kOpSvs_PostInc, 0x59D8, 0, 0x8007,   4},
    {m68kOpSvs_PreDec,  0x59E0, 0, 0x8007,   4},
    {m68kOpSvs_Disp,    0x59E8, 0, 0x8007,   4},
    {m68kOpSvs_Index,   0x59F0, 0, 0x8007,   4},
    {m68kOpSvs_AbsW,    0x59F8, 0, 0x0000,   4},
    {m68kOpSvs_AbsL,    0x59F9, 0, 0x0000,   4},
    {m68kOpSpl_Dn,      0x5AC0, 0, 0x8007,   4},
    {m68kOpSpl_Ind,     0x5AD0, 0, 0x8007,   4},
    {m68kOpSpl_PostInc, 0x5AD8, 0, 0x8007,   4},
    {m68kOpSpl_PreDec,  0x5AE0, 0, 0x8007,   4},
    {m68kOpSpl_Disp,    0x5AE8, 0, 0x8007,   4},
    {m68kOpSpl_Index,   0x5AF0, 0, 0x8007,   4},
    {m68kOpSpl_AbsW,    0x5AF8, 0, 0x0000,   4},
    {m68kOpSpl_AbsL,    0x5AF9, 0, 0x0000,   4},
    {m68kOpSmi_Dn,      0x5BC0, 0, 0x8007,   4},
    {m68kOpSmi_Ind,     0x5BD0, 0, 0x8007,   4},
    {m68kOpSmi_PostInc, 0x5BD8, 0, 0x8007,   4},
    {m68kOpSmi_PreDec,  0x5BE0, 0, 0x8007,   4},
    {m68kOpSmi_Disp,    0x5BE8, 0, 0x8007,   4},
    {m68kOpSmi_Index,   0x5BF0, 0, 0x8007,   4},
    {m68kOpSmi_AbsW,    0x5BF8, 0, 0x0000,   4},
    {m68kOpSmi_AbsL,    0x5BF9, 0, 0x0000,   4},
    {m68kOpSge_Dn,      0x5CC0, 0, 0x8007,   4},
    {m68kOpSge_Ind,     0x5CD0, 0, 0x8007,   4},
    {m68kOpSge_PostInc, 0x5CD8, 0, 0x8007,   4},
    {m68kOpSge_PreDec,  0x5CE0, 0, 0x8007,   4},
    {m68kOpSge_Disp,    0x5CE8, 0, 0x8007,   4},
    {m68kOpSge_Index,   0x5CF0, 0, 0x8007,   4},
    {m68kOpSge_AbsW,    0x5CF8, 0, 0x0000,   4},
    {m68kOpSge_AbsL,    0x5CF9, 0, 0x0000,   4},
    {m68kOpSlt_Dn,      0x5DC0, 0, 0x8007,   4},
    {m68kOpSlt_Ind,     0x5DD0, 0, 0x8007,   4},
    {m68kOpSlt_PostInc, 0x5DD8, 0, 0x8007,   4},
    {m68kOpSlt_PreDec,  0x5DE0, 0, 0x8007,   4},
    {m68kOpSlt_Disp,    0x5DE8, 0, 0x8007,   4},
    {m68kOpSlt_Index,   0x5DF0, 0, 0x8007,   4},
    {m68kOpSlt_AbsW,    0x5DF8, 0, 0x0000,   4},
    {m68kOpSlt_AbsL,    0x5DF9, 0, 0x0000,   4},
    {m68kOpSgt_Dn,      0x5EC0, 0, 0x8007,   4},
    {m68kOpSgt_Ind,     0x5ED0, 0, 0x8007,   4},
    {m68kOpSgt_PostInc, 0x5ED8, 0, 0x8007,   4},
    {m68kOpSgt_PreDec,  0x5EE0, 0, 0x8007,   4},
    {m68kOpSgt_Disp,    0x5EE8, 0, 0x8007,   4},
    {m68kOpSgt_Index,   0x5EF0, 0, 0x8007,   4},
    {m68kOpSgt_AbsW,    0x5EF8, 0, 0x0000,   4},
    {m68kOpSgt_AbsL,    0x5EF9, 0, 0x0000,   4},
    {m68kOpSle_Dn,      0x5FC0, 0, 0x8007,   4},
    {m68kOpSle_Ind,     0x5FD0, 0, 0x8007,   4},
    {m68kOpSle_PostInc, 0x5FD8, 0, 0x8007,   4},
    {m68kOpSle_PreDec,  0x5FE0, 0, 0x8007,   4},
    {m68kOpSle_Disp,    0x5FE8, 0, 0x8007,   4},
    {m68kOpSle_Index,   0x5FF0, 0, 0x8007,   4},
    {m68kOpSle_AbsW,    0x5FF8, 0, 0x0000,   4},
    {m68kOpSle_AbsL,    0x5FF9, 0, 0x0000,   4},
};

const M68kOpDesc JMP_ROWS[] = {
    {m68kOpJmp_Ind,     0x4ED0, 0, 0x8007,   8},
    {m68kOpJmp_Disp,    0x4EE8, 0, 0x8007,  10},
    {m68kOpJmp_Index,   0x4EF0, 0, 0x8007,  14},
    {m68kOpJmp_AbsW,    0x4EF8, 0, 0x0000,  10},
    {m68kOpJmp_AbsL,    0x4EF9, 0, 0x0000,  12},
    {m68kOpJmp_PcDisp,  0x4EFA, 0, 0x0000,  10},
    {m68kOpJmp_PcIndex, 0x4EFB, 0, 0x0000,  14},
};

const M68kOpDesc JSR_ROWS[] = {
    {m68kOpJsr_Ind,     0x4E90, 0, 0x8007,  16},
    {m68kOpJsr_Disp,    0x4EA8, 0, 0x8007,  18},
    {m68kOpJsr_Index,   0x4EB0, 0, 0x8007,  22},
    {m68kOpJsr_AbsW,    0x4EB8, 0, 0x0000,  18},
    {m68kOpJsr_AbsL,    0x4EB9, 0, 0x0000,  20},
    {m68kOpJsr_PcDisp,  0x4EBA, 0, 0x0000,  18},
    {m68kOpJsr_PcIndex, 0x4EBB, 0, 0x0000,  22},
};

const M68kOpDesc RTS_ROWS[] = {{m68kOpRts, 0x4E75, 0, 0x0000, 16}};
const M68kOpDesc RTR_ROWS[] = {{m68kOpRtr, 0x4E77, 0, 0x0000, 20}};
const M68kOpDesc LINK_ROWS[] = {{m68kOpLink, 0x4E50, 0, 0x8007, 16}};
const M68kOpDesc UNLK_ROWS[] = {{m68kOpUnlk, 0x4E58, 0, 0x8007, 12}};

}  // namespace

const M68kOpRowGroup M68K_ROWS_BCC = m68kRowGroup(BCC_ROWS);
const M68kOpRowGroup M68K_ROWS_BRA = m68kRowGroup(BRA_ROWS);
const M68kOpRowGroup M68K_ROWS_BSR = m68kRowGroup(BSR_ROWS);
const M68kOpRowGroup M68K_ROWS_DBCC = m68kRowGroup(DBCC_ROWS);
const M68kOpRowGroup M68K_ROWS_SCC = m68kRowGroup(SCC_ROWS);
const M68kOpRowGroup M68K_ROWS_JMP = m68kRowGroup(JMP_ROWS);
const M68kOpRowGroup M68K_ROWS_JSR = m68kRowGroup(JSR_ROWS);
const M68kOpRowGroup M68K_ROWS_RTS = m68kRowGroup(RTS_ROWS);
const M68kOpRowGroup M68K_ROWS_RTR = m68kRowGroup(RTR_ROWS);
const M68kOpRowGroup M68K_ROWS_LINK = m68kRowGroup(LINK_ROWS);
const M68kOpRowGroup M68K_ROWS_UNLK = m68kRowGroup(UNLK_ROWS);
