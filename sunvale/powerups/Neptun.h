#pragma once

#include "sunvale/powerups/PowerUpObject.h"

namespace tavok::sunvale
{

// The power-up that wounds every pest on the field at once, never killing one, and makes each
// wounded pest's prize richer.
class Neptun final : public PowerUpObject
{
public:
    explicit Neptun(Farm* farm);

    int min_damage() const { return min_damage_; }
    int max_damage() const { return max_damage_; }
    float prize_k() const { return prize_k_; }

protected:
    void load_level_values() override;
    void act(const math::Point2<int>& point) override;

private:
    int min_damage_ = 0;
    int max_damage_ = 0;
    float prize_k_ = 1.0f;
};

} // namespace tavok::sunvale
