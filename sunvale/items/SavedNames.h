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
// For a plain name read from a save: when the data lack its set, the data are at fault (or the
// save is of a newer game), not the save, which must be kept as it is. Throws FarmDataError
// naming the property file and what it lacks ("product \"p_x\"").
void require_saved_set(const std::string& path, const std::string& what);

} // namespace tavok::sunvale
