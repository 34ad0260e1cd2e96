#pragma once

#include "lumo/events/KeyboardEvent.h"

namespace tavok::lumo
{

// One byte of typed text in the narrow encoding (UTF-8): a character beyond ASCII arrives as
// one event per byte of its encoding.
class CharEvent : public KeyboardEvent
{
public:
    CharEvent(const Input* input, char character, bool is_repeat)
        : KeyboardEvent(input), character_(character), is_repeat_(is_repeat)
    {
    }

    char character() const { return character_; }
    bool is_repeat() const { return is_repeat_; }

private:
    char character_;
    bool is_repeat_;
};

} // namespace tavok::lumo
