#pragma once

#include "zest/graphics/Rect.h"

#include <algorithm>
#include <cstdint>

namespace Zest
{

// The smallest rectangle of cell holding every pixel whose alpha is not 0, as pixelAt(y, x)
// reads them; empty, at the cell's corner, when none is.
template <class PixelAt> Rect GlyphInk(const Rect& cell, PixelAt pixelAt)
{
    int left = cell.mX + cell.mWidth, right = cell.mX - 1, top = cell.mY + cell.mHeight, bottom = cell.mY - 1;
    for (int y = cell.mY; y < cell.mY + cell.mHeight; ++y)
        for (int x = cell.mX; x < cell.mX + cell.mWidth; ++x)
            if (static_cast<uint32_t>(pixelAt(y, x)) >> 24)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return Rect(cell.mX, cell.mY, 0, 0);
    return Rect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace Zest
