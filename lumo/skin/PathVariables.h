#pragma once

#include <map>
#include <string>

namespace tavok::lumo
{

// Placeholders such as "%state%" and their replacements for skin paths.
class PathVariables : public std::map<std::string, std::string>
{
public:
    using std::map<std::string, std::string>::map;

    // Replaces every occurrence of each key, in key order; the search goes on after the inserted
    // text, so a replacement holding its own key is not expanded again.
    void apply(std::string& text) const;
};

} // namespace tavok::lumo
