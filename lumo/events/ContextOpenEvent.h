#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The right double click.
class ContextOpenEvent : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
