#pragma once

#include "sunvale/items/InventoryItem.h"

#include <memory>
#include <string>

namespace tavok::sunvale
{

class GameHolder;
class PowerUpBase;

// A power-up level bought in the shop: filed in the farm's inventory, its arrival raises the
// level of its power-up on the current farm.
class PowerUpItem : public InventoryItem
{
public:
    // The record: version 0, the base record, the game holder, the name and the kind.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // The next level's price of the power-up.
    int buy_price() const override;
    int sell_price() const override { return 0; }
    const char* name() const override { return power_up_name_.c_str(); }
    const char* kind() const override { return kind_name_.c_str(); }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override { return nullptr; }
    void on_add(Game* game) override;
    bool is_shop_goods() const override { return true; }
    bool is_limit_reached(Game* game) const override;
    bool is_available(Game* game) const override;
    bool is_upgrade() const override { return true; }

    // The power-up of the game's current farm; null without one.
    PowerUpBase* power_up_object() const;
    std::shared_ptr<GameHolder> game_holder() const { return game_holder_; }

protected:
    // Default-constructed items (read from a save) have no name until read.
    explicit PowerUpItem(int slot) : slot_(slot) {}
    PowerUpItem(std::shared_ptr<GameHolder> holder, const std::string& name, int slot);

    std::shared_ptr<GameHolder> game_holder_;
    std::string power_up_name_;
    std::string kind_name_;

private:
    // An item made for a game that has no holder yet (one being loaded) reaches the farm through
    // the game it is handed.
    PowerUpBase* power_up_for(Game* game) const;

    int slot_; // Farm::PowerUpSlot
};

// The item of one power-up, by its name and farm slot.
template <class PowerUp> class PowerUpItemOf final : public PowerUpItem
{
public:
    PowerUpItemOf() : PowerUpItem(PowerUp::slot) {}
    explicit PowerUpItemOf(std::shared_ptr<GameHolder> holder)
        : PowerUpItem(std::move(holder), PowerUp::name, PowerUp::slot)
    {
    }
    std::shared_ptr<InventoryItem> clone() const override
    {
        return std::make_shared<PowerUpItemOf>(game_holder());
    }
};

struct AltarKind
{
    static constexpr int slot = 1;
    static constexpr const char* name = "altar";
    static constexpr const char* text_stem = "altar";
};
struct NeptunKind
{
    static constexpr int slot = 2;
    static constexpr const char* name = "neptun";
    static constexpr const char* text_stem = "neptun";
};
struct HornKind
{
    static constexpr int slot = 3;
    static constexpr const char* name = "horn";
    static constexpr const char* text_stem = "horn";
};
struct ClockKind
{
    static constexpr int slot = 4;
    static constexpr const char* name = "clock";
    static constexpr const char* text_stem = "clock";
};

using AltarItem = PowerUpItemOf<AltarKind>;
using NeptunItem = PowerUpItemOf<NeptunKind>;
using HornItem = PowerUpItemOf<HornKind>;
using ClockItem = PowerUpItemOf<ClockKind>;

// The owl's level bought in the shop; its record has no name or kind.
class OwlItem final : public PowerUpItem
{
public:
    OwlItem();
    explicit OwlItem(std::shared_ptr<GameHolder> holder);
    // Version 0, the base record and the game holder.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    std::shared_ptr<InventoryItem> clone() const override { return std::make_shared<OwlItem>(game_holder()); }
};

} // namespace tavok::sunvale
