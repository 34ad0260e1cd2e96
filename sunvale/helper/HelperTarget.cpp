/*
 * Shared steps of the helper's jobs: finding a path to a cell that may be taken, fetching an icon
 * and reading a skill's factor.
 */
#include "sunvale/helper/HelperTarget.h"

#include "sunvale/farm/FreeCells.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/plants/PlantField.h"

namespace tavok::sunvale
{

bool path_to_goal(NodePath& path, const WayMap& map, const WayMap::NodeIndex& start,
                  const WayMap::NodeIndex& goal)
{
    // Cleared first, so that the early return below leaves no old path to walk.
    path.clear();
    WayMap::NodeIndex free_goal;
    if (!find_nearest_free_cell(&map, goal, 3, free_goal))
        return false;
    return find_path(path, map, start, free_goal);
}

Zest::Image* helper_icon(const std::string& path)
{
    return ResourceManager::instance()->get_image("helper", path);
}

float helper_skill_value(PlantField* farm, const std::string& skill)
{
    const Game* game = farm->game();
    // The neutral 1.0 lets callers multiply by the result without checking for a game.
    return game ? game->skills().value(skill) : 1.0f;
}

} // namespace tavok::sunvale
