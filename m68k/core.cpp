// The frame of the 68000 interpreter: register file, the dispatch tables expanded from the
// descriptor rows, the execute loop, exception and interrupt entry and the stall charge.
#include "m68k/m68k.h"

#include <cstdlib>

#include "m68k/bus.h"
#include "m68k/operands.h"

uint32_t m68kD[8];
uint32_t m68kA[8];
uint32_t m68kPc;
uint16_t m68kSr;
uint32_t m68kSsp;
uint32_t m68kUsp;
uint32_t m68kFlagC, m68kFlagV, m68kFlagZ, m68kFlagN, m68kFlagX;
uint16_t m68kOpcode;
int32_t m68kCycleBudget;
uint32_t m68kHalted;
uint32_t m68kStopped;
uint32_t m68kFrameCycles;
int32_t m68kTotalCycles;
int32_t m68kSliceBudget;
uint32_t m68kInSlice;
uint32_t m68kSliceNumber;

M68kOpHandler* m68kOpTable = nullptr;
uint32_t* m68kCycleTable = nullptr;
uint32_t* m68kBaseCycleTable = nullptr;
uint32_t* m68kRyTable = nullptr;
uint32_t* m68kRxTable = nullptr;

// Interrupt level by vector for the autovectors 25-31.
const uint16_t M68K_INT_MASK_TABLE[32] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7,
};

namespace {

constexpr uint32_t srTrace = 0x8000;
constexpr uint32_t srMaskBits = 0x0700;
constexpr uint16_t srAfterReset = 0x2700;
constexpr uint32_t srMaskShift = 8;
constexpr int vectorAutoBase = 24;  // level n enters autovector 24 + n
constexpr uint32_t pcMask = 0xFFFFFF;

void setEntry(uint32_t opcode, const M68kOpDesc& row)
{
    m68kOpTable[opcode] = row.handler;
    m68kCycleTable[opcode] = row.cycles;
    m68kBaseCycleTable[opcode] = row.cycles;
    m68kRyTable[opcode] = opcode & 7;
    m68kRxTable[opcode] = (opcode >> 9) & 7;
}

void applyRow(const M68kOpDesc& row)
{
    const uint32_t variants = (row.modeMask & 0x8000) ? (row.modeMask & 0x7FFFu) + 1 : 1;
    for (uint32_t v = 0; v < variants; ++v) {
        const uint32_t opcode = (row.pattern | v) & 0xFFFF;
        if (row.regShift == 0) {
            setEntry(opcode, row);
        } else {
            for (uint32_t r = 0; r < 8; ++r) setEntry(((r << row.regShift) | opcode) & 0xFFFF, row);
        }
    }
}

// Time that passes with nothing run counts as run time: the budget moves as the execute loop
// moves it, and so the slice's cycle count with it. Between slices no slice end will add it to
// the frame's clock, so it is added here.
void spendCycles(uint32_t cycles)
{
    m68kCycleBudget -= static_cast<int32_t>(cycles);
    if (!m68kInSlice) m68kFrameCycles += cycles;
}

// Stopped: the slice passes whole, as a run of instructions would spend it, and ends with nothing
// carried; the wait ends when the VDP enters an interrupt between slices.
[[gnu::noinline]] void waitWholeSlice(int32_t budget)
{
    spendCycles(static_cast<uint32_t>(budget));
}

}  // namespace

int m68kBuildOpTables()
{
    m68kFreeOpTables();
    m68kOpTable = static_cast<M68kOpHandler*>(std::malloc(m68kOpTableSize * sizeof(M68kOpHandler)));
    m68kCycleTable = static_cast<uint32_t*>(std::calloc(m68kOpTableSize, sizeof(uint32_t)));
    m68kBaseCycleTable = static_cast<uint32_t*>(std::calloc(m68kOpTableSize, sizeof(uint32_t)));
    m68kRyTable = static_cast<uint32_t*>(std::calloc(m68kOpTableSize, sizeof(uint32_t)));
    m68kRxTable = static_cast<uint32_t*>(std::calloc(m68kOpTableSize, sizeof(uint32_t)));
    if (!m68kOpTable || !m68kCycleTable || !m68kBaseCycleTable || !m68kRyTable || !m68kRxTable) {
        m68kFreeOpTables();
        return 0;
    }
    for (uint32_t i = 0; i < m68kOpTableSize; ++i) m68kOpTable[i] = m68kUnknownOpcode;

    // Rows in table order; a later row overwrites what an earlier one set.
    bool ended = false;
    for (uint32_t g = 0; g < M68K_OP_DESC_GROUP_COUNT && !ended; ++g) {
        const M68kOpRowGroup& group = *M68K_OP_DESC_GROUPS[g];
        for (uint32_t i = 0; i < group.count && !ended; ++i) {
            ended = group.rows[i].pattern == m68kEndPattern;
            if (!ended) applyRow(group.rows[i]);
        }
    }
    return 1;
}

void m68kFreeOpTables()
{
    std::free(m68kOpTable);
    std::free(m68kCycleTable);
    std::free(m68kBaseCycleTable);
    std::free(m68kRyTable);
    std::free(m68kRxTable);
    m68kOpTable = nullptr;
    m68kCycleTable = nullptr;
    m68kBaseCycleTable = nullptr;
    m68kRyTable = nullptr;
    m68kRxTable = nullptr;
}

void m68kClearRegisters()
{
    for (int i = 0; i < 8; ++i) {
        m68kD[i] = 0;
        m68kA[i] = 0;
    }
    m68kUsp = m68kSsp = m68kPc = 0;
    m68kSr = 0;
    m68kFlagC = m68kFlagV = m68kFlagZ = m68kFlagN = m68kFlagX = 0;
    m68kTotalCycles = 0;
    m68kFrameCycles = 0;
    m68kStopped = 0;
}

void m68kReset()
{
    m68kSr = srAfterReset;
    m68kSsp = m68kA[7] = m68kReadLong(0);
    m68kPc = m68kReadLong(4);
    m68kHalted = 0;
    m68kStopped = 0;
}

int32_t m68kExecute(int32_t budget)
{
    m68kCycleBudget = budget;
    m68kSliceBudget = budget;
    ++m68kSliceNumber;
    if (budget < 0) return budget;
    m68kInSlice = 1;
    if (m68kStopped) [[unlikely]] {
        waitWholeSlice(budget);
    } else {
        // Only the budget moves per instruction: the slice's count and the frame's clock are
        // formed from it. The tables are built before the first slice and never move while one
        // runs, so their bases stay in registers across the handler calls; so do the fetch
        // path's memory and limit, which change only when the console allocates or frees its
        // memory or a test sets its bus, never while a slice runs.
        M68kOpHandler* const handlers = m68kOpTable;
        const uint32_t* const cycles = m68kCycleTable;
        const uint8_t* const fetchMemory = m68kFetchMemory;
        const uint32_t fetchLimit = m68kFetchWordLimit;
        do {
            const uint32_t at = m68kPc;
            m68kPc = at + 2;
            const uint8_t* const p = fetchMemory + at;
            const uint16_t opcode = at < fetchLimit ? static_cast<uint16_t>((p[0] << 8) | p[1]) : m68kFetchWordAt(at);
            m68kOpcode = opcode;
            handlers[opcode]();
            m68kCycleBudget -= static_cast<int32_t>(cycles[opcode]);  // a handler may have set its count
        } while (m68kCycleBudget > 0);
    }
    m68kInSlice = 0;
    m68kFrameCycles += m68kSliceCycles();
    return m68kCycleBudget;
}

void m68kStoreStackSlot()
{
    if (m68kSr & m68kSrSupervisor) m68kSsp = m68kA[7];
    else m68kUsp = m68kA[7];
}

void m68kSrChanged()
{
    m68kStoreStackSlot();
    m68kCheckInterrupt();
}

void m68kCheckInterrupt()
{
    const uint32_t level = m68kInterruptLevel();
    if (level > ((m68kSr & srMaskBits) >> srMaskShift)) {
        m68kAcknowledgeInterrupt(level);
        m68kException(vectorAutoBase + static_cast<int>(level));
    }
}

void m68kException(int vector)
{
    m68kStopped = 0;  // taking an exception ends a STOP's wait
    const uint32_t newPc = m68kReadSized<4>(static_cast<uint32_t>(vector) * 4);
    const uint16_t stackedSr = m68kFoldSr();
    m68kStoreStackSlot();
    uint32_t sr = (m68kSr & ~srTrace) | m68kSrSupervisor;
    if (vector >= 25 && vector <= 31) sr = (sr & ~srMaskBits) | ((M68K_INT_MASK_TABLE[vector] & 7u) << 8);
    m68kSr = static_cast<uint16_t>(sr);
    m68kSsp = m68kA[7];
    m68kA[7] = m68kSsp - 4;
    m68kWriteSized<4>(m68kA[7], m68kPc);  // the stack: nearly always work RAM, inline
    m68kA[7] -= 2;
    m68kWriteSized<2>(m68kA[7], stackedSr);
    m68kPc = newPc & pcMask;
}

void m68kStall(uint32_t cycles)
{
    spendCycles(cycles);
}

uint32_t m68kIsHalted()
{
    return m68kHalted;
}

void m68kWaitRestOfSlice()
{
    // The execute loop charges the instruction's own count after its handler returns.
    const int32_t left = m68kCycleBudget - static_cast<int32_t>(m68kCycleTable[m68kOpcode]);
    if (left > 0) spendCycles(static_cast<uint32_t>(left));
}

void m68kUnknownOpcode()
{
    m68kReportHalt();
    m68kHalted = 1;
    // The opcode costs nothing, so a run of unknown words would never use up the budget: the
    // slice ends here instead (the front end stops the machine after the batch). The budget
    // dropped was not run, so the slice's start moves with it and its cycle count stays.
    if (m68kCycleBudget > 0) {
        m68kSliceBudget -= m68kCycleBudget;
        m68kCycleBudget = 0;
    }
}
