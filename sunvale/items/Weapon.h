#pragma once

#include "sunvale/items/InventoryItem.h"

#include <string>

namespace tavok::sunvale
{

// What the player hits pests with: the damage of one click and the cursor shown while held.
// A weapon's data is read from the items document once per run and served from a cache after.
class Weapon : public InventoryItem
{
public:
    Weapon() = default;
    Weapon(const Weapon& other) = default;
    Weapon& operator=(const Weapon&) = delete;

    // "weapons/" + name; throws "Can't find product: " + name when the document lacks it.
    void load(const std::string& name);

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int buy_price() const override { return price_; }
    int sell_price() const override { return price_; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return "weapon"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override;
    std::shared_ptr<InventoryItem> clone() const override;
    // Becomes the game's current weapon.
    void on_add(Game* game) override;
    const char* unique_key() const override { return "weapon"; }

    float attack() const { return attack_; }
    const std::string& cursor() const { return cursor_; }

private:
    std::string cursor_ = "attack";
    std::string name_;
    float attack_ = 1.0f;
    int price_ = 0;
};

} // namespace tavok::sunvale
