/*
 * Turns a shop purchase into a level of a power-up on the field. An item holds no level itself: it
 * finds the power-up by slot on the current farm, and on_add raises that one's level. Price and
 * availability are read from the same object, so they follow its level. The slot is fixed by the
 * item's type and is not saved, whereas the names are saved except for the owl.
 */
#include "sunvale/powerups/PowerUpItem.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/powerups/FarmPowerUps.h"
#include "sunvale/powerups/PowerUpBase.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{
// The kinds in the header write their slots as plain numbers; this stops the build if they drift
// from Farm's.
static_assert(AltarKind::slot == Farm::altar_slot && NeptunKind::slot == Farm::neptun_slot &&
              HornKind::slot == Farm::horn_slot && ClockKind::slot == Farm::clock_slot);

const Factory<AltarItem> altar_item_factory("class tavok::sunvale::AltarItem");
const Factory<NeptunItem> neptun_item_factory("class tavok::sunvale::NeptunItem");
const Factory<HornItem> horn_item_factory("class tavok::sunvale::HornItem");
const Factory<ClockItem> clock_item_factory("class tavok::sunvale::ClockItem");
const Factory<OwlItem> owl_item_factory("class tavok::sunvale::OwlItem");
} // namespace

PowerUpItem::PowerUpItem(std::shared_ptr<GameHolder> holder, const std::string& name, int slot)
    : game_holder_(std::move(holder)), power_up_name_(name), kind_name_(name + "_inventory"), slot_(slot)
{
}

PowerUpBase* PowerUpItem::power_up_object() const
{
    return current_power_up(game_holder_ ? game_holder_->game() : nullptr, slot_);
}

int PowerUpItem::buy_price() const
{
    const PowerUpBase* power_up = power_up_object();
    return power_up ? power_up->next_level_price() : 0;
}

PowerUpBase* PowerUpItem::power_up_for(Game* game) const
{
    // A holder wins over the game passed in, even when the holder has no game.
    return game_holder_ ? power_up_object() : current_power_up(game, slot_);
}

void PowerUpItem::on_add(Game* game)
{
    if (PowerUpBase* power_up = power_up_for(game))
        power_up->raise_level();
}

bool PowerUpItem::is_limit_reached(Game* game) const
{
    const PowerUpBase* power_up = power_up_for(game);
    // Having no power-up counts as limit reached, so this is the exact opposite of is_available.
    return !power_up || !power_up->has_next_level();
}

bool PowerUpItem::is_available(Game* game) const
{
    const PowerUpBase* power_up = power_up_for(game);
    return power_up && power_up->has_next_level();
}

void PowerUpItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    InventoryItem::write(out);
    io::write_shared_ptr(out, game_holder_);
    io::write_chars(out, power_up_name_);
    io::write_chars(out, kind_name_);
}

void PowerUpItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_shared_ptr(in, game_holder_);
    io::read_string(in, power_up_name_);
    io::read_string(in, kind_name_);
}

OwlItem::OwlItem() : PowerUpItem(Farm::owl_slot)
{
    // The owl's record carries no names, so an item about to be read gets them here.
    power_up_name_ = "owl";
    kind_name_ = "owl_inventory";
}

OwlItem::OwlItem(std::shared_ptr<GameHolder> holder) : PowerUpItem(std::move(holder), "owl", Farm::owl_slot)
{
}

void OwlItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    // InventoryItem is called directly, because PowerUpItem::write would add both names to the
    // record.
    InventoryItem::write(out);
    io::write_shared_ptr(out, game_holder_);
}

void OwlItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_shared_ptr(in, game_holder_);
}

} // namespace tavok::sunvale
