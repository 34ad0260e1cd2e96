/*
 * Lets a shop good stand for one more unit of a farm's storage. The item keeps no count: price,
 * limit and purchase each look up the storage through storage_for(), and the kind decides whether
 * that is the water or the product storage. When the game's current farm changes, the same item
 * therefore prices and fills the new one.
 */
#include "sunvale/items/StorageItem.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/items/ShopIcon.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"

#include <string>

namespace tavok::sunvale
{
namespace
{
const Factory<WaterStorageItem> water_storage_item_factory("class tavok::sunvale::WaterStorageItem");
const Factory<ProductStorageItem> product_storage_item_factory("class tavok::sunvale::ProductStorageItem");
} // namespace

UnitStorage& WaterStorageKind::storage(Farm& farm)
{
    return farm.water_storage();
}

UnitStorage& ProductStorageKind::storage(Farm& farm)
{
    return farm.product_storage();
}

template <class Kind> std::shared_ptr<lumo::BasicSpot> StorageItemOf<Kind>::create_icon() const
{
    return shop_icon(std::string("root/shop_items/") + Kind::name);
}

// create_icon() is defined here and not in the header, so a further kind needs its own
// instantiation here to link.
template class StorageItemOf<WaterStorageKind>;
template class StorageItemOf<ProductStorageKind>;

UnitStorage* StorageItem::storage_for(Game* game) const
{
    // The holder's game wins over the argument, which serves only while the holder is unset or
    // empty.
    Game* owner = game_holder_ && game_holder_->game() ? game_holder_->game() : game;
    const std::shared_ptr<Farm> farm = owner ? owner->current_farm() : nullptr;
    return farm ? &storage_of(*farm) : nullptr;
}

int StorageItem::buy_price() const
{
    // No game is at hand here, so without a holder the price is 0.
    const UnitStorage* storage = storage_for(nullptr);
    return storage ? storage->next_unit_price() : 0;
}

void StorageItem::on_add(Game* game)
{
    if (UnitStorage* storage = storage_for(game))
        storage->add_unit();
}

bool StorageItem::is_limit_reached(Game* game) const
{
    const UnitStorage* storage = storage_for(game);
    return !storage || !storage->can_add_unit();
}

void StorageItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    InventoryItem::write(out);
    io::write_shared_ptr(out, game_holder_);
}

void StorageItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_shared_ptr(in, game_holder_);
}

} // namespace tavok::sunvale
