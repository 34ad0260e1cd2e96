/*
 * An empty base that sets mouse events apart by type alone.
 */
#pragma once

#include "lumo/events/events/Event.h"

namespace tavok::lumo::events
{

class CursorEvent : public Event
{
};

} // namespace tavok::lumo::events
