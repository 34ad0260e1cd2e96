#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Rect.h"
#include "tavok/math/Vector2.h"

namespace tavok::sunvale
{

class Helper;

// What the farm needs of the helper creature: its step, where a click reaches it, being
// selected, watered and whistled to. The field view draws it among the field's objects; like a
// pest, its own step is calculate and its VisualObject update does nothing.
class FarmHelper : public VisualObject
{
public:
    // The helper as the game's events name it.
    virtual Helper* as_helper() = 0;
    // One step of the helper; the farm calls it every frame.
    virtual void calculate(float dt) = 0;
    virtual const math::Vector2<float>& position() const = 0;
    virtual int click_radius() const = 0;
    // What a balloon must leave in sight of it where it stands (its position rounded): its
    // standing picture facing down, centred there, and its job icon's place.
    virtual math::Rect<int> sight_box() const = 0;
    // Neither hungry nor starved, and not selected for a while.
    virtual bool is_selectable() const = 0;
    virtual void select() = 0;
    virtual bool is_hungry() const = 0;
    // The player watered it.
    virtual void pour() = 0;
    virtual bool can_whistle() const = 0;
    virtual void whistle() = 0;
    // Forgets its target and chooses anew.
    virtual void drop_target() = 0;

protected:
    FarmHelper() = default;
};

} // namespace tavok::sunvale
