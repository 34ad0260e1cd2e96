#pragma once

#include "lumo/events/BasicEvent.h"
#include "lumo/events/Input.h"
#include "lumo/events/events/CursorEvent.h"

namespace tavok::lumo
{

// A mouse event; buttons carry no position of their own, so this is the last mouse move's.
class CursorEvent : public events::CursorEvent, public BasicEvent
{
public:
    explicit CursorEvent(const Input* input) : BasicEvent(input) {}

    const math::Point2<int>& position() const { return input().position(); }
};

} // namespace tavok::lumo
