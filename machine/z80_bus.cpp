// Where the two CPUs meet: the 68000's bus-request and reset registers for the Z80, the Z80's
// own address space (its RAM, the sound chips, the bank register and the 32 KB window into the
// 68000's bus), decoded here and nowhere else, and the hand-over of the Z80's cycles to the
// YM2612's timers, which count them.
#include "machine/z80_bus.h"

#include "machine/machine.h"
#include "machine/memory_map.h"
#include "sound/psg.h"
#include "sound/ym2612.h"
#include "z80/z80.h"

uint32_t z80BusRequest = 0;
uint32_t z80BankBase = 0;
uint32_t z80BankShift = 0;
uint16_t z80BankBitCount = 0;
uint32_t z80ResetAsserted = 1;

namespace {

// The registers take only these exact values, one line level in bit 0 of a byte or bit 8 of a
// word; anything else written is ignored. Bus request is active high, reset active low.
constexpr uint32_t lineLowByte = 0;
constexpr uint32_t lineHighByte = 1;
constexpr uint32_t lineLowWord = 0x0000;
constexpr uint32_t lineHighWord = 0x0100;

constexpr uint16_t z80RamEnd = 0x1FFF;
constexpr uint16_t ymStart = 0x4000;
constexpr uint16_t ymEnd = 0x4003;
constexpr uint16_t bankRegister = 0x6000;
constexpr uint16_t psgPort = 0x7F11;
constexpr uint16_t bankWindowStart = 0x8000;
constexpr uint16_t bankWindowMask = 0x7FFF;

// The bank register is one bit wide: nine writes, least significant first, give the window's
// 68000 address bits 15 to 23.
constexpr uint16_t bankBits = 9;
constexpr uint32_t bankLowestBit = 15;

}  // namespace

uint8_t z80BusReqReadByte()
{
    return z80BusRequest == 0 ? 1 : 0;
}

uint16_t z80BusReqReadWord()
{
    return z80BusRequest == 0 ? 0x0100 : 0;
}

void z80BusReqWriteByte(uint32_t value)
{
    if (value == lineLowByte) z80BusRequest = 0;
    else if (value == lineHighByte) z80BusRequest = 1;
}

void z80BusReqWriteWord(uint32_t value)
{
    if (value == lineLowWord) z80BusRequest = 0;
    else if (value == lineHighWord) z80BusRequest = 1;
}

namespace {

// The reset line is not held: asserting it resets the Z80 at once, and so does releasing it, so
// that the Z80 starts from its first instruction with whatever was loaded meanwhile. Releasing a
// line that is already released changes nothing: programs write the release while they poll the
// Z80's RAM, and must not restart its driver every time.
void z80ResetLineWrite(bool asserting)
{
    if (asserting || z80ResetAsserted) z80Reset();
    z80ResetAsserted = asserting ? 1 : 0;
}

}  // namespace

void z80ResetWriteByte(uint32_t value)
{
    if (value == lineLowByte || value == lineHighByte) z80ResetLineWrite(value == lineLowByte);
}

void z80ResetWriteWord(uint32_t value)
{
    if (value == lineLowWord || value == lineHighWord) z80ResetLineWrite(value == lineLowWord);
}

namespace {

// The Z80's reads. handOver: the YM2612's timers are first given the cycles run so far.
template <bool handOver>
inline uint8_t busRead(uint16_t address)
{
    if (address <= z80RamEnd) return z80Ram[address];
    if (address >= ymStart && address <= ymEnd) {
        if constexpr (handOver) z80HandOverCycles();
        return ym2612ReadZ80(address);
    }
    if (address >= bankWindowStart) return m68kReadByte(z80BankBase + (address & bankWindowMask));
    return 0;
}

}  // namespace

uint8_t z80BusRead(uint16_t address)
{
    return busRead<false>(address);
}

uint8_t z80BusReadSynced(uint16_t address)
{
    return busRead<true>(address);
}

void z80BusWrite(uint16_t address, uint8_t value)
{
    if (address <= z80RamEnd) {
        z80Ram[address] = value;
    } else if (address >= ymStart && address <= ymEnd) {
        ym2612WriteZ80(address, value);
    } else if (address == bankRegister) {
        if (z80BankBitCount >= bankBits) z80BankBitCount = 0;
        if (z80BankBitCount == 0) z80BankShift = 0;
        if (value & 1) z80BankShift |= 1u << (bankLowestBit + z80BankBitCount);
        if (++z80BankBitCount == bankBits) {
            z80BankBitCount = 0;
            z80BankBase = z80BankShift;
        }
    } else if (address == psgPort) {
        psgWritePort(value);
    } else if (address >= bankWindowStart) {
        z80StopRun();  // the write may take the Z80's own bus (A11100)
        m68kWriteByte(z80BankBase + (address & bankWindowMask), value);
    }
}

void z80SyncTimers()
{
    z80HandOverCycles();
}
