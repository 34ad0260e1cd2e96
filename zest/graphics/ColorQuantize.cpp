#include "zest/graphics/ColorQuantize.h"

#include <cstddef>

namespace Zest
{

bool QuantizeTo256Colors(const uint32_t* bits, int width, int height, uint8_t* indices, uint32_t* table)
{
    const size_t n = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    if (n == 0)
        return true;

    // Distinct colours sorted by value, each with its table index.
    uint32_t sorted[256];
    uint8_t sortedIndex[256];
    int count = 1;
    sorted[0] = bits[0];
    sortedIndex[0] = 0;
    table[0] = bits[0];
    indices[0] = 0;

    for (size_t i = 1; i < n; ++i)
    {
        const uint32_t c = bits[i];
        int lo = 0;
        int hi = count - 1;
        bool found = false;
        while (lo <= hi)
        {
            const int mid = (lo + hi) / 2;
            if (c < sorted[mid])
                hi = mid - 1;
            else if (c > sorted[mid])
                lo = mid + 1;
            else
            {
                indices[i] = sortedIndex[mid];
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (count == 256)
            return false;
        int pos = lo;
        if (pos < count && c > sorted[pos])
            ++pos;
        for (int k = count; k > pos; --k)
        {
            sorted[k] = sorted[k - 1];
            sortedIndex[k] = sortedIndex[k - 1];
        }
        sorted[pos] = c;
        sortedIndex[pos] = static_cast<uint8_t>(count);
        table[count] = c;
        indices[i] = static_cast<uint8_t>(count);
        ++count;
    }
    return true;
}

} // namespace Zest
