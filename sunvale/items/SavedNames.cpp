#include "sunvale/items/SavedNames.h"

#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/io/IStream.h"

namespace tavok::sunvale
{

bool may_bind_saved_set(const std::string& path)
{
    const lumo::LumoPropertyManager* manager = lumo::common_property_manager();
    return !manager || manager->find_properties(path) != nullptr;
}

bool require_saved_set(io::IStream& in, const std::string& path, const std::string& what)
{
    if (may_bind_saved_set(path))
        return true;
    // The data were read whole at the start: a name they lack is a fault of the save.
    in.fail_format("The save names " + what + ", which the game's data do not know.");
    return false;
}

} // namespace tavok::sunvale
