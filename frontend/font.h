// The built-in 5-pixel font of the on-screen text and the placement of a text's glyphs. The
// display host keeps the font in a DirectDraw surface and blits glyphs out of it; the layout
// here decides which glyph goes where.
#pragma once
#include <cstdint>

constexpr int fontWidth = 256;
constexpr int fontHeight = 45;
constexpr int glyphHeight = 5;
constexpr int glyphCount = 96;     // characters 0x20 to 0x7F
constexpr int glyphsPerRow = 32;
constexpr int glyphRowTop = 24;    // y of the first glyph row
constexpr int glyphRowPitch = 8;
constexpr int textLinePitch = 6;   // a newline moves the pen this far down
constexpr uint8_t fontInk = 0;

extern uint8_t fontBitmap[fontHeight][fontWidth];  // 0 ink, non-zero background
extern const uint32_t glyphWidths[glyphCount];
extern uint32_t glyphOffsets[glyphCount];

void buildGlyphOffsets();
void buildFontBitmap();
// Writes the font into locked surface memory of the given depth: ink white (a 32-bit pixel's
// fourth byte 0), background 0. Other depths write nothing.
void fillFontPixels(uint8_t* pixels, int32_t pitch, uint32_t depth);

// One glyph's copy: source rectangle in the font, destination rectangle on the target,
// right and bottom exclusive.
struct GlyphBlit {
    int32_t srcLeft, srcTop, srcRight, srcBottom;
    int32_t dstLeft, dstTop, dstRight, dstBottom;
};
using GlyphBlitter = void (*)(const GlyphBlit& blit, void* context);
// Calls blit for every glyph of text drawn with the pen starting at (x, y).
void layoutText(const char* text, int32_t x, int32_t y, GlyphBlitter blit, void* context);
