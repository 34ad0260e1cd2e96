/*
 * Carries out the changes to a running game's state: money, experience, items, quest goals,
 * locations and days. The current location steers much of it, since it selects the currency, the
 * farm that takes shop goods and the farm the helper may join. Farms and towns are built on first
 * request and then kept by location name. Items enter through add_item(), which picks an inventory
 * with inventory_for() and only then counts quest goals. Experience becomes levels through a table
 * that depends on the difficulty, so that table is rebuilt whenever the difficulty is set.
 */
#include "sunvale/game/Game.h"

#include "lumo/config/GlobalConfig.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/ZeroPadded.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/game/CommonParam.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/medals/GameMedalManagers.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/PowerUpShopItem.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/quests/SetMarkByDay.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/log/LogChannel.h"
#include "tavok/properties/PropertyValueUpdater.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

const char* const crystal_location = "location_5";
const char* const first_location = "location_1";
const char* const combo_set = "root/combo_set";

std::shared_ptr<Helper> game_new_helper()
{
    return std::make_shared<Helper>();
}

} // namespace

Game::Game() : Game(usable_skills_document()) {}

// This constructor leaves the level table and the combos empty and holder_ null, and adds no start
// items; it sets up only the listeners, the helper factory and the debug mark.
Game::Game(const lumo::xml::Document& skills)
    : bug_animations_(std::make_shared<BugAnimationLibrary>()), skills_document_(skills), skills_(skills),
      inventory_(this), helper_factory_(game_new_helper), quests_info_(std::make_unique<QuestsInfo>()),
      marks_by_day_(std::make_unique<SetMarkByDay>())
{
    events_.add_listener(&skill_events_);
    medal_managers_ = std::make_unique<GameMedalManagers>(this);
    if (lumo::debug_quests())
        set_mark("debug");
    else
        remove_mark("debug");
}

Game::Game(const std::string& mode) : Game(mode, usable_skills_document()) {}

Game::Game(const std::string& mode, const lumo::xml::Document& skills)
    : bug_animations_(std::make_shared<BugAnimationLibrary>()), skills_document_(skills), name_(mode),
      skills_(skills), inventory_(this), helper_factory_(game_new_helper),
      quests_info_(std::make_unique<QuestsInfo>()), marks_by_day_(std::make_unique<SetMarkByDay>())
{
    const CommonParam& common = CommonParam::instance();
    // The starting gold also counts as earned, so it is part of money_earned_in_game().
    gold_ = gold_earned_ = common.gold_at_start();
    rebuild_exp_levels();
    // The holder must exist and point at this game before the item creator loads, because it is
    // handed over there.
    holder_ = std::make_shared<GameHolder>();
    holder_->set_game(this);
    item_creator_.load(holder_);
    skill_events_.load_events(skills);
    events_.add_listener(&skill_events_);
    medal_managers_ = std::make_unique<GameMedalManagers>(this);
    auto sword = std::make_shared<Weapon>();
    sword->load("simple_sword");
    add_item(sword);
    open_location(first_location);
    // The location has to be current before the start items are added: add_item() files shop goods
    // in the current farm's inventory, and with an empty location name there is no current farm,
    // so they would be dropped with a warning.
    set_location(first_location);
    // The start vegetations and water go to the farm of the first location, the plants onto its
    // free ridges.
    const std::shared_ptr<Farm> first_farm = farm(first_location);
    for (const std::string& name : common.vegetations_at_start())
        if (std::shared_ptr<InventoryItem> vegetation = item_creator_.create_item(name))
        {
            add_item(vegetation);
            if (auto plant = std::dynamic_pointer_cast<Vegetation>(vegetation))
                first_farm->plant_on_free_ridge(plant);
        }
    for (int i = 0; i < common.water_at_start(); ++i)
        if (std::shared_ptr<InventoryItem> water = item_creator_.create_item(Water().name()))
            add_item(water);
    // Setup ends on the global map, which is the empty location name; the first location stays
    // open and its farm stays in farms_.
    set_location("");
    hints_.queue("town_location_1", "town_talker");
    for (const char* mark : {"shop_well_1", "shop_well_2", "shop_well_3", "treemark_1"})
        set_mark(mark);
    load_combos();
}

Game::~Game()
{
    // The farms go after the helper: it gives its cells back first.
    if (helper_)
        helper_->detach();
    CommonParam::instance().release_holder();
}

ShopItemRegistry& Game::shop_items()
{
    if (!shop_items_)
    {
        // The registry is stored before it is filled, and later calls return this same object.
        shop_items_ = std::make_unique<ShopItemRegistry>(this);
        add_power_up_shop_items(*shop_items_, this);
    }
    return *shop_items_;
}

TargetClicksMedalManager* Game::target_clicks_medal_manager() const
{
    return medal_managers_->target_clicks();
}

void Game::set_session(GameSession* session)
{
    session_ = session;
    hand_attack_cursor();
}

void Game::set_weapon(std::shared_ptr<Weapon> weapon)
{
    weapon_ = std::move(weapon);
    hand_attack_cursor();
}

void Game::hand_attack_cursor() const
{
    // Both set_session() and set_weapon() end here, so the two may come in either order: the call
    // that finds one of them still absent does nothing, and the later one hands over the cursor.
    if (weapon_ && session_ && session_->app())
        session_->app()->cursor_manager().set_attack_cursor(weapon_->cursor());
}

std::shared_ptr<Farm> Game::farm(const std::string& location)
{
    // operator[] inserts a null entry for a new location. The reference stays valid while other
    // farms are added, because map insertions do not move existing elements.
    std::shared_ptr<Farm>& kept = farms_[location];
    if (!kept)
    {
        try
        {
            kept = std::make_shared<Farm>(this, location);
        }
        catch (...)
        {
            // Removes the null entry made above, so that a failed build leaves no trace and the
            // next request tries again. The reference must not be used after this.
            farms_.erase(location);
            throw;
        }
    }
    return kept;
}

std::shared_ptr<Farm> Game::find_farm(const std::string& location) const
{
    const auto found = farms_.find(location);
    return found == farms_.end() ? nullptr : found->second;
}

std::shared_ptr<Farm> Game::current_farm()
{
    const std::string& name = location();
    if (name.empty() || !is_plain_name(name))
        return nullptr;
    try
    {
        return farm(name);
    }
    catch (const FarmDataError& error)
    {
        // Only faults in the farm's data are turned into a null result; other exceptions pass on
        // to the caller. As farm() keeps nothing after a failure, each later call tries the build
        // again and logs again.
        default_error_log.line_named("farm") << error.what();
        return nullptr;
    }
}

void Game::set_location(const std::string& name)
{
    // The helper leaves its farm while the old location is still current. It is not attached to
    // the new one here, since on_farm is cleared below; enter_farm() does that.
    if (helper_)
        helper_->detach();
    location_state_.location = name;
    location_state_.on_farm = false;
    location_state_.in_town = false;
    // Must follow the assignment above, because it reads the new name through location().
    follow_location();
}

void Game::follow_location() const
{
    Water::load_price(location());
    RidgeRectangleHolder::set_current_location(location());
}

std::shared_ptr<Farm> Game::enter_farm()
{
    location_state_.on_farm = true;
    std::shared_ptr<Farm> entered = farm(location());
    if (helper_ && entered)
        helper_->attach(entered.get());
    return entered;
}

void Game::leave_farm()
{
    location_state_.on_farm = false;
    if (helper_)
        helper_->detach();
}

void Game::set_helper(std::shared_ptr<Helper> helper)
{
    if (helper_)
        helper_->detach();
    helper_ = std::move(helper);
    // Off the farm the helper is only kept, and enter_farm() attaches it later.
    if (!helper_ || !location_state_.on_farm)
        return;
    if (const std::shared_ptr<Farm> current = current_farm())
        helper_->attach(current.get());
}

std::shared_ptr<Helper> Game::make_helper() const
{
    return helper_factory_ ? helper_factory_() : nullptr;
}

void Game::open_location(const std::string& name)
{
    opened_locations_.insert(name);
    // Raised even when the location was already open, and it stays up until
    // clear_new_location_opened().
    new_location_opened_ = true;
}

void Game::close_location(const std::string& name)
{
    opened_locations_.erase(name);
    // The location is closed in either case; the rest matters only to a player standing in that
    // very town, whose screen would otherwise stay up.
    if (name != location() || !location_state_.in_town)
        return;
    leave_town();
    if (session_ && session_->app())
        session_->app()->screen_system().pop_screen();
}

std::shared_ptr<SimpleTown> Game::town(const std::string& location)
{
    // Kept towns are found before the name is checked, so the check applies only to a town about
    // to be built.
    if (const auto found = towns_.find(location); found != towns_.end())
        return found->second;
    if (!is_plain_name(location))
        return nullptr;
    auto made = std::make_shared<SimpleTown>(*this, location);
    // Stored only once construction has succeeded, so an exception from the constructor leaves
    // towns_ unchanged.
    towns_[location] = made;
    return made;
}

bool Game::all_quests_done() const
{
    return std::all_of(towns_.begin(), towns_.end(),
                       [](const auto& town) { return town.second->quests().all_quests_done(); });
}

bool Game::pays_in_crystals() const
{
    return location() == crystal_location;
}

int& Game::currency()
{
    // The reference is to whichever balance the current location uses, so fetch it anew after a
    // change of location.
    return pays_in_crystals() ? crystals_ : gold_;
}

int& Game::currency_earned()
{
    return pays_in_crystals() ? crystals_earned_ : gold_earned_;
}

int Game::money() const
{
    return pays_in_crystals() ? crystals_ : gold_;
}

int Game::money_earned() const
{
    return pays_in_crystals() ? crystals_earned_ : gold_earned_;
}

int Game::money_earned_in_game() const
{
    // Added in 64 bits so the sum cannot overflow: 2,000,000,000 gold and 1,000,000,000 crystals
    // give 2,147,483,647.
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(gold_earned_) + crystals_earned_,
                                              std::numeric_limits<int>::max()));
}

void Game::set_money(int money)
{
    // Overwrites the balance as given, without the clamping of add_money() and without touching
    // the earned total.
    currency() = money;
}

void Game::add_money(int delta)
{
    int& money = currency();
    const int64_t sum = static_cast<int64_t>(money) + delta;
    // A balance of 30 with a delta of -50 ends at 0, not -20, and the earned total stays as it
    // was. A delta of 20 gives 50 and adds 20 to the earned total.
    money = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
    if (delta > 0)
    {
        int& earned = currency_earned();
        earned = static_cast<int>(
            std::min<int64_t>(static_cast<int64_t>(earned) + delta, std::numeric_limits<int>::max()));
    }
}

void Game::add_experience(int points)
{
    experience_ = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(experience_) + points,
                                                       std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    // The level is worked out anew from the total experience, so one award can cross several
    // levels: going from 3 to 5 adds 2 skill points.
    const int new_level = exp_levels_.level_for(experience_);
    // A level kept from a richer table must not take points the player has.
    if (new_level > level_)
        skill_points_ += new_level - level_;
    level_ = new_level;
}

void Game::spend_skill_points(int count)
{
    if (skill_points_ - count >= 0)
        skill_points_ -= count;
}

void Game::rebuild_exp_levels()
{
    // Only the table changes here; level_ keeps its value until the next add_experience() works it
    // out from the new thresholds.
    exp_levels_ = ExpLevels::from_document(skills_document_, current_exp_k());
}

void Game::set_difficult(Difficult difficulty)
{
    // The old mark has to go before difficulty_ is overwritten, since its name is derived from the
    // old value.
    remove_mark(difficult_name(difficulty_));
    difficulty_ = difficulty;
    // The index is selected before the rebuild because the level table is scaled by the installed
    // table's current experience coefficient. Without an installed table that coefficient is 1.0.
    if (DifficultParams* params = DifficultParams::instance())
        params->set_current(difficulty);
    rebuild_exp_levels();
    set_mark(difficult_name(difficulty_));
}

InventoryManager* Game::inventory_for(const InventoryItem* item)
{
    // The item must not be null: it is dereferenced at once, and remove_item() passes its sample
    // on unchecked.
    if (!item->is_shop_goods())
        return &inventory_;
    // Farms keep the shop goods; without a current one there is nowhere to put them.
    const std::shared_ptr<Farm> farm = current_farm();
    return farm ? farm->inventory() : nullptr;
}

int Game::product_capacity() const
{
    const std::shared_ptr<Farm> farm = current_farm();
    return farm ? farm->product_capacity() : 0;
}

void Game::add_item(const std::shared_ptr<InventoryItem>& item)
{
    if (!item)
        return;
    if (const auto* product = dynamic_cast<const Product*>(item.get());
        product && !product->bonuses().empty())
        return;
    InventoryManager* inventory = inventory_for(item.get());
    if (!inventory)
    {
        default_warning_log.line_named("game") << "no farm to keep the item \"" << item->name() << "\"";
        return;
    }
    inventory->add_item(item);
    // Reached only by items that were really filed; a product with bonuses or an item without a
    // farm has returned above and does not count towards a goal.
    const auto wanted = quest_items_left_.find(item->name());
    if (wanted == quest_items_left_.end())
        return;
    if (--wanted->second <= 0)
    {
        // The total goes first because its key is read from the entry that the next line erases.
        // With a goal of 3, the third item brings the count to 0 and both entries disappear, so
        // quest_item_total() then gives 0 as well.
        quest_items_total_.erase(wanted->first);
        quest_items_left_.erase(wanted);
    }
}

int Game::remove_item(const InventoryItem* sample, int count)
{
    InventoryManager* inventory = inventory_for(sample);
    return inventory ? inventory->remove_items(sample, count) : 0;
}

void Game::purge_inventories()
{
    inventory_.purge_removed();
    // Of the farms, only the current one is purged; the inventories of the others are left alone.
    if (const std::shared_ptr<Farm> farm = current_farm())
        farm->inventory()->purge_removed();
}

void Game::add_quest_item_goal(const std::string& name, int count)
{
    add_quest_item_prototype(name);
    // Goals for the same name add up: 5 and then 3 leave 8 to find out of a total of 8.
    quest_items_left_[name] += count;
    quest_items_total_[name] += count;
}

void Game::add_quest_item_prototype(const std::string& name)
{
    // An item already in the catalogue under this name is kept, so a goal can also be set on an
    // ordinary item.
    if (item_creator_.has(name))
        return;
    QuestItem item;
    item.set_name(name);
    item_creator_.add(&item);
}

void Game::clear_quest_item(const std::string& name)
{
    // Makes sure the catalogue knows the name, so that a sample can be created to match the stored
    // items against.
    add_quest_item_prototype(name);
    if (const std::shared_ptr<InventoryItem> sample = item_creator_.create_item(name))
        inventory_.remove_items(sample.get(), 1000);
    // The entries are set to 0 rather than erased, so the item no longer counts as wanted. The
    // next one filed takes the count to -1, and add_item() then erases both.
    quest_items_left_[name] = 0;
    quest_items_total_[name] = 0;
}

int Game::quest_item_left(const std::string& name) const
{
    const auto found = quest_items_left_.find(name);
    return found == quest_items_left_.end() ? 0 : found->second;
}

int Game::quest_item_total(const std::string& name) const
{
    const auto found = quest_items_total_.find(name);
    return found == quest_items_total_.end() ? 0 : found->second;
}

void Game::pop_gained_medal(std::string& name)
{
    name.clear();
    if (gained_medals_.empty())
        return;
    name = gained_medals_.front();
    gained_medals_.pop_front();
}

void Game::load_combos()
{
    // The holder is assigned before the value is requested, because on_combos_count() reads
    // combo_holder_ for the path and runs during the request as well as on later changes.
    combo_holder_ = std::make_shared<lumo::LumoPropertyHolder>(combo_set, true);
    combo_holder_->get_int(
        "combos_count", 0,
        properties::make_property_updater<int>([this](int count) { on_combos_count(count); }));
}

void Game::on_combos_count(int count)
{
    combos_.clear();
    // Uses the path the holder is bound to, or the fixed one when there is no bound holder.
    const std::string set =
        combo_holder_ && combo_holder_->is_bound() ? combo_holder_->properties_name() : combo_set;
    // Entries are numbered from 1 to count, so a count of 0 or less leaves the table empty. An
    // entry lacking its values gets 0 hits and a damage of 1.0.
    for (int i = 1; i <= count; ++i)
    {
        lumo::LumoPropertyHolder entry(set + "/combo." + lumo::format_zero_padded_5(i), true);
        ComboEntry& combo = combos_.emplace_back();
        combo.hits = entry.get_int("comobos_count", 0);
        combo.damage = entry.get_float("damage", 1.0f);
    }
    std::stable_sort(combos_.begin(), combos_.end(),
                     [](const ComboEntry& a, const ComboEntry& b) { return a.hits < b.hits; });
}

void Game::next_day()
{
    // The day is advanced first so that the marks are applied for the new day. They are set before
    // the current farm closes its day, and the game's own inventory hears of the new day last.
    ++day_;
    marks_by_day_->apply(*this, day_);
    if (const std::shared_ptr<Farm> farm = current_farm())
        farm->close_day();
    inventory_.on_new_day();
}

} // namespace tavok::sunvale
