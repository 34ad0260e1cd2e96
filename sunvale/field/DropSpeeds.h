#pragma once

#include "lumo/paths/PositionsPathWalker.h"
#include "tavok/math/Vector2.h"

namespace tavok::sunvale
{

// Drops leave at 500 field units per second; falling products and items gain 100 every second.
inline constexpr float drop_start_speed = 500;
inline constexpr float drop_acceleration = 100;

// One step of an accelerating drop; the walker's new position.
inline math::Vector2<float> accelerated_step(lumo::PositionsPathWalker& walker, float seconds)
{
    walker.set_speed(walker.speed() + drop_acceleration * seconds);
    walker.update(seconds);
    return walker.position();
}

} // namespace tavok::sunvale
