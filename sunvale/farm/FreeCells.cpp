/*
 * Finds free cells of the way map around a given cell in two independent ways. The first gathers
 * the cells of a 7 by 7 square that have enough room and picks one at random. The second steps
 * outward in fixed directions and takes the first free cell, so the same map gives the same
 * answer. Neither changes the map, and both tell the caller when nothing was found.
 */
#include "sunvale/farm/FreeCells.h"

#include "tavok/random/Random.h"

#include <array>
#include <vector>

namespace tavok::sunvale
{

std::optional<WayMap::NodeIndex> free_cell_near(const WayMap& map, const math::Point2<int>& point, int radius)
{
    const WayMap::NodeIndex centre = map.node_at(point.x(), point.y());
    std::vector<WayMap::NodeIndex> candidates;
    for (int column = centre.column - 3; column <= centre.column + 3; ++column)
        for (int row = centre.row - 3; row <= centre.row + 3; ++row)
            if (map.is_area_free(column, row, radius))
                candidates.push_back({column, row});
    while (!candidates.empty())
    {
        // The loop condition keeps the list non-empty here, so the remainder never divides by
        // zero.
        const auto k = static_cast<std::size_t>(tavok::rand()) % candidates.size();
        const WayMap::NodeIndex cell = candidates[k];
        if (map.is_area_free(cell.column, cell.row, radius))
            return cell;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return std::nullopt;
}

bool find_nearest_free_cell(const WayMap* map, const WayMap::NodeIndex& cell, int limit,
                            WayMap::NodeIndex& out)
{
    for (int i = 0; i <= limit; ++i)
    {
        // At i = 0 all eight entries are the cell itself, so a free starting cell wins at once.
        // From 2 on, only the eight directions are tried: two columns and one row away is not
        // looked at.
        const std::array<WayMap::NodeIndex, 8> ring{{{cell.column, cell.row + i},
                                                     {cell.column - i, cell.row},
                                                     {cell.column + i, cell.row},
                                                     {cell.column, cell.row - i},
                                                     {cell.column - i, cell.row + i},
                                                     {cell.column + i, cell.row + i},
                                                     {cell.column - i, cell.row - i},
                                                     {cell.column + i, cell.row - i}}};
        for (const WayMap::NodeIndex& candidate : ring)
            if (map->is_free(candidate.column, candidate.row))
            {
                out = candidate;
                return true;
            }
    }
    return false;
}

} // namespace tavok::sunvale
