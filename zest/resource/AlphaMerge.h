#pragma once

#include <cstdint>

namespace Zest
{

// Sets the alpha of every cel of an image laid out as rows x cols cels, each (width / cols) x
// (height / rows) pixels, from the low byte of the mask pixel at the same place in the cel.
// Colours stay; pixels right of or below the last whole cel keep their alpha. rows and cols are
// at least 1 and the mask holds one cel.
void MergeAlphaCels(uint32_t* bits, int width, int height, int rows, int cols, const uint32_t* mask);

} // namespace Zest
