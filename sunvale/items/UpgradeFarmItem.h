#pragma once

#include "sunvale/items/InventoryItem.h"

#include <string>

namespace tavok::sunvale
{

// A farm upgrade with its price; owning it is all it does.
class UpgradeFarmItem : public InventoryItem
{
public:
    UpgradeFarmItem() = default;

    // "items/upgrade_farm_items/" + name; throws "Can't find product: " + name when absent.
    void load(const std::string& name);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int buy_price() const override { return price_; }
    int sell_price() const override { return 0; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return "upgrade_farm"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override;
    void on_add(Game*) override {}
    bool is_shop_goods() const override { return true; }
    bool is_limit_reached(Game*) const override { return false; }

private:
    std::string name_;
    int price_ = 0;
};

} // namespace tavok::sunvale
