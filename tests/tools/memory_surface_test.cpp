// The memory surface's colour fill: whatever the depth and the pixel value, exactly the clipped
// rectangle takes the pixel, and the row padding and guards keep theirs.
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

TEST(MemorySurfaceFill, FillsExactlyTheClippedRectangle)
{
    for (uint32_t depth : {16u, 24u, 32u})
        for (const FillCase& f : FILLS) {
            SCOPED_TRACE(::testing::Message() << "depth " << depth << " fill " << f.left << "," << f.top << "-"
                                              << f.right << "," << f.bottom << " pixel " << std::hex << f.pixel);
            MemorySurface s;
            ASSERT_TRUE(memorySurfaceInit(s, depth, 12, 64));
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
