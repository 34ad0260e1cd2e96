/*
 * Keeps one prototype per key and hands out clones, never the prototype itself. The constructor
 * registers the four built-in kinds through the same add that later callers use.
 */
#include "sunvale/shop/ShopItemRegistry.h"

#include "sunvale/shop/ProductStorageShopItem.h"
#include "sunvale/shop/RidgesShopItem.h"
#include "sunvale/shop/ShopItem.h"
#include "sunvale/shop/WaterStorageShopItem.h"
#include "sunvale/shop/WellShopItem.h"

namespace tavok::sunvale
{

UnknownShopItem::UnknownShopItem(const std::string& key)
    : std::runtime_error("unknown shop item \"" + key + "\""), key_(key)
{
}

ShopItemRegistry::ShopItemRegistry(Game* game)
{
    // The temporary item ends with this statement; only its clone stays.
    add("well", WellShopItem(game));
    add("water_storage", WaterStorageShopItem(game));
    add("product_storage", ProductStorageShopItem(game));
    add("ridges", RidgesShopItem(game));
}

ShopItemRegistry::~ShopItemRegistry() = default;

void ShopItemRegistry::add(const std::string& key, const ShopItem& item)
{
    // A key registered twice keeps the later prototype.
    prototypes_[key] = item.clone();
}

std::shared_ptr<ShopItem> ShopItemRegistry::create(const std::string& key) const
{
    const auto found = prototypes_.find(key);
    if (found == prototypes_.end())
        throw UnknownShopItem(key);
    std::shared_ptr<ShopItem> item = found->second->clone();
    // Refreshes the clone before the caller sees it.
    item->update_texts();
    return item;
}

} // namespace tavok::sunvale
