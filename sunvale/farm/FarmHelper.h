#pragma once

#include "tavok/math/Vector2.h"

namespace tavok::sunvale
{

class Helper;

// What the farm needs of the helper creature: its step, where a click reaches it, being
// called, watered and whistled to.
class FarmHelper
{
public:
    virtual ~FarmHelper() = default;
    // The helper as the game's events name it.
    virtual Helper* as_helper() = 0;
    virtual void update(float dt) = 0;
    virtual math::Vector2<float> position() const = 0;
    virtual int click_radius() const = 0;
    // Neither hungry nor starved, and not clicked for a while.
    virtual bool is_clickable() const = 0;
    virtual void on_clicked() = 0;
    virtual bool is_hungry() const = 0;
    virtual void give_water() = 0;
    virtual bool can_whistle() const = 0;
    virtual void whistle() = 0;
    // Forgets its target and chooses anew.
    virtual void drop_target() = 0;

protected:
    FarmHelper() = default;
};

} // namespace tavok::sunvale
