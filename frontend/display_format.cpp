// The display host's pure choices: the 16-bit layout and the window's outer size.
#include "frontend/display_format.h"

namespace {

// Plain arithmetic on the caller's values, with no state kept between calls: a layout needs an
// exact match of the masks, and sizes come from differences and whole multiples.
constexpr uint32_t red555 = 0x7C00, green555 = 0x03E0, blue555 = 0x001F;
constexpr uint32_t red565 = 0xF800, green565 = 0x07E0, blue565 = 0x001F;
constexpr int pictureWidth = 320;
constexpr int pictureHeight = 224;

}  // namespace

uint32_t highColorModeForMasks(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                               uint32_t menuChoice)
{
    if (bitCount != 16) return menuChoice;
    // Blue is the same in both layouts, so red and green decide.
    if (redMask == red565 && greenMask == green565 && blueMask == blue565) return highColor565;
    if (redMask == red555 && greenMask == green555 && blueMask == blue555) return highColor555;
    return menuChoice;
}

// An outer 336 x 263 around a client 320 x 224, with 640 x 448 wanted, gives 656 x 487.
void windowSizeForClient(int outerWidth, int outerHeight, int clientWidth, int clientHeight, int wantWidth,
                         int wantHeight, int* newWidth, int* newHeight)
{
    *newWidth = outerWidth + (wantWidth - clientWidth);
    *newHeight = outerHeight + (wantHeight - clientHeight);
}

void pictureClientSize(uint32_t screenSize, int* width, int* height)
{
    int scale = screenSize >= 1 && screenSize <= 4 ? static_cast<int>(screenSize) : 1;
    *width = pictureWidth * scale;
    *height = pictureHeight * scale;
}
