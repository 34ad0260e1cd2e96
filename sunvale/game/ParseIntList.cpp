/*
 * Reads integers through a string stream until an extraction fails.
 */
#include "sunvale/game/ParseIntList.h"

#include <locale>
#include <sstream>

namespace tavok::sunvale
{

void parse_int_list(std::vector<int>& list, const char* text)
{
    list.clear();
    if (!text)
        return;
    std::istringstream in(text);
    // Keeps the global locale's digit grouping out: "1,234" gives 1 and stops at the comma.
    in.imbue(std::locale::classic());
    int value = 0;
    while (in >> value)
        list.push_back(value);
}

} // namespace tavok::sunvale
