#pragma once

#include "sunvale/items/InventoryItem.h"

#include <string>

namespace tavok::sunvale
{

// A well with its pail: bought once per name, it stands on the farm as its named obstacle, and
// its pail refills with water over time.
class WellItem : public InventoryItem
{
public:
    WellItem() = default;

    // "items/wells/" + name; throws "Can't find WellItem: " + name when the document lacks it.
    void load(const std::string& name);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int buy_price() const override { return price_; }
    int sell_price() const override { return 0; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return "add_water_per_day"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override;
    // Stands the well on the current farm; with a pail, the pail becomes the usable well.
    void on_add(Game* game) override;
    void on_new_day(Game*) override {}
    const char* unique_key() const override { return name_.c_str(); }
    bool is_shop_goods() const override { return true; }

    const std::string& pail() const { return pail_; }
    int pail_height() const { return pail_height_; }
    int delay() const { return delay_; }
    int fill_time() const { return fill_time_; }
    int water_capacity() const { return water_capacity_; }

private:
    std::string name_;
    std::string pail_;
    int pail_height_ = 0;
    int price_ = 0;
    int delay_ = 10;
    int fill_time_ = 10;
    int water_capacity_ = 0;
};

} // namespace tavok::sunvale
