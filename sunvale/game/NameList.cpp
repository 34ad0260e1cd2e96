/*
 * Forwards to the lumo XML splitter, so both follow the same rules.
 */
#include "sunvale/game/NameList.h"

#include "lumo/xml/NameList.h"

namespace tavok::sunvale
{

std::vector<std::string> split_name_list(const std::string& text)
{
    return lumo::xml::split_name_list(text);
}

} // namespace tavok::sunvale
