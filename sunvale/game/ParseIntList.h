#pragma once

#include <vector>

namespace tavok::sunvale
{

// Replaces the list with the whitespace-separated integers of the text, stopping at its end or at
// the first item that is not an integer (what follows it is ignored). A null text gives none.
void parse_int_list(std::vector<int>& list, const char* text);

} // namespace tavok::sunvale
