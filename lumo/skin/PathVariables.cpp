/*
 * Substitutes one key after another by plain text search, so later keys also match in inserted
 * text.
 */
#include "lumo/skin/PathVariables.h"

namespace tavok::lumo
{

void PathVariables::apply(std::string& text) const
{
    for (const auto& [key, replacement] : *this)
    {
        // An empty key would match forever.
        if (key.empty())
            continue;
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        {
            text.replace(at, key.size(), replacement);
            at += replacement.size();
        }
    }
}

} // namespace tavok::lumo
