#pragma once

#include "sunvale/powerups/PowerUpObject.h"

#include <string>

namespace tavok::sunvale
{

// The power-up that calls extra pests onto the field, one a second, each with a richer prize.
class Horn final : public PowerUpObject
{
public:
    explicit Horn(Farm* farm);

    // Calls the next pest once a second while calls are pending.
    void on_calculate(float seconds) override;

    int bugs_to_call() const { return bugs_to_call_; }
    float call_timer() const { return call_timer_; }
    const std::string& bugs() const { return bugs_; }

protected:
    void load_level_values() override;
    void act(const math::Point2<int>& point) override;
    void on_reset() override { bugs_to_call_ = 0; }

private:
    std::string bugs_;
    int min_bugs_ = 0;
    int max_bugs_ = 0;
    float prize_k_ = 0.0f;
    int bugs_to_call_ = 0;
    float call_timer_ = 1.0f;
};

} // namespace tavok::sunvale
