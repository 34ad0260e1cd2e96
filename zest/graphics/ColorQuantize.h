#pragma once

#include <cstdint>

namespace Zest
{

// Builds a colour table (distinct colours in order of first appearance) and one index per
// pixel; returns the number of colours, or -1 when there are more than 256 distinct ARGB
// values (the outputs are then partial).
int QuantizeTo256Colors(const uint32_t* bits, int width, int height, uint8_t* indices, uint32_t* table);

} // namespace Zest
