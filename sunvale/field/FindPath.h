#pragma once

#include "sunvale/field/WayMap.h"

#include <deque>

namespace tavok::sunvale
{

// Nodes from the start to the goal, one step each.
using NodePath = std::deque<WayMap::NodeIndex>;

// The shortest eight-neighbour walk over free nodes from start to goal, both included; among
// equally short walks the one found walking back from the goal west, north-west, north,
// north-east, east, south-east, south, south-west first. False with an empty path when the
// start or the goal is not free or the goal cannot be reached.
bool find_path(NodePath& path, const WayMap& map, const WayMap::NodeIndex start,
               const WayMap::NodeIndex goal);

} // namespace tavok::sunvale
