#pragma once

#include "sunvale/settings/FileLocations.h"

#include <string>

namespace tavok::io
{
class IStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// Names read from a save or from data stand for data of the game; they become part of a path or
// a property set only when they are plain names (`is_plain_name`) and, where they bind properties
// from a save, only when the set is already in the data, so that a save never adds property sets
// of its own.
// A holder may bind the common property set of that path for saved data: the set exists, or
// there is no common manager, so binding creates nothing.
bool may_bind_saved_set(const std::string& path);
// For a plain name read from a save: when the data lack its set the save is at fault, and the
// stream fails naming what it lacks ("product \"p_x\""), so that the save is set aside as a
// damaged one. False then.
bool require_saved_set(io::IStream& in, const std::string& path, const std::string& what);

} // namespace tavok::sunvale
