// What the 68000 needs of the console around it, declared here and defined by the console
// (machine/memory_map.cpp): its view of the address space, and the interrupt lines with their
// acknowledge cycle, and the report of a halt.
#pragma once
#include <cstdint>

uint8_t m68kReadByte(uint32_t address);
uint16_t m68kReadWord(uint32_t address);
uint32_t m68kReadLong(uint32_t address);
void m68kWriteByte(uint32_t address, uint32_t value);
void m68kWriteWord(uint32_t address, uint32_t value);
void m68kWriteLong(uint32_t address, uint32_t value);

// A whole replacement address space for the CPU's own tests (a flat 16 MB bus): while
// m68kBusOverride is set, every data access and instruction fetch goes to it, with the address
// as the CPU formed it; the console's map is not consulted. Null in the program. It is set and
// cleared through m68kSetBusOverride, which also closes the fetch path below to it.
struct M68kBus {
    uint8_t (*readByte)(uint32_t address);
    uint16_t (*readWord)(uint32_t address);
    uint32_t (*readLong)(uint32_t address);
    void (*writeByte)(uint32_t address, uint32_t value);
    void (*writeWord)(uint32_t address, uint32_t value);
    void (*writeLong)(uint32_t address, uint32_t value);
};
extern const M68kBus* m68kBusOverride;
void m68kSetBusOverride(const M68kBus* bus);

// Instruction stream: ROM image below 0x400000, work RAM everywhere else; no device decoding.
// Nearly every fetch is a word or long wholly inside the ROM image, so that case is inline: the
// console keeps m68kFetchMemory on its ROM image and the limits at the first address from which
// a word or a long no longer lies wholly inside it. The limits are 0 while it has no memory or a
// test bus is set, and every fetch then takes the full path (m68kFetchWordAt, m68kFetchLongAt),
// as do the fetches from work RAM and those that run past the image's end.
extern const uint8_t* m68kFetchMemory;
extern uint32_t m68kFetchWordLimit;
extern uint32_t m68kFetchLongLimit;
uint16_t m68kFetchWordAt(uint32_t address);
uint32_t m68kFetchLongAt(uint32_t address);

// Forced inline: in the larger handlers the compiler would otherwise call them out of line.
[[gnu::always_inline]] inline uint16_t m68kFetchWord(uint32_t* pc)
{
    const uint32_t at = *pc;
    *pc = at + 2;
    if (at < m68kFetchWordLimit) [[likely]] {
        const uint8_t* p = m68kFetchMemory + at;
        return static_cast<uint16_t>((p[0] << 8) | p[1]);
    }
    return m68kFetchWordAt(at);
}

[[gnu::always_inline]] inline uint32_t m68kFetchLong(uint32_t* pc)
{
    const uint32_t at = *pc;
    *pc = at + 4;
    if (at < m68kFetchLongLimit) [[likely]] {
        const uint8_t* p = m68kFetchMemory + at;
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    }
    return m68kFetchLongAt(at);
}

// Work RAM is where nearly every data access that is not a ROM read goes, so the sized accesses of
// the handlers (m68k/operands.h) reach it inline: the console keeps m68kWorkRam on its 64 KB and
// m68kWorkRamFirst at 0xE00000, from which every 24-bit address is work RAM (mirrored every
// 64 KB). m68kWorkRamFirst lies past the 24 bits while there is no memory or a test bus is set, so
// that every access then takes the full path. A word or long that would run past the end of the
// 64 KB (an odd address at the end) takes the full path too. Writes count their bus event.
extern uint8_t* m68kWorkRam;
extern uint32_t m68kWorkRamFirst;
constexpr uint32_t m68kAddressMask = 0xFFFFFF;
constexpr uint32_t m68kWorkRamMask = 0xFFFF;

// A data read that gives the same value, with no side effect, for as long as only the 68000 runs:
// the ROM image, work RAM and the VDP's status word (a .W read of the control port). Returns 1 and
// the value that m68kReadByte, m68kReadWord or m68kReadLong (size 1, 2, 4) would give, or 0 for
// any other address and for every address while the test bus is set. The wait loops that pass
// a slice in one step (m68k/ops_control.cpp) read only through it.
uint32_t m68kReadSteady(uint32_t address, uint32_t size, uint32_t* value);

// The bytes of work RAM behind address .. address + bytes - 1 when the whole range is plain work
// RAM inside one 64 KB mirror (so that every access in it would reach work RAM at the same offset
// and do nothing else), else null; always null under the test bus. MOVEM moves its registers
// through it; whoever writes through it counts a bus event (m68kBusEvents).
uint8_t* m68kDirectWorkRam(uint32_t address, uint32_t bytes);

// Counts the bus accesses whose effect or value can differ from one time to the next: every write,
// and every read that m68kReadSteady would not take. A stretch of instructions across which it
// stays the same has changed nothing but the 68000's registers and read nothing that can move.
extern uint32_t m68kBusEvents;

// --- interrupt lines -----------------------------------------------------------------------------
// The level 1-7 that the console's devices request on the 68000's interrupt inputs, 0 for none.
// The 68000 reads it whenever its mask changes and when the console tells it that a request was
// raised (m68kCheckInterrupt); it takes the level when it is above the mask.
uint32_t m68kInterruptLevel();
// The acknowledge cycle of a taken level: the device that requested it drops its request.
void m68kAcknowledgeInterrupt(uint32_t level);

// The 68000 has halted on an opcode that it cannot run; the console latches its CPU error.
void m68kReportHalt();
