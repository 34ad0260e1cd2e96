#pragma once

#include "tavok/io/Object.h"

#include <memory>

namespace tavok::lumo
{
class BasicSpot;
}

namespace tavok::sunvale
{

class Game;

// Base of everything the player can own, buy or sell. Items are shared; a spent item stays
// alive, flagged as removed, until its inventory is purged.
class InventoryItem : public io::Object
{
public:
    ~InventoryItem() override = default;

    // The base record: version 0 and the removed flag.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // Base prices, before skills and difficulty.
    virtual int buy_price() const = 0;
    virtual int sell_price() const = 0;
    // The name inside the kind (a product or weapon name, or a fixed word).
    virtual const char* name() const = 0;
    // The kind word: the key of the item's inventory group.
    virtual const char* kind() const = 0;
    // A new icon for shops and panels, or none.
    virtual std::shared_ptr<lumo::BasicSpot> create_icon() const = 0;
    // A new, independent item of the same class and name.
    virtual std::shared_ptr<InventoryItem> clone() const = 0;
    // Each time the item enters an inventory group bound to a game.
    virtual void on_add(Game* /*game*/) {}
    virtual void on_new_day(Game* /*game*/) {}
    // Non-null: the item is exclusive within its name's list.
    virtual const char* unique_key() const { return nullptr; }
    // Kept by the current farm rather than by the game.
    virtual bool is_shop_goods() const { return false; }
    // The player can take no more of it.
    virtual bool is_limit_reached(Game* /*game*/) const { return false; }
    virtual bool is_available(Game* /*game*/) const { return true; }
    // Raises a farm object rather than being stored as goods.
    virtual bool is_upgrade() const { return false; }

    bool is_removed() const { return removed_; }
    void mark_removed() { removed_ = true; }
    // Only the inventory group clears the flag, when the item joins it.
    void reset_removed() { removed_ = false; }

protected:
    InventoryItem() = default;
    InventoryItem(const InventoryItem&) = default;
    InventoryItem& operator=(const InventoryItem&) = default;

private:
    bool removed_ = false;
};

} // namespace tavok::sunvale
