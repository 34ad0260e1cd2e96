/*
 * Halving the bits as an integer halves the exponent, so the subtraction lands near 1 / sqrt(x); x
 * must be positive.
 */
#include "tavok/math/FastInverseSqrt.h"

#include <bit>
#include <cstdint>

namespace tavok::math
{

float fast_inverse_sqrt(float x)
{
    const int32_t bits = 0x5F3759DF - (std::bit_cast<int32_t>(x) >> 1);
    const float y = std::bit_cast<float>(bits);
    return y * (1.5f - x * 0.4999f * y * y);
}

} // namespace tavok::math
