#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The middle button up.
class MiddleReleaseEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
