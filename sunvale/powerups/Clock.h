#pragma once

#include "sunvale/powerups/PowerUpObject.h"

namespace tavok::sunvale
{

// The power-up that slows every pest on the field for a while.
class Clock final : public PowerUpObject
{
public:
    explicit Clock(Farm* farm);

    // Ends the slowing once its time has run out.
    void on_calculate(float seconds) override;

    float slow_k() const { return slow_k_; }
    float slow_time_left() const { return slow_time_left_; }

protected:
    void load_level_values() override;
    void act(const math::Point2<int>& point) override;

private:
    void reload_bug_animations();

    float slow_k_ = 1.0f;
    float slow_time_left_ = 0.0f;
    float max_activete_time_ = 1.0f;
};

} // namespace tavok::sunvale
