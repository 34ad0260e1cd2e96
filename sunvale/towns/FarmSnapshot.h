#pragma once

#include "sunvale/items/InventoryGroup.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Game;
class QuestFarm;

// The farm of the current location and some of the game, as "store_state" records them and
// "restore_state" puts them back; without a stored state "restore_state" applies fixed
// defaults. Saved with the quest manager.
struct FarmSnapshot
{
    static constexpr int location_count = 5;
    using LocationFlags = std::array<bool, location_count>;

    bool stored = false;
    int32_t barrels = 0;
    int32_t max_barrels = 0;
    int32_t boxes = 0;
    int32_t max_boxes = 0;
    bool has_well = false;
    bool well_enabled = false;
    bool buy_water_enabled = false;
    bool manual_work = false;
    int32_t money = 0;
    int32_t installed_ridges = 0;
    int32_t total_ridges = 0;
    std::string wave_key;
    std::list<std::string> reserved_names; // never filled; kept for the record
    bool helper = false;
    LocationFlags farm_open{};
    LocationFlags town_open{};
    // Altar, horn, neptun, owl, clock: whether to raise each again, and to which level.
    std::array<bool, 5> level_flags{};
    std::array<int32_t, 5> levels{};
    int32_t well_count = 0;
    std::string weapon;
    std::vector<std::string> ridge_plants;
    InventoryGroup products;
    int32_t water = 0;
    bool products_stored = false;

    // Records the farm and the game. The bouquet orders are emptied, their flowers given back
    // to the game first, so that the products they hold are recorded with the others.
    void store(Game& game, QuestFarm& farm);
    // Puts a stored state back and forgets it, or applies the defaults. All or nothing: a weapon
    // without data throws ItemNotFound before anything changes.
    void restore(Game& game, QuestFarm& farm);

    // The record (version 2). Reading takes versions 0 to 2 and changes the snapshot only when
    // the whole record reads; fields an older version lacks keep their values.
    void write(io::OStream& out) const;
    void read(io::IStream& in);
};

} // namespace tavok::sunvale
