/*
 * Stamps one mask onto each cel of an image by taking the mask coordinates modulo the cel size.
 */
#include "zest/resource/AlphaMerge.h"

#include <cstddef>

namespace Zest
{

void MergeAlphaCels(uint32_t* bits, int width, int height, int rows, int cols, const uint32_t* mask)
{
    // Integer division drops the remainder: width 10 with 3 columns gives cels 3 wide, and column
    // 9 is not visited.
    const int celWidth = width / cols;
    const int celHeight = height / rows;
    for (int y = 0; y < celHeight * rows; ++y)
    {
        uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(width);
        const uint32_t* maskRow = mask + static_cast<size_t>(y % celHeight) * static_cast<size_t>(celWidth);
        for (int x = 0; x < celWidth * cols; ++x)
            row[x] = (maskRow[x % celWidth] & 0xFF) << 24 | (row[x] & 0xFFFFFF);
    }
}

} // namespace Zest
