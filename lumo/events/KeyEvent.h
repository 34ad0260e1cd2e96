/*
 * Carries the key code and repeat flag that press and release events share, both fixed when the
 * event is made.
 */
#pragma once

#include "lumo/events/KeyboardEvent.h"

namespace tavok::lumo
{

// A key went down or up.
class KeyEvent : public KeyboardEvent
{
public:
    KeyEvent(const Input* input, int key_code, bool is_repeat)
        : KeyboardEvent(input), key_code_(key_code), is_repeat_(is_repeat)
    {
    }

    int key_code() const { return key_code_; }
    bool is_repeat() const { return is_repeat_; }

private:
    int key_code_;
    bool is_repeat_;
};

} // namespace tavok::lumo
