/*
 * Gives the number-carrying event a separate cursor type, with the same constructor.
 */
#pragma once

#include "lumo/events/events/ActivatedEvent.h"

namespace tavok::lumo::events
{

class CursorActivatedEvent : public ActivatedEvent
{
public:
    using ActivatedEvent::ActivatedEvent;
};

} // namespace tavok::lumo::events
