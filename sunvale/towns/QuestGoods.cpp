/*
 * Routes each good to one inventory: the game's own route decides first, and the farm's inventory
 * takes what the game has no place for. Adding, removing and counting share that lookup, so they
 * reach the same items, while purging covers both sides.
 */
#include "sunvale/towns/QuestGoods.h"

#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/towns/QuestFarm.h"

namespace tavok::sunvale
{

InventoryManager* QuestGoods::inventory_for(const InventoryItem& sample) const
{
    if (InventoryManager* inventory = game_.inventory_for(&sample))
        return inventory;
    // Null here means no place at all: add() and remove() then do nothing and count() gives 0.
    return farm_ ? farm_->inventory() : nullptr;
}

void QuestGoods::add(const std::shared_ptr<InventoryItem>& item) const
{
    if (!item)
        return;
    // The game's add keeps its own rules (quest goals, bonus products) wherever it can file.
    if (game_.inventory_for(item.get()))
        game_.add_item(item);
    else if (InventoryManager* inventory = inventory_for(*item))
        inventory->add_item(item);
}

void QuestGoods::remove(const InventoryItem& sample, int count) const
{
    if (InventoryManager* inventory = inventory_for(sample))
        inventory->remove_items(&sample, count);
}

int QuestGoods::count(const InventoryItem& sample) const
{
    const InventoryManager* inventory = inventory_for(sample);
    return inventory ? inventory->count(&sample) : 0;
}

void QuestGoods::purge() const
{
    // Until this runs, items that remove() marked stay in their inventories.
    game_.purge_inventories();
    if (farm_)
        if (InventoryManager* inventory = farm_->inventory())
            inventory->purge_removed();
}

} // namespace tavok::sunvale
