#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The wheel turned: a multiple of 120 per notch, positive away from the user.
class WheelEvent : public CursorEvent
{
public:
    WheelEvent(const Input* input, int delta) : CursorEvent(input), delta_(delta) {}

    int delta() const { return delta_; }

private:
    int delta_;
};

} // namespace tavok::lumo
