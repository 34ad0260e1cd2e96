#include "sunvale/items/ItemCreator.h"

#include "sunvale/items/InventoryItem.h"

namespace tavok::sunvale
{

void ItemCreator::add(const InventoryItem* item)
{
    if (!item)
        return;
    if (std::shared_ptr<InventoryItem> copy = item->clone())
        prototypes_[item->name()] = std::move(copy);
}

std::shared_ptr<InventoryItem> ItemCreator::create_item(const std::string& name) const
{
    const auto found = prototypes_.find(name);
    return found == prototypes_.end() ? nullptr : found->second->clone();
}

} // namespace tavok::sunvale
