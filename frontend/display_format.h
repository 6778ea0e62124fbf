// Choices the display host makes from what the display reports: the 16-bit pixel layout from the
// surface's colour masks, and the window's outer size from its measured client area.
#pragma once
#include <cstdint>

constexpr uint32_t highColor555 = 0;
constexpr uint32_t highColor565 = 1;

// The 16-bit layout (highColor555 or highColor565) that a surface of bitCount bits with these
// colour masks holds; the menu's choice where the surface does not say (not 16 bits, no masks,
// or masks of neither layout).
uint32_t highColorModeForMasks(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                               uint32_t menuChoice);

// The outer size that gives a client area of wantWidth x wantHeight, from the window's current
// outer and client sizes: the frame, caption and menu lines (however many) stay what they are.
void windowSizeForClient(int outerWidth, int outerHeight, int clientWidth, int clientHeight, int wantWidth,
                         int wantHeight, int* newWidth, int* newHeight);

// The client area the picture needs at screenSize (1-4; anything else counts as 1).
void pictureClientSize(uint32_t screenSize, int* width, int* height);
