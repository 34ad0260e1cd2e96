#pragma once

#include <cstdint>

namespace Zest
{

// The display's pixel format; base class of the display back ends.
class NativeDisplay
{
public:
    virtual ~NativeDisplay() = default;

    // Stores the masks and derives each channel's shift (lowest set bit) and width.
    void SetPixelFormat(int32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    int32_t mBitCount = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int32_t mRedWidth = 0;
    int32_t mGreenWidth = 0;
    int32_t mBlueWidth = 0;
    int32_t mRedShift = 0;
    int32_t mGreenShift = 0;
    int32_t mBlueShift = 0;
};

} // namespace Zest
