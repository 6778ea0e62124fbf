// The Z80 core: register file, flag tables, the run loop, interrupt entry, the prefix
// dispatchers with the prefix tables' default entries, and the interrupt-control instructions.
#include <bit>
#include <cstring>

#include "z80/handlers.h"
#include "z80/ops.h"
#include "z80/z80.h"

Z80Regs z80Regs;
uint8_t z80SzFlagTable[256];
uint8_t z80SzpFlagTable[256];
uint8_t z80IncFlagTable[256];
uint8_t z80DecFlagTable[256];

namespace {

constexpr uint32_t signAndZero(uint32_t v)
{
    return ((v & 0xFF) == 0 ? z80FlagZ : 0) | (v & z80FlagS);
}

// H is the carry out of (or borrow into) bit 4, seen in bit 4 of a ^ s ^ result; P/V the
// signed overflow: operands of one sign (add) or of different signs (subtract) and a result
// of the other.
constexpr Z80ArithmeticFlagTables buildArithmeticFlags()
{
    Z80ArithmeticFlagTables t{};
    for (uint32_t carry = 0; carry < 2; ++carry) {
        for (uint32_t a = 0; a < 256; ++a) {
            for (uint32_t s = 0; s < 256; ++s) {
                const uint32_t sum = a + s + carry;
                t.add[carry][a][s] = static_cast<uint8_t>(signAndZero(sum) | ((a ^ s ^ sum) & z80FlagH) |
                                                          ((~(a ^ s) & (a ^ sum) & 0x80) >> 5) | (sum >> 8));
                const uint32_t diff = a - s - carry;
                t.sub[carry][a][s] =
                    static_cast<uint8_t>(signAndZero(diff) | ((a ^ s ^ diff) & z80FlagH) |
                                         (((a ^ s) & (a ^ diff) & 0x80) >> 5) | z80FlagN | ((diff >> 8) & z80FlagC));
            }
        }
    }
    return t;
}

}  // namespace

constinit const Z80ArithmeticFlagTables z80ArithmeticFlags = buildArithmeticFlags();

int32_t z80CycleBudget = 0;
uint32_t z80InstrCycles = 0;
uint32_t z80CyclesSinceSync = 0;
int32_t z80SyncBudget = 0;
uint8_t* z80CoreRam = nullptr;
int32_t z80RunFloor = 0;

#if defined(__GNUC__)
#define Z80_NOINLINE __attribute__((noinline))
#else
#define Z80_NOINLINE
#endif

namespace {

// Costs of accepting an interrupt, by mode.
constexpr uint32_t intMode0Cycles = 6;
constexpr uint32_t intMode1Cycles = 13;
constexpr uint32_t intMode2Cycles = 19;
constexpr uint32_t intMode1Vector = 0x0038;

// In mode 0 the CPU executes the byte on the data bus during the acknowledge. Nothing on the
// console drives the bus then, so it reads 0xFF: RST 38h.
constexpr uint32_t intMode0Opcode = 0xFF;

// What the default entries charge: an ignored DD/FD prefix costs its own fetch (the opcode after
// it then runs and charges its own count), an undefined ED pair runs as two NOP-like fetches, and
// an undefined DD CB / FD CB form takes as long as the documented forms of its row.
constexpr uint32_t ignoredPrefixCycles = 4;
constexpr uint32_t undefinedEdCycles = 8;
constexpr uint32_t undefinedIndexCbCycles = 23;
constexpr uint32_t undefinedIndexCbBitCycles = 20;

constexpr uint32_t nopCycles = 4;
constexpr uint32_t interruptControlCycles = 4;  // DI, EI, HALT
constexpr uint32_t imCycles = 8;

inline uint32_t fetchOpcode()
{
    z80Regs.r += 1;
    return z80Fetch8();
}

// DD CB d op / FD CB d op: pc is on d; the op byte after it picks the handler, which reads d
// itself. The two bytes are not opcode fetches, so R is not counted for them.
inline void runIndexCb(const Z80OpHandler* table)
{
    table[z80CoreRam[(z80Regs.pc + 1) & z80FetchMask]]();
    z80Regs.pc = (z80Regs.pc + 2) & 0xFFFF;
}

// A DD or FD in front of an opcode without an index form does nothing: step back so that the run
// loop fetches that opcode again and runs it unprefixed. In a run of prefixes only the last counts.
inline void ignorePrefix()
{
    z80Regs.pc = (z80Regs.pc - 1) & 0xFFFF;
    z80InstrCycles = ignoredPrefixCycles;
}

}  // namespace

void z80Init(uint8_t* ram)
{
    for (uint32_t v = 0; v < 256; ++v) {
        const uint8_t sz = static_cast<uint8_t>((v == 0 ? z80FlagZ : 0) | (v & z80FlagS));
        z80SzFlagTable[v] = sz;
        z80SzpFlagTable[v] = static_cast<uint8_t>(sz | (std::popcount(v) % 2 == 0 ? z80FlagPV : 0));
        // INC gives v from v - 1, DEC from v + 1: overflow out of 7F and 80, half carry out of
        // and borrow into bit 4.
        z80IncFlagTable[v] = static_cast<uint8_t>(sz | (v == 0x80 ? z80FlagPV : 0) | ((v & 0x0F) == 0 ? z80FlagH : 0));
        z80DecFlagTable[v] =
            static_cast<uint8_t>(sz | (v == 0x7F ? z80FlagPV : 0) | ((v & 0x0F) == 0x0F ? z80FlagH : 0) | z80FlagN);
    }

    z80CoreRam = ram;
    z80FetchMask = 0x1FFF;
    z80DirectLimit = 0x2000;
    z80Reset();
}

void z80Reset()
{
    std::memset(&z80Regs, 0, sizeof z80Regs);
}

namespace {

// The run loop proper, apart from z80Run so that a run passed in one step (z80PassParkedJump)
// does not pay for setting up the loop's registers.
Z80_NOINLINE void runInstructions()
{
    // The fetch path is fixed for the whole run (z80Init and z80UseFlatMemory come between runs).
    const uint8_t* const ram = z80CoreRam;
    const uint32_t fetchMask = z80FetchMask;
    while (z80CycleBudget > 0) {
        // A request that interrupts are off for stays pending: z80Interrupt would only note it again.
        if (z80Regs.intPending && z80Regs.iff1) z80Interrupt(Z80_INT_DATA);
        if (z80Regs.halted | z80BusRequest) {
            // Halted, or the bus is held: the rest of the budget passes with nothing executed.
            z80InstrCycles = static_cast<uint32_t>(z80CycleBudget);
            z80CycleBudget = 0;
            break;
        }
        // The two tests above can only change their answer after an instruction that calls
        // z80StopRun (EI, RETN, HALT, a write through the bank window): a request left pending
        // here waits for iff1, which only those instructions set. Until one of them runs,
        // instructions follow one another with no test but the budget against the floor. The
        // budget is kept in a register and published before each handler, which may read it (the
        // idle loops charge what is left of it); no handler changes it.
        z80RunFloor = 0;
        int32_t budget = z80CycleBudget;
        do {
            z80Regs.r += 1;
            const uint32_t pc = z80Regs.pc;
            z80Regs.pc = (pc + 1) & 0xFFFF;
            z80CycleBudget = budget;
            Z80_OP_TABLE[ram[pc & fetchMask]]();
            budget -= static_cast<int32_t>(z80InstrCycles);
        } while (budget > z80RunFloor);
        z80CycleBudget = budget;
    }
}

}  // namespace

int32_t z80Run(int32_t cycles)
{
    z80CyclesSinceSync = 0;
    z80CycleBudget = cycles;
    z80SyncBudget = cycles;
    if (!z80PassParkedJump(cycles)) runInstructions();
    // The cycles since the last hand-over stay in z80CyclesSinceSync for the board to take.
    z80SettleCycles();
    return z80CycleBudget;
}

void z80Interrupt(uint32_t data)
{
    if (z80Regs.iff1 == 0 || z80BusRequest != 0) {
        z80Regs.intPending = 1;
        return;
    }
    z80Regs.intPending = 0;
    if (z80Regs.halted) {
        z80Regs.pc = (z80Regs.pc + 1) & 0xFFFF;
        z80Regs.halted = 0;
    }
    z80Regs.iff1 = 0;
    z80Regs.iff2 = 0;
    uint32_t n;
    if (z80Regs.im == 1) {
        z80Push(z80Regs.pc);
        z80Regs.pc = intMode1Vector;
        n = intMode1Cycles;
    } else if (z80Regs.im == 2) {
        z80Push(z80Regs.pc);
        z80Regs.pc = z80ReadWord(((z80Regs.i << 8) | (data & 0xFF)) & 0xFFFF);
        n = intMode2Cycles;
    } else {
        // The acceptance alone is charged, not the instruction's own count.
        Z80_OP_TABLE[intMode0Opcode]();
        n = intMode0Cycles;
    }
    z80CycleBudget -= static_cast<int32_t>(n);
    z80SettleCycles();
    z80SyncTimers();
}

// --- prefixes ------------------------------------------------------------------------------------
void z80PrefixCB() { Z80_OP_TABLE_CB[fetchOpcode()](); }
void z80PrefixED() { Z80_OP_TABLE_ED[fetchOpcode()](); }
void z80PrefixDD() { Z80_OP_TABLE_DD[fetchOpcode()](); }
void z80PrefixFD() { Z80_OP_TABLE_FD[fetchOpcode()](); }

void z80PrefixDDCB() { runIndexCb(Z80_OP_TABLE_DDCB); }
void z80PrefixFDCB() { runIndexCb(Z80_OP_TABLE_FDCB); }

// --- default entries -----------------------------------------------------------------------------
void z80UndefinedDD() { ignorePrefix(); }
void z80UndefinedFD() { ignorePrefix(); }

void z80UndefinedED() { z80InstrCycles = undefinedEdCycles; }
void z80UndefinedDDCB() { z80InstrCycles = undefinedIndexCbCycles; }
void z80UndefinedFDCB() { z80InstrCycles = undefinedIndexCbCycles; }
void z80UndefinedDDCBBit() { z80InstrCycles = undefinedIndexCbBitCycles; }
void z80UndefinedFDCBBit() { z80InstrCycles = undefinedIndexCbBitCycles; }

// --- interrupt control ---------------------------------------------------------------------------
void z80OpNop() { z80InstrCycles = nopCycles; }

void z80OpDi()
{
    z80Regs.iff1 = 0;
    z80Regs.iff2 = 0;
    z80InstrCycles = interruptControlCycles;
}

// Takes effect at once: a pending request is accepted before the next instruction.
void z80OpEi()
{
    z80Regs.iff1 = 1;
    z80Regs.iff2 = 1;
    z80StopRun();
    z80InstrCycles = interruptControlCycles;
}

void z80OpIm_0() { z80Regs.im = 0; z80InstrCycles = imCycles; }
void z80OpIm_1() { z80Regs.im = 1; z80InstrCycles = imCycles; }
void z80OpIm_2() { z80Regs.im = 2; z80InstrCycles = imCycles; }

// PC stays on the HALT; the run loop then idles until an interrupt is accepted, which steps over it.
void z80OpHalt()
{
    z80Regs.pc = (z80Regs.pc - 1) & 0xFFFF;
    z80Regs.halted = 1;
    z80StopRun();
    z80InstrCycles = interruptControlCycles;
}
