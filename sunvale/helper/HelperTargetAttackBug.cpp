/*
 * Chases a pest and strikes it whenever it is in range and the helper's cooldown has run out. The
 * constructor makes the first path; update makes a new one when the pest has strayed, then decides
 * on a strike. A failed search, like the pest's death or leaving, finishes the job.
 */
#include "sunvale/helper/HelperTargetAttackBug.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/motion/FieldPoints.h"

namespace tavok::sunvale
{

namespace
{

WayMap::NodeIndex attack_cell_at(const WayMap& map, const math::Vector2<float>& at)
{
    return map.node_at(truncate_coordinate(at.x()), truncate_coordinate(at.y()));
}

} // namespace

HelperTargetAttackBug::HelperTargetAttackBug(Farm* farm, Helper* helper, const WayMap::NodeIndex& start,
                                             std::shared_ptr<FarmPest> bug)
    : farm_(farm), helper_(helper), bug_(std::move(bug)), icon_(helper_icon("data/bugs/helper/attack_icon"))
{
    repath(start);
}

void HelperTargetAttackBug::repath(const WayMap::NodeIndex& start)
{
    const WayMap& map = farm_->way_map();
    path_failed_ = !path_to_goal(path_, map, start, attack_cell_at(map, bug_->position()));
    // Kept even when the search fails, so the next one waits until the pest has moved on again.
    bug_position_ = bug_->position();
}

void HelperTargetAttackBug::update(float)
{
    const WayMap& map = farm_->way_map();
    // Measured from where the pest stood at the last search, not at the last step, so slow moves
    // add up: three steps of 12 in one line make 36, which is over 30.
    if ((bug_->position() - bug_position_).length() > repath_distance)
    {
        // While walking, the new path begins at the cell the helper is already heading for; with
        // no path left it begins where the helper stands.
        const WayMap::NodeIndex start =
            path_.empty() ? attack_cell_at(map, helper_->position()) : path_.front();
        // Both give up their cells during the search, or their own reservations could block its
        // start and goal. They must be reserved again afterwards, whether or not a path was found.
        helper_->release_cells();
        bug_->release_cells();
        repath(start);
        bug_->reserve_cells();
        helper_->reserve_cells();
    }
    if ((bug_->position() - helper_->position()).length() <= helper_->attack_range() && !is_finished() &&
        helper_->is_attack_ready() && !bug_->is_leaving())
        strike();
}

void HelperTargetAttackBug::strike()
{
    const WayMap& map = farm_->way_map();
    const WayMap::NodeIndex from = attack_cell_at(map, helper_->position());
    const WayMap::NodeIndex to = attack_cell_at(map, bug_->position());
    // Within one cell there is no direction to take, so the helper keeps the one it has.
    if (!(from == to))
        helper_->set_direction(direction_between({from.column, from.row}, {to.column, to.row}));
    helper_->restart_attack_cooldown();
    bug_->hit(helper_->attack_damage() * helper_skill_value(farm_, "helper_attack"), 1.0f);
    Game* game = farm_->game();
    // Tested after the hit, so only a killing strike brings the event and the experience.
    if (bug_->is_dead() && game)
    {
        game->events().bug_killed(bug_->as_bug());
        game->add_experience(bug_->exp());
    }
}

bool HelperTargetAttackBug::is_finished() const
{
    return path_failed_ || bug_->is_dead() || bug_->is_leaving();
}

float HelperTargetAttackBug::speed_factor() const
{
    return helper_skill_value(farm_, "helper_attack_speed");
}

} // namespace tavok::sunvale
