/*
 * Fills the helper's tunable values from one property holder and keeps them tied to it. Each
 * property is requested with the member's initial value from the header and an updater aimed at
 * that same member, so a later edit is written straight into the field that the getters return.
 */
#include "sunvale/helper/HelperSettings.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "tavok/properties/ValueUpdater.h"

namespace tavok::sunvale
{

// The updaters keep the addresses of the members, which is why the object can be neither copied
// nor moved.
HelperSettings::HelperSettings()
    : holder_(std::make_unique<lumo::LumoPropertyHolder>("root/common/helper", true))
{
    using properties::make_value_updater;
    lumo::LumoPropertyHolder& p = *holder_;
    speed_ = p.get_int("speed", speed_, make_value_updater(&speed_));
    radius_ = p.get_int("radius", radius_, make_value_updater(&radius_));
    attack_ = p.get_float("attack", attack_, make_value_updater(&attack_));
    attack_period_ = p.get_float("attack_period", attack_period_, make_value_updater(&attack_period_));
    attack_range_ = p.get_float("attack_range", attack_range_, make_value_updater(&attack_range_));
    start_skill_prob_ =
        p.get_float("start_skill_prob", start_skill_prob_, make_value_updater(&start_skill_prob_));
    per_level_skill_prob_ = p.get_float("per_level_skill_prob", per_level_skill_prob_,
                                        make_value_updater(&per_level_skill_prob_));
    icon_offset_ = p.get_vector("icon_offset", icon_offset_, make_value_updater(&icon_offset_));
    click_radius_ = p.get_int("click_radius", click_radius_, make_value_updater(&click_radius_));
    hunger_min_ = p.get_int("hunger_min", hunger_min_, make_value_updater(&hunger_min_));
    hunger_max_ = p.get_int("hunger_max", hunger_max_, make_value_updater(&hunger_max_));
}

// Defined here because deleting the holder needs its full type, which the header only declares.
// The holder is the last member, so it goes first, before the values its updaters point to.
HelperSettings::~HelperSettings() = default;

} // namespace tavok::sunvale
