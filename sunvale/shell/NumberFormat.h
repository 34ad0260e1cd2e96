#pragma once

#include <string>

namespace tavok::sunvale
{

// The decimal text of the value with the separator's first character between groups of three
// digits ("1,234,567", "-1,000"); an empty separator gives the plain digits.
std::wstring format_number(int value, const std::wstring& separator);

// Whether the developer keys of the farm work ("debug/@cheats_enabled").
bool cheats_enabled();

} // namespace tavok::sunvale
