/*
 * An empty base that sets keyboard events apart by type alone.
 */
#pragma once

#include "lumo/events/events/Event.h"

namespace tavok::lumo::events
{

class KeyboardEvent : public Event
{
};

} // namespace tavok::lumo::events
