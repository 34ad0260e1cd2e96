/*
 * Waters the plant on one ridge once the helper has walked there. Whether there is work left is
 * asked of the ridge each time, so a plant that was removed or watered meanwhile ends the job.
 */
#include "sunvale/helper/HelperTargetPourVegetation.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

namespace tavok::sunvale
{

HelperTargetPourVegetation::HelperTargetPourVegetation(Farm* farm, const WayMap::NodeIndex& start,
                                                       std::shared_ptr<Ridge> ridge)
    : farm_(farm), ridge_(std::move(ridge)), icon_(helper_icon("data/bugs/helper/pour_icon"))
{
    const WayMap& map = farm_->way_map();
    const math::Point2<int>& goal = ridge_->position();
    path_found_ = path_to_goal(path_, map, start, map.node_at(goal.x(), goal.y()));
}

void HelperTargetPourVegetation::update(float)
{
    // The finished test also guarantees that the ridge holds a plant, so the call below needs no
    // check of its own.
    if (path_.empty() && !is_finished())
        ridge_->vegetation()->pour(false);
}

bool HelperTargetPourVegetation::is_finished() const
{
    // The order matters: an empty ridge has to be ruled out before its plant is asked.
    return !(path_found_ && ridge_->vegetation() && ridge_->vegetation()->is_hungry());
}

float HelperTargetPourVegetation::speed_factor() const
{
    return helper_skill_value(farm_, "helper_pour_speed");
}

} // namespace tavok::sunvale
