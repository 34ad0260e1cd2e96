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
// For a plain name read from a save: when the data lack its set, throws `UnknownSavedName` with
// what the save names (`the product "p_x"`). The save may be one of other data, so it is refused
// and kept, never set aside as a damaged file.
void require_saved_set(const std::string& path, const std::string& what);

} // namespace tavok::sunvale
