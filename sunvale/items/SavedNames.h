#pragma once

#include "sunvale/settings/FileLocations.h"

#include <string>

namespace tavok::sunvale
{

// Names read from a save or from data stand for data of the game; they become part of a path or
// a property set only when they are plain names (`is_plain_name`) and, where they bind properties
// from a save, only when the set is already in the data, so that a save never adds property sets
// of its own.
// A holder may bind the common property set of that path for saved data: the set exists, or
// there is no common manager, so binding creates nothing.
bool may_bind_saved_set(const std::string& path);

} // namespace tavok::sunvale
