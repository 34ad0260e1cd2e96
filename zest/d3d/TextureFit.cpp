/*
 * Picks texture sides for image spans. FitTextureSize sizes each side through FitSide, raises it
 * to the device minimum and then doubles the shorter side until the aspect ratio fits. Sides come
 * from a table built on the first lookup, or from the next power of two for edges and flag 1.
 * Sizes depend on what gTextureLimits holds at the time of the call.
 */
#include "zest/d3d/TextureFit.h"

#include <array>

namespace Zest
{

TextureLimits gTextureLimits;

namespace
{
constexpr int kFitTableSize = 2048;
// A side that a power of two covers with at most this many spare pixels takes it whole.
constexpr int kMaxSpare = 64;

std::array<int32_t, kFitTableSize> BuildFitTable()
{
    std::array<int32_t, kFitTableSize> table{};
    int p = 1;
    for (int n = 0; n < kFitTableSize; ++n)
    {
        if (n > p)
            p *= 2;
        if (p - n <= kMaxSpare)
        {
            table[n] = p;
            continue;
        }
        // Halve until the remainder is under 64 pixels or a power of two, so the edge tile wastes
        // little. A side of 400 tries 256 (remainder 144), then takes 128 (remainder 16).
        int d = p / 2;
        while (n % d >= kMaxSpare && !IsPowerOfTwo(n % d))
            d /= 2;
        table[n] = d;
    }
    return table;
}

int FitSide(int n, int max, bool powerOfTwo)
{
    if (n >= max)
        return max;
    return powerOfTwo ? NextPowerOfTwo(n) : FitSizeTableEntry(n);
}
} // namespace

int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int FitSizeTableEntry(int n)
{
    static const std::array<int32_t, kFitTableSize> gFitSizeTable = BuildFitTable();
    if (n < 0)
        return gFitSizeTable[0];
    return n < kFitTableSize ? gFitSizeTable[n] : NextPowerOfTwo(n);
}

void FitTextureSize(int& w, int& h, bool edge, uint32_t flags)
{
    const TextureLimits& l = gTextureLimits;
    const bool powerOfTwo = edge || (flags & 1) != 0;
    w = FitSide(w, l.mMaxWidth, powerOfTwo);
    h = FitSide(h, l.mMaxHeight, powerOfTwo);
    w = w < l.mMinWidth ? l.mMinWidth : w;
    h = h < l.mMinHeight ? l.mMinHeight : h;
    // Widening stays bounded: the aspect ratio is at least 1.
    const int64_t ratio = l.mMaxAspectRatio < 1 ? 1 : l.mMaxAspectRatio;
    if (w > h)
        while (w > ratio * h)
            h *= 2;
    else if (h > w)
        while (h > ratio * w)
            w *= 2;
}

} // namespace Zest
