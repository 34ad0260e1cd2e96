#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The left button down.
class SelectPressEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
