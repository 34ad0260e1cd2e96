#pragma once

#include "tavok/math/Point2.h"

#include <cstdint>
#include <functional>

namespace tavok::lumo
{

// One non-empty pixel of a path image: its whole 32-bit value and where it lies.
struct PathPixel
{
    uint32_t value = 0;
    math::Point2<int> position;
};

// True when the first pixel comes before the second on the path.
using PathPixelOrder = std::function<bool(const PathPixel&, const PathPixel&)>;

// The default order: rising pixel values, compared unsigned.
inline bool rising_value(const PathPixel& a, const PathPixel& b)
{
    return a.value < b.value;
}

} // namespace tavok::lumo
