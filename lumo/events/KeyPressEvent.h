#pragma once

#include "lumo/events/KeyEvent.h"

namespace tavok::lumo
{

// A key went down; repeated while it is held.
class KeyPressEvent : public KeyEvent
{
public:
    using KeyEvent::KeyEvent;
};

} // namespace tavok::lumo
