// The saved record of the Game: Game::write and Game::read.
#include "lumo/config/GlobalConfig.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmRecord.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/quests/SetMarkByDay.h"
#include "sunvale/saves/GameTypes.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/io/Failure.h"
#include "tavok/io/StreamFunctions.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

constexpr int32_t game_record_version = 8;
constexpr int32_t location_state_version = 0;

// A fault of the record itself: failed on the stream (which throws under the files' mask) and
// thrown in any case, so that no caller goes on with a half-read game.
[[noreturn]] void refuse(io::IStream& in, const std::string& message)
{
    in.fail_format(message);
    throw io::Failure(message.c_str());
}

// The stream fails under its mask; a mask that lets a failure or a skipped object pass must
// not let a half-read game on.
void require_whole_game(io::IStream& in)
{
    if (in.state() & io::Stream::skip_bit)
        throw io::Failure("the saved game holds an object of a type this version does not know");
    if (!in.ok())
        throw io::Failure("the saved game ends early or is damaged");
}

void check_plain(io::IStream& in, const std::string& name, const char* what)
{
    if (!is_plain_name(name))
        refuse(in, std::string("bad ") + what + " \"" + name + "\" in the saved game");
}

void check_plain(io::IStream& in, const std::set<std::string>& names, const char* what)
{
    for (const std::string& name : names)
        check_plain(in, name, what);
}

// A count of records that follow: never negative, and no more than the bytes left could hold.
int32_t read_record_count(io::IStream& in, const char* what)
{
    int32_t count = 0;
    io::read_int(in, count);
    require_whole_game(in);
    if (count < 0 || !in.can_hold(static_cast<uint64_t>(count)))
        refuse(in,
               std::string("bad count of ") + what + " (" + std::to_string(count) + ") in the saved game");
    return count;
}

void write_location_state(io::OStream& out, const LocationState& state)
{
    io::write_int(out, location_state_version);
    io::write_string(out, state.location);
    io::write_bool(out, state.on_farm);
    io::write_bool(out, state.in_town);
}

void read_location_state(io::IStream& in, LocationState& state)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string(in, state.location);
    io::read_bool(in, state.on_farm);
    io::read_bool(in, state.in_town);
    require_whole_game(in);
    if (!state.location.empty())
        check_plain(in, state.location, "location");
}

} // namespace

io::OStream& Game::write(io::OStream& out, const Game& game)
{
    io::write_int(out, game_record_version);
    io::write_shared_ptr(out, game.holder_);
    io::write_string(out, game.name_);
    write_location_state(out, game.location_state_);
    io::write_int(out, static_cast<int32_t>(game.farms_.size()));
    for (const auto& [location, farm] : game.farms_)
        FarmRecord::write(out, *farm);
    io::detail::write_count(out, game.towns_.size());
    for (const auto& [location, town] : game.towns_)
        town->write(out);
    write_inventory_manager(out, game.inventory_);
    // The weapon held is also an item of the inventory: one object, read back as an item.
    io::write_shared_ptr(out, std::shared_ptr<InventoryItem>(game.weapon_));
    io::write_int(out, game.gold_);
    io::write_int(out, game.gold_earned_);
    io::write_int(out, game.day_);
    io::write_int(out, game.experience_);
    io::write_int(out, game.level_);
    io::write_int(out, game.skill_points_);
    io::write_string_set(out, game.opened_locations_);
    io::write_string_set(out, game.global_map_exits_);
    io::write_string_int_map(out, game.quest_items_left_);
    io::write_string_set(out, game.reserved_names_);
    game.skills_.write(out);
    game.skill_events_.write(out);
    io::write_string_set(out, game.marks_);
    write_tutorial_hints(out, game.hints_);
    io::write_bool(out, game.intro_shown_);
    io::write_string_int_map(out, game.quest_items_total_);
    io::write_int(out, game.difficulty_);
    io::write_string_list(out, game.gained_medals_);
    io::write_bool(out, game.helper_ != nullptr);
    if (game.helper_)
        write_helper(out, *game.helper_);
    game.quests_info().write(out);
    io::write_int(out, game.crystals_);
    io::write_int(out, game.crystals_earned_);
    io::write_string(out, game.quest_filter_);
    return out;
}

io::IStream& Game::read(io::IStream& in, Game& game)
{
    // Naming the table links every saved type's factory into the programs that read games.
    static_cast<void>(game_types());
    // The helper stands on one of the farms about to be replaced.
    game.set_helper(nullptr);
    int32_t version = 0;
    io::read_int(in, version);
    require_whole_game(in);
    // A newer game's record is not this one's to guess at.
    if (version < 0 || version > game_record_version)
        refuse(in, "the saved game has the record version " + std::to_string(version) +
                       ", which this game does not know");
    io::read_shared_ptr(in, game.holder_);
    io::read_string(in, game.name_);
    require_whole_game(in);
    if (!game.holder_)
        refuse(in, "the saved game has no game holder");
    check_plain(in, game.name_, "game mode");
    if (version >= 5)
        read_location_state(in, game.location_state_);

    game.farms_.clear();
    const int32_t farms = read_record_count(in, "farms");
    for (int32_t i = 0; i < farms; ++i)
    {
        auto farm = std::make_shared<Farm>(&game);
        FarmRecord::read(in, *farm);
        require_whole_game(in);
        game.farms_[farm->location_name()] = farm;
    }
    game.towns_.clear();
    for (int32_t i = read_record_count(in, "towns"); i > 0; --i)
    {
        auto town = std::make_shared<SimpleTown>(game);
        town->read(in);
        require_whole_game(in);
        game.towns_[town->name()] = std::move(town);
    }
    if (version < 5)
    {
        LocationState dropped;
        read_location_state(in, dropped);
    }

    read_inventory_manager(in, game.inventory_);
    std::shared_ptr<InventoryItem> weapon;
    io::read_shared_ptr(in, weapon);
    require_whole_game(in);
    game.weapon_ = std::dynamic_pointer_cast<Weapon>(weapon);
    if (weapon && !game.weapon_)
        refuse(in, "the weapon of the saved game is no weapon");
    io::read_int(in, game.gold_);
    if (version >= 1)
        io::read_int(in, game.gold_earned_);
    game.gold_earned_ = std::max(game.gold_earned_, game.gold_);
    io::read_int(in, game.day_);
    io::read_int(in, game.experience_);
    io::read_int(in, game.level_);
    io::read_int(in, game.skill_points_);
    io::read_string_set(in, game.opened_locations_);
    io::read_string_set(in, game.global_map_exits_);
    io::read_string_int_map(in, game.quest_items_left_);
    io::read_string_set(in, game.reserved_names_);
    require_whole_game(in);
    // A day that cannot follow on from the one before: the next day would overflow.
    if (game.day_ < 0 || game.day_ == std::numeric_limits<int32_t>::max())
        refuse(in, "the saved game's day " + std::to_string(game.day_) + " is out of range");
    check_plain(in, game.opened_locations_, "location");
    check_plain(in, game.global_map_exits_, "location");
    game.skills_.read(in);
    game.skill_events_.read(in);
    io::read_string_set(in, game.marks_);
    read_tutorial_hints(in, game.hints_);
    io::read_bool(in, game.intro_shown_);
    if (version >= 2)
        io::read_string_int_map(in, game.quest_items_total_);
    if (version >= 3)
    {
        Difficult difficulty = casual;
        io::read_int(in, difficulty);
        game.set_difficult(difficulty);
    }
    if (version >= 4)
        io::read_string_list(in, game.gained_medals_);

    bool helper_present = false;
    io::read_bool(in, helper_present);
    require_whole_game(in);
    if (helper_present)
    {
        auto helper = std::make_shared<Helper>();
        read_helper(in, *helper);
        require_whole_game(in);
        // Saved on the farm: it stays where it stood, holding the cells the farm's grid kept for it.
        if (game.location_state_.on_farm)
            if (const std::shared_ptr<Farm> farm = game.current_farm())
                helper->set_farm(farm.get());
        game.helper_ = std::move(helper);
    }

    game.holder_->set_game(&game);
    game.item_creator_.load(game.holder_);
    for (const auto& [name, left] : game.quest_items_left_)
        game.add_quest_item_prototype(name);
    game.marks_by_day().apply(game, game.day_);
    if (lumo::debug_quests())
        game.set_mark("debug");
    else
        game.remove_mark("debug");
    game.set_mark(difficult_name(game.difficulty_));
    game.purge_inventories();

    if (version >= 6)
        game.quests_info().read(in);
    game.crystals_ = game.crystals_earned_ = 0;
    if (version >= 7)
    {
        io::read_int(in, game.crystals_);
        io::read_int(in, game.crystals_earned_);
    }
    game.quest_filter_.clear();
    if (version >= 8)
        io::read_string(in, game.quest_filter_);
    require_whole_game(in);
    game.load_combos();
    // The location read is current: its water price, not that of the location entered last.
    game.follow_location();
    return in;
}

} // namespace tavok::sunvale
