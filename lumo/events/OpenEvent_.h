#pragma once

#include "lumo/events/CursorEvent.h"

namespace tavok::lumo
{

// The left double click.
class OpenEvent_ : public CursorEvent
{
public:
    using CursorEvent::CursorEvent;
};

} // namespace tavok::lumo
