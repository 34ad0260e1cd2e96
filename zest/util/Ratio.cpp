#include "zest/util/Ratio.h"

namespace Zest
{

void Ratio::Set(int32_t numerator, int32_t denominator)
{
    // Euclid with C remainders, so the divisor may come out negative and flip both signs.
    int64_t a = numerator;
    int64_t b = denominator;
    while (b != 0)
    {
        const int64_t r = a % b;
        a = b;
        b = r;
    }
    if (a == 0)
    {
        // Both zero: there is no divisor; keep the values rather than divide by zero.
        mNumerator = numerator;
        mDenominator = denominator;
        return;
    }
    mNumerator = static_cast<int32_t>(numerator / a);
    mDenominator = static_cast<int32_t>(denominator / a);
}

} // namespace Zest
