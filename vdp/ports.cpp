// The VDP's 68000 side: register file, the control port's two-word command latch, the data port
// with auto-increment, the memory accessors behind it and the status word. Every access completes
// at once: there is no FIFO, no read-ahead and no wait state.
#include "vdp/vdp.h"


uint8_t vdpRegs[vdpRegCount];
uint32_t vdpCommandPending;
uint16_t vdpCommandWord;
uint8_t vdpCode;
uint16_t vdpAddress;
uint8_t vdpWriteMode;
uint8_t vdpReadMode;
uint32_t vdpFillPending;

namespace {

// A second command word has none of these bits set; a word with any of them starts over.
constexpr uint16_t secondWordZeroBits = 0xFF0C;
constexpr uint16_t registerWriteMask = 0xE000;
constexpr uint16_t registerWriteTag = 0x8000;

constexpr uint8_t codeVramWriteDma = 0x21;
constexpr uint8_t codeVramCopy = 0x30;
constexpr uint8_t codeTransferBits = 0x21;  // CD5 and CD0: a 68000 transfer when register 23 bit 7 is clear
constexpr uint8_t codeDmaBit = 0x20;        // CD5: the command starts a DMA (a fill waits for its data word)
constexpr uint8_t codeTargetBits = 0x07;    // CD2-CD0: the memory a write or a DMA reaches

// Every write finishes inside its port call, so the FIFO is always empty (bit 9) and never full
// (bit 8): programs that wait for an empty FIFO before a DMA or a mode change go on at once.
constexpr uint16_t statusFifoEmpty = 0x0200;
constexpr uint16_t statusVIntOccurred = 0x80;
constexpr uint16_t statusSpriteOverflow = 0x40;
constexpr uint16_t statusVBlank = 0x08;
constexpr uint16_t statusHBlank = 0x04;

uint16_t readWordIn(const uint8_t* memory, uint32_t size, uint16_t address)
{
    const uint32_t e = address & 0xFFFEu;
    if (e >= size) return 0;
    return static_cast<uint16_t>(memory[e] << 8 | memory[e + 1]);
}

// A word write at an odd address stores the high byte there and the low byte at the even byte
// below it: the two halves land swapped around the odd address.
void writeWordIn(uint8_t* memory, uint32_t size, uint16_t address, uint16_t word)
{
    const uint32_t a = address;
    if (a >= size) return;
    memory[a] = static_cast<uint8_t>(word >> 8);
    memory[(a & 1) ? a - 1 : a + 1] = static_cast<uint8_t>(word);
}

// A CRAM or VSRAM word or byte that the line latches copy: written, and noted only where it
// changes what the memory holds (programs load the same palette again every frame).
void writeLatchedWord(uint8_t* memory, uint32_t size, uint16_t address, uint16_t word, uint32_t latchBit)
{
    const uint32_t a = address;
    if (a >= size) return;
    const uint32_t other = (a & 1) ? a - 1 : a + 1;
    const uint8_t high = static_cast<uint8_t>(word >> 8), low = static_cast<uint8_t>(word);
    if (memory[a] == high && memory[other] == low) return;
    memory[a] = high;
    memory[other] = low;
    vdpLineLatchStale |= latchBit;
}

void writeLatchedByte(uint8_t* memory, uint32_t size, uint16_t address, uint8_t value, uint32_t latchBit)
{
    if (address >= size || memory[address] == value) return;
    memory[address] = value;
    vdpLineLatchStale |= latchBit;
}

void advanceAddress()
{
    vdpAddress = static_cast<uint16_t>(vdpAddress + vdpAutoIncrement(vdpRegs));
}

// The access mode a command selects: the code's low four bits, except that codes ending in 3
// with CD4 or CD5 set (0x13, 0x23, 0x33) keep the whole code and so match no data-port mode.
uint8_t accessModeOf(uint8_t code)
{
    if ((code & 0x0F) == vdpModeCramWrite && (code & 0x30) != 0) return code;
    return code & 0x0F;
}

void completeCommand(uint16_t second)
{
    const uint8_t code = static_cast<uint8_t>(((vdpCommandWord >> 14) & 3) | ((second >> 2) & 0x3C));
    vdpCode = code;
    vdpWriteMode = vdpReadMode = accessModeOf(code);
    vdpCommandPending = 0;
    vdpAddress = static_cast<uint16_t>(((second & 3) << 14) | (vdpCommandWord & 0x3FFF));

    const uint32_t dmaMode = vdpDmaMode(vdpRegs);
    // A DMA into CRAM or VSRAM (its target is the code's low three bits) changes what the line
    // latches copy; fills and copies only reach VRAM.
    const uint8_t dmaTarget = code & codeTargetBits;
    if ((code & codeDmaBit) != 0 && dmaTarget == vdpModeCramWrite) vdpLineLatchStale |= vdpLatchCram;
    if ((code & codeDmaBit) != 0 && dmaTarget == vdpModeVsramWrite) vdpLineLatchStale |= vdpLatchVsram;
    if (code == codeVramWriteDma && dmaMode == vdpDmaModeFill) vdpFillPending = 1;
    else if (code == codeVramCopy && dmaMode == vdpDmaModeCopy) vdpDmaCopy();
    else if ((code & codeTransferBits) == codeTransferBits && vdpDmaIsTransfer(vdpRegs))
        vdpDmaTransfer();
}

}  // namespace

void vdpReset()
{
    for (uint8_t& r : vdpRegs) r = 0;
    vdpCode = 0;
    vdpAddress = 0;
    vdpReadMode = vdpWriteMode = 0;
    vdpCommandPending = 0;
    vdpFillPending = 0;
    vdpVIntOccurred = vdpVBlank = vdpHBlank = 0;
    vdpVIntPending = vdpHIntPending = 0;
    vdpLineLatchStale = vdpLatchAll;
}

uint8_t vdpGetReg(int index)
{
    return index >= 0 && index < vdpRegCount ? vdpRegs[index] : 0;
}

void vdpWriteCtrl(uint16_t word)
{
    if (vdpCommandPending && (word & secondWordZeroBits) != 0) vdpCommandPending = 0;
    if (vdpCommandPending) {
        completeCommand(word);
        return;
    }
    if ((word & registerWriteMask) == registerWriteTag) {
        const int index = (word >> 8) & 0x1F;
        // Programs write most registers again with the value they hold: only a change is
        // news to the line latches.
        if (index < vdpRegCount && vdpRegs[index] != static_cast<uint8_t>(word)) {
            vdpRegs[index] = static_cast<uint8_t>(word);
            vdpLineLatchStale |= vdpLatchRegs;
        }
        return;
    }
    vdpCommandWord = word;
    vdpCommandPending = 1;
}

void vdpWriteData(uint16_t word)
{
    if (vdpFillPending) {
        vdpDmaFill(word);
        return;
    }
    switch (vdpWriteMode) {
    case vdpModeVramWrite: vdpWriteVram(vdpAddress, word); break;
    case vdpModeCramWrite: vdpWriteCram(vdpAddress, word); break;
    case vdpModeVsramWrite: vdpWriteVsram(vdpAddress, word); break;
    default: return;
    }
    advanceAddress();
}

void vdpWriteDataByte(uint8_t value)
{
    if (vdpFillPending) {
        vdpDmaFill(static_cast<uint16_t>(value << 8 | value));
        return;
    }
    switch (vdpWriteMode) {
    case vdpModeCramWrite: vdpWriteCramByte(vdpAddress, value); break;
    case vdpModeVsramWrite: vdpWriteVsramByte(vdpAddress, value); break;
    default: return;  // VRAM takes no byte writes
    }
    advanceAddress();
}

uint16_t vdpReadData()
{
    uint16_t word;
    switch (vdpReadMode) {
    case vdpModeVramRead: word = vdpReadVram(vdpAddress); break;
    case vdpModeVsramRead: word = vdpReadVsram(vdpAddress); break;
    case vdpModeCramRead: word = vdpReadCram(vdpAddress); break;
    default: return 0;
    }
    advanceAddress();
    return word;
}

// Games poll this in tight loops. Each flag is 0 or 1 (status.cpp sets nothing else), so it is
// multiplied into its bit rather than tested.
uint16_t vdpReadStatus()
{
    return static_cast<uint16_t>(statusFifoEmpty | vdpVIntOccurred * statusVIntOccurred |
                                 vdpSpriteOverflow * statusSpriteOverflow | vdpVBlank * statusVBlank |
                                 vdpHBlank * statusHBlank);
}

uint8_t vdpReadStatusHigh()
{
    return static_cast<uint8_t>(vdpReadStatus() >> 8);
}

uint8_t vdpReadStatusLow()
{
    return static_cast<uint8_t>(vdpReadStatus());
}

uint16_t vdpReadVram(uint16_t address)
{
    return vram ? readWordIn(vram, vramSize, address) : 0;
}

uint16_t vdpReadCram(uint16_t address)
{
    return readWordIn(cram, cramSize, address);
}

uint16_t vdpReadVsram(uint16_t address)
{
    return readWordIn(vsram, vsramSize, address);
}

void vdpWriteVram(uint16_t address, uint16_t word)
{
    if (!vram) return;
    // Both bytes lie in one aligned word, so its address alone tells the sprite cache.
    writeWordIn(vram, vramSize, address, word);
    vdpNoteVramWrite(address);
}

void vdpWriteCram(uint16_t address, uint16_t word)
{
    writeLatchedWord(cram, cramSize, address, word, vdpLatchCram);
}

void vdpWriteVsram(uint16_t address, uint16_t word)
{
    writeLatchedWord(vsram, vsramSize, address, word, vdpLatchVsram);
}

void vdpWriteCramByte(uint16_t address, uint8_t value)
{
    writeLatchedByte(cram, cramSize, address, value, vdpLatchCram);
}

void vdpWriteVsramByte(uint16_t address, uint8_t value)
{
    writeLatchedByte(vsram, vsramSize, address, value, vdpLatchVsram);
}
