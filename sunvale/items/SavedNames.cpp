#include "sunvale/items/SavedNames.h"

#include "lumo/xml/PropertyManagerRegistry.h"

#include <algorithm>

namespace tavok::sunvale
{

bool is_plain_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(
        name.begin(), name.end(),
        [](char c) { return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20; });
}

bool may_bind_saved_set(const std::string& path)
{
    const lumo::LumoPropertyManager* manager = lumo::common_property_manager();
    return !manager || manager->find_properties(path) != nullptr;
}

} // namespace tavok::sunvale
