// The sprite attribute table read two ways: once per frame-mode frame before line 0 (a copy of
// the table, the link-order list and the masking ranges), and in line mode on every active line
// at its latch point (the sprites that cross that line, from live VRAM and registers, through a
// parsed copy of the table that VRAM writes and the placing registers make stale).
#include "vdp/render/sprite_rows.h"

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

// The sprite table as the line scan last parsed it from live VRAM: the placement it was parsed
// under, the entries in chain order and, for every scanned line, the chain positions of the
// entries that cross it before a masking sprite stops the line. It is parsed again only when the
// placement changes, or after a VRAM write inside the 1 KB that the chain can reach
// (vdpNoteVramWrite; a fresh VRAM marks it too) has changed one of the entries that the walk
// visited: the walk reads nothing else, and programs that load the whole table again every frame
// mostly load what it already held. An unchanged table stays parsed from one frame to the next.
// Each parse has its own number, and a line's list is copied from its bucket only when the list
// does not already hold that parse.
struct ParsedSprite {
    uint16_t x, y;
    uint8_t width, height;  // cells - 1
    uint16_t attr;
};
struct ParsedSpriteTable {
    uint32_t placement;  // the register bits that place and size the table (spritePlacement)
    uint32_t parse;      // number of this parse; 0 before the first
    uint32_t base;       // VRAM address of entry 0
    uint32_t visited;    // entries the walk read, in chain order
    uint8_t visitedEntry[spriteEntriesH40];                // their entry numbers
    uint8_t visitedBytes[spriteEntriesH40][satEntryBytes];  // and their bytes as read
    ParsedSprite chain[spriteEntriesH40];
    SpriteLineEntry drawn[spriteEntriesH40];  // the same entries as the line renderer draws them
    uint8_t lineCount[spriteScanLines];
    uint8_t lineEntries[spriteScanLines][spriteEntriesH40];
};
ParsedSpriteTable parsedTable;
// The parse whose bucket each line's list in vdpSpriteScan holds; 0: none yet.
uint32_t listedParse[spriteScanLines];

// SAT line of scan line 0 and of the last scanned line.
constexpr uint32_t firstScanSatLine = spriteCoordinateOffset;
constexpr uint32_t lastScanSatLine = spriteCoordinateOffset + spriteScanLines - 1;

// Everything in the registers that decides where the walk reads and how it reads an entry: the
// table's base (register 5), the H40 bit that sets the entry count and the base's mask (register
// 12), the plane height bits that set the y mask (register 16). Equal values parse alike.
inline uint32_t spritePlacement(const uint8_t* r)
{
    return static_cast<uint32_t>(r[vdpRegSpriteTable]) | static_cast<uint32_t>(r[vdpRegMode4] & vdpMode4H40) << 8 |
           static_cast<uint32_t>(r[vdpRegPlaneSize] & vdpPlaneHeightMask) << 16;
}

void parseSpriteTable(uint32_t placement)
{
    ParsedSpriteTable& t = parsedTable;
    const bool h40 = vdpIsH40(vdpRegs);
    const uint32_t entries = h40 ? spriteEntriesH40 : spriteEntriesH32;
    const uint32_t base = vdpSpriteTableBase(vdpRegs, h40 ? vdpSpriteTableMaskH40 : vdpSpriteTableMask);
    const uint32_t yMask = spriteYMask(vdpPlaneSize(vdpRegs));
    t.placement = placement;
    t.base = base;
    if (++t.parse == 0) {
        // After 2^32 parses the numbers start again: no line may keep a list from an old number.
        std::memset(listedParse, 0, sizeof listedParse);
        t.parse = 1;
    }
    vdpSpriteCacheStart = base;
    vdpSpriteCacheStale = 0;
    t.visited = 0;
    std::memset(t.lineCount, 0, sizeof t.lineCount);
    // Lines on which a masking sprite has ended the walk: later entries are not listed there.
    bool stopped[spriteScanLines] = {};

    // The walk visits at most 64 (H32) or 80 (H40) entries, following links up to 127, which
    // may point past the table and loop.
    uint32_t entry = 0;
    MaskCarry carry;
    for (uint32_t visited = 0; visited < entries; ++visited) {
        // Entries lie on 8-byte boundaries, so none straddles the end of VRAM: only its start wraps.
        const uint8_t* bytes = vram + ((base + entry * satEntryBytes) & vramAddressMask);
        const SatEntry e = readSatEntry(bytes, yMask);
        t.visitedEntry[visited] = static_cast<uint8_t>(entry);
        std::memcpy(t.visitedBytes[visited], bytes, satEntryBytes);
        t.visited = visited + 1;
        const uint32_t last = e.y + (e.height + 1) * 8 - 1;
        if (e.x == 0) {
            const MaskRange m = maskRange(carry, e);
            const uint32_t top = m.top > firstScanSatLine ? m.top : firstScanSatLine;
            const uint32_t bottom = m.bottom < lastScanSatLine ? m.bottom : lastScanSatLine;
            for (uint32_t l = top; l <= bottom; ++l) stopped[l - firstScanSatLine] = true;
        }
        const uint32_t top = e.y > firstScanSatLine ? e.y : firstScanSatLine;
        const uint32_t bottom = last < lastScanSatLine ? last : lastScanSatLine;
        for (uint32_t l = top; l <= bottom; ++l) {
            const uint32_t line = l - firstScanSatLine;
            if (!stopped[line]) t.lineEntries[line][t.lineCount[line]++] = static_cast<uint8_t>(visited);
        }
        t.chain[visited] = {static_cast<uint16_t>(e.x), static_cast<uint16_t>(e.y),
                            static_cast<uint8_t>(e.width), static_cast<uint8_t>(e.height),
                            static_cast<uint16_t>(e.attr)};
        t.drawn[visited] = spriteLineEntry(e.x, e.y, e.width, e.height, e.attr);
        carry = {e.y, (e.height + 1) * 8};
        if (e.link == 0) break;
        entry = e.link;
    }
}

// True when every entry that the last walk visited still holds the bytes it read: a walk of
// the table now would visit the same entries and list the same sprites.
bool visitedEntriesUnchanged()
{
    const ParsedSpriteTable& t = parsedTable;
    for (uint32_t v = 0; v < t.visited; ++v) {
        const uint8_t* bytes = vram + ((t.base + t.visitedEntry[v] * satEntryBytes) & vramAddressMask);
        if (std::memcmp(bytes, t.visitedBytes[v], satEntryBytes) != 0) return false;
    }
    return true;
}

void scanLineSprites(uint32_t line)
{
    if (line >= static_cast<uint32_t>(spriteScanLines) || vram == nullptr) return;
    const ParsedSpriteTable& t = parsedTable;
    const uint32_t placement = spritePlacement(vdpRegs);
    if (t.parse == 0 || placement != t.placement) {
        parseSpriteTable(placement);
    } else if (vdpSpriteCacheStale != 0) {
        if (visitedEntriesUnchanged())
            vdpSpriteCacheStale = 0;
        else
            parseSpriteTable(placement);
    }
    if (listedParse[line] == t.parse) return;  // the line's list already holds this parse

    const uint32_t listed = t.lineCount[line];
    for (uint32_t k = 0; k < listed; ++k) {
        const uint32_t v = t.lineEntries[line][k];
        const ParsedSprite& p = t.chain[v];
        vdpSpriteLineEntries[line][k] = t.drawn[v];
        vdpSpriteScan.lineSpriteX[line][k] = p.x;
        vdpSpriteScan.lineSpriteY[line][k] = p.y;
        vdpSpriteScan.lineSpriteWidth[line][k] = p.width;
        vdpSpriteScan.lineSpriteHeight[line][k] = p.height;
        vdpSpriteScan.lineSpriteAttr[line][k] = p.attr;
    }
    vdpSpriteScan.lineSpriteCount[line] = static_cast<uint8_t>(listed);
    listedParse[line] = t.parse;
}

}  // namespace

SpriteScanState vdpSpriteScan;
SpriteLineEntry vdpSpriteLineEntries[spriteScanLines][spriteEntriesH40];
uint32_t vdpSpriteCacheStart = 0;
uint32_t vdpSpriteCacheStale = 1;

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
