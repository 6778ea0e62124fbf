// The 68000 interpreter: register file, dispatch tables, execute loop, exceptions, interrupt
// entry and the stall that a device charges. What it needs of the console (bus, interrupt
// lines) is declared in m68k/bus.h.
#pragma once
#include <cstddef>
#include <cstdint>

using M68kOpHandler = void (*)();

struct M68kOpDesc {
    M68kOpHandler handler;
    uint16_t pattern;    // the opcode with every variable field 0; 0xFFFF ends the table
    uint16_t regShift;   // 0, or 9: the row also covers the register field at bits 9-11
    uint16_t modeMask;   // 0: the pattern alone; bit 15 set: pattern | v, v = 0 .. modeMask & 0x7FFF
    uint8_t cycles;
};

// The descriptor table is kept as one group of rows per mnemonic, each group in the file of its
// instruction family; m68k/op_desc_table.cpp lists the groups in table order.
struct M68kOpRowGroup {
    const M68kOpDesc* rows;
    uint32_t count;
};
template <size_t N>
constexpr M68kOpRowGroup m68kRowGroup(const M68kOpDesc (&rows)[N]) { return {rows, static_cast<uint32_t>(N)}; }

extern const M68kOpRowGroup* const M68K_OP_DESC_GROUPS[];
extern const uint32_t M68K_OP_DESC_GROUP_COUNT;
constexpr uint16_t m68kEndPattern = 0xFFFF;

// --- register file -------------------------------------------------------------------------------
extern uint32_t m68kD[8];
extern uint32_t m68kA[8];
extern uint32_t m68kPc;
extern uint16_t m68kSr;
extern uint32_t m68kSsp;
extern uint32_t m68kUsp;
extern uint32_t m68kFlagC, m68kFlagV, m68kFlagZ, m68kFlagN, m68kFlagX;
extern uint16_t m68kOpcode;
extern int32_t m68kCycleBudget;
extern uint32_t m68kHalted;
// 1 from a STOP until an exception is entered: the 68000 runs nothing, and its slices pass whole.
extern uint32_t m68kStopped;
extern uint32_t m68kFrameCycles;
extern int32_t m68kTotalCycles;
// The execute loop moves only m68kCycleBudget per instruction. The slice's start budget is kept
// beside it, so the cycles run, waited or stalled since the current slice began are their
// difference (m68kSliceCycles); the VDP's H counter is read from it and from the number of slices
// begun so far. m68kFrameCycles takes a slice's cycles when the slice ends (and time spent
// between slices at once); m68kFrameCyclesNow adds those of the slice being run.
extern int32_t m68kSliceBudget;
extern uint32_t m68kInSlice;  // 1 while m68kExecute runs a slice
extern uint32_t m68kSliceNumber;
inline uint32_t m68kSliceCycles() { return static_cast<uint32_t>(m68kSliceBudget - m68kCycleBudget); }
inline uint32_t m68kFrameCyclesNow() { return m68kInSlice ? m68kFrameCycles + m68kSliceCycles() : m68kFrameCycles; }

// --- dispatch tables (65536 entries each, built at every start) ----------------------------------
constexpr uint32_t m68kOpTableSize = 65536;
extern M68kOpHandler* m68kOpTable;
extern uint32_t* m68kCycleTable;
extern uint32_t* m68kBaseCycleTable;
extern uint32_t* m68kRyTable;
extern uint32_t* m68kRxTable;

extern const uint16_t M68K_INT_MASK_TABLE[32];

int m68kBuildOpTables();  // 1, or 0 when a table cannot be allocated (nothing is then held)
void m68kFreeOpTables();
void m68kClearRegisters();
void m68kReset();
int32_t m68kExecute(int32_t budget);
// The console's 68000 has one stack: A7 serves both modes. Every write of the status register
// copies A7 into the slot of the mode that m68kSr names (m68kSsp or m68kUsp), so a mode change
// never switches stacks; m68kSrChanged does so for the new mode, then offers the requested
// interrupt level (m68kInterruptLevel) to the new mask.
constexpr uint16_t m68kSrSupervisor = 0x2000;
void m68kStoreStackSlot();
void m68kSrChanged();
void m68kException(int vector);
// Takes the requested interrupt level when it is above the mask: acknowledges it, then enters
// its autovector. The console calls it when a device raises a request.
void m68kCheckInterrupt();
// Holds the 68000 off the bus for the given cycles (a DMA): they pass as run time, charged to
// the slice's budget at once.
void m68kStall(uint32_t cycles);
uint32_t m68kIsHalted();
// Spends what is left of the current slice after the instruction being run, with nothing run.
void m68kWaitRestOfSlice();
void m68kUnknownOpcode();

// Status register folding (flag words into bits 0-4) and splitting; inline, as every interrupt
// entry and RTE uses them.
inline uint16_t m68kFoldSr()
{
    m68kSr = static_cast<uint16_t>((m68kSr & 0xFFE0) | m68kFlagC | (m68kFlagV << 1) | (m68kFlagZ << 2) |
                                   (m68kFlagN << 3) | (m68kFlagX << 4));
    return m68kSr;
}

inline void m68kSplitCcr(uint32_t value)
{
    m68kFlagC = value & 1;
    m68kFlagV = (value >> 1) & 1;
    m68kFlagZ = (value >> 2) & 1;
    m68kFlagN = (value >> 3) & 1;
    m68kFlagX = (value >> 4) & 1;
}
