#pragma once

#include "sunvale/items/InventoryItem.h"

#include <string>

namespace tavok::sunvale
{

// A unit of the farm's water. All water costs the one price of the current location.
class Water : public InventoryItem
{
public:
    Water() = default;
    // Also reads the location's price.
    explicit Water(const std::string& key);

    // "items/water" of the items document: the attribute key + "_price", else "price" when that
    // is absent or 0; 0 without the element.
    static void load_price(const std::string& key);
    static int price() { return price_; }

    int buy_price() const override { return price_; }
    int sell_price() const override { return 0; }
    const char* name() const override { return "water"; }
    const char* kind() const override { return "water"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override;
    bool is_shop_goods() const override { return true; }
    // The barrels of the current farm hold no more (never without a farm).
    bool is_limit_reached(Game* game) const override;

private:
    static inline int price_ = 3;
};

} // namespace tavok::sunvale
