/*
 * Reduces a wave entry to its bare pest kind, and checks a kind read from a save.
 */
#include "sunvale/pests/BugNames.h"

#include "sunvale/items/SavedNames.h"

#include <cctype>

namespace tavok::sunvale
{

std::string clean_bug_name(const std::string& name)
{
    std::string clean = name;
    if (const std::size_t dash = clean.find('-'); dash != std::string::npos)
        clean.erase(0, dash + 1);
    // "hardcore-rat@2*1.5" has lost its prefix by now and ends at "@", leaving "rat"; an entry
    // like "@2" leaves nothing.
    for (std::size_t i = 0; i < clean.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(clean[i]);
        if (!std::isalnum(c) && c != '_')
        {
            clean.resize(i);
            break;
        }
    }
    return clean;
}

void require_saved_pest_kind(const std::string& kind)
{
    require_saved_set("root/bugs/" + kind, "the pest kind \"" + kind + "\"");
}

} // namespace tavok::sunvale
