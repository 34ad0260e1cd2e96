#pragma once

#include "tavok/math/Vector2.h"

#include <cstdint>
#include <memory>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

// The helper's tunable values of "root/common/helper", each bound to its property so that an
// edit made while the game runs reaches the helper at once.
class HelperSettings
{
public:
    HelperSettings();
    ~HelperSettings();
    HelperSettings(const HelperSettings&) = delete;
    HelperSettings& operator=(const HelperSettings&) = delete;

    // Field units a second at speed factor 1.
    int speed() const { return speed_; }
    // Of the square of cells the helper holds on the grid.
    int radius() const { return radius_; }
    float attack() const { return attack_; }
    float attack_period() const { return attack_period_; }
    float attack_range() const { return attack_range_; }
    // A kind of work's weight at skill level 0, and what each level adds.
    float start_skill_prob() const { return start_skill_prob_; }
    float per_level_skill_prob() const { return per_level_skill_prob_; }
    // Where the target's icon is drawn, from the helper's position.
    const math::Vector2<int>& icon_offset() const { return icon_offset_; }
    int click_radius() const { return click_radius_; }
    // The range of a refilled hunger, seconds.
    int hunger_min() const { return hunger_min_; }
    int hunger_max() const { return hunger_max_; }

private:
    int32_t speed_ = 100;
    int32_t radius_ = 25;
    float attack_ = 1.0f;
    float attack_period_ = 0.5f;
    float attack_range_ = 75.0f;
    float start_skill_prob_ = 0.1f;
    float per_level_skill_prob_ = 0.1f;
    math::Vector2<int> icon_offset_{3, -47};
    int32_t click_radius_ = 25;
    int32_t hunger_min_ = 25;
    int32_t hunger_max_ = 70;
    std::unique_ptr<lumo::LumoPropertyHolder> holder_;
};

} // namespace tavok::sunvale
