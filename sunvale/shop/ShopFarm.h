#pragma once

namespace tavok::sunvale
{

class Farm;

// What the shop asks of a farm that the farm does not keep itself.
namespace shop
{

// The wells built on the farm: the well items in its inventory.
int well_level(Farm& farm);

} // namespace shop
} // namespace tavok::sunvale
