#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The right button down.
class ContextPressEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
