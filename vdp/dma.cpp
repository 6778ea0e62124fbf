// The three DMA operations: 68000 memory to VRAM, CRAM or VSRAM; VRAM fill; VRAM copy. Each one
// moves all its data inside the port write that starts it and stalls the 68000 at once by the
// cycles that it takes at the VDP's DMA rates.
#include "vdp/vdp.h"

namespace {

constexpr int dmaKindTransfer = 0;
constexpr int dmaKindFill = 1;
constexpr int dmaKindCopy = 2;

// Units a DMA moves per line, by 2 x kind + blank (kind 0 transfer, 1 fill, 2 copy); blank is
// the V-blank or a display switched off.
constexpr uint32_t dmaRates32[6] = {16, 167, 15, 166, 8, 83};
constexpr uint32_t dmaRates40[6] = {18, 205, 17, 204, 9, 102};
constexpr uint32_t cpuCyclesPerLine = 484;

constexpr uint8_t targetVram = 1;
constexpr uint8_t targetCram = 3;
constexpr uint8_t targetVsram = 5;

uint32_t dmaLength()
{
    return vdpDmaLength(vdpRegs);
}

uint32_t h40Flag()
{
    return vdpIsH40(vdpRegs) ? 1 : 0;
}

// CRAM and VSRAM transfers are cut where a run of words at increment 2 would leave the memory;
// the charge is for the words that remain.
uint32_t clipToMemory(uint32_t words, uint32_t address, uint32_t size)
{
    const uint32_t end = address + 2 * words;
    if (end <= size) return words;
    const uint32_t cut = (end - size) >> 1;
    return cut >= words ? 0 : words - cut;
}

}  // namespace

uint32_t vdpDmaCycles(uint32_t length, uint32_t h40, int kind)
{
    const bool blank = vdpVBlank != 0 || !vdpDisplayEnabled(vdpRegs);
    const uint32_t* rates = h40 ? dmaRates40 : dmaRates32;
    const uint32_t rate = rates[2 * kind + (blank ? 1 : 0)];
    return static_cast<uint32_t>(static_cast<uint64_t>(length) * cpuCyclesPerLine / rate);
}

void vdpDmaStall(uint32_t length, uint32_t h40, int kind)
{
    const uint32_t cycles = vdpDmaCycles(length, h40, kind);
    vdpStallCpu(cycles);
    vdpAddDmaHPosition(cycles, h40);
}

void vdpDmaFill(uint16_t data)
{
    const uint32_t length = dmaLength();
    vdpDmaStall(length, h40Flag(), dmaKindFill);
    vdpFillPending = 0;
    if (!vram) return;
    // The low byte lands once at the command's address; the high byte is written `length` times,
    // starting at the other byte of that word.
    const uint32_t a = vdpAddress;
    const uint32_t step = vdpAutoIncrement(vdpRegs);
    const uint8_t high = static_cast<uint8_t>(data >> 8);
    vram[a] = static_cast<uint8_t>(data);
    vram[a ^ 1] = high;
    vdpNoteVramWrite(a);
    for (uint32_t k = 1; k < length; ++k) {
        const uint32_t t = ((a ^ 1) + k * step) & 0xFFFF;
        vram[t] = high;
        vdpNoteVramWrite(t);
    }
}

void vdpDmaTransfer()
{
    uint32_t source = vdpDmaTransferSource(vdpRegs);
    uint32_t words = dmaLength();
    const uint8_t target = vdpCode & 7;
    uint8_t* memory;
    uint32_t size;
    switch (target) {
    case targetVram:
        memory = vram;
        size = vramSize;
        vdpDmaStall(2 * words, h40Flag(), dmaKindTransfer);
        break;
    case targetCram:
    case targetVsram:
        memory = target == targetCram ? cram : vsram;
        size = target == targetCram ? cramSize : vsramSize;
        words = clipToMemory(words, vdpAddress, size);
        vdpDmaStall(words, h40Flag(), dmaKindTransfer);
        break;
    default: return;
    }

    const uint32_t step = vdpAutoIncrement(vdpRegs);
    for (uint32_t k = 0; k < words; ++k) {
        // The source is read even when a byte lands nowhere: reads of devices have side effects.
        const uint8_t high = vdpReadCpuBus(source);
        const uint8_t low = vdpReadCpuBus(source + 1);
        source += 2;
        if (!memory) continue;
        const uint32_t t = vdpAddress + k * step;
        if (target == targetVram) {
            // High byte first, also at odd addresses (unlike the data port).
            memory[t & 0xFFFF] = high;
            memory[(t + 1) & 0xFFFF] = low;
            vdpNoteVramWrite(t);
            vdpNoteVramWrite(t + 1);
        } else {
            if (t < size) memory[t] = high;
            if (t + 1 < size) memory[t + 1] = low;
        }
    }
}

void vdpDmaCopy()
{
    const uint32_t from = vdpDmaCopySource(vdpRegs);
    const uint32_t length = dmaLength();
    vdpDmaStall(length, h40Flag(), dmaKindCopy);
    if (!vram) return;
    const uint32_t step = vdpAutoIncrement(vdpRegs);
    // Byte by byte in increasing order: an overlapping copy runs forwards and repeats its start.
    for (uint32_t k = 0; k < length; ++k) {
        const uint32_t t = (vdpAddress + k * step) & 0xFFFF;
        vram[t] = vram[(from + k) & 0xFFFF];
        vdpNoteVramWrite(t);
    }
}
