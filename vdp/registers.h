// The VDP's 25 registers: their indices, the bits and masks of their fields, and accessors that
// read a field from any 25-byte image of them, the live registers (vdpRegs) and each line's
// latched copy (vdpLineRegs[n].regs) alike. Every source that reads a register field reads it
// through these names.
#pragma once
#include <cstdint>

constexpr int vdpRegCount = 25;

enum VdpReg : int {
    vdpRegMode1 = 0,
    vdpRegMode2 = 1,
    vdpRegPlaneATable = 2,
    vdpRegWindowTable = 3,
    vdpRegPlaneBTable = 4,
    vdpRegSpriteTable = 5,
    vdpRegBackdrop = 7,
    vdpRegHIntCounter = 10,
    vdpRegMode3 = 11,
    vdpRegMode4 = 12,
    vdpRegHScrollTable = 13,
    vdpRegAutoIncrement = 15,
    vdpRegPlaneSize = 16,
    vdpRegWindowH = 17,
    vdpRegWindowV = 18,
    vdpRegDmaLengthLow = 19,
    vdpRegDmaLengthHigh = 20,
    vdpRegDmaSourceLow = 21,
    vdpRegDmaSourceMid = 22,
    vdpRegDmaSourceHigh = 23,
};

// Register 0, mode set 1.
constexpr uint8_t vdpMode1HIntEnable = 0x10;
// Register 1, mode set 2.
constexpr uint8_t vdpMode2DisplayEnable = 0x40;
constexpr uint8_t vdpMode2VIntEnable = 0x20;
// Register 11, mode set 3: the V-scroll unit and the H-scroll mode (0 whole plane, 2 per 8 lines,
// 3 per line).
constexpr uint8_t vdpMode3TwoCellVScroll = 0x04;
constexpr uint8_t vdpMode3HScrollMode = 0x03;
// Register 12, mode set 4.
constexpr uint8_t vdpMode4H40 = 0x80;
constexpr uint8_t vdpMode4ShadowHighlight = 0x08;
constexpr uint8_t vdpMode4Interlace = 0x06;
// Table bases in VRAM: the register's bits under the mask, shifted up.
constexpr uint8_t vdpPlaneATableMask = 0x38;
constexpr uint32_t vdpPlaneATableShift = 10;
constexpr uint8_t vdpWindowTableMask = 0x3E;
constexpr uint32_t vdpWindowTableShift = 10;
constexpr uint8_t vdpPlaneBTableMask = 0x07;
constexpr uint32_t vdpPlaneBTableShift = 13;
constexpr uint8_t vdpSpriteTableMask = 0x7F;
constexpr uint8_t vdpSpriteTableMaskH40 = 0x7E;  // H40 ignores bit 0
constexpr uint32_t vdpSpriteTableShift = 9;
constexpr uint8_t vdpHScrollTableMask = 0x3F;
constexpr uint32_t vdpHScrollTableShift = 10;  // a 1 KB block
// Register 7: palette and entry of the backdrop colour.
constexpr uint8_t vdpBackdropMask = 0x3F;
// Register 16: the plane size codes, width in bits 1-0, height in bits 5-4.
constexpr uint32_t vdpPlaneHeightShift = 4;
constexpr uint8_t vdpPlaneHeightMask = 0x30;
// Registers 17 and 18: the window's split, in 2-cell columns or cell rows, and its side
// (register 17 bit 7: right of the split; register 18 bit 7: below it).
constexpr uint8_t vdpWindowSplitMask = 0x1F;
constexpr uint8_t vdpWindowFromSplit = 0x80;
// Register 23: the DMA mode in bits 7-6 (bit 7 clear: a 68000 transfer; 2 fill; 3 copy) and the
// source's top bits.
constexpr uint32_t vdpDmaModeShift = 6;
constexpr uint8_t vdpDmaModeFill = 2;
constexpr uint8_t vdpDmaModeCopy = 3;
constexpr uint8_t vdpDmaNotTransfer = 0x80;
constexpr uint8_t vdpDmaSourceHighMask = 0x7F;

// --- accessors over a 25-byte image --------------------------------------------------------------
inline bool vdpHIntEnabled(const uint8_t* r) { return (r[vdpRegMode1] & vdpMode1HIntEnable) != 0; }
inline bool vdpDisplayEnabled(const uint8_t* r) { return (r[vdpRegMode2] & vdpMode2DisplayEnable) != 0; }
inline bool vdpVIntEnabled(const uint8_t* r) { return (r[vdpRegMode2] & vdpMode2VIntEnable) != 0; }
inline bool vdpTwoCellVScroll(const uint8_t* r) { return (r[vdpRegMode3] & vdpMode3TwoCellVScroll) != 0; }
inline uint32_t vdpHScrollMode(const uint8_t* r) { return r[vdpRegMode3] & vdpMode3HScrollMode; }
inline bool vdpIsH40(const uint8_t* r) { return (r[vdpRegMode4] & vdpMode4H40) != 0; }
inline bool vdpShadowHighlight(const uint8_t* r) { return (r[vdpRegMode4] & vdpMode4ShadowHighlight) != 0; }
inline bool vdpInterlaced(const uint8_t* r) { return (r[vdpRegMode4] & vdpMode4Interlace) != 0; }

inline uint32_t vdpPlaneATableBase(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegPlaneATable] & vdpPlaneATableMask) << vdpPlaneATableShift;
}
inline uint32_t vdpWindowTableBase(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegWindowTable] & vdpWindowTableMask) << vdpWindowTableShift;
}
inline uint32_t vdpPlaneBTableBase(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegPlaneBTable] & vdpPlaneBTableMask) << vdpPlaneBTableShift;
}
inline uint32_t vdpHScrollTableBase(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegHScrollTable] & vdpHScrollTableMask) << vdpHScrollTableShift;
}
// The sprite table base under the given mask (vdpSpriteTableMask, or vdpSpriteTableMaskH40).
inline uint32_t vdpSpriteTableBase(const uint8_t* r, uint8_t mask)
{
    return static_cast<uint32_t>(r[vdpRegSpriteTable] & mask) << vdpSpriteTableShift;
}
inline uint32_t vdpBackdropColor(const uint8_t* r) { return r[vdpRegBackdrop] & vdpBackdropMask; }
inline uint32_t vdpPlaneSize(const uint8_t* r) { return r[vdpRegPlaneSize]; }
inline uint32_t vdpHIntCounter(const uint8_t* r) { return r[vdpRegHIntCounter]; }
inline uint32_t vdpAutoIncrement(const uint8_t* r) { return r[vdpRegAutoIncrement]; }
inline uint32_t vdpDmaLength(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegDmaLengthHigh]) << 8 | r[vdpRegDmaLengthLow];
}
inline uint32_t vdpDmaMode(const uint8_t* r) { return r[vdpRegDmaSourceHigh] >> vdpDmaModeShift; }
inline bool vdpDmaIsTransfer(const uint8_t* r) { return (r[vdpRegDmaSourceHigh] & vdpDmaNotTransfer) == 0; }
// The source of a 68000 transfer as a byte address (the registers hold it in words).
inline uint32_t vdpDmaTransferSource(const uint8_t* r)
{
    return ((static_cast<uint32_t>(r[vdpRegDmaSourceHigh] & vdpDmaSourceHighMask) << 16) |
            (static_cast<uint32_t>(r[vdpRegDmaSourceMid]) << 8) | r[vdpRegDmaSourceLow]) * 2;
}
// The source of a VRAM copy, a byte address in VRAM.
inline uint32_t vdpDmaCopySource(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegDmaSourceMid]) << 8 | r[vdpRegDmaSourceLow];
}
