/*
 * Captures the state of a quest farm and its game, puts it back later, and moves that record to
 * and from a stream. Storing reads ridges, storages, well, money, map access, power-up levels,
 * weapon, plants, products and water into the snapshot's fields. Restoring applies them in a
 * deliberate order and uses the snapshot up: it clears the stored flag, and a restore without a
 * stored state opens everything up with default limits instead. Writing and reading must handle
 * the fields in the same sequence, with a leading version number telling the reader which of them
 * an older record lacks.
 */
#include "sunvale/towns/FarmSnapshot.h"

#include "lumo/quests/QuestCommand.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/towns/QuestFarm.h"
#include "sunvale/towns/QuestGoods.h"
#include "tavok/io/StreamFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

// Raise this when the record gains fields, and let read take the new ones only from that version
// on, as it does for 1 and 2.
constexpr int32_t snapshot_version = 2;
// Limit given to both the product and the water storage when restore finds nothing stored.
constexpr int default_unit_limit = 3;
const char* const product_kind = "product";

// Member pointers let store and restore treat the five power-ups alike in a loop. The position in
// the table is also the index into levels and level_flags, so reordering the table would attach
// saved levels to the wrong power-up.
struct PowerUp
{
    int (QuestFarm::*level)() const;
    void (QuestFarm::*upgrade)();
    void (QuestFarm::*reset)();
};

// In the record's order: altar, horn, neptun, owl, clock.
constexpr std::array<PowerUp, 5> power_ups{{
    {&QuestFarm::altar_level, &QuestFarm::upgrade_altar, &QuestFarm::reset_altar},
    {&QuestFarm::horn_level, &QuestFarm::upgrade_horn, &QuestFarm::reset_horn},
    {&QuestFarm::neptun_level, &QuestFarm::upgrade_neptun, &QuestFarm::reset_neptun},
    {&QuestFarm::owl_level, &QuestFarm::upgrade_owl, &QuestFarm::reset_owl},
    {&QuestFarm::clock_level, &QuestFarm::upgrade_clock, &QuestFarm::reset_clock},
}};
// The owl goes back first: it reloads itself.
constexpr std::array<std::size_t, 5> reset_order{3, 0, 1, 2, 4};

// Indices count from 0 but names from 1: index 0 gives "location_1".
std::string location_name(int index)
{
    return "location_" + std::to_string(index + 1);
}

// Matches plants to ridges by position, up to the shorter of the two lists. With 6 ridges and 4
// names, the first four ridges are cleared and replanted, and the last two keep what they have.
void put_plants_back(const std::vector<std::string>& plants, Game& game, QuestFarm& farm,
                     const QuestGoods& goods)
{
    // A copy: the farm's list may change while plants are taken off and set.
    const std::vector<std::shared_ptr<Ridge>> ridges = farm.ridges();
    for (std::size_t i = 0; i < ridges.size() && i < plants.size(); ++i)
    {
        Ridge& ridge = *ridges[i];
        if (ridge.vegetation())
            ridge.remove_vegetation();
        // An empty name marks a ridge that was bare when stored; its current plant is already gone
        // by now.
        if (plants[i].empty())
            continue;
        auto vegetation = std::dynamic_pointer_cast<Vegetation>(game.item_creator().create_item(plants[i]));
        // A name that yields no item, or an item that is no plant, leaves the ridge bare instead
        // of stopping the rest.
        if (!vegetation)
            continue;
        goods.add(vegetation);
        ridge.set_vegetation(vegetation);
        vegetation->set_ridge(&ridge);
    }
}

// Replaces the product group as a whole, then removes the present water and adds the stored amount
// unit by unit.
void put_goods_back(const FarmSnapshot& snapshot, Game& game, QuestFarm& farm, const QuestGoods& goods)
{
    if (InventoryManager* inventory = farm.inventory())
    {
        // Products spent since the store are flagged removed; back in the storage they are live.
        for (const auto& [name, items] : snapshot.products.items())
            for (const auto& item : items)
                item->reset_removed();
        inventory->set_group(product_kind, snapshot.products);
        inventory->notify_listeners();
    }
    const Water sample;
    goods.remove(sample, goods.count(sample));
    goods.purge();
    // Refilling stops at the farm's capacity. With a capacity of 5, no water left and 7 units
    // stored, 5 are added; if room is zero or negative, the loop adds none.
    const int room = farm.water_capacity() - goods.count(sample);
    const int fill = std::min(snapshot.water, room);
    for (int i = 0; i < fill; ++i)
        goods.add(game.item_creator().create_item(sample.name()));
}

} // namespace

// Overwrites whatever the snapshot held before. Apart from handing back the bouquet flowers, it
// only reads the game and the farm.
void FarmSnapshot::store(Game& game, QuestFarm& farm)
{
    const QuestGoods goods(game, &farm);
    stored = true;
    barrels = farm.water_storage().unit_count();
    max_barrels = farm.water_storage().max_units();
    boxes = farm.product_storage().unit_count();
    max_boxes = farm.product_storage().max_units();
    has_well = farm.has_well();
    well_enabled = farm.well_enabled();
    buy_water_enabled = farm.buy_water_enabled();
    manual_work = farm.farm_enabled();
    money = game.money();
    installed_ridges = farm.installed_ridge_count();
    total_ridges = farm.ridge_count();
    wave_key = farm.wave_key();
    helper = game.helper() != nullptr;
    for (int i = 0; i < location_count; ++i)
    {
        farm_open[i] = game.global_map_allowed(location_name(i));
        town_open[i] = game.is_location_open(location_name(i));
    }
    for (std::size_t i = 0; i < power_ups.size(); ++i)
    {
        level_flags[i] = true;
        levels[i] = (farm.*power_ups[i].level)();
    }
    well_count = farm.well_control_count();
    weapon = game.weapon() ? game.weapon()->name() : std::string();

    const std::vector<std::shared_ptr<Ridge>>& ridges = farm.ridges();
    // One entry per ridge, bare ones included, because put_plants_back finds the ridge by index.
    ridge_plants.assign(ridges.size(), std::string());
    for (std::size_t i = 0; i < ridges.size(); ++i)
        if (const Vegetation* vegetation = ridges[i]->vegetation())
            ridge_plants[i] = vegetation->name();

    // Done before the product group is copied and the water counted, so both reflect the farm
    // after the flowers went back.
    farm.return_bouquet_flowers();
    products_stored = true;
    // Starts from an empty group, so products of an earlier store don't linger when the farm has
    // no inventory or no product group.
    products = InventoryGroup();
    if (InventoryManager* inventory = farm.inventory())
        if (const InventoryGroup* group = inventory->group(product_kind))
            products = *group;
    water = goods.count(Water());
}

// Works once per store: a second call without a new store takes the default branch below.
void FarmSnapshot::restore(Game& game, QuestFarm& farm)
{
    if (!stored)
    {
        farm.product_storage().set_max_units(default_unit_limit);
        farm.water_storage().set_max_units(default_unit_limit);
        for (int i = 0; i < location_count; ++i)
            game.allow_global_map(location_name(i));
        for (int i = 0; i < location_count; ++i)
            game.open_location(location_name(i));
        if (std::shared_ptr<Helper> new_helper = game.make_helper())
            game.set_helper(std::move(new_helper));
        farm.set_well_enabled(true);
        farm.set_wave_key("");
        return;
    }

    // The one step that can fail goes first, so that a failure changes nothing.
    auto held_weapon = std::make_shared<Weapon>();
    held_weapon->load(weapon);

    const QuestGoods goods(game, &farm);
    // Cleared only after the weapon has loaded, so if that throws, the snapshot can still be
    // restored.
    stored = false;
    farm.water_storage().set_unit_count(barrels);
    farm.water_storage().set_max_units(max_barrels);
    farm.product_storage().set_unit_count(boxes);
    farm.product_storage().set_max_units(max_boxes);
    if (has_well)
        farm.restore_well();
    else
        farm.remove_well();
    farm.set_well_enabled(well_enabled);
    farm.set_buy_water_enabled(buy_water_enabled);
    farm.set_farm_enabled(manual_work);
    game.set_money(money);
    // Takes installed and remaining ridges separately: 4 installed of 6 is passed as 4 and 2. It
    // has to run before the plants go back, since put_plants_back walks the farm's ridges.
    farm.arrange_ridges(installed_ridges, total_ridges - installed_ridges);
    farm.set_wave_key(wave_key);
    if (helper)
    {
        if (std::shared_ptr<Helper> new_helper = game.make_helper())
            game.set_helper(std::move(new_helper));
    }
    else
        game.set_helper(nullptr);
    // Access to a location's farm and to its town are independent, so each has its own flag and
    // loop.
    for (int i = 0; i < location_count; ++i)
    {
        if (farm_open[i])
            game.allow_global_map(location_name(i));
        else
            game.forbid_global_map(location_name(i));
    }
    for (int i = 0; i < location_count; ++i)
    {
        if (town_open[i])
            game.open_location(location_name(i));
        else
            game.close_location(location_name(i));
    }
    // Every power-up is reset before the first upgrade, even one whose flag is false, which then
    // stays at its reset state.
    for (const std::size_t i : reset_order)
        (farm.*power_ups[i].reset)();
    // A level is rebuilt by repeating the single-step upgrade: a stored 3 means three calls, and a
    // negative value is clamped to none.
    for (std::size_t i = 0; i < power_ups.size(); ++i)
    {
        if (!level_flags[i])
            continue;
        // A level from a save: never more steps than a word may repeat.
        const int steps = std::clamp<int>(levels[i], 0, lumo::quests::QuestCommand::max_repeat_count);
        for (int step = 0; step < steps; ++step)
            (farm.*power_ups[i].upgrade)();
    }
    // Follows the power-up calls, so the stored count stands whatever they did.
    farm.set_well_control_count(well_count);
    game.set_weapon(std::move(held_weapon));
    // An empty list, as left by a record older than version 2, keeps the present plants untouched.
    if (!ridge_plants.empty())
        put_plants_back(ridge_plants, game, farm, goods);
    if (products_stored)
        put_goods_back(*this, game, farm, goods);
}

void FarmSnapshot::write(io::OStream& out) const
{
    io::write_int(out, snapshot_version);
    io::write_bool(out, stored);
    io::write_int(out, barrels);
    io::write_int(out, max_barrels);
    io::write_int(out, boxes);
    io::write_int(out, max_boxes);
    io::write_bool(out, has_well);
    io::write_bool(out, well_enabled);
    io::write_bool(out, buy_water_enabled);
    io::write_bool(out, manual_work);
    io::write_int(out, money);
    io::write_int(out, installed_ridges);
    io::write_int(out, total_ridges);
    io::write_string(out, wave_key);
    io::write_string_list(out, reserved_names);
    io::write_bool(out, helper);
    for (const bool open : farm_open)
        io::write_bool(out, open);
    for (const bool open : town_open)
        io::write_bool(out, open);
    for (const bool flag : level_flags)
        io::write_bool(out, flag);
    io::write_int(out, well_count);
    for (const int32_t level : levels)
        io::write_int(out, level);
    io::write_int(out, well_count);
    io::write_string(out, weapon);
    io::write_string_vector(out, ridge_plants);
    write_inventory_group(out, products);
    io::write_int(out, water);
}

// Fills a copy and takes it over only if the stream is still good at the end, so a truncated
// record leaves this snapshot as it was.
void FarmSnapshot::read(io::IStream& in)
{
    FarmSnapshot next = *this;
    int32_t version = 0;
    io::read_int(in, version);
    io::read_bool(in, next.stored);
    io::read_int(in, next.barrels);
    io::read_int(in, next.max_barrels);
    io::read_int(in, next.boxes);
    io::read_int(in, next.max_boxes);
    io::read_bool(in, next.has_well);
    io::read_bool(in, next.well_enabled);
    // Version 0 records have neither flag; both then keep the values this object had before the
    // read.
    if (version >= 1)
    {
        io::read_bool(in, next.buy_water_enabled);
        io::read_bool(in, next.manual_work);
    }
    io::read_int(in, next.money);
    io::read_int(in, next.installed_ridges);
    io::read_int(in, next.total_ridges);
    io::read_string(in, next.wave_key);
    io::read_string_list(in, next.reserved_names);
    io::read_bool(in, next.helper);
    for (bool& open : next.farm_open)
        io::read_bool(in, open);
    for (bool& open : next.town_open)
        io::read_bool(in, open);
    for (bool& flag : next.level_flags)
        io::read_bool(in, flag);
    io::read_int(in, next.well_count);
    for (int32_t& level : next.levels)
        io::read_int(in, level);
    io::read_int(in, next.well_count);
    io::read_string(in, next.weapon);
    if (version >= 2)
    {
        io::read_string_vector(in, next.ridge_plants);
        read_inventory_group(in, next.products);
        io::read_int(in, next.water);
        // The flag has no place in the record itself; it follows from the version.
        next.products_stored = true;
    }
    else
    {
        // Older records know no plants or products. Clearing both makes restore skip those steps,
        // so the farm's plants, products and water stay as they are.
        next.ridge_plants.clear();
        next.products_stored = false;
    }
    if (in.ok())
        *this = std::move(next);
}

} // namespace tavok::sunvale
