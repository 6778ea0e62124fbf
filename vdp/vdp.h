// The video display processor: its memories and the per-line snapshots of them, ports,
// commands, DMA, status, interrupts, counters and the per-line latches that the renderer reads.
// What it needs of the 68000's side (interrupt request, DMA stall, DMA source reads, the slice
// clock) it declares here for the console to wire. The registers' names, bits and masks are in
// vdp/registers.h.
#pragma once
#include <cstdint>

#include "vdp/registers.h"

// --- memories and snapshots (vdp/memory.cpp) -----------------------------------------------------
// CRAM and VSRAM are fixed arrays; VRAM, the per-line snapshot buffers and the picture that the
// renderer draws into are allocated with the machine's memories (machine/lifecycle.cpp) and are
// null while no machine is loaded.
constexpr uint32_t vramSize = 0x10000;
constexpr uint32_t cramSize = 128;
constexpr uint32_t vsramSize = 80;
constexpr int frameLines = 263;
constexpr uint32_t displayVsramSize = frameLines * 80;
constexpr uint32_t displayHScrollRamSize = frameLines * 4;
constexpr uint32_t displayCramSize = frameLines * 128;
constexpr uint32_t drawBufferSize = 320 * 224;

extern uint8_t* vram;
extern uint8_t* displayVsram;
extern uint8_t* displayHScrollRam;
extern uint8_t* displayCram;
extern uint8_t* drawBuffer;
extern uint8_t cram[cramSize];
extern uint8_t vsram[vsramSize];

extern uint8_t vdpRegs[vdpRegCount];

// --- control-port latch (vdp/ports.cpp) ----------------------------------------------------------
extern uint32_t vdpCommandPending;  // 1: the first word of a command is held, the second awaited
extern uint16_t vdpCommandWord;     // that first word
extern uint8_t vdpCode;             // CD5-CD0 of the last complete command
extern uint16_t vdpAddress;         // the data port's access address
extern uint8_t vdpWriteMode;        // the access mode that data-port writes test
extern uint8_t vdpReadMode;         // the access mode that data-port reads test
extern uint32_t vdpFillPending;     // 1: a VRAM fill is armed; the next data write runs it

// Access modes of the data port (the command code's low bits).
constexpr uint8_t vdpModeVramRead = 0x00;
constexpr uint8_t vdpModeVramWrite = 0x01;
constexpr uint8_t vdpModeCramWrite = 0x03;
constexpr uint8_t vdpModeVsramRead = 0x04;
constexpr uint8_t vdpModeVsramWrite = 0x05;
constexpr uint8_t vdpModeCramRead = 0x08;

void vdpReset();
uint8_t vdpGetReg(int index);

// Ports as the 68000 memory map reaches them.
uint16_t vdpReadData();
void vdpWriteData(uint16_t word);
void vdpWriteDataByte(uint8_t value);
uint16_t vdpReadStatus();
uint8_t vdpReadStatusHigh();
uint8_t vdpReadStatusLow();
void vdpWriteCtrl(uint16_t word);
uint8_t vdpReadVCounter();
uint8_t vdpReadHCounter();
uint16_t vdpReadHv();

// Memory accessors behind the data port; addresses are 16-bit VDP addresses.
uint16_t vdpReadVram(uint16_t address);
uint16_t vdpReadCram(uint16_t address);
uint16_t vdpReadVsram(uint16_t address);
void vdpWriteVram(uint16_t address, uint16_t word);
void vdpWriteCram(uint16_t address, uint16_t word);
void vdpWriteVsram(uint16_t address, uint16_t word);
void vdpWriteCramByte(uint16_t address, uint8_t value);
void vdpWriteVsramByte(uint16_t address, uint8_t value);

// DMA, started only from the ports (vdp/dma.cpp). vdpDmaCycles is the 68000 cycles that a DMA
// of `length` units (words of a transfer to VRAM count twice) takes at the rates of the width
// (h40 non-zero: H40) and kind (0 transfer, 1 fill, 2 copy), on an active line or in blank;
// vdpDmaStall holds the 68000 for them and moves the H position on.
uint32_t vdpDmaCycles(uint32_t length, uint32_t h40, int kind);
void vdpDmaStall(uint32_t length, uint32_t h40, int kind);
void vdpDmaFill(uint16_t data);
void vdpDmaTransfer();
void vdpDmaCopy();

// --- timing state, interrupts, HV counter (vdp/status.cpp) --------------------------------------
extern uint32_t vdpVBlank;          // status bit 3
extern uint32_t vdpHBlank;          // status bit 2
extern uint32_t vdpVIntOccurred;    // status bit 7: a V-interrupt was taken in this V-blank
extern uint32_t vdpSpriteOverflow;  // status bit 6
extern uint32_t vdpVIntPending;
extern uint32_t vdpHIntPending;
extern uint16_t vdpHv;    // HV latch: the high byte is the V counter the scheduler last stored
extern uint16_t vdpLine;  // the scheduler's current line

// Line events driven by the scheduler.
void vdpVBlankStart();
void vdpVBlankEnd();
void vdpHBlankStart();
void vdpHBlankEnd();
void vdpRequestHInt();
void vdpSetLine(uint16_t line);
void vdpSetHv(uint16_t hv);
// The level that the pending interrupts request of the 68000: 6 for a V-interrupt, else 4 for
// an H-interrupt, else 0; the acknowledge of a level drops its request (a V-interrupt's also
// sets the status bit 7).
uint32_t vdpInterruptLevel();
void vdpAcknowledgeInterrupt(uint32_t level);
// The H counter: the H position that the 68000's cycles in the current slice have reached.
uint32_t vdpGetHCounter();
void vdpAddDmaHPosition(uint32_t cycles, uint32_t h40);
void vdpSetSpriteOverflow();
void vdpClearSpriteOverflow();

// --- the 68000's side, wired by the console (machine/memory_map.cpp) ---------------------------
void vdpRaiseCpuInterrupt();          // a request was raised: the 68000 looks at the level
void vdpStallCpu(uint32_t cycles);    // a DMA holds the 68000 off the bus for these cycles
uint8_t vdpReadCpuBus(uint32_t address);  // a DMA source byte from the 68000's address space
uint32_t vdpCpuSliceCycles();         // cycles the 68000 has spent in its current slice
uint32_t vdpCpuSliceNumber();         // the number of slices that the 68000 has begun

// --- per-line latches (vdp/latches.cpp) ----------------------------------------------------------
// One slot per line number 0..262. A register slot is 32 bytes: the 25 registers, the three
// bytes after them (kept 0) and padding.
constexpr int vdpLineSlots = 263;
constexpr uint32_t displayVsramSlotSize = 80;       // all of VSRAM
constexpr uint32_t displayHScrollRamSlotSize = 4;   // first H-scroll entry: plane A word, plane B word
constexpr uint32_t displayCramSlotSize = 128;       // all of CRAM
struct LineRegs {
    uint8_t regs[vdpRegCount + 3];
    uint8_t pad[4];
};
static_assert(sizeof(LineRegs) == 32);
extern LineRegs vdpLineRegs[vdpLineSlots];

// Slot n of displayVsram / displayHScrollRam / displayCram lies at n x its slot size.
// A line outside 0..262 is ignored by the latches and reads as 0 through vdpGetLineReg.
void vdpLatchLineRegs(int line);
void vdpLatchLineScroll(int line);
void vdpLatchLineCram(int line);
uint8_t vdpGetLineReg(int index, int line);
// The scheduler's latch of one line in line mode: registers, VSRAM, the first H-scroll entry and
// CRAM, as the three above. Registers, VSRAM and CRAM are each copied only when the slot does
// not already hold them: a change of one (a register write, a CRAM or VSRAM write that changes a
// byte, a DMA into CRAM or VSRAM, a reset) sets its bit in vdpLineLatchStale, and a slot
// remembers the state of each that it was filled from.
constexpr uint32_t vdpLatchRegs = 1;
constexpr uint32_t vdpLatchVsram = 2;
constexpr uint32_t vdpLatchCram = 4;
constexpr uint32_t vdpLatchAll = vdpLatchRegs | vdpLatchVsram | vdpLatchCram;
void vdpLatchLine(int line);
extern uint32_t vdpLineLatchStale;  // vdpLatch* bits of what changed since the last latch
void vdpForgetLineLatches();        // the slots' memory is new: every slot is filled again
// What the renderer's colour cache needs to know of the CRAM slots: the number of the CRAM state
// that vdpLatchLine filled a slot from (0: the slot holds no numbered state: it was filled by
// vdpLatchLineCram, forgotten, or never filled; a line outside 0..262 reads 0), and a count that
// moves on whenever any latch function writes or forgets a CRAM slot. While the count stands,
// no slot has changed. Two slots of one nonzero number hold the same bytes. Anything that writes
// a slot other than the latch functions (the renderer tests do) leaves it at number 0, as a
// fresh machine memory (vdpForgetLineLatches) has it, or calls vdpForgetLineLatches after.
uint64_t vdpLatchedCramState(int line);
uint64_t vdpCramSlotWrites();

// --- sprite scan, owned by the renderer (vdp/render/) -------------------------------------------
// Both fill the one scan state, vdpSpriteScan (vdp/render/renderer.h), whatever the renderer's depth.
void vdpScanLineSprites(int line);
void vdpBuildSpriteList();

// Two renderer caches follow VRAM writes, and every write to VRAM (data port, fill, copy, 68000
// transfer) passes its address to vdpNoteVramWrite for both.
// The line scan keeps the sprite table parsed from one line to the next: a write inside the 1 KB
// from the parsed table's base (the 128 entries that links can reach) marks the parse stale, and
// the next line scan parses again if an entry that the last walk visited now holds other bytes.
// Changes of the registers that place the table are noticed by the scan itself.
constexpr uint32_t vdpSpriteCacheSpan = 128 * 8;
extern uint32_t vdpSpriteCacheStart;  // VRAM address of the parsed table
extern uint32_t vdpSpriteCacheStale;  // non-zero: parse again at the next line scan
// The line-mode planes keep the name rows and pattern rows they decoded from one frame to the
// next: a write marks its 32-byte block, and the next line-mode render looks again at the
// patterns and name rows in the marked blocks before it draws. A new VRAM (a machine start) sets
// vdpPlaneCacheStale and the render forgets everything it kept.
// A block is one pattern (32 bytes) or 16 name entries; bit b & 31 of word b >> 5 marks block b.
constexpr uint32_t vdpPlaneBlockShift = 5;
constexpr uint32_t vdpPlaneBlockCount = 0x10000 >> vdpPlaneBlockShift;
constexpr uint32_t vdpPlaneDirtyWords = vdpPlaneBlockCount / 32;
extern uint32_t vdpPlaneVramDirty[vdpPlaneDirtyWords];
extern uint32_t vdpPlaneCacheStale;  // non-zero: VRAM is new, drop every kept row and pattern
inline void vdpNoteVramWrite(uint32_t address)
{
    if (((address - vdpSpriteCacheStart) & 0xFFFF) < vdpSpriteCacheSpan) vdpSpriteCacheStale = 1;
    const uint32_t block = (address & 0xFFFF) >> vdpPlaneBlockShift;
    vdpPlaneVramDirty[block >> 5] |= uint32_t{1} << (block & 31);
}
