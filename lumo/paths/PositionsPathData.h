#pragma once

#include "tavok/math/Point2.h"

#include <vector>

namespace tavok::lumo
{

// The points of a path and the size of the image it was read from (0 when built by hand).
struct PositionsPathData
{
    std::vector<math::Point2<int>> positions;
    int width = 0;
    int height = 0;
};

} // namespace tavok::lumo
