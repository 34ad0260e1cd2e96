/*
 * Reduces each channel mask to a shift and a width: 0xF800 gives shift 11 and width 5.
 */
#include "zest/graphics/NativeDisplay.h"

namespace Zest
{

namespace
{

int32_t LowestBit(uint32_t mask)
{
    for (int32_t i = 0; i < 32; ++i)
        if (mask & (1u << i))
            return i;
    // A zero mask ends here with shift 0, and BitWidth then gives it width 0.
    return 0;
}

// Measures up to the highest set bit, so gaps count: 0x5 at shift 0 gives 3.
int32_t BitWidth(uint32_t mask, int32_t shift)
{
    int32_t width = 0;
    for (int32_t i = 0; shift + i < 32; ++i)
        if ((mask >> (shift + i)) != 0)
            width = i + 1;
    return width;
}

} // namespace

void NativeDisplay::SetPixelFormat(int32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    mBitCount = bitCount;
    mRedMask = redMask;
    mGreenMask = greenMask;
    mBlueMask = blueMask;
    mRedShift = LowestBit(redMask);
    mGreenShift = LowestBit(greenMask);
    mBlueShift = LowestBit(blueMask);
    mRedWidth = BitWidth(redMask, mRedShift);
    mGreenWidth = BitWidth(greenMask, mGreenShift);
    mBlueWidth = BitWidth(blueMask, mBlueShift);
}

} // namespace Zest
