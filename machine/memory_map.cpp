// The 68000 bus: decodes 24-bit addresses into the ROM image, work RAM, Z80 RAM and the
// devices, and assembles words and longs big-endian, byte by byte. Also the rest of what the
// 68000 (m68k/bus.h) and the VDP (vdp/vdp.h) declare of each other: the VDP's interrupt level on
// the 68000's lines with its acknowledge, the DMA's stall and source reads, the slice clock.
#include "machine/memory_map.h"

#include "m68k/m68k.h"
#include "machine/backup_ram.h"
#include "machine/io.h"
#include "machine/machine.h"
#include "machine/z80_bus.h"
#include "sound/psg.h"
#include "sound/ym2612.h"
#include "vdp/vdp.h"

namespace {

constexpr uint32_t addressMask = 0xFFFFFF;
constexpr uint32_t romEnd = 0x3FFFFF;
// The last addresses at which a word or a long lies wholly inside the ROM image. Work RAM follows
// the image in mem, so the few accesses that start later are read clipped at the image's end,
// tested last so that no other access pays for them.
constexpr uint32_t romLastWord = romEnd - 1;
constexpr uint32_t romLastLong = romEnd - 3;
constexpr uint32_t workRamStart = 0xE00000;
constexpr uint32_t workRamMask = 0xFFFF;
constexpr uint32_t z80RamStart = 0xA00000;
constexpr uint32_t z80RamEnd = 0xA01FFF;
constexpr uint32_t ymStart = 0xA04000;
constexpr uint32_t ymEnd = 0xA04003;
constexpr uint32_t ioStart = 0xA10000;
constexpr uint32_t ioEnd = 0xA1001F;
constexpr uint32_t busReqAddress = 0xA11100;
constexpr uint32_t z80ResetAddress = 0xA11200;
constexpr uint32_t cartRegStart = 0xA130F0;
constexpr uint32_t cartRegEnd = 0xA130FF;
constexpr uint32_t vdpDataPort = 0xC00000;
constexpr uint32_t vdpDataPort2 = 0xC00002;
constexpr uint32_t vdpCtrlPort = 0xC00004;
constexpr uint32_t vdpCtrlPort2 = 0xC00006;
constexpr uint32_t vdpHvPort = 0xC00008;
constexpr uint32_t vdpHCounterPort = 0xC00009;
constexpr uint32_t psgPort = 0xC00011;
constexpr uint32_t windowWriteLimit = 0xA00000;

inline uint16_t word16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t long32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Bytes of a buffer at offset..offset+count-1; those past its end read 0.
inline uint32_t readClipped(const uint8_t* buffer, uint32_t size, uint32_t offset, int count)
{
    if (offset + static_cast<uint32_t>(count) <= size) {
        const uint8_t* p = buffer + offset;
        return count == 2 ? word16(p) : long32(p);
    }
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t at = offset + static_cast<uint32_t>(i);
        value = (value << 8) | (at < size ? buffer[at] : 0);
    }
    return value;
}

// Bytes into a buffer from offset on, big-endian; those past its end are dropped.
inline void writeClipped(uint8_t* buffer, uint32_t size, uint32_t offset, uint32_t value, int count)
{
    if (offset + static_cast<uint32_t>(count) <= size) {
        uint8_t* p = buffer + offset;
        for (int i = 0; i < count; ++i) p[i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t at = offset + static_cast<uint32_t>(i);
        if (at < size) buffer[at] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
    }
}

// Writes below 0xA00000 land in mem only inside the declared backup RAM window.
inline bool windowAccepts(uint32_t a)
{
    return backUpStart != 0 && backUpStart <= a && a <= backUpEnd && a < memSize;
}

// The data path's direct tests, set with the fetch limits by memoryMapChanged: below romByteLimit
// a byte is read from the ROM image (words and longs use m68kFetchWordLimit and m68kFetchLongLimit),
// from workRamFirst on work RAM is read and written. While the test bus is set, or no memory is
// allocated, they admit no address (0, and an address past the 24 bits), so that every access
// reaches the test of the override; the common accesses pay no test of their own for it.
constexpr uint32_t noAddress = addressMask + 1;
uint32_t romByteLimit = 0;
uint32_t workRamFirst = noAddress;
// Games wait for the V-blank by reading the VDP's status word in a tight loop, so a word read of
// the control port (0xC00004 or its mirror 0xC00006: bit 1 is ignored) is tested third, against
// this: the control port, or no address under the test bus.
uint32_t statusPortDirect = noAddress;

inline void cartRegsChanged(uint32_t bit0)
{
    if (bit0 & 1) backUpMemOn();
    else backUpMemOff();
}

}  // namespace

uint8_t* m68kWorkRam = nullptr;
uint32_t m68kWorkRamFirst = noAddress;
const M68kBus* m68kBusOverride = nullptr;
uint32_t m68kBusEvents = 0;
const uint8_t* m68kFetchMemory = nullptr;
uint32_t m68kFetchWordLimit = 0;
uint32_t m68kFetchLongLimit = 0;

uint8_t m68kReadByte(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a < romByteLimit) return mem[a];
    if (a >= workRamFirst) return workRam[a & workRamMask];
    ++m68kBusEvents;
    if (m68kBusOverride != nullptr) [[unlikely]] return m68kBusOverride->readByte(address);
    // From 0xC00000 to work RAM only the VDP's ports answer: a status poll skips the rest.
    if (a >= vdpDataPort) {
        switch (a) {
        case vdpCtrlPort:
        case vdpCtrlPort2: return vdpReadStatusHigh();
        case vdpCtrlPort + 1:
        case vdpCtrlPort2 + 1: return vdpReadStatusLow();
        case vdpHvPort: return vdpReadVCounter();
        case vdpHCounterPort: return vdpReadHCounter();
        default: return 0;
        }
    }
    if (a >= z80RamStart && a <= z80RamEnd) return z80Ram[a - z80RamStart];
    if (a >= ymStart && a <= ymEnd) return ym2612Read68k(a);
    if (a >= ioStart && a <= ioEnd) return ioReadByte(a);
    return a == busReqAddress ? z80BusReqReadByte() : 0;
}

uint16_t m68kReadWord(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a < m68kFetchWordLimit) return word16(mem + a);
    if (a >= workRamFirst) return static_cast<uint16_t>(readClipped(workRam, workRamSize, a & workRamMask, 2));
    if ((a & ~2u) == statusPortDirect) return vdpReadStatus();
    ++m68kBusEvents;
    if (m68kBusOverride != nullptr) [[unlikely]] return m68kBusOverride->readWord(address);
    // From 0xC00000 to work RAM only the VDP's ports answer: they skip the Z80 and I/O tests.
    if (a >= vdpDataPort) {
        switch (a) {
        case vdpCtrlPort:
        case vdpCtrlPort2: return vdpReadStatus();
        case vdpDataPort:
        case vdpDataPort2: return vdpReadData();
        case vdpHvPort: return vdpReadHv();
        default: return 0;
        }
    }
    if (a >= z80RamStart && a <= z80RamEnd)
        return static_cast<uint16_t>(readClipped(z80Ram, z80RamSize, a - z80RamStart, 2));
    if (a >= ioStart && a <= ioEnd) return a + 1 <= ioEnd ? ioReadByte(a + 1) : 0;
    if (a == busReqAddress) return z80BusReqReadWord();
    return a == romEnd ? static_cast<uint16_t>(readClipped(mem, romImageSize, a, 2)) : 0;
}

uint32_t m68kReadLong(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a < m68kFetchLongLimit) return long32(mem + a);
    if (a >= workRamFirst) return readClipped(workRam, workRamSize, a & workRamMask, 4);
    ++m68kBusEvents;
    if (m68kBusOverride != nullptr) [[unlikely]] return m68kBusOverride->readLong(address);
    if (a >= z80RamStart && a <= z80RamEnd) return readClipped(z80Ram, z80RamSize, a - z80RamStart, 4);
    if (a >= ioStart && a <= ioEnd) {
        const uint32_t high = a + 1 <= ioEnd ? ioReadByte(a + 1) : 0;
        const uint32_t low = a + 3 <= ioEnd ? ioReadByte(a + 3) : 0;
        return (high << 16) | low;
    }
    if (a == vdpDataPort) {
        const uint32_t high = vdpReadData();
        return (high << 16) | vdpReadData();
    }
    if (a == vdpCtrlPort) {
        const uint32_t high = vdpReadStatus();
        return (high << 16) | vdpReadStatus();
    }
    if (a <= romEnd) return readClipped(mem, romImageSize, a, 4);
    return 0;
}

void m68kWriteByte(uint32_t address, uint32_t value)
{
    ++m68kBusEvents;
    const uint32_t a = address & addressMask;
    const uint8_t v = static_cast<uint8_t>(value);
    if (a >= workRamFirst) {
        workRam[a & workRamMask] = v;
        return;
    }
    if (m68kBusOverride != nullptr) [[unlikely]] return m68kBusOverride->writeByte(address, value);
    if (a < windowWriteLimit) {
        if (windowAccepts(a)) mem[a] = v;
        return;
    }
    if (a >= z80RamStart && a <= z80RamEnd) {
        z80Ram[a - z80RamStart] = v;
        return;
    }
    if (a >= ymStart && a <= ymEnd) {
        ym2612Write68k(a, v);
        return;
    }
    if (a >= cartRegStart + 1 && a <= cartRegEnd) {
        cartRegs[a - cartRegStart] = v;
        cartRegsChanged(v);
        return;
    }
    if (a >= vdpDataPort && a <= vdpDataPort + 3) {
        vdpWriteDataByte(v);
        return;
    }
    switch (a) {
    case 0xA10003: padWriteData(0, v); return;
    case 0xA10005: padWriteData(1, v); return;
    case 0xA10009: padWriteCtrl1(v); return;
    case 0xA1000B: padWriteCtrl2(v); return;
    case busReqAddress: z80BusReqWriteByte(v); return;
    case z80ResetAddress: z80ResetWriteByte(v); return;
    case psgPort: psgWritePort(v); return;
    default: return;
    }
}

void m68kWriteWord(uint32_t address, uint32_t value)
{
    ++m68kBusEvents;
    const uint32_t a = address & addressMask;
    const uint32_t v = value & 0xFFFF;
    if (a >= workRamFirst) {
        writeClipped(workRam, workRamSize, a & workRamMask, v, 2);
        return;
    }
    if (m68kBusOverride != nullptr) [[unlikely]] return m68kBusOverride->writeWord(address, value);
    if (a < windowWriteLimit) {
        if (windowAccepts(a)) writeClipped(mem, memSize, a, v, 2);
        return;
    }
    if (a >= cartRegStart && a <= cartRegEnd - 1) {
        cartRegs[a - cartRegStart + 1] = static_cast<uint8_t>(v);
        cartRegsChanged(v);
        return;
    }
    switch (a) {
    case busReqAddress: z80BusReqWriteWord(v); return;
    case z80ResetAddress: z80ResetWriteWord(v); return;
    case vdpDataPort:
    case vdpDataPort2: vdpWriteData(v); return;
    case vdpCtrlPort:
    case vdpCtrlPort2: vdpWriteCtrl(v); return;
    default: return;  // Z80 RAM, the YM2612 and the I/O area take no word writes
    }
}

void m68kWriteLong(uint32_t address, uint32_t value)
{
    ++m68kBusEvents;
    const uint32_t a = address & addressMask;
    if (a >= workRamFirst) {
        writeClipped(workRam, workRamSize, a & workRamMask, value, 4);
        return;
    }
    if (m68kBusOverride != nullptr) [[unlikely]] return m68kBusOverride->writeLong(address, value);
    if (a < windowWriteLimit) {
        if (windowAccepts(a)) writeClipped(mem, memSize, a, value, 4);
        return;
    }
    if (a >= cartRegStart && a <= cartRegEnd - 3) {
        cartRegs[a - cartRegStart + 1] = static_cast<uint8_t>(value >> 16);
        cartRegs[a - cartRegStart + 3] = static_cast<uint8_t>(value);
        cartRegsChanged(value >> 16);
        return;
    }
    if (a == vdpDataPort) {
        vdpWriteData(value >> 16);
        vdpWriteData(value & 0xFFFF);
        return;
    }
    if (a == vdpCtrlPort) {
        vdpWriteCtrl(value >> 16);
        vdpWriteCtrl(value & 0xFFFF);
    }
}

uint16_t m68kFetchWordAt(uint32_t address)
{
    if (m68kBusOverride != nullptr) return m68kBusOverride->readWord(address);
    if (address <= romLastWord) return word16(mem + address);
    if (address <= romEnd) return static_cast<uint16_t>(readClipped(mem, romImageSize, address, 2));
    return static_cast<uint16_t>(readClipped(workRam, workRamSize, address & workRamMask, 2));
}

uint32_t m68kFetchLongAt(uint32_t address)
{
    if (m68kBusOverride != nullptr) return m68kBusOverride->readLong(address);
    if (address <= romLastLong) return long32(mem + address);
    if (address <= romEnd) return readClipped(mem, romImageSize, address, 4);
    return readClipped(workRam, workRamSize, address & workRamMask, 4);
}

// Within a slice the 68000 is the only writer of work RAM and of the cartridge's memory, and the
// VDP's status flags move only between slices (the scheduler sets the blanking flags and enters
// the interrupts there; reading the status changes nothing). The direct tests above admit no
// address under the test bus, so neither does this.
uint32_t m68kReadSteady(uint32_t address, uint32_t size, uint32_t* value)
{
    const uint32_t a = address & addressMask;
    if (a < romByteLimit || a >= workRamFirst) {
        *value = size == 1 ? m68kReadByte(a) : size == 2 ? m68kReadWord(a) : m68kReadLong(a);
        return 1;
    }
    if (size == 2 && (a & ~2u) == statusPortDirect) {
        *value = vdpReadStatus();
        return 1;
    }
    return 0;
}

uint8_t* m68kDirectWorkRam(uint32_t address, uint32_t bytes)
{
    const uint32_t a = address & addressMask;
    if (a < workRamFirst || (a & workRamMask) + bytes > workRamSize || a + bytes > addressMask + 1) return nullptr;
    return workRam + (a & workRamMask);
}

void m68kSetBusOverride(const M68kBus* bus)
{
    m68kBusOverride = bus;
    memoryMapChanged();
}

void memoryMapChanged()
{
    const bool direct = m68kBusOverride == nullptr && mem != nullptr;
    m68kFetchMemory = direct ? mem : nullptr;
    m68kFetchWordLimit = direct ? romLastWord + 1 : 0;
    m68kFetchLongLimit = direct ? romLastLong + 1 : 0;
    romByteLimit = direct ? romEnd + 1 : 0;
    workRamFirst = direct ? workRamStart : noAddress;
    m68kWorkRam = direct ? workRam : nullptr;
    m68kWorkRamFirst = workRamFirst;
    statusPortDirect = direct ? vdpCtrlPort : noAddress;
}

uint32_t m68kInterruptLevel()
{
    return vdpInterruptLevel();
}

void m68kAcknowledgeInterrupt(uint32_t level)
{
    vdpAcknowledgeInterrupt(level);
}

void m68kReportHalt()
{
    setError(ERROR_CPU);
}

void vdpRaiseCpuInterrupt()
{
    m68kCheckInterrupt();
}

void vdpStallCpu(uint32_t cycles)
{
    m68kStall(cycles);
}

// A DMA reads its source byte by byte, nearly always from the ROM image or work RAM: those two
// are tested here, before the call, as m68kReadByte tests them first.
uint8_t vdpReadCpuBus(uint32_t address)
{
    const uint32_t a = address & addressMask;
    if (a < romByteLimit) return mem[a];
    if (a >= workRamFirst) return workRam[a & workRamMask];
    return m68kReadByte(address);
}

uint32_t vdpCpuSliceCycles()
{
    return m68kSliceCycles();
}

uint32_t vdpCpuSliceNumber()
{
    return m68kSliceNumber;
}
