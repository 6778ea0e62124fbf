// The Z80's data accesses: its own RAM directly, everything else through the board's Z80 bus,
// which decodes the rest of the address space. Instruction fetches read the RAM directly and
// never come here.
#include "z80/ops.h"
#include "z80/z80.h"

uint32_t z80FetchMask = 0x1FFF;
uint32_t z80DirectLimit = 0x2000;

namespace {

constexpr uint32_t addressMask = 0xFFFF;

// The board's bus, for addresses outside the RAM that is read directly.
inline uint32_t busRead(uint32_t a)
{
    return a < z80DirectLimit ? z80CoreRam[a] : z80BusRead(static_cast<uint16_t>(a));
}

inline void busWrite(uint32_t a, uint32_t value)
{
    if (a < z80DirectLimit) z80CoreRam[a] = static_cast<uint8_t>(value);
    else z80BusWrite(static_cast<uint16_t>(a), static_cast<uint8_t>(value));
}

}  // namespace

void z80UseFlatMemory(uint8_t* memory64k)
{
    z80CoreRam = memory64k;
    z80FetchMask = 0xFFFF;
    z80DirectLimit = 0x10000;
}

uint8_t z80ReadByte(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a < z80DirectLimit) return z80CoreRam[a];
    return z80BusReadSynced(static_cast<uint16_t>(a));
}

// The high byte is read first; a word at 0xFFFF takes its high byte from 0x0000. Both halves are
// read as they stand: only the byte read brings the timers up to date.
uint16_t z80ReadWord(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a + 1 < z80DirectLimit) return static_cast<uint16_t>(z80CoreRam[a] | (z80CoreRam[a + 1] << 8));
    const uint32_t high = busRead((a + 1) & addressMask);
    const uint32_t low = busRead(a);
    return static_cast<uint16_t>((high << 8) | low);
}

void z80WriteByte(uint32_t address, uint32_t value)
{
    busWrite(address & addressMask, value & 0xFF);
}

void z80WriteWord(uint32_t address, uint32_t value)
{
    const uint32_t a = address & addressMask;
    busWrite(a, value & 0xFF);
    busWrite((a + 1) & addressMask, (value >> 8) & 0xFF);
}
