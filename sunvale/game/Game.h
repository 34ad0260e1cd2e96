#pragma once

#include "sunvale/game/ComboEntry.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/game/ExpLevels.h"
#include "sunvale/game/GameEvents.h"
#include "sunvale/game/LocationState.h"
#include "sunvale/game/SkillEvents.h"
#include "sunvale/game/Skills.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/plants/BonusRegistry.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::lumo::xml
{
class Document;
}

namespace tavok::sunvale
{

class BugAnimationLibrary;
class Farm;
class GameHolder;
class GameMedalManagers;
class GameSession;
class Helper;
class InventoryItem;
class QuestsInfo;
class SetMarkByDay;
class ShopItemRegistry;
class TargetClicksMedalManager;
class SimpleTown;
class Vegetation;
class Weapon;

// The player's whole game for one profile and mode: money, day, experience and skills, the
// difficulty, story marks, the inventories and the item catalogue, the locations and the event
// bus. Exactly one runs at a time; the session's save store owns it.
class Game
{
public:
    // An empty game for a saved record to fill.
    Game();
    explicit Game(const lumo::xml::Document& skills);
    // A new game of the mode, from the start values of "root/common".
    explicit Game(const std::string& mode);
    Game(const std::string& mode, const lumo::xml::Document& skills);
    // Lets the common parameters stop following the property set first.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Also hands the held weapon's cursor to the application.
    void set_session(GameSession* session);
    GameSession* session() const { return session_; }
    const std::string& name() const { return name_; }

    // The farm of the location, built from the location's data on first use (the data's
    // faults are thrown as a FarmDataError).
    std::shared_ptr<Farm> farm(const std::string& location);
    // The farm kept for the location, or none.
    std::shared_ptr<Farm> find_farm(const std::string& location) const;
    // The current location's farm, built from its data when first needed; none on the global
    // map, and none (the fault logged) when the location's data is bad.
    std::shared_ptr<Farm> current_farm();
    // Looks the current location's farm up only.
    std::shared_ptr<Farm> current_farm() const { return find_farm(location_state_.location); }

    // Makes the location current, the player on neither its farm nor its town; the water costs
    // the location's price and the ridge editor follows the location.
    void set_location(const std::string& name);
    const std::string& location() const { return location_state_.location; }
    const LocationState& location_state() const { return location_state_; }
    // Also attaches the helper to the farm, and leaving detaches it.
    std::shared_ptr<Farm> enter_farm();
    void leave_farm();
    void enter_town() { location_state_.in_town = true; }
    void leave_town() { location_state_.in_town = false; }
    void open_location(const std::string& name);
    // When it is the current location and the player is in its town, the town is left and its
    // screen popped.
    void close_location(const std::string& name);
    bool is_location_open(const std::string& name) const { return opened_locations_.count(name) != 0; }
    const std::set<std::string>& opened_locations() const { return opened_locations_; }
    void allow_global_map(const std::string& location) { global_map_exits_.insert(location); }
    void forbid_global_map(const std::string& location) { global_map_exits_.erase(location); }
    bool global_map_allowed(const std::string& location) const
    {
        return global_map_exits_.count(location) != 0;
    }
    // The location's town, made with its quests the first time it is asked for; none for a
    // name that is no plain name.
    std::shared_ptr<SimpleTown> town(const std::string& location);
    std::shared_ptr<SimpleTown> current_town() { return town(location()); }
    const std::map<std::string, std::shared_ptr<SimpleTown>>& towns() const { return towns_; }
    // Whether the towns made so far have done their quests; true without towns.
    bool all_quests_done() const;
    bool new_location_opened() const { return new_location_opened_; }
    void clear_new_location_opened() { new_location_opened_ = false; }

    // Crystals in "location_5", gold everywhere else (the global map included).
    int money() const;
    // Whether money() counts crystals here.
    bool pays_in_crystals() const;
    int money_earned() const;
    void set_money(int money);
    // Never below 0; a positive delta also counts as earned.
    void add_money(int delta);
    int gold() const { return gold_; }
    int gold_earned() const { return gold_earned_; }
    int crystals() const { return crystals_; }
    int crystals_earned() const { return crystals_earned_; }
    // Gold and crystals earned over the whole game, a crystal counted as one gold: the shops price
    // every good with the same number in either currency. The final score's money.
    int money_earned_in_game() const;

    int day() const { return day_; }
    int experience() const { return experience_; }
    int level() const { return level_; }
    int skill_points() const { return skill_points_; }
    // Each level gained gives a skill point.
    void add_experience(int points);
    // Only when enough points remain; otherwise nothing changes.
    void spend_skill_points(int count);

    // Replaces the difficulty's mark, selects its coefficients and rebuilds the level table.
    void set_difficult(Difficult difficulty);
    Difficult difficult() const { return difficulty_; }
    std::string score_key() const { return make_score_key(name_, difficulty_); }

    // The current farm's inventory for shop goods (none while no farm is current), else the game's.
    InventoryManager* inventory_for(const InventoryItem* item);
    // Files the item where it belongs; a product that carries bonuses is not stored. A wanted
    // quest item counts its goal down.
    void add_item(const std::shared_ptr<InventoryItem>& item);
    int remove_item(const InventoryItem* sample, int count);
    void purge_inventories();
    // What the current farm's storages can hold: 0 without a farm.
    int product_capacity() const;

    // Also puts a quest item of the name in the catalogue, so the item can be made and counted.
    void add_quest_item_goal(const std::string& name, int count);
    void clear_quest_item(const std::string& name);
    bool is_quest_item_wanted(const std::string& name) const { return quest_item_left(name) > 0; }
    int quest_item_left(const std::string& name) const;
    int quest_item_total(const std::string& name) const;

    const std::shared_ptr<Weapon>& weapon() const { return weapon_; }
    void set_weapon(std::shared_ptr<Weapon> weapon);
    const std::shared_ptr<Helper>& helper() const { return helper_; }
    // The old helper leaves its farm; a new one joins the farm the player is on.
    void set_helper(std::shared_ptr<Helper> helper);
    // Makes the helpers that quests hire, so that the quests need not know the helper's kind: a
    // new game makes the farm's helper; tests set their own.
    using HelperFactory = std::function<std::shared_ptr<Helper>()>;
    void set_helper_factory(HelperFactory factory) { helper_factory_ = std::move(factory); }
    // A new helper; null without a factory.
    std::shared_ptr<Helper> make_helper() const;

    void set_mark(const std::string& name) { marks_.insert(name); }
    void remove_mark(const std::string& name) { marks_.erase(name); }
    bool has_mark(const std::string& name) const { return marks_.count(name) != 0; }
    const std::set<std::string>& marks() const { return marks_; }

    // Queued in the order won; the same key may stand several times.
    void push_gained_medal(const std::string& name) { gained_medals_.push_back(name); }
    // The farm's click handling brackets each left click with it.
    TargetClicksMedalManager* target_clicks_medal_manager() const;
    bool has_gained_medals() const { return !gained_medals_.empty(); }
    // The first name, taken from the queue; "" when it is empty.
    void pop_gained_medal(std::string& name);

    bool intro_shown() const { return intro_shown_; }
    void set_intro_shown(bool shown) { intro_shown_ = shown; }
    void set_tutorial_vegetation(Vegetation* vegetation) { tutorial_vegetation_ = vegetation; }
    Vegetation* tutorial_vegetation() const { return tutorial_vegetation_; }
    const std::string& quest_filter() const { return quest_filter_; }
    void set_quest_filter(const std::string& filter) { quest_filter_ = filter; }

    // Ascending by hits; equal hits keep their data order.
    const std::vector<ComboEntry>& combos() const { return combos_; }
    // Binds "combos_count" of "root/combo_set": the table is rebuilt now and on every change.
    void load_combos();

    // The day advances; the game's own items hear of the new day and the marks due by it are set.
    void next_day();

    // The player's quest log.
    QuestsInfo& quests_info() { return *quests_info_; }
    const QuestsInfo& quests_info() const { return *quests_info_; }
    const SetMarkByDay& marks_by_day() const { return *marks_by_day_; }

    const ExpLevels& exp_levels() const { return exp_levels_; }
    Skills& skills() { return skills_; }
    const Skills& skills() const { return skills_; }
    GameEvents& events() { return events_; }
    SkillEvents& skill_events() { return skill_events_; }
    const SkillEvents& skill_events() const { return skill_events_; }
    ItemCreator& item_creator() { return item_creator_; }
    const BonusRegistry& bonuses() const { return bonuses_; }
    InventoryManager& inventory() { return inventory_; }
    const InventoryManager& inventory() const { return inventory_; }
    TutorialHints& hints() { return hints_; }
    // The prototypes of the farm shop's items, made on first use.
    ShopItemRegistry& shop_items();
    const TutorialHints& hints() const { return hints_; }
    std::shared_ptr<GameHolder> holder() const { return holder_; }
    // The pests' pictures, shared by every farm for the run.
    const std::shared_ptr<BugAnimationLibrary>& bug_animations() const { return bug_animations_; }
    const std::set<std::string>& reserved_names() const { return reserved_names_; }
    const std::list<std::string>& gained_medals() const { return gained_medals_; }
    const std::map<std::string, int32_t>& quest_items_left() const { return quest_items_left_; }
    const std::map<std::string, int32_t>& quest_items_total() const { return quest_items_total_; }
    const std::set<std::string>& global_map_exits() const { return global_map_exits_; }

    // The saved game record (version 8). Reading fills a game made by the default constructor
    // and throws the stream's failure, or a format error naming the fault, on bad input.
    static io::OStream& write(io::OStream& out, const Game& game);
    static io::IStream& read(io::IStream& in, Game& game);

private:
    void on_combos_count(int count);
    void rebuild_exp_levels();
    void hand_attack_cursor() const;
    // The water price and the ridge editor follow the current location.
    void follow_location() const;
    void add_quest_item_prototype(const std::string& name);
    int& currency();
    int& currency_earned();

    std::shared_ptr<BugAnimationLibrary> bug_animations_;
    std::shared_ptr<lumo::LumoPropertyHolder> combo_holder_;
    const lumo::xml::Document& skills_document_;
    GameSession* session_ = nullptr; // not owned
    std::string name_;
    std::shared_ptr<Weapon> weapon_;
    int32_t gold_earned_ = 0;
    int32_t gold_ = 0;
    int32_t crystals_ = 0;
    int32_t crystals_earned_ = 0;
    int32_t day_ = 0;
    int32_t experience_ = 0;
    int32_t level_ = 0;
    int32_t skill_points_ = 0;
    Difficult difficulty_ = casual;
    ExpLevels exp_levels_;
    Skills skills_;
    std::list<std::string> gained_medals_;
    InventoryManager inventory_;
    ItemCreator item_creator_;
    BonusRegistry bonuses_;
    GameEvents events_;
    SkillEvents skill_events_;
    // Listens to events_, so it goes first.
    std::unique_ptr<GameMedalManagers> medal_managers_;
    std::map<std::string, std::shared_ptr<Farm>> farms_;
    std::map<std::string, std::shared_ptr<SimpleTown>> towns_;
    LocationState location_state_;
    std::set<std::string> opened_locations_;
    std::set<std::string> global_map_exits_;
    std::map<std::string, int32_t> quest_items_left_;
    std::map<std::string, int32_t> quest_items_total_;
    std::set<std::string> reserved_names_;
    TutorialHints hints_;
    std::vector<ComboEntry> combos_;
    bool intro_shown_ = false;
    bool new_location_opened_ = false;
    std::set<std::string> marks_;
    std::shared_ptr<Helper> helper_;
    HelperFactory helper_factory_;
    std::shared_ptr<GameHolder> holder_;
    Vegetation* tutorial_vegetation_ = nullptr; // not owned
    std::string quest_filter_;
    std::unique_ptr<QuestsInfo> quests_info_;
    std::unique_ptr<SetMarkByDay> marks_by_day_;
    std::unique_ptr<ShopItemRegistry> shop_items_;
};

} // namespace tavok::sunvale
