/*
 * Looks ids up with find, so an unknown one adds no entry to the map, and holds the shared
 * registry as a function-local static.
 */
#include "lumo/widgets/ListBoxRegistry.h"

namespace tavok::lumo::impl
{

ListBox* ListBoxRegistry::find(int id) const
{
    const auto found = boxes.find(id);
    return found == boxes.end() ? nullptr : found->second;
}

ListBoxRegistry& list_box_registry()
{
    static ListBoxRegistry registry;
    return registry;
}

} // namespace tavok::lumo::impl
