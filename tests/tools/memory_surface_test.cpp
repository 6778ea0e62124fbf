// The memory surface: its colour fill, whatever the depth and the pixel value, sets exactly the
// clipped rectangle and leaves the row padding and guards alone; its row read gives what its
// pixel reads give.
#include <gtest/gtest.h>

#include <vector>

#include "tools/headless/memory_surface.h"

namespace {

struct FillCase {
    int32_t left, top, right, bottom;
    uint32_t pixel;
};
// Pixels whose bytes are all alike and pixels that are not; rectangles whole, partial, clipped
// at every edge, and empty.
const FillCase FILLS[] = {
    {0, 0, 320, 240, 0x00000000},
    {0, 0, 320, 240, 0x00123456},
    {32, 8, 288, 232, 0x00E0E0E0},
    {32, 8, 288, 232, 0x00E00020},
    {0, 0, 320, 8, 0x00FFFFFF},
    {0, 8, 320, 232, 0x00E00020},
    {-3, 100, 330, 101, 0x00000040},
    {1, 3, 2, 4, 0x00ABCDEF},
    {-5, -7, 10, 12, 0x00808080},
    {300, 230, 400, 300, 0x00102030},
    {10, 10, 10, 20, 0x00445566},
    {50, 60, 40, 70, 0x00445566},
};

// The pixel as the surface stores it: 16 bits keep the low half, 24 and 32 bits the low 24.
uint32_t stored(uint32_t depth, uint32_t pixel)
{
    return depth == 16 ? pixel & 0xFFFF : depth == 24 ? pixel & 0xFFFFFF : pixel;
}

// Rows without padding, where full-width rows follow one another and are filled as one run;
// row padding and guards that keep rows on 32-bit boundaries; and odd ones that do not (the fill
// stores whole 32-bit patterns only where rows start and end on such boundaries).
struct Layout {
    uint32_t rowPadding, guardBytes;
};
const Layout LAYOUTS[] = {{0, 8}, {0, 1}, {12, 64}, {1, 3}, {2, 2}};

TEST(MemorySurfaceFill, FillsExactlyTheClippedRectangle)
{
    for (const Layout& layout : LAYOUTS)
        for (uint32_t depth : {16u, 24u, 32u})
            for (const FillCase& f : FILLS) {
                SCOPED_TRACE(::testing::Message() << "layout " << layout.rowPadding << "/" << layout.guardBytes
                                                  << " depth " << depth << " fill " << f.left << "," << f.top << "-"
                                                  << f.right << "," << f.bottom << " pixel " << std::hex << f.pixel);
                MemorySurface s;
                ASSERT_TRUE(memorySurfaceInit(s, depth, layout.rowPadding, layout.guardBytes));
                // A first fill over everything with another value, so that the second fill's rows
                // must each be written.
                s.surface.colorFill(s.surface.context, 0, 0, 320, 240, 0x00010203);
                s.surface.colorFill(s.surface.context, f.left, f.top, f.right, f.bottom, f.pixel);
                for (int y = 0; y < renderTargetHeight; ++y)
                    for (int x = 0; x < renderTargetWidth; ++x) {
                        const bool inside = x >= f.left && x < f.right && y >= f.top && y < f.bottom;
                        ASSERT_EQ(memorySurfacePixel(s, x, y), stored(depth, inside ? f.pixel : 0x00010203))
                            << x << ", " << y;
                    }
                EXPECT_TRUE(memorySurfaceGuardsIntact(s));
                EXPECT_EQ(s.fillCount, 2u);
            }
}

}  // namespace

// A row read gives what the pixel reads give, in every depth and 16-bit format, and reads past
// the surface give 0 as the pixel reads do.
TEST(MemorySurfaceRead, ARowReadsAsItsPixels)
{
    for (uint32_t depth : {16u, 24u, 32u}) {
        MemorySurface s;
        ASSERT_TRUE(memorySurfaceInit(s, depth, 12, 64));
        uint32_t seed = 24;
        for (int y = 0; y < renderTargetHeight; ++y)
            for (uint32_t i = 0; i < renderTargetWidth * s.bytesPerPixel; ++i) {
                seed = seed * 1103515245u + 12345u;
                s.pixels[static_cast<size_t>(y) * s.pitch + i] = static_cast<uint8_t>(seed >> 16);
            }
        for (uint32_t highColor = 0; highColor < 2; ++highColor)
            for (int y : {-1, 0, 8, 131, 239, 240}) {
                SCOPED_TRACE(::testing::Message() << "depth " << depth << " format " << highColor << " row " << y);
                std::vector<uint32_t> row(renderTargetWidth + 2, 0xDEADBEEF);
                memorySurfaceRgbRow(s, y, renderTargetWidth + 1, highColor, row.data());
                for (int x = 0; x <= renderTargetWidth; ++x) {
                    ASSERT_EQ(row[static_cast<size_t>(x)], memorySurfaceRgb(s, x, y, highColor)) << x;
                }
                EXPECT_EQ(row[renderTargetWidth + 1], 0xDEADBEEFu) << "nothing past count is written";
                if (y >= 0 && y < renderTargetHeight) {
                    EXPECT_NE(row[5], 0u) << "the row holds the random pixels";
                }
            }
    }
}
