/*
 * Slows the farm's bugs by setting one speed factor on the farm and counting down the time it
 * holds. act sets the factor and starts the countdown; on_calculate takes off the seconds passed
 * and puts the factor back to 1 when none are left. The factor has to be set before the animations
 * are reloaded, because the reload is what brings it to bugs already there.
 */
#include "sunvale/powerups/Clock.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/pests/Bug.h"

namespace tavok::sunvale
{

Clock::Clock(Farm* farm) : PowerUpObject(farm, "clock") {}

void Clock::load_level_values()
{
    lumo::LumoPropertyHolder* level = level_properties();
    if (!level)
        return;
    bind_value<float>(*level, "slow_k", 1.0f, [this](const float& value) { slow_k_ = value; });
    bind_value<float>(*level, "max_activete_time", 1.0f,
                      [this](const float& value) { max_activete_time_ = value; });
}

void Clock::reload_bug_animations()
{
    // The pests already on the field take the new speed factor.
    for (const std::shared_ptr<FarmPest>& pest : farm()->bugs())
        if (Bug* bug = pest->as_bug())
            bug->load_animations();
}

void Clock::act(const math::Point2<int>& /*point*/)
{
    if (!farm())
        return;
    farm()->set_bug_speed_factor(slow_k_);
    // A second use during the slowing restarts the time and adds nothing: with 10 seconds set and
    // 4 left, it goes back to 10.
    slow_time_left_ = max_activete_time_;
    reload_bug_animations();
}

void Clock::on_calculate(float seconds)
{
    slow_time_left_ -= seconds;
    // At a factor of 1 there is nothing to undo, so the bugs are not reloaded on every step.
    if (!farm() || farm()->bug_speed_factor() == 1.0f)
        return;
    if (slow_time_left_ <= 0.0f)
    {
        slow_time_left_ = 0.0f;
        farm()->set_bug_speed_factor(1.0f);
        reload_bug_animations();
    }
}

} // namespace tavok::sunvale
