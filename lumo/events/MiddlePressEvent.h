#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The middle button down.
class MiddlePressEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
