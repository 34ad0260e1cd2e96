#include "sunvale/items/SavedNames.h"

#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/FarmDataError.h"

namespace tavok::sunvale
{

bool may_bind_saved_set(const std::string& path)
{
    const lumo::LumoPropertyManager* manager = lumo::common_property_manager();
    return !manager || manager->find_properties(path) != nullptr;
}

void require_saved_set(const std::string& path, const std::string& what)
{
    if (may_bind_saved_set(path))
        return;
    const std::string& file = lumo::common_property_manager()->file_name();
    throw FarmDataError(file.empty() ? std::string("the game's properties") : file,
                        "no " + what + " of that name; the game's data are damaged or older than the save");
}

} // namespace tavok::sunvale
