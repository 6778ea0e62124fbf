// The sprite attribute table read two ways: once per frame-mode frame before line 0 (a copy of
// the table, the link-order list and the masking ranges), and in line mode on every active line
// at its latch point (the sprites that cross that line, from live VRAM and registers).
#include "vdp/render/render_depth.h"

namespace {

// The masking range of a masking sprite: the lines it shares with the entry before it in the
// chain (before the first entry the predecessor covers every line).
struct MaskRange {
    uint32_t top, bottom;  // inclusive; top > bottom holds no line
};
struct MaskCarry {
    uint32_t y = 0;
    uint32_t heightPixels = 0;
};
MaskRange maskRange(const MaskCarry& prev, const SatEntry& e)
{
    const uint32_t top = e.y > prev.y ? e.y : prev.y;
    const uint32_t prevLast = (prev.y + prev.heightPixels - 1) & 0xFFFF;
    const uint32_t last = e.y + (e.height + 1) * 8 - 1;
    return {top, prevLast < last ? prevLast : last};
}

void buildSpriteList()
{
    const bool h40 = lineIsH40(0);
    const uint32_t entries = h40 ? spriteEntriesH40 : spriteEntriesH32;
    vdpSpriteScan.lineCellLimit = static_cast<uint16_t>(h40 ? 40 : 32);
    const uint32_t yMask = spriteYMask(vdpPlaneSize(lineRegs(0)));
    const uint32_t base = vdpSpriteTableBase(lineRegs(0), vdpSpriteTableMask);
    if (vram != nullptr)
        for (uint32_t i = 0; i < entries * satEntryBytes; ++i) vdpSpriteScan.satCopy[i] = vram[(base + i) & vramAddressMask];

    // Links reach 127, the copy holds 64 or 80 entries: a link past the copy ends the chain, as
    // one past the table's end does on the console.
    uint32_t count = 0;
    uint32_t ranges = 0;
    uint32_t entry = 0;
    MaskCarry carry;
    for (;;) {
        const SatEntry e = readSatEntry(vdpSpriteScan.satCopy + entry * satEntryBytes, yMask);
        vdpSpriteScan.spriteOrder[count] = static_cast<uint8_t>(entry);
        if (e.x == 0) {
            const MaskRange m = maskRange(carry, e);
            vdpSpriteScan.spriteMaskTop[ranges] = static_cast<uint16_t>(m.top);
            vdpSpriteScan.spriteMaskBottom[ranges] = static_cast<uint16_t>(m.bottom);
            ++ranges;
        }
        vdpSpriteScan.spriteMaskCount[count] = static_cast<uint16_t>(ranges);
        ++count;
        carry = {e.y, (e.height + 1) * 8};
        if (e.link == 0 || count == entries || e.link >= entries) break;
        entry = e.link;
    }
    vdpSpriteScan.spriteOrderStart = 0;
    vdpSpriteScan.frameSpriteCount = count;

    if (drawBuffer != nullptr) std::memset(drawBuffer, tagFree, drawBufferSize);
    if (vdpSpriteOverEmulation) std::memset(vdpSpriteScan.lineCellCount, 0, sizeof vdpSpriteScan.lineCellCount);
    vdpClearSpriteOverflow();
}

void scanLineSprites(uint32_t line)
{
    if (line >= static_cast<uint32_t>(spriteScanLines) || vram == nullptr) return;
    const bool h40 = vdpIsH40(vdpRegs);
    const uint32_t entries = h40 ? spriteEntriesH40 : spriteEntriesH32;
    const uint32_t base = vdpSpriteTableBase(vdpRegs, h40 ? vdpSpriteTableMaskH40 : vdpSpriteTableMask);
    const uint32_t yMask = spriteYMask(vdpPlaneSize(vdpRegs));
    const uint32_t satLine = line + spriteCoordinateOffset;

    uint32_t listed = 0;
    uint32_t entry = 0;
    MaskCarry carry;
    for (uint32_t visited = 0; visited < entries; ++visited) {
        // Entries lie on 8-byte boundaries, so none straddles the end of VRAM: only its start wraps.
        const SatEntry e = readSatEntry(vram + ((base + entry * satEntryBytes) & vramAddressMask), yMask);
        if (e.x == 0) {
            const MaskRange m = maskRange(carry, e);
            if (satLine >= m.top && satLine <= m.bottom) break;
        }
        if (e.y <= satLine && satLine < e.y + (e.height + 1) * 8) {
            vdpSpriteScan.lineSpriteX[line][listed] = static_cast<uint16_t>(e.x);
            vdpSpriteScan.lineSpriteY[line][listed] = static_cast<uint16_t>(e.y);
            vdpSpriteScan.lineSpriteWidth[line][listed] = static_cast<uint8_t>(e.width);
            vdpSpriteScan.lineSpriteHeight[line][listed] = static_cast<uint8_t>(e.height);
            vdpSpriteScan.lineSpriteAttr[line][listed] = static_cast<uint16_t>(e.attr);
            ++listed;
        }
        carry = {e.y, (e.height + 1) * 8};
        if (e.link == 0) break;
        entry = e.link;
    }
    vdpSpriteScan.lineSpriteCount[line] = static_cast<uint8_t>(listed);
}

}  // namespace

SpriteScanState vdpSpriteScan;

// Every copy's entry points scan into the one state.
#define VDP_SPRITE_LIST_ROUTINES(S)                                 \
    void vdpBuildSpriteList##S() { buildSpriteList(); }             \
    void vdpScanLineSprites##S(uint32_t line) { scanLineSprites(line); }

VDP_SPRITE_LIST_ROUTINES(16)
VDP_SPRITE_LIST_ROUTINES(24)
VDP_SPRITE_LIST_ROUTINES(32)

void vdpBuildSpriteList()
{
    buildSpriteList();
}

void vdpScanLineSprites(int line)
{
    if (line < 0) return;
    scanLineSprites(static_cast<uint32_t>(line));
}
