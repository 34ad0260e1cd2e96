/*
 * Supplies the water-specific half of the storage. UnitStorage calls the overrides here to learn
 * how much water is held, to drop the excess and to announce changes, and each goes to the farm's
 * inventory, doing nothing or answering 0 when the farm has none.
 */
#include "sunvale/field/WaterStorage.h"

#include "sunvale/field/FarmField.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Water.h"

namespace tavok::sunvale
{
namespace
{
const UnitStorage::Kind& water_kind()
{
    // Static because UnitStorage keeps only a reference to its Kind, which has to outlive every
    // storage.
    static const UnitStorage::Kind kind{"farm/water_storage", "root/water_storage/", "/barrel", "/water",
                                        false};
    return kind;
}
} // namespace

WaterStorage::WaterStorage(FarmField* farm) : UnitStorage(farm, water_kind()) {}

// Water is a shop good: the farm's own inventory keeps it.
int WaterStorage::held() const
{
    const Water sample;
    InventoryManager* inventory = farm()->inventory();
    return inventory ? inventory->count(&sample) : 0;
}

void WaterStorage::give_up(int excess)
{
    InventoryManager* inventory = farm()->inventory();
    if (!inventory)
        return;
    const Water sample;
    inventory->remove_items(&sample, excess);
    inventory->purge_removed();
}

void WaterStorage::notify_inventory()
{
    if (InventoryManager* inventory = farm()->inventory())
        inventory->notify_listeners();
}

void WaterStorage::after_read()
{
    set_max_units(limit());
}

} // namespace tavok::sunvale
