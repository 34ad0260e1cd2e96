#pragma once

#include "lumo/events/BasicEvent.h"
#include "lumo/events/events/KeyboardEvent.h"

namespace tavok::lumo
{

// A keyboard event; it reads the held keys from the converter's Input.
class KeyboardEvent : public events::KeyboardEvent, public BasicEvent
{
public:
    explicit KeyboardEvent(const Input* input) : BasicEvent(input) {}

    bool is_key_down(int virtual_key) const;
    // Shift, Ctrl, Alt or either Windows key.
    bool any_modifier_down() const;
};

} // namespace tavok::lumo
