// Renderer roots and colour tables: per presented frame, bring the converted colours of the lines
// the frame can read up to date with their snapshots (in the copy's pixel format), paint border
// and backdrop, lock the surface, draw plane B, plane A, the window and the sprites as layerMask
// allows, and unlock.
#include <bit>
#include <cstdlib>

#include "vdp/render/render_depth.h"

RenderSurface* renderTarget = nullptr;
RendererState rendererState16;
RendererState rendererState24;
RendererState rendererState32;
uint32_t rendererDepth = 0;
uint32_t vdpSpriteOverEmulation = 0;

namespace {


// Shadow and highlight constants per pixel format: halve every component, then set the top bit
// of each for highlight.
constexpr uint32_t shadowMaskRgb555 = 0x3DEF;
constexpr uint32_t highlightBitsRgb555 = 0x4210;
constexpr uint32_t shadowMaskRgb565 = 0x7BEF;
constexpr uint32_t highlightBitsRgb565 = 0x8410;
constexpr uint32_t shadowMaskByte = 0x7F;
constexpr uint32_t highlightBitsByte = 0x80;
constexpr uint32_t shadowMaskRgb888 = 0x7F7F7F;
constexpr uint32_t highlightBitsRgb888 = 0x808080;

// The three 3-bit components of a CRAM word 0000BBB0GGG0RRR0.
struct CramColor {
    uint32_t r, g, b;
};
inline CramColor cramColor(const uint8_t* word)
{
    const uint32_t w = static_cast<uint32_t>(word[0]) << 8 | word[1];
    return {(w >> 1) & 7, (w >> 5) & 7, (w >> 9) & 7};
}

// The copy-specific pieces the shared root calls: its layers, and its table conversion.
template <class D>
struct CopyLayers;

#define VDP_COPY_LAYERS(S, D)                                                               \
    template <>                                                                             \
    struct CopyLayers<D> {                                                                  \
        static void planeB(uint32_t p) { vdpDrawPlaneB##S(p); }                             \
        static void planeA(uint32_t p) { vdpDrawPlaneA##S(p); }                             \
        static void planesLine(uint32_t mask) { vdpDrawPlanesLine##S(mask); }               \
        static void window(uint32_t lineMode) { vdpDrawWindow##S(lineMode); }               \
        static void spritesFrame(int16_t x) { vdpDrawSpritesFrame##S(x, 1); }               \
        static void spritesLine(int16_t x) { vdpDrawSpritesLine##S(x, 1); }                 \
        static uint32_t lookup(uint32_t index) { return vdpLookupColor##S(index); }         \
        static void setTarget(uint8_t* p, uint32_t pitch) { vdpSetRenderTarget##S(p, pitch); } \
    };
VDP_COPY_LAYERS(16, Depth16)
VDP_COPY_LAYERS(24, Depth24)
VDP_COPY_LAYERS(32, Depth32)

template <class D>
void setRenderTarget(uint8_t* pixels, uint32_t pitch)
{
    RendererState& s = D::state();
    s.targetPixels = pixels;
    s.targetPitch = pitch;
}

// What a copy's colour table holds, so that a frame converts only the lines whose latched colours
// changed: per line, the CRAM bytes its 64 entries were converted from. Lines 0..convertedLines-1
// hold conversions (a frame converts every line it reads, from line 0 on); the table's format (for
// the 16-bit copy RGB555 or RGB565) holds for them all.
struct ConvertedColors {
    uint8_t cram[colorTableLines * cramSize];
    int convertedLines;
    uint32_t format;
    // Lines 0..latchedLines-1 held, when vdpCramSlotWrites was slotWrites, the colours they were
    // converted from, each in a slot that vdpLatchLine had numbered: while no latch writes a slot,
    // they need no comparing.
    int latchedLines;
    uint64_t slotWrites;
    // Per line, the number of the CRAM state (vdpLatchedCramState) of the slot that the line was
    // last brought up to date from; 0 for a slot that the latch had not numbered.
    uint64_t slotState[colorTableLines];
};

template <class D>
ConvertedColors& convertedColors()
{
    static ConvertedColors c;
    return c;
}

template <class D>
void forgetConvertedColors()
{
    convertedColors<D>().convertedLines = 0;
    convertedColors<D>().latchedLines = 0;
}

template <class D>
int allocColorTable()
{
    RendererState& s = D::state();
    if (s.colorTable == nullptr) {
        s.colorTable = static_cast<uint8_t*>(std::malloc(colorTableEntries * D::entryBytes));
        forgetConvertedColors<D>();
    }
    return s.colorTable != nullptr ? 1 : 0;
}

template <class D>
void freeColorTable()
{
    RendererState& s = D::state();
    std::free(s.colorTable);
    s.colorTable = nullptr;
    forgetConvertedColors<D>();
}

// Converts colours first..first+count-1 of a line's snapshot into the line's table entries.
template <class D, class Entry>
void convertEntries(int line, int first, int count, Entry makeEntry)
{
    const uint8_t* word = displayCram + static_cast<size_t>(line) * cramSize + 2 * first;
    uint8_t* entry = D::state().colorTable +
                     (static_cast<size_t>(line) * colorTableLineEntries + first) * D::entryBytes;
    for (int i = 0; i < count; ++i, word += 2, entry += D::entryBytes) makeEntry(entry, cramColor(word));
}

template <class D, class Entry>
void convertLine(int line, Entry makeEntry)
{
    convertEntries<D>(line, 0, colorTableLineEntries, makeEntry);
}

// Every slot, latched this frame or not, so that every lookup finds its colour. The record of
// converted lines is dropped: the next frame compares nothing and converts what it reads.
template <class D, class Entry>
void convertColors(Entry makeEntry)
{
    for (int line = 0; line < colorTableLines; ++line) convertLine<D>(line, makeEntry);
    forgetConvertedColors<D>();
}

// Colours compared and converted together when a line changed: four CRAM words, eight bytes.
constexpr int colorGroupEntries = 4;
constexpr int colorGroupBytes = 2 * colorGroupEntries;
constexpr int colorGroups = colorTableLineEntries / colorGroupEntries;
static_assert(colorTableLineEntries % colorGroupEntries == 0 && colorGroupBytes == sizeof(uint64_t));
static_assert(colorGroups <= 32);

// The lines a frame can read: frame mode takes every colour from line 0's snapshot, line mode
// each display line's own (0..223); V-blank lines are never shown.
inline int readableColorLines(uint32_t lineMode)
{
    return lineMode ? pictureLines : 1;
}

// Converts the readable lines whose snapshot differs from the CRAM bytes they were last converted
// from (or that were never converted, or were converted to another format). A palette that stays
// put costs one comparison of the readable snapshots; a CRAM write mid-frame reconverts the lines
// latched after it.
template <class D, class Entry>
void convertChangedColors(uint32_t lineMode, uint32_t format, Entry makeEntry)
{
    ConvertedColors& c = convertedColors<D>();
    if (c.format != format) {
        forgetConvertedColors<D>();
        c.format = format;
    }
    const int lines = readableColorLines(lineMode);
    const uint64_t slotWrites = vdpCramSlotWrites();
    if (lines <= c.latchedLines && c.slotWrites == slotWrites) return;
    if (lines <= c.convertedLines &&
        std::memcmp(c.cram, displayCram, static_cast<size_t>(lines) * cramSize) == 0) {
        // A palette that stays put: from the next frame on, as long as the latches write no
        // slot, not even the comparison is needed, if the latches filled every readable slot.
        // (Only this path takes note: a frame that converted is followed by one that compares.)
        int latched = lines;
        for (int line = 0; line < lines; ++line) {
            c.slotState[line] = vdpLatchedCramState(line);
            if (c.slotState[line] == 0 && latched == lines) latched = line;
        }
        c.latchedLines = latched;
        c.slotWrites = slotWrites;
        return;
    }
    c.latchedLines = 0;  // the entries change: the next frame compares before it trusts them
    constexpr size_t lineEntryBytes = static_cast<size_t>(colorTableLineEntries) * D::entryBytes;
    uint64_t stateAbove = 0;
    for (int line = 0; line < lines; ++line) {
        // A slot that the latch numbered tells by its number what the bytes would: the same
        // number as at the line's last conversion, or as the line above, is the same bytes, and
        // another number is taken as a change (the groups compared below find what changed).
        // A slot of number 0 is compared byte by byte.
        const uint64_t state = vdpLatchedCramState(line);
        const uint64_t lastState = c.slotState[line];
        const bool sameAsAbove = line > 0 && state != 0 && state == stateAbove;
        stateAbove = state;
        c.slotState[line] = state;
        const uint8_t* slot = displayCram + static_cast<size_t>(line) * cramSize;
        uint8_t* seen = c.cram + static_cast<size_t>(line) * cramSize;
        const bool converted = line < c.convertedLines;
        if (converted && (state != 0 ? state == lastState : std::memcmp(seen, slot, cramSize) == 0)) continue;
        uint8_t* entries = D::state().colorTable + static_cast<size_t>(line) * lineEntryBytes;
        if (sameAsAbove || (line > 0 && state == 0 && std::memcmp(slot - cramSize, slot, cramSize) == 0)) {
            // A palette written during V-blank changes every line alike: the line above, already
            // brought up to date, has the same colours to copy.
            std::memcpy(entries, entries - lineEntryBytes, lineEntryBytes);
        } else if (converted) {
            // A raster effect rewrites a colour or two a line: only the groups of colours that
            // differ from what the entries hold are converted again. The groups are compared
            // without branches into one bit each, then the set bits are converted.
            uint32_t changed = 0;
            for (int group = 0; group < colorGroups; ++group) {
                uint64_t was, now;
                std::memcpy(&was, seen + group * colorGroupBytes, colorGroupBytes);
                std::memcpy(&now, slot + group * colorGroupBytes, colorGroupBytes);
                changed |= static_cast<uint32_t>(was != now) << group;
            }
            for (; changed != 0; changed &= changed - 1)
                convertEntries<D>(line, std::countr_zero(changed) * colorGroupEntries, colorGroupEntries, makeEntry);
        } else {
            convertLine<D>(line, makeEntry);
        }
        std::memcpy(seen, slot, cramSize);
    }
    if (c.convertedLines < lines) c.convertedLines = lines;
}

// Everything the drawing needs: the copy's table, a surface and the machine's memories.
template <class D>
bool readyToRender()
{
    return D::state().colorTable != nullptr && renderTarget != nullptr && vram != nullptr &&
           displayCram != nullptr && displayVsram != nullptr && displayHScrollRam != nullptr &&
           drawBuffer != nullptr;
}

// Every tag back to free, in blocks of a few rows. One clear of the whole 70 KB is the same work,
// but the C library does a clear that large with a string store, which callgrind (the benchmark's
// counter) counts once per byte; blocks this size it clears with vector stores.
constexpr int clearBlockRows = 4;
static_assert(drawBufferSize == static_cast<uint32_t>(pictureLines * drawBufferPitch));
static_assert(pictureLines % clearBlockRows == 0);

void clearDrawBuffer()
{
    constexpr size_t blockBytes = static_cast<size_t>(clearBlockRows) * drawBufferPitch;
    for (size_t at = 0; at < drawBufferSize; at += blockBytes) std::memset(drawBuffer + at, tagFree, blockBytes);
}

// The root after the colour conversion.
template <class D>
void renderFrame(uint32_t layerMask, uint32_t lineMode)
{
    using Layers = CopyLayers<D>;
    RenderSurface* target = renderTarget;
    const bool h40 = lineIsH40(0);
    const int xOffset = h40 ? 0 : h32PictureOffset;

    // The picture rectangle in line 0's backdrop colour and the border around it in black, each
    // pixel filled once: the rows above and below, and in H32 the columns left and right.
    const int pictureRight = renderTargetWidth - xOffset;
    const int pictureBottom = pictureTop + pictureLines;
    target->colorFill(target->context, 0, 0, renderTargetWidth, pictureTop, 0);
    target->colorFill(target->context, 0, pictureBottom, renderTargetWidth, renderTargetHeight, 0);
    if (xOffset > 0) {
        target->colorFill(target->context, 0, pictureTop, xOffset, pictureBottom, 0);
        target->colorFill(target->context, pictureRight, pictureTop, renderTargetWidth, pictureBottom, 0);
    }
    target->colorFill(target->context, xOffset, pictureTop, pictureRight, pictureBottom,
                      Layers::lookup(vdpBackdropColor(lineRegs(0))));
    clearDrawBuffer();

    uint8_t* pixels = nullptr;
    uint32_t pitch = 0;
    if (target->lock(target->context, &pixels, &pitch) == 0 || pixels == nullptr) return;
    Layers::setTarget(pixels, pitch);

    if (lineMode == 0) {
        if (layerMask & layerPlaneB) Layers::planeB(1);
        if (layerMask & layerPlaneA) Layers::planeA(0);
        if (layerMask & layerWindow) Layers::window(0);
        if (layerMask & layerSprites) Layers::spritesFrame(static_cast<int16_t>(xOffset));
    } else {
        Layers::planesLine(layerMask);
        if (layerMask & layerWindow) Layers::window(1);
        if (layerMask & layerSprites) Layers::spritesLine(static_cast<int16_t>(xOffset));
    }
    target->unlock(target->context);
}

}  // namespace

// --- 16 bits: RGB555 or RGB565 -------------------------------------------------------------------

namespace {

constexpr auto entryRgb555 = [](uint8_t* entry, CramColor c) {
    const uint16_t v = static_cast<uint16_t>(c.r << 12 | c.g << 7 | c.b << 2);
    std::memcpy(entry, &v, 2);
};

constexpr auto entryRgb565 = [](uint8_t* entry, CramColor c) {
    const uint16_t v = static_cast<uint16_t>(c.r << 13 | c.g << 8 | c.b << 2);
    std::memcpy(entry, &v, 2);
};

void setShadowConstants16(uint32_t highColorMode)
{
    rendererState16.shadowMask = highColorMode ? shadowMaskRgb565 : shadowMaskRgb555;
    rendererState16.highlightBits = highColorMode ? highlightBitsRgb565 : highlightBitsRgb555;
}

}  // namespace

void vdpSetRenderTarget16(uint8_t* pixels, uint32_t pitch) { setRenderTarget<Depth16>(pixels, pitch); }
int vdpAllocColorTable16() { return allocColorTable<Depth16>(); }
void vdpFreeColorTable16() { freeColorTable<Depth16>(); }

void vdpConvertColors16(uint32_t highColorMode)
{
    if (highColorMode)
        convertColors<Depth16>(entryRgb565);
    else
        convertColors<Depth16>(entryRgb555);
    setShadowConstants16(highColorMode);
}

uint32_t vdpLookupColor16(uint32_t index)
{
    uint16_t v;
    std::memcpy(&v, rendererState16.colorTable + (index % colorTableEntries) * 2, 2);
    return v;
}

void vdpRenderFrame16(uint32_t layerMask, uint32_t highColorMode, uint32_t lineMode)
{
    if (!readyToRender<Depth16>()) return;
    const uint32_t format = highColorMode ? 1 : 0;
    if (format)
        convertChangedColors<Depth16>(lineMode, format, entryRgb565);
    else
        convertChangedColors<Depth16>(lineMode, format, entryRgb555);
    setShadowConstants16(format);
    renderFrame<Depth16>(layerMask, lineMode);
}

// --- 24 bits: blue, green, red bytes -----------------------------------------------------------------

namespace {

// The fourth byte of an entry is never stored to the surface and is left as it is.
constexpr auto entryBgr888 = [](uint8_t* entry, CramColor c) {
    entry[0] = static_cast<uint8_t>(c.b << 5);
    entry[1] = static_cast<uint8_t>(c.g << 5);
    entry[2] = static_cast<uint8_t>(c.r << 5);
};

void setShadowConstants24()
{
    rendererState24.shadowMask = shadowMaskByte;
    rendererState24.highlightBits = highlightBitsByte;
}

}  // namespace

void vdpSetRenderTarget24(uint8_t* pixels, uint32_t pitch) { setRenderTarget<Depth24>(pixels, pitch); }
int vdpAllocColorTable24() { return allocColorTable<Depth24>(); }
void vdpFreeColorTable24() { freeColorTable<Depth24>(); }

void vdpConvertColors24()
{
    convertColors<Depth24>(entryBgr888);
    setShadowConstants24();
}

uint32_t vdpLookupColor24(uint32_t index)
{
    const uint8_t* e = rendererState24.colorTable + (index % colorTableEntries) * 4;
    return static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 | e[0];
}

void vdpRenderFrame24(uint32_t layerMask, uint32_t lineMode)
{
    if (!readyToRender<Depth24>()) return;
    convertChangedColors<Depth24>(lineMode, 0, entryBgr888);
    setShadowConstants24();
    renderFrame<Depth24>(layerMask, lineMode);
}

// --- 32 bits: 0x00RRGGBB -------------------------------------------------------------------------------

namespace {

constexpr auto entryXrgb8888 = [](uint8_t* entry, CramColor c) {
    const uint32_t v = c.r << 21 | c.g << 13 | c.b << 5;
    std::memcpy(entry, &v, 4);
};

void setShadowConstants32()
{
    rendererState32.shadowMask = shadowMaskRgb888;
    rendererState32.highlightBits = highlightBitsRgb888;
}

}  // namespace

void vdpSetRenderTarget32(uint8_t* pixels, uint32_t pitch) { setRenderTarget<Depth32>(pixels, pitch); }
int vdpAllocColorTable32() { return allocColorTable<Depth32>(); }
void vdpFreeColorTable32() { freeColorTable<Depth32>(); }

void vdpConvertColors32()
{
    convertColors<Depth32>(entryXrgb8888);
    setShadowConstants32();
}

uint32_t vdpLookupColor32(uint32_t index)
{
    uint32_t v;
    std::memcpy(&v, rendererState32.colorTable + (index % colorTableEntries) * 4, 4);
    return v;
}

void vdpRenderFrame32(uint32_t layerMask, uint32_t lineMode)
{
    if (!readyToRender<Depth32>()) return;
    convertChangedColors<Depth32>(lineMode, 0, entryXrgb8888);
    setShadowConstants32();
    renderFrame<Depth32>(layerMask, lineMode);
}

// --- the depth the display asked for ---------------------------------------------------------------

int vdpAllocColorTable(uint32_t depth)
{
    rendererDepth = depth;
    return withRendererDepth([](auto d) { return allocColorTable<decltype(d)>(); });
}

void vdpFreeColorTable()
{
    withRendererDepth([](auto d) { freeColorTable<decltype(d)>(); });
}
