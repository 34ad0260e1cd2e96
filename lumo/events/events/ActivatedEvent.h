#pragma once

#include "lumo/events/events/Event.h"

namespace tavok::lumo::events
{

// An event that carries one number (kept for the class tree; the converter makes none).
class ActivatedEvent : public Event
{
public:
    explicit ActivatedEvent(int value) : value_(value) {}
    int value() const { return value_; }

private:
    int value_;
};

} // namespace tavok::lumo::events
