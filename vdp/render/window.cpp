// Window renderer: the unscrolled window plane, drawn in tile rows of 8 lines over the band of
// rows (register 18) or columns (register 17) that each row's latched registers give it.
#include "vdp/render/render_depth.h"

namespace {

constexpr int windowTileRows = 28;

template <class D>
void drawWindow(uint32_t lineMode)
{
    RendererState& s = D::state();
    const bool hintOn = lineHIntOn(0);
    if (!hintOn && !lineDisplayOn(0)) return;
    s.paletteBase = 0;
    s.layerTag = tagHighPlane;

    const bool h40 = lineIsH40(0);
    const int cells = h40 ? 40 : 32;
    const uint32_t rowBytes = h40 ? 128 : 64;
    const int xOffset = h40 ? 0 : h32PictureOffset;
    const uint32_t pitch = tilePitch<D>(s);

    for (int r = 0; r < windowTileRows; ++r) {
        const int first = 8 * r;      // the row's first line
        const int regLine = first + 1;  // the line whose registers the row takes
        const uint32_t base = windowNameTable(regLine);
        if (hintOn) {
            if (!lineDisplayOn(first)) continue;
            // Frame mode latches only line 0's colours.
            if (lineMode) s.paletteBase = static_cast<uint32_t>(first) * colorTableLineEntries;
        }

        // Register 18: bit 7 picks the side, bits 0-4 the split row; bits 5-6 are ignored, the
        // same split that keeps plane A off these rows.
        const uint32_t v = lineReg(vdpRegWindowV, regLine);
        const uint32_t split = v & vdpWindowSplitMask;
        const bool fullRow = (v & vdpWindowFromSplit) ? static_cast<uint32_t>(r) >= split
                                              : static_cast<uint32_t>(r) < split;
        int c0 = 0;
        int c1 = cells - 1;
        if (!fullRow) {
            const uint32_t hreg = lineReg(vdpRegWindowH, regLine);
            const int split = 2 * static_cast<int>(hreg & vdpWindowSplitMask);
            if (hreg & vdpWindowFromSplit)
                c0 = split;
            else
                c1 = split - 1;
            if (c1 > cells - 1) c1 = cells - 1;
        }

        for (int c = c0; c <= c1; ++c) {
            const uint32_t entry = vramWord(base + static_cast<uint32_t>(r) * rowBytes + 2 * c);
            s.pixelCursor = surfaceAt<D>(s, xOffset, 8 * c, first);
            s.tagCursor = tagAt(xOffset, 8 * c, first);
            if (entry & entryPriority)
                drawTileWhole<D, RuleHigh>(pitch, entry);
            else
                drawTileWhole<D, RuleLowA>(pitch, entry);
        }
    }
}

}  // namespace

#define VDP_WINDOW_ROUTINES(S, D)                                                        \
    void vdpDrawWindow##S(uint32_t lineMode) { drawWindow<D>(lineMode); }                \
    void vdpDrawWindowTileLow##S(uint32_t pitch, uint32_t entry)                         \
    {                                                                                    \
        drawTileWhole<D, RuleLowA>(pitch, entry);                                        \
    }                                                                                    \
    void vdpDrawWindowTileHigh##S(uint32_t pitch, uint32_t entry)                        \
    {                                                                                    \
        drawTileWhole<D, RuleHigh>(pitch, entry);                                        \
    }

VDP_WINDOW_ROUTINES(16, Depth16)
VDP_WINDOW_ROUTINES(24, Depth24)
VDP_WINDOW_ROUTINES(32, Depth32)
