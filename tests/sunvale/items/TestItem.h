/*
 * Provides an inventory item whose answers come from its constructor arguments instead of the
 * property set. Both prices return the same number, and the add and new-day hooks only raise
 * public counters that a test can compare. Its record is defined in the source file beside it.
 */
#pragma once

#include "sunvale/items/InventoryItem.h"

#include <memory>
#include <string>

namespace itemtest
{

// A plain item whose kind, name, unique key and price the test chooses; it counts its hooks.
class TestItem : public tavok::sunvale::InventoryItem
{
public:
    TestItem() = default;
    TestItem(std::string kind, std::string name, std::string unique = {}, int price = 0, bool shop = false)
        : kind_(std::move(kind)), name_(std::move(name)), unique_(std::move(unique)), price_(price),
          shop_(shop)
    {
    }

    int buy_price() const override { return price_; }
    int sell_price() const override { return price_; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return kind_.c_str(); }
    std::shared_ptr<tavok::lumo::BasicSpot> create_icon() const override { return nullptr; }
    // Copies the whole object, so the hook counters, the unique key and the shop flag go along.
    std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<TestItem>(*this); }
    void on_add(tavok::sunvale::Game*) override { ++added; }
    void on_new_day(tavok::sunvale::Game*) override { ++new_days; }
    // An empty key is reported as null, meaning the item has none.
    const char* unique_key() const override { return unique_.empty() ? nullptr : unique_.c_str(); }
    bool is_shop_goods() const override { return shop_; }

    // Version 0, the base record, kind, name and price.
    void write(tavok::io::OStream& out) const override;
    // The unique key and shop flag are not stored, so a read item keeps those it was constructed
    // with.
    void read(tavok::io::IStream& in) override;

    // Pointers obtained from name() earlier must not be used after this.
    void rename(std::string name) { name_ = std::move(name); }
    void set_price(int price) { price_ = price; }

    int added = 0;
    int new_days = 0;

private:
    std::string kind_;
    std::string name_;
    std::string unique_;
    int price_ = 0;
    bool shop_ = false;
};

inline const std::string test_item_type = "class itemtest::TestItem";

} // namespace itemtest
