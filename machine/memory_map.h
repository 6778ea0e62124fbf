// The 68000's view of the console's address space.
#pragma once
#include <cstdint>

uint8_t m68kReadByte(uint32_t address);
uint16_t m68kReadWord(uint32_t address);
uint32_t m68kReadLong(uint32_t address);
void m68kWriteByte(uint32_t address, uint32_t value);
void m68kWriteWord(uint32_t address, uint32_t value);
void m68kWriteLong(uint32_t address, uint32_t value);

// Instruction stream: ROM image below 0x400000, work RAM everywhere else; no device decoding.
uint16_t m68kFetchWord(uint32_t* pc);
uint32_t m68kFetchLong(uint32_t* pc);

// A whole replacement address space for the CPU's own tests (a flat 16 MB bus): while
// m68kBusOverride is set, every data access and instruction fetch above goes to it, with the
// address as the CPU formed it; the console's map is not consulted. Null in the program.
struct M68kBus {
    uint8_t (*readByte)(uint32_t address);
    uint16_t (*readWord)(uint32_t address);
    uint32_t (*readLong)(uint32_t address);
    void (*writeByte)(uint32_t address, uint32_t value);
    void (*writeWord)(uint32_t address, uint32_t value);
    void (*writeLong)(uint32_t address, uint32_t value);
};
extern const M68kBus* m68kBusOverride;
