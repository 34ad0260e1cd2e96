/*
 * Ties the general unit storage to the farm's products: it names the location node and the
 * pictures, and answers how much is held from the "product" inventory group. When the base class
 * finds more held than fits, give_up removes the surplus. A farm without an inventory or without
 * that group counts as holding nothing.
 */
#include "sunvale/field/ProductStorage.h"

#include "sunvale/field/FarmField.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/InventoryManager.h"

namespace tavok::sunvale
{
namespace
{
const UnitStorage::Kind& product_kind()
{
    // For a place whose object is "box" the base class asks for
    // "root/product_storage/box/storage", and likewise for "/content" and "/mask".
    static const UnitStorage::Kind kind{"farm/product_storage", "root/product_storage/", "/storage",
                                        "/content", true};
    return kind;
}

// Products are shop goods: the farm's own inventory keeps them.
InventoryGroup* product_group(FarmField* farm)
{
    InventoryManager* inventory = farm->inventory();
    return inventory ? inventory->group("product") : nullptr;
}
} // namespace

ProductStorage::ProductStorage(FarmField* farm) : UnitStorage(farm, product_kind()) {}

int ProductStorage::held() const
{
    const InventoryGroup* group = product_group(farm());
    return group ? group->total_count() : 0;
}

void ProductStorage::give_up(int excess)
{
    InventoryGroup* group = product_group(farm());
    if (!group)
        return;
    for (const auto& [name, items] : group->items())
        for (const auto& item : items)
        {
            // This leaves only the current name's items; the names after it stop at their first
            // item by the same test.
            if (excess <= 0)
                break;
            item->mark_removed();
            --excess;
        }
    // Purged after the loops, so that the lists are not changed while they are walked. The
    // inventory cannot be null here, since the group came from it.
    farm()->inventory()->purge_removed();
}

void ProductStorage::notify_inventory()
{
    if (InventoryManager* inventory = farm()->inventory())
        inventory->notify_listeners();
}

} // namespace tavok::sunvale
