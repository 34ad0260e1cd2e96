#pragma once

#include "lumo/events/CursorEvent.h"
#include "tavok/math/Vector2.h"

namespace tavok::lumo
{

// The cursor moved; the movement is the new position minus the old one.
class PositionEvent : public CursorEvent
{
public:
    PositionEvent(const Input* input, const math::Vector2<int>& movement)
        : CursorEvent(input), movement_(movement)
    {
    }

    const math::Vector2<int>& movement() const { return movement_; }

private:
    math::Vector2<int> movement_;
};

} // namespace tavok::lumo
