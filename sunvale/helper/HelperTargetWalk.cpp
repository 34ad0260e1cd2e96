/*
 * Picks random cells until one is free and makes a single path to it; if no try succeeds, the path
 * stays empty and the job is finished at once.
 */
#include "sunvale/helper/HelperTargetWalk.h"

#include "sunvale/farm/Farm.h"
#include "tavok/random/Random.h"

namespace tavok::sunvale
{

namespace
{
constexpr int helper_walk_tries = 20;
} // namespace

HelperTargetWalk::HelperTargetWalk(Farm* farm, const WayMap::NodeIndex& start)
{
    const WayMap& map = farm->way_map();
    // The test for an empty map keeps the remainders below from dividing by zero.
    for (int i = 0; i < helper_walk_tries && !map.empty(); ++i)
    {
        const WayMap::NodeIndex goal{tavok::rand() % map.columns(), tavok::rand() % map.rows()};
        if (map.is_free(goal.column, goal.row))
        {
            find_path(path_, map, start, goal);
            return;
        }
    }
}

} // namespace tavok::sunvale
