// The built-in font: glyph shapes, the 256 x 45 font bitmap built from them, and text layout.
#include "frontend/font.h"

#include <cstring>

// Turns glyph shapes into a bitmap of one byte per pixel, which fillFontPixels converts into
// surface memory and layoutText addresses by rectangle. buildFontBitmap has to run before either,
// because the bitmap and the glyph offsets are zero until then. layoutText draws nothing itself:
// it hands a source and a destination rectangle to the caller's function for each printable
// character. Offsets and widths share one index, the character code minus 0x20.
uint8_t fontBitmap[fontHeight][fontWidth];
uint32_t glyphOffsets[glyphCount];

// Ink columns per glyph, without the gap. Each width must not exceed the length of that glyph's
// strings in GLYPH_ROWS, since the bitmap build reads that many characters from them.
const uint32_t glyphWidths[glyphCount] = {
    3, 1, 3, 5, 5, 5, 5, 1, 2, 2, 5, 3, 2, 3, 1, 5, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 3, 3, 3, 3,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4, 3, 4, 5, 5, 5, 5, 4, 2, 5, 2, 3, 3,
    3, 4, 4, 4, 4, 4, 4, 4, 4, 1, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4, 3, 4, 5, 5, 5, 5, 4, 3, 1, 3, 4, 3,
};

namespace {

// Has to differ from fontInk, which is how fillFontPixels tells ink from background.
constexpr uint8_t fontBackground = 0xFF;
constexpr int firstCharacter = 0x20;

// Glyph shapes, '#' ink: characters 0x20-0x60, then 0x7B-0x7F. Lower-case letters are drawn
// with the capitals' shapes (the widths of both are the same).
const char* const GLYPH_ROWS[][glyphHeight] = {
    /* ' ' */ {"...", "...", "...", "...", "..."},
    /* '!' */ {"#", "#", "#", ".", "#"},
    /* '"' */ {"#.#", "#.#", "...", "...", "..."},
    /* '#' */ {".#.#.", "#####", ".#.#.", "#####", ".#.#."},
    /* '$' */ {".####", "#.#..", ".###.", "..#.#", "####."},
    /* '%' */ {"##..#", "##.#.", "..#..", ".#.##", "#..##"},
    /* '&' */ {".##..", "#..#.", ".##.#", "#..#.", ".##.#"},
    /* "'" */ {"#", "#", ".", ".", "."},
    /* '(' */ {".#", "#.", "#.", "#.", ".#"},
    /* ')' */ {"#.", ".#", ".#", ".#", "#."},
    /* '*' */ {"#.#.#", ".###.", "#####", ".###.", "#.#.#"},
    /* '+' */ {"...", ".#.", "###", ".#.", "..."},
    /* ',' */ {"..", "..", "..", ".#", "#."},
    /* '-' */ {"...", "...", "###", "...", "..."},
    /* '.' */ {".", ".", ".", ".", "#"},
    /* '/' */ {"....#", "...#.", "..#..", ".#...", "#...."},
    /* '0' */ {"###", "#.#", "#.#", "#.#", "###"},
    /* '1' */ {"#", "#", "#", "#", "#"},
    /* '2' */ {"###", "..#", "###", "#..", "###"},
    /* '3' */ {"###", "..#", "###", "..#", "###"},
    /* '4' */ {"#.#", "#.#", "###", "..#", "..#"},
    /* '5' */ {"###", "#..", "###", "..#", "###"},
    /* '6' */ {"###", "#..", "###", "#.#", "###"},
    /* '7' */ {"###", "..#", "..#", "..#", "..#"},
    /* '8' */ {"###", "#.#", "###", "#.#", "###"},
    /* '9' */ {"###", "#.#", "###", "..#", "###"},
    /* ':' */ {".", "#", ".", "#", "."},
    /* ';' */ {".", "#", ".", "#", "#"},
    /* '<' */ {"..#", ".#.", "#..", ".#.", "..#"},
    /* '=' */ {"...", "###", "...", "###", "..."},
    /* '>' */ {"#..", ".#.", "..#", ".#.", "#.."},
    /* '?' */ {"###", "..#", ".##", "...", ".#."},
    /* '@' */ {".##.", "#..#", "#.##", "#...", ".###"},
    /* 'A' */ {".##.", "#..#", "####", "#..#", "#..#"},
    /* 'B' */ {"###.", "#..#", "###.", "#..#", "###."},
    /* 'C' */ {".###", "#...", "#...", "#...", ".###"},
    /* 'D' */ {"###.", "#..#", "#..#", "#..#", "###."},
    /* 'E' */ {"####", "#...", "###.", "#...", "####"},
    /* 'F' */ {"####", "#...", "###.", "#...", "#..."},
    /* 'G' */ {".###", "#...", "#.##", "#..#", ".###"},
    /* 'H' */ {"#..#", "#..#", "####", "#..#", "#..#"},
    /* 'I' */ {"#", "#", "#", "#", "#"},
    /* 'J' */ {"...#", "...#", "...#", "#..#", ".##."},
    /* 'K' */ {"#..#", "#.#.", "##..", "#.#.", "#..#"},
    /* 'L' */ {"#...", "#...", "#...", "#...", "####"},
    /* 'M' */ {"#...#", "##.##", "#.#.#", "#...#", "#...#"},
    /* 'N' */ {"#...#", "##..#", "#.#.#", "#..##", "#...#"},
    /* 'O' */ {".##.", "#..#", "#..#", "#..#", ".##."},
    /* 'P' */ {"###.", "#..#", "###.", "#...", "#..."},
    /* 'Q' */ {".##.", "#..#", "#..#", "#.#.", ".#.#"},
    /* 'R' */ {"###.", "#..#", "###.", "#.#.", "#..#"},
    /* 'S' */ {".###", "#...", ".##.", "...#", "###."},
    /* 'T' */ {"###", ".#.", ".#.", ".#.", ".#."},
    /* 'U' */ {"#..#", "#..#", "#..#", "#..#", ".##."},
    /* 'V' */ {"#...#", "#...#", ".#.#.", ".#.#.", "..#.."},
    /* 'W' */ {"#...#", "#...#", "#.#.#", "##.##", "#...#"},
    /* 'X' */ {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},
    /* 'Y' */ {"#...#", ".#.#.", "..#..", "..#..", "..#.."},
    /* 'Z' */ {"####", "..#.", ".#..", "#...", "####"},
    /* '[' */ {"##", "#.", "#.", "#.", "##"},
    /* '\\' */ {"#....", ".#...", "..#..", "...#.", "....#"},
    /* ']' */ {"##", ".#", ".#", ".#", "##"},
    /* '^' */ {".#.", "#.#", "...", "...", "..."},
    /* '_' */ {"...", "...", "...", "...", "###"},
    /* '`' */ {"#..", ".#.", "...", "...", "..."},
    /* '{' */ {".##", ".#.", "#..", ".#.", ".##"},
    /* '|' */ {"#", "#", "#", "#", "#"},
    /* '}' */ {"##.", ".#.", "..#", ".#.", "##."},
    /* '~' */ {"....", ".#.#", "#.#.", "....", "...."},
    /* DEL */ {"###", "###", "###", "###", "###"},
};
// 0x61 - 0x20 = 65 shapes come before the lower-case gap, so the shape of '{' has index 65.
constexpr int glyphShapesBeforeLetters = 0x61 - firstCharacter;

// Maps a glyph index to its shape, closing the gap that the lower-case letters leave in the table.
// 'a' (index 65) takes row 33, the shape of 'A'; '}' takes row 65 + 2 = 67. The index must lie in
// 0 to glyphCount - 1.
const char* const* glyphShape(int g)
{
    int c = g + firstCharacter;
    if (c >= 'a' && c <= 'z') return GLYPH_ROWS[c - 'a' + 'A' - firstCharacter];
    if (c > 'z') return GLYPH_ROWS[glyphShapesBeforeLetters + (c - '{')];
    return GLYPH_ROWS[g];
}

}  // namespace

// Packs the glyphs of a row side by side with one blank column after each, starting again at 0 for
// the next row. In the first row the space is 3 wide, so '!' starts at 4 and '"' at 6.
void buildGlyphOffsets()
{
    for (int row = 0; row < glyphCount / glyphsPerRow; ++row) {
        uint32_t x = 0;
        for (int i = 0; i < glyphsPerRow; ++i) {
            int g = row * glyphsPerRow + i;
            glyphOffsets[g] = x;
            x += glyphWidths[g] + 1;
        }
    }
}

void buildFontBitmap()
{
    // The offsets place the ink below, so they have to be ready first.
    buildGlyphOffsets();
    // Without this fill the zero-initialised bitmap would read as ink everywhere, as fontInk is 0.
    std::memset(fontBitmap, fontBackground, sizeof fontBitmap);
    for (int g = 0; g < glyphCount; ++g) {
        const char* const* shape = glyphShape(g);
        // 'A' has index 33, so it lies in the second row at y 24 + 8 = 32. The third row starts at
        // 40 and its five lines end exactly at fontHeight, 45.
        int top = glyphRowTop + glyphRowPitch * (g / glyphsPerRow);
        for (int y = 0; y < glyphHeight; ++y)
            for (uint32_t x = 0; x < glyphWidths[g]; ++x)
                if (shape[y][x] == '#') fontBitmap[top + y][glyphOffsets[g] + x] = fontInk;
    }
}

// The caller must supply fontHeight rows of at least fontWidth pixels at this depth, with pitch as
// the distance in bytes between rows.
void fillFontPixels(uint8_t* pixels, int32_t pitch, uint32_t depth)
{
    if (depth != 16 && depth != 24 && depth != 32) return;
    uint32_t bytes = depth / 8;
    for (int y = 0; y < fontHeight; ++y) {
        // Steps by pitch and not by fontWidth * bytes, because a surface's rows can be padded.
        uint8_t* row = pixels + static_cast<intptr_t>(pitch) * y;
        for (int x = 0; x < fontWidth; ++x) {
            uint8_t* pixel = row + x * bytes;
            bool ink = fontBitmap[y][x] == fontInk;
            // All bits set is white in both 16-bit layouts as well as in 24 and 32 bits, so no
            // colour masks are needed. The zero background matches the colour key the display host
            // sets, which leaves it transparent.
            std::memset(pixel, ink ? 0xFF : 0x00, bytes);
            if (ink && depth == 32) pixel[3] = 0;
        }
    }
}

// Keeps a pen at the top left of the next glyph. 'A' at (10, 20) copies (5, 32)-(9, 37) to (10,
// 20)-(14, 25) and leaves the pen at x 15. The text must end in a zero byte; an empty one makes no
// calls.
void layoutText(const char* text, int32_t x, int32_t y, GlyphBlitter blit, void* context)
{
    int32_t penX = x;
    int32_t penY = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            // Back to the starting x, so later lines align with the first.
            penX = x;
            penY += textLinePitch;
            continue;
        }
        // Other bytes are skipped without moving the pen; they would index outside the 96 glyphs.
        if (*p < firstCharacter || *p > 0x7F) continue;
        int g = *p - firstCharacter;
        int32_t width = static_cast<int32_t>(glyphWidths[g]);
        int32_t srcX = static_cast<int32_t>(glyphOffsets[g]);
        int32_t srcY = glyphRowTop + glyphRowPitch * (g / glyphsPerRow);
        GlyphBlit b{srcX, srcY, srcX + width, srcY + glyphHeight, penX, penY, penX + width, penY + glyphHeight};
        blit(b, context);
        // The extra pixel is the gap between letters.
        penX += width + 1;
    }
}
