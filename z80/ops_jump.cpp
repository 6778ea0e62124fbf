// Z80 jumps, calls, returns, restarts and the I/O instructions. Nothing is connected to the Z80's
// I/O ports on the console: reads give 0 and writes go nowhere, so the I/O instructions keep
// only their effects on registers, flags, memory and time.
#include <algorithm>
#include <cstdint>

#include "z80/handlers.h"
#include "z80/ops.h"

namespace {

enum class Cond { NZ, Z, NC, C, PO, PE, P, M };

template <Cond c>
inline bool holds()
{
    const uint32_t f = z80GetF();
    if constexpr (c == Cond::NZ) return (f & z80FlagZ) == 0;
    else if constexpr (c == Cond::Z) return (f & z80FlagZ) != 0;
    else if constexpr (c == Cond::NC) return (f & z80FlagC) == 0;
    else if constexpr (c == Cond::C) return (f & z80FlagC) != 0;
    else if constexpr (c == Cond::PO) return (f & z80FlagPV) == 0;
    else if constexpr (c == Cond::PE) return (f & z80FlagPV) != 0;
    else if constexpr (c == Cond::P) return (f & z80FlagS) == 0;
    else return (f & z80FlagS) != 0;
}

constexpr uint32_t jpCycles = 10;
constexpr uint32_t jrCycles = 12;
constexpr uint32_t jrSkipCycles = 7;
constexpr uint32_t djnzCycles = 13;
constexpr uint32_t djnzSkipCycles = 8;
constexpr uint32_t callCycles = 17;
constexpr uint32_t callSkipCycles = 10;
constexpr uint32_t retCycles = 10;
constexpr uint32_t retCondCycles = 11;
constexpr uint32_t retSkipCycles = 5;
constexpr uint32_t retiCycles = 14;
constexpr uint32_t rstCycles = 11;
constexpr uint32_t ioImmCycles = 11;
constexpr uint32_t ioRegCycles = 12;

// JR $: the displacement -2 leads back onto the JR's own opcode.
constexpr uint32_t selfDisplacement = static_cast<uint32_t>(-2);

constexpr uint32_t jpOpcode = 0xC3;
// The largest run z80PassParkedJump charges at once.
constexpr int32_t largestParkedRun = 0x40000000;

// What a port read gives on the console.
constexpr uint32_t openPortValue = 0;

template <Cond c>
inline void jpCond()
{
    const uint32_t target = z80Fetch16();
    if (holds<c>()) z80Regs.pc = target;
    z80InstrCycles = jpCycles;
}

// The displacement counts from the byte after it.
inline void jumpRelative(uint32_t e) { z80Regs.pc = (z80Regs.pc + e) & 0xFFFF; }

template <Cond c>
inline void jrCond()
{
    const uint32_t e = z80FetchDisp();
    if (holds<c>()) {
        jumpRelative(e);
        z80InstrCycles = jrCycles;
    } else {
        z80InstrCycles = jrSkipCycles;
    }
}

template <Cond c>
inline void callCond()
{
    const uint32_t target = z80Fetch16();
    if (holds<c>()) {
        z80Push(z80Regs.pc);
        z80Regs.pc = target;
        z80InstrCycles = callCycles;
    } else {
        z80InstrCycles = callSkipCycles;
    }
}

template <Cond c>
inline void retCond()
{
    if (holds<c>()) {
        z80Regs.pc = z80Pop();
        z80InstrCycles = retCondCycles;
    } else {
        z80InstrCycles = retSkipCycles;
    }
}

template <uint32_t address>
inline void rst()
{
    z80Push(z80Regs.pc);
    z80Regs.pc = address;
    z80InstrCycles = rstCycles;
}

// IN r,(C): S = H = N = 0, Z and P/V set by the 0 read, C kept.
template <Z80Op8 r>
inline void inReg()
{
    const Z80Operand8<r> x;
    x.set(openPortValue);
    z80SetF(z80SzpFlagTable[openPortValue] | (z80GetF() & z80FlagC));
    z80InstrCycles = ioRegCycles;
}

// A jump onto itself (JP $ or JR $, the idle loop of many sound programs) changes nothing but R
// and the time while it runs, and nothing else can change inside one run either: a pending
// interrupt was accepted, if it could be, before the loop's first pass, and the bus is taken
// only between runs. So the passes that the rest of the run's budget holds are charged at once,
// each one counted in R as its fetch would be: the run ends with the budget, R and the cycles
// handed to the timers exactly as passing through the loop one jump at a time would leave them.
inline void spinOnSelf(uint32_t cycles)
{
    uint32_t passes = 1;
    if (z80CycleBudget > static_cast<int32_t>(cycles))
        passes = (static_cast<uint32_t>(z80CycleBudget) + cycles - 1) / cycles;
    // The charge stays a valid budget step; a budget near the type's limit then simply comes
    // back to the jump once more for the last pass.
    passes = std::min(passes, static_cast<uint32_t>(INT32_MAX) / cycles);
    z80Regs.r += passes - 1;
    z80InstrCycles = passes * cycles;
}

inline void decrementB() { z80Regs.bc = (z80Regs.bc - 0x100) & 0xFFFF; }

// DJNZ $ (the delay loop of many sound programs) only counts B down in place; as with the jump
// onto itself nothing else can happen while it runs. Its passes are charged at once: the ones
// the budget holds (a pass starts while the budget is above 0), or, when B runs out first, the
// taken passes and the last one that falls through. Budget, B, PC, R and cycles end as single
// passes would leave them. pc is already past the instruction.
inline void djnzOnSelf()
{
    const uint32_t b = (z80Regs.bc >> 8) & 0xFF;
    const uint32_t passesLeft = b != 0 ? b : 256;  // this pass included; B = 0 wraps to 255 first
    uint32_t fit = 1;
    if (z80CycleBudget > static_cast<int32_t>(djnzCycles))
        fit = (static_cast<uint32_t>(z80CycleBudget) + djnzCycles - 1) / djnzCycles;
    if (passesLeft <= fit) {
        z80Regs.bc &= 0x00FF;
        z80Regs.r += passesLeft - 1;
        z80InstrCycles = (passesLeft - 1) * djnzCycles + djnzSkipCycles;
    } else {
        z80Regs.bc = (z80Regs.bc - (fit << 8)) & 0xFFFF;
        z80Regs.pc = (z80Regs.pc - 2) & 0xFFFF;
        z80Regs.r += fit - 1;
        z80InstrCycles = fit * djnzCycles;
    }
}

// The block I/O instructions: INI / IND store the 0 read from the port at HL, OUTI / OUTD read
// nothing; the repeating forms run while B is not 0. Z from the new B, N = 1; S, H, P/V and C
// kept.
template <bool input, int step, bool repeat>
inline void blockIo()
{
    if constexpr (input) z80WriteByte(z80Regs.hl, openPortValue);
    z80Regs.hl = (z80Regs.hl + step) & 0xFFFF;
    decrementB();
    const bool bIsZero = (z80Regs.bc & 0xFF00) == 0;
    z80SetF((z80GetF() & (z80FlagS | z80FlagH | z80FlagPV | z80FlagC)) | z80FlagN | (bIsZero ? z80FlagZ : 0));
    z80BlockEnd(repeat && !bIsZero);
}

}  // namespace

#define Z80_DEFINE_JP_REG(r, cycles)                                                             \
    void z80OpJp_m##r() { z80JpReg<Z80R16::r, cycles>(); }
Z80_LIST_JP_REG(Z80_DEFINE_JP_REG)

#define Z80_DEFINE_COND(cc)                                                                      \
    void z80OpJp_##cc() { jpCond<Cond::cc>(); }                                                  \
    void z80OpCall_##cc() { callCond<Cond::cc>(); }                                              \
    void z80OpRet_##cc() { retCond<Cond::cc>(); }
Z80_LIST_COND(Z80_DEFINE_COND)

#define Z80_DEFINE_JR_COND(cc)                                                                   \
    void z80OpJr_##cc() { jrCond<Cond::cc>(); }
Z80_LIST_JR_COND(Z80_DEFINE_JR_COND)

#define Z80_DEFINE_RST(p)                                                                        \
    void z80OpRst_##p() { rst<0x##p>(); }
Z80_LIST_RST(Z80_DEFINE_RST)

#define Z80_DEFINE_IO_REG(r)                                                                     \
    void z80OpIn_##r##_mC() { inReg<Z80Op8::r>(); }                                              \
    void z80OpOut_mC_##r() { z80InstrCycles = ioRegCycles; }
Z80_LIST_IO_REG(Z80_DEFINE_IO_REG)

bool z80PassParkedJump(int32_t cycles)
{
    const uint32_t pc = z80Regs.pc;
    const uint8_t* const ram = z80CoreRam;
    const uint32_t fetchMask = z80FetchMask;
    // The budget bound keeps the pass count exact in 32 bits; larger budgets take the loop.
    if (cycles <= 0 || cycles > largestParkedRun) return false;
    if ((z80Regs.halted | z80BusRequest) != 0 || (z80Regs.intPending != 0 && z80Regs.iff1 != 0)) return false;
    if (ram[pc & fetchMask] != jpOpcode) return false;
    const uint32_t target = ram[(pc + 1) & fetchMask] | (ram[(pc + 2) & fetchMask] << 8);
    if (target != pc) return false;
    // The run loop's first pass would fetch the jump, see it land on itself and charge every pass
    // the budget holds: at least one, and as many as start while the budget is above 0.
    const uint32_t passes = (static_cast<uint32_t>(cycles) + jpCycles - 1) / jpCycles;
    z80RunFloor = 0;
    z80Regs.r += passes;
    z80InstrCycles = passes * jpCycles;
    z80CycleBudget = cycles - static_cast<int32_t>(z80InstrCycles);
    return true;
}

void z80OpJp()
{
    const uint32_t self = (z80Regs.pc - 1) & 0xFFFF;
    z80Regs.pc = z80Fetch16();
    if (z80Regs.pc == self) spinOnSelf(jpCycles);
    else z80InstrCycles = jpCycles;
}

void z80OpJr()
{
    const uint32_t e = z80FetchDisp();
    jumpRelative(e);
    if (e == selfDisplacement) spinOnSelf(jrCycles);
    else z80InstrCycles = jrCycles;
}

void z80OpDjnz()
{
    const uint32_t e = z80FetchDisp();
    if (e == selfDisplacement) {
        djnzOnSelf();
        return;
    }
    decrementB();
    if ((z80Regs.bc & 0xFF00) != 0) {
        jumpRelative(e);
        z80InstrCycles = djnzCycles;
    } else {
        z80InstrCycles = djnzSkipCycles;
    }
}

void z80OpCall()
{
    const uint32_t target = z80Fetch16();
    z80Push(z80Regs.pc);
    z80Regs.pc = target;
    z80InstrCycles = callCycles;
}

void z80OpRet()
{
    z80Regs.pc = z80Pop();
    z80InstrCycles = retCycles;
}

// RETI leaves the flip-flops as they are; RETN restores IFF1 from IFF2.
void z80OpReti()
{
    z80Regs.pc = z80Pop();
    z80InstrCycles = retiCycles;
}

void z80OpRetn()
{
    z80Regs.iff1 = z80Regs.iff2;
    z80StopRun();
    z80Regs.pc = z80Pop();
    z80InstrCycles = retiCycles;
}

void z80OpIn_A_mn()
{
    z80Fetch8();
    z80SetA(openPortValue);
    z80InstrCycles = ioImmCycles;
}

void z80OpOut_mn_A()
{
    z80Fetch8();
    z80InstrCycles = ioImmCycles;
}

void z80OpIni() { blockIo<true, 1, false>(); }
void z80OpInd() { blockIo<true, -1, false>(); }
void z80OpInir() { blockIo<true, 1, true>(); }
void z80OpIndr() { blockIo<true, -1, true>(); }
void z80OpOuti() { blockIo<false, 1, false>(); }
void z80OpOutd() { blockIo<false, -1, false>(); }
void z80OpOtir() { blockIo<false, 1, true>(); }
void z80OpOtdr() { blockIo<false, -1, true>(); }
