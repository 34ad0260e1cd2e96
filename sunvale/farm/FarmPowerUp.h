#pragma once

#include "tavok/math/Point2.h"

namespace tavok::sunvale
{

// What the farm needs of a power-up object standing on it (the owl, altar, neptun, horn and
// clock): its level, its step, and being clicked while it is ready.
class FarmPowerUp
{
public:
    virtual ~FarmPowerUp() = default;
    // Reads the level's settings.
    virtual void load_level() = 0;
    virtual int level() const = 0;
    // One level up while the shop's data has a next level.
    virtual void raise_level() = 0;
    virtual void set_level(int level) = 0;
    virtual void update_state(float dt) = 0;
    virtual bool hit_test(const math::Point2<int>& point) const = 0;
    // False unless it was ready; then it acts.
    virtual bool activate(const math::Point2<int>& point) = 0;
    // 2 ("gather_product") while it is ready, else 0.
    virtual int cursor_kind() const = 0;
    // Back to standing with its level reloaded, for the next day.
    virtual void reset() = 0;

protected:
    FarmPowerUp() = default;
};

} // namespace tavok::sunvale
