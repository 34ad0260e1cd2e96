#pragma once

#include "sunvale/items/InventoryItem.h"

#include <memory>

namespace tavok::sunvale
{

class Farm;
class GameHolder;
class UnitStorage;

// One more barrel or box bought for the current farm's storage.
class StorageItem : public InventoryItem
{
public:
    // The record: version 0, the base record and the game holder.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // The price of the current farm's next unit.
    int buy_price() const override;
    int sell_price() const override { return 0; }
    void on_add(Game* game) override;
    bool is_shop_goods() const override { return true; }
    bool is_limit_reached(Game* game) const override;
    bool is_upgrade() const override { return true; }

    std::shared_ptr<GameHolder> game_holder() const { return game_holder_; }

protected:
    StorageItem() = default;
    explicit StorageItem(std::shared_ptr<GameHolder> holder) : game_holder_(std::move(holder)) {}

    // The storage this item adds to on the farm.
    virtual UnitStorage& storage_of(Farm& farm) const = 0;

private:
    // The game's current farm's storage, through the holder or else the game handed in (an item
    // made while a game is read has no holder yet).
    UnitStorage* storage_for(Game* game) const;

    std::shared_ptr<GameHolder> game_holder_;
};

// The item of one storage, by its names and the farm's storage it adds to.
template <class Kind> class StorageItemOf final : public StorageItem
{
public:
    StorageItemOf() = default;
    explicit StorageItemOf(std::shared_ptr<GameHolder> holder) : StorageItem(std::move(holder)) {}

    const char* name() const override { return Kind::name; }
    const char* kind() const override { return Kind::kind; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override
    {
        return std::make_shared<StorageItemOf>(game_holder());
    }

protected:
    UnitStorage& storage_of(Farm& farm) const override { return Kind::storage(farm); }
};

struct WaterStorageKind
{
    static constexpr const char* name = "water_storage";
    static constexpr const char* kind = "water_storage_inventory";
    static UnitStorage& storage(Farm& farm);
};
struct ProductStorageKind
{
    static constexpr const char* name = "product_storage";
    static constexpr const char* kind = "product_storage_inventory";
    static UnitStorage& storage(Farm& farm);
};

using WaterStorageItem = StorageItemOf<WaterStorageKind>;
using ProductStorageItem = StorageItemOf<ProductStorageKind>;

} // namespace tavok::sunvale
