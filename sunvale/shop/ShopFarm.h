#pragma once

namespace tavok::sunvale
{

class Farm;

// What the shop asks of a farm that the farm does not keep itself yet.
namespace shop
{

// The wells built on the farm: the well items in its inventory.
int well_level(Farm& farm);
// The quest switches of the well and of bought water; on until the farm keeps them.
bool well_enabled(const Farm& farm);
bool buy_water_enabled(const Farm& farm);

} // namespace shop
} // namespace tavok::sunvale
