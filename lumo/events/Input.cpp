/*
 * Reads and writes the table of held keys, both behind the same range check.
 */
#include "lumo/events/Input.h"

#include <cstddef>

namespace tavok::lumo
{
namespace
{
bool in_table(int virtual_key)
{
    // Without this, a code such as -1 or 256 would index outside the array.
    return virtual_key >= 0 && virtual_key < Input::key_count;
}
} // namespace

void Input::set_key_down(int virtual_key, bool down)
{
    if (in_table(virtual_key))
        keys_[static_cast<size_t>(virtual_key)] = down ? 1 : 0;
}

bool Input::is_key_down(int virtual_key) const
{
    return in_table(virtual_key) && keys_[static_cast<size_t>(virtual_key)] == 1;
}

} // namespace tavok::lumo
