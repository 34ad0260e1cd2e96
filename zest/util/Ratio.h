#pragma once

#include <cstdint>

namespace Zest
{

// A fraction kept in lowest terms, such as an aspect ratio (800 x 600 gives 4 : 3).
class Ratio
{
public:
    Ratio() = default;
    Ratio(int32_t numerator, int32_t denominator) { Set(numerator, denominator); }

    // Stores a / g and b / g with g the greatest common divisor; (0, 0) is kept as it is.
    void Set(int32_t numerator, int32_t denominator);

    int32_t mNumerator = 1;
    int32_t mDenominator = 1;
};

} // namespace Zest
