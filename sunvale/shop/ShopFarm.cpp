#include "sunvale/shop/ShopFarm.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/items/InventoryGroup.h"

namespace tavok::sunvale::shop
{

int well_level(Farm& farm)
{
    // Each bought well is one item of this kind; it stands on the farm from its arrival.
    const InventoryGroup* wells = farm.inventory()->group("add_water_per_day");
    return wells ? wells->total_count() : 0;
}

} // namespace tavok::sunvale::shop
