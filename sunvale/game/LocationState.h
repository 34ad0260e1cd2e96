#pragma once

#include <string>

namespace tavok::sunvale
{

// Where the player is: a location (empty on the global map) and, inside it, the farm or the town.
struct LocationState
{
    std::string location;
    bool on_farm = false;
    bool in_town = false;
};

} // namespace tavok::sunvale
