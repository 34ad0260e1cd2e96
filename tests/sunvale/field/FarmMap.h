#pragma once

#include "sunvale/field/WayMap.h"

namespace tavok::sunvale::field_test
{

// The grid of a farm field: 800 x 600 pixels in cells of 25 x 15.
inline WayMap farm_map()
{
    WayMap map;
    map.init(800, 600, 25, 15);
    return map;
}

} // namespace tavok::sunvale::field_test
