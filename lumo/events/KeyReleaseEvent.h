#pragma once

#include "lumo/events/KeyEvent.h"

namespace tavok::lumo
{

// A key went up; never a repeat.
class KeyReleaseEvent : public KeyEvent
{
public:
    KeyReleaseEvent(const Input* input, int key_code) : KeyEvent(input, key_code, false) {}
};

} // namespace tavok::lumo
