#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The left button up.
class SelectReleaseEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
