/*
 * Answers from the converter's Input at the moment of the call, not from a copy made with the
 * event.
 */
#include "lumo/events/KeyboardEvent.h"

#include "lumo/events/Input.h"

namespace tavok::lumo
{

bool KeyboardEvent::is_key_down(int virtual_key) const
{
    return input().is_key_down(virtual_key);
}

bool KeyboardEvent::any_modifier_down() const
{
    // Virtual-key codes, in the order Shift, Ctrl, Alt, left and right Windows.
    static constexpr int modifiers[] = {0x10, 0x11, 0x12, 0x5B, 0x5C};
    for (const int key : modifiers)
        if (is_key_down(key))
            return true;
    return false;
}

} // namespace tavok::lumo
