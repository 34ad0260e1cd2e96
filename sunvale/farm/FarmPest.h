#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <string>

namespace tavok::sunvale
{

class Bug;

// What the farm needs of a pest on its field: where it is and how it is hit, whether it is
// done, and its step. Bug implements it; the farm holds its pests by shared pointer.
class FarmPest : public VisualObject
{
public:
    // The pest as the game's events name it.
    virtual Bug* as_bug() = 0;
    // Its kind ("beetle"), which names its settings and the kind-specific attack skill.
    virtual const std::string& name() const = 0;
    virtual const math::Vector2<float>& position() const = 0;
    // Half the side of the square around its position in which a click hits it.
    virtual int click_radius() const = 0;
    // The target mark inside the click square: whether it shows and its corner's offset.
    virtual bool is_target_shown() const = 0;
    virtual const math::Point2<int>& target_offset() const = 0;
    virtual void show_new_target() = 0;
    virtual void hide_target() = 0;
    virtual void hit(float damage, float multiplier) = 0;
    virtual bool is_dead() const = 0;
    // A burrowing pest has gone back under the ground.
    virtual bool has_left() const = 0;
    // Its walk is over and it is leaving the field.
    virtual bool is_leaving() const = 0;
    // Gives back and takes again the grid cells it stands on (the helper's path search around it).
    virtual void release_cells() = 0;
    virtual void reserve_cells() = 0;
    // Experience the kill gives.
    virtual int exp() const = 0;
    // One step of the pest.
    virtual void calculate(float dt) = 0;
    // Its tutorial hint, asked for the first pest the mouse meets on a farm.
    virtual void queue_hint() = 0;

protected:
    FarmPest() = default;
};

} // namespace tavok::sunvale
