#pragma once

namespace tavok::math
{

// Below low gives low, otherwise above high gives high (so low wins when low > high).
inline void clamp(int& v, int low, int high)
{
    if (v < low)
        v = low;
    else if (v > high)
        v = high;
}

} // namespace tavok::math
