#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The right button up.
class ContextReleaseEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
