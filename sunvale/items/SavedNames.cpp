/*
 * Guards saved names: a path passes when there is no common property manager or the manager finds
 * its set, and otherwise the requiring form throws.
 */
#include "sunvale/items/SavedNames.h"

#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/items/UnknownSavedName.h"

namespace tavok::sunvale
{

bool may_bind_saved_set(const std::string& path)
{
    const lumo::LumoPropertyManager* manager = lumo::common_property_manager();
    return !manager || manager->find_properties(path) != nullptr;
}

void require_saved_set(const std::string& path, const std::string& what)
{
    if (!may_bind_saved_set(path))
        throw UnknownSavedName(what);
}

} // namespace tavok::sunvale
