#pragma once

#include "sunvale/field/WayMap.h"
#include "tavok/math/Point2.h"

#include <optional>

namespace tavok::sunvale
{

// A cell for something dropped near a point: drawn at random among the cells within 3 columns
// and rows of the point's cell whose area of the radius is free. None when no such cell exists.
std::optional<WayMap::NodeIndex> free_cell_near(const WayMap& map, const math::Point2<int>& point,
                                                int radius);

// The first free cell at growing distance from the cell, up to the limit: at each distance the
// cell below, left, right, above, then the four diagonal corners. Out is left alone when none is.
bool find_nearest_free_cell(const WayMap* map, const WayMap::NodeIndex& cell, int limit,
                            WayMap::NodeIndex& out);

} // namespace tavok::sunvale
