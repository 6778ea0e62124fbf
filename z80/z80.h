// The Z80 sound CPU: register file, flag tables, the seven handler tables, the run loop, the
// interrupt entry and the Z80's data accesses, and the faces the core needs from the board it
// sits on (its bus, its bus-request line and the hand-over of the cycles it ran), which the
// machine defines in machine/z80_bus.cpp.
#pragma once
#include <cstdint>

// --- register file -------------------------------------------------------------------------------
// Nineteen 32-bit slots. A pair lives in the low half of its slot (upper half always 0): its first
// named half (A, B, D, H, IXH, IYH) is bits 8-15, the second (F, C, E, L, IXL, IYL) bits 0-7.
struct Z80Regs {
    uint32_t af, bc, de, hl;
    uint32_t af2, bc2, de2, hl2;
    uint32_t pc, sp;
    uint32_t ix, iy;
    uint32_t i;
    uint32_t r;           // all 32 bits count opcode fetches; R is the low byte
    uint32_t halted;      // set by HALT, cleared when an interrupt is accepted
    uint32_t iff1, iff2;
    uint32_t im;          // interrupt mode 0..2
    uint32_t intPending;  // a maskable interrupt request not accepted yet
};
extern Z80Regs z80Regs;

// F bits. Bits 5 and 3 are not produced from results.
constexpr uint32_t z80FlagS = 0x80;
constexpr uint32_t z80FlagZ = 0x40;
constexpr uint32_t z80FlagH = 0x10;
constexpr uint32_t z80FlagPV = 0x04;
constexpr uint32_t z80FlagN = 0x02;
constexpr uint32_t z80FlagC = 0x01;

// By 8-bit result: S and Z; and S, Z and even parity. Built by z80Init.
extern uint8_t z80SzFlagTable[256];
extern uint8_t z80SzpFlagTable[256];
// By 8-bit result: the flags of INC and DEC other than C (which they keep).
extern uint8_t z80IncFlagTable[256];
extern uint8_t z80DecFlagTable[256];
// By carry in, A and operand: the flags of ADD/ADC (add) and of SUB/SBC/CP (sub). Worked out
// by the compiler, as building 256 KB at every start would cost more than a frame of work.
struct Z80ArithmeticFlagTables {
    uint8_t add[2][256][256];
    uint8_t sub[2][256][256];
};
extern const Z80ArithmeticFlagTables z80ArithmeticFlags;

// --- run state -----------------------------------------------------------------------------------
extern int32_t z80CycleBudget;       // cycles left in the current z80Run
extern uint32_t z80InstrCycles;      // T-states of the instruction just run, prefixes included
extern uint32_t z80CyclesSinceSync;  // cycles run since the last z80SyncTimers, as of z80SettleCycles
// Within a run the cycles are not added up instruction by instruction: z80CyclesSinceSync lags
// by what the budget has fallen since z80SyncBudget, and z80SettleCycles brings it up to date
// (z80Run does at its end, the hand-over to the timers and an accepted interrupt first). Between
// runs the two budgets are equal and z80CyclesSinceSync is the whole count.
extern int32_t z80SyncBudget;
inline void z80SettleCycles()
{
    // In unsigned arithmetic: a budget near the type's limit may fall a little below 0.
    z80CyclesSinceSync += static_cast<uint32_t>(z80SyncBudget) - static_cast<uint32_t>(z80CycleBudget);
    z80SyncBudget = z80CycleBudget;
}
extern uint8_t* z80CoreRam;          // the Z80's 8 KB RAM: every instruction byte comes from here
// z80Run runs instructions back to back while its budget stays above z80RunFloor (0). Whatever
// may change whether the next instruction runs or an interrupt is taken first raises the floor
// through z80StopRun: EI, RETN, HALT, and the board when a Z80 write reaches the 68000's bus
// (which holds the bus-request register). z80Run then tests the interrupt, halt and bus state
// again and goes on with the floor back at 0.
extern int32_t z80RunFloor;
inline void z80StopRun() { z80RunFloor = INT32_MAX; }

constexpr int32_t Z80_LINE_CYCLES = 222;
constexpr uint32_t Z80_INT_DATA = 0x38;

// --- handler tables ------------------------------------------------------------------------------
// A handler reads its operands from the instruction stream, works on z80Regs and stores the whole
// instruction's T-states in z80InstrCycles.
using Z80OpHandler = void (*)();
extern const Z80OpHandler Z80_OP_TABLE[256];
extern const Z80OpHandler Z80_OP_TABLE_CB[256];
extern const Z80OpHandler Z80_OP_TABLE_ED[256];
extern const Z80OpHandler Z80_OP_TABLE_DD[256];
extern const Z80OpHandler Z80_OP_TABLE_FD[256];
extern const Z80OpHandler Z80_OP_TABLE_DDCB[256];
extern const Z80OpHandler Z80_OP_TABLE_FDCB[256];

// --- entry points --------------------------------------------------------------------------------
void z80Init(uint8_t* ram);  // flag tables, RAM pointer, console memory map, then z80Reset
void z80Reset();             // clears every register slot
// Runs for a budget of cycles; returns what is left of it (0 or below after a positive budget).
// The cycles run since the last z80SyncTimers are left in z80CyclesSinceSync: the board hands
// them over when the run returns.
int32_t z80Run(int32_t cycles);
// Requests the maskable interrupt; it stays pending until the CPU can take it.
void z80Interrupt(uint32_t data);

// --- data accesses (instruction fetches never come here) -----------------------------------------
uint8_t z80ReadByte(uint32_t address);
uint16_t z80ReadWord(uint32_t address);
void z80WriteByte(uint32_t address, uint32_t value);
void z80WriteWord(uint32_t address, uint32_t value);

// For the CPU's own tests: fetches and every data access go to one flat 64 KB array, with no
// console decoding and no RAM mirroring. z80Init puts the console map back.
void z80UseFlatMemory(uint8_t* memory64k);

// --- the board's side (defined by the machine) ---------------------------------------------------
// The core reads and writes its RAM itself; every other data byte goes to the board, which
// decodes the rest of the 64 KB space. Addresses are 16 bits.
extern uint32_t z80BusRequest;  // 1 while the 68000 holds the bus: nothing runs, no interrupt is taken
uint8_t z80BusRead(uint16_t address);  // the byte as it stands (each half of a word read)
// The byte read of an instruction: the same byte, but a chip that counts the Z80's cycles (the
// YM2612's timers) is brought up to date first, so that a program polling its status sees it as
// of the start of the instruction.
uint8_t z80BusReadSynced(uint16_t address);
void z80BusWrite(uint16_t address, uint8_t value);
// Hands z80CyclesSinceSync to the chips that count the Z80's cycles and clears it. The core calls
// it after every interrupt it accepts; the board's byte reads call it before the status they
// answer, and the board hands over a run's cycles when z80Run returns.
void z80SyncTimers();
