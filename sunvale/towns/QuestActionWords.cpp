/*
 * Carries out the action words of quests by changing the game, the current farm or the quest log.
 * A constant table pairs the words with callables, and add_action_words registers them for one
 * manager, which they receive anew on every call. Word makers such as on_farm and log_word do the
 * shared work, reading attributes and finding the farm or the location, and pass the result to a
 * short body. A word that lacks a required attribute changes nothing and reports nothing. Goods go
 * through a QuestGoods made for the call from the game and the farm, while money goes straight to
 * the game.
 */
#include "sunvale/towns/QuestActionWords.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestWordTable.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/xml/NameList.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/towns/QuestEnvironment.h"
#include "sunvale/towns/QuestFarm.h"
#include "sunvale/towns/QuestGoods.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/log/LogChannel.h"
#include "zest/util/StringUtil.h"

#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace tavok::sunvale
{
namespace
{

using lumo::quests::QuestCommand;
using Word = std::function<void(QuestManager&, const QuestCommand&)>;

// The name under which the three add_dragon_medal words look the medal up in the profile.
const char* const dragon_medal = "dragon_medal";

// The attribute's name list; false when the attribute is missing.
bool names_of(const QuestCommand& command, const char* attribute, std::vector<std::string>& names)
{
    // Read into a local first, so names keeps its old content when the attribute is missing; on
    // success the list is replaced, not extended.
    std::string text;
    if (!command.get_string(attribute, text))
        return false;
    names = lumo::xml::split_name_list(text);
    return true;
}

// A quest word written without a location speaks of the town whose manager runs it.
std::string location_or_own(const QuestManager& manager, const QuestCommand& command)
{
    std::string location;
    if (!command.get_string("location", location))
        location = manager.town().name();
    return location;
}

// The key of a quest in the quest log: location "river" and quest "seeds" give "river/seeds". The
// log words build it here, so that adding, changing and removing meet the same entry.
std::string quest_key(const std::string& location, const std::string& quest)
{
    return location + "/" + quest;
}

// The log is given the path of the title, not its text. For "river" and "seeds" it is
// "root/quests/river/quests/seeds/@header".
std::string quest_title_path(const std::string& location, const std::string& quest)
{
    return "root/quests/" + location + "/quests/" + quest + "/@header";
}

// The header of one step, a level below the quest's own: step "dig" of the quest "seeds" ends in
// "seeds/sub_quests/dig/@header". update_quest_title puts it in place of the quest's title path.
std::string sub_quest_title_path(const std::string& location, const std::string& quest,
                                 const std::string& step)
{
    return "root/quests/" + location + "/quests/" + quest + "/sub_quests/" + step + "/@header";
}

// The group id of the location's quest of that name; empty when its town has no such quest.
std::string quest_group_id(Game& game, const std::string& location, const std::string& quest_name)
{
    // The town stays held until the return, because quest is a plain pointer obtained through it.
    // An unknown town and an unknown quest both end in the empty string.
    const std::shared_ptr<SimpleTown> town = game.town(location);
    const lumo::quests::Quest* quest = town ? town->quests().find(quest_name) : nullptr;
    return quest ? Zest::WStringToString(quest->group_id()) : std::string();
}

// A word that runs a game operation for each name of its list.
Word for_each_name(const char* attribute, void (Game::*operation)(const std::string&))
{
    // The word keeps the attribute's pointer, not a copy of its text, so the caller must pass a
    // string that outlives the word; the literals in the table do. The names are handled in list
    // order.
    return [attribute, operation](QuestManager& manager, const QuestCommand& command)
    {
        std::vector<std::string> names;
        if (names_of(command, attribute, names))
            for (const std::string& name : names)
                (manager.game().*operation)(name);
    };
}

// A word that runs a game operation with one required attribute.
Word with_name(const char* attribute, void (Game::*operation)(const std::string&))
{
    // The value goes to the operation whole. Unlike for_each_name it is not split into a list, so
    // one command handles one value.
    return [attribute, operation](QuestManager& manager, const QuestCommand& command)
    {
        std::string value;
        if (command.get_string(attribute, value))
            (manager.game().*operation)(value);
    };
}

// A word on the current farm; without a farm it does nothing.
template <class Act> Word on_farm(Act act)
{
    // The farm is asked for when the word runs, not when it is made: the table is built once and
    // shared, while the current farm may differ from call to call.
    return [act](QuestManager& manager, const QuestCommand& command)
    {
        if (QuestFarm* farm = manager.farm())
            act(manager, *farm, command);
    };
}

// For farm operations without arguments; the attributes of the command are ignored.
Word farm_operation(void (QuestFarm::*operation)())
{
    return on_farm([operation](QuestManager&, QuestFarm& farm, const QuestCommand&) { (farm.*operation)(); });
}

// The switch has no default: a command without "enable" leaves the farm's setting as it was,
// rather than turning it off.
Word farm_switch(void (QuestFarm::*operation)(bool))
{
    return on_farm(
        [operation](QuestManager&, QuestFarm& farm, const QuestCommand& command)
        {
            bool enable = false;
            if (command.get_bool("enable", enable))
                (farm.*operation)(enable);
        });
}

// Runs the operation once for each entry of the "name" list, in list order.
Word farm_names(void (QuestFarm::*operation)(const std::string&))
{
    return on_farm(
        [operation](QuestManager&, QuestFarm& farm, const QuestCommand& command)
        {
            std::vector<std::string> names;
            if (names_of(command, "name", names))
                for (const std::string& name : names)
                    (farm.*operation)(name);
        });
}

// Passes one "key" text on unsplit; the pests and waves key words share it.
Word farm_key(void (QuestFarm::*operation)(const std::string&))
{
    return on_farm(
        [operation](QuestManager&, QuestFarm& farm, const QuestCommand& command)
        {
            std::string key;
            if (command.get_string("key", key))
                (farm.*operation)(key);
        });
}

// A storage count word: the storage's operation with the required "count".
template <class Storage>
Word storage_count(Storage& (QuestFarm::*storage)(), void (UnitStorage::*operation)(int))
{
    // Takes the farm's accessor instead of a storage, so the storage is fetched from the farm of
    // the moment. "set_boxes" with count 3 becomes farm.product_storage().set_unit_count(3).
    // Storage has to derive from UnitStorage for the call to compile.
    return on_farm(
        [storage, operation](QuestManager&, QuestFarm& farm, const QuestCommand& command)
        {
            int count = 0;
            if (command.get_int("count", count))
                ((farm.*storage)().*operation)(count);
        });
}

// Queues the dragon medal when its level is below the bound (the medal's own top for 0).
Word dragon_medal_word(unsigned bound)
{
    // Without a profile, or with a profile that lacks the medal, the word does nothing.
    return [bound](QuestManager& manager, const QuestCommand&)
    {
        Game& game = manager.game();
        const Medals* medals = manager.environment().profile_medals(game);
        const std::shared_ptr<Medal> medal = medals ? find_medal(*medals, dragon_medal) : nullptr;
        if (!medal)
            return;
        // With bound 2 a medal at level 1 is queued and one at level 2 is not, so running the word
        // again after the level is reached has no effect. Bound 0 puts the medal's own maximum in
        // its place.
        const unsigned top = bound != 0 ? bound : static_cast<unsigned>(medal->max_level());
        if (medal->level() < top)
            game.push_gained_medal(medal->name());
    };
}

// A quest log word on the key of "quest_name" in the location (own town unless required).
template <class Act> Word log_word(bool location_required, Act act)
{
    // Reads what the log words have in common, and calls act only when both the quest and its
    // location are known.
    return [location_required, act](QuestManager& manager, const QuestCommand& command)
    {
        std::string quest_name;
        if (!command.get_string("quest_name", quest_name))
            return;
        std::string location;
        // The words with "_location" in their name insist on the attribute: without it they stop
        // here instead of falling back to the own town, which could touch the wrong quest.
        if (!location_required)
            location = location_or_own(manager, command);
        else if (!command.get_string("location", location))
            return;
        act(manager, command, location, quest_name);
    };
}

// Serves "add_quest" and "add_quest_location", which differ in how they find the location and the
// group.
Word add_quest_word(bool location_required)
{
    return log_word(location_required,
                    [location_required](QuestManager& manager, const QuestCommand& command,
                                        const std::string& location, const std::string& quest_name)
                    {
                        std::string person;
                        if (!command.get_string("person", person))
                            return;
                        std::string group_id;
                        // "add_quest" may name the group itself. "add_quest_location" skips that
                        // attribute through the short circuit and asks the quest's town. If the
                        // town has no such quest, the group id is empty and the quest is still
                        // added.
                        if (location_required || !command.get_string("group_id", group_id))
                            group_id = quest_group_id(manager.game(), location, quest_name);
                        manager.game().quests_info().add_quest(quest_key(location, quest_name), person,
                                                               quest_title_path(location, quest_name),
                                                               quest_name, location, group_id);
                    });
}

// "add_task" and "add_task_location" differ just in what a missing location does: own town for the
// first, no action for the second.
Word add_task_word(bool location_required)
{
    return log_word(location_required,
                    [](QuestManager& manager, const QuestCommand& command, const std::string& location,
                       const std::string& quest_name)
                    {
                        std::string item;
                        if (command.get_string("item", item))
                            manager.game().quests_info().add_task(quest_key(location, quest_name), item);
                    });
}

// Gives money or newly made items, one by default. The defaults rely on the getters leaving their
// variable alone when "count" is missing.
void add_items(QuestManager& manager, const QuestCommand& command)
{
    std::string name;
    if (!command.get_string("name", name))
        return;
    Game& game = manager.game();
    // Money is an amount and not a catalogue item, so it is handled before the item creator is
    // asked for the name.
    if (name == money_name)
    {
        int amount = 1;
        command.get_int("count", amount);
        game.add_money(amount);
        return;
    }
    int count = 1;
    command.get_repeat_count("count", count);
    const QuestGoods goods(game, manager.farm());
    // A fresh item is created on each pass, so the goods do not receive the same object twice. A
    // count of zero or less adds nothing, and a name that yields no item is passed over.
    for (int i = 0; i < count; ++i)
        if (std::shared_ptr<InventoryItem> item = game.item_creator().create_item(name))
            goods.add(item);
}

// Takes the same count of each listed name: two names with count 3 ask for up to three of one and
// three of the other.
void remove_items(QuestManager& manager, const QuestCommand& command)
{
    std::vector<std::string> names;
    if (!names_of(command, "name", names))
        return;
    int count = 1;
    command.get_int("count", count);
    Game& game = manager.game();
    const QuestGoods goods(game, manager.farm());
    for (const std::string& name : names)
    {
        if (name == money_name)
        {
            // Count 50 becomes add_money(-50). The lowest int has no positive counterpart and
            // negating it would overflow, so the largest int stands in for it.
            game.add_money(count == INT_MIN ? INT_MAX : -count);
            continue;
        }
        // The sample is not taken from the goods; it tells remove which kind of item is meant.
        if (const std::shared_ptr<InventoryItem> sample = game.item_creator().create_item(name))
            goods.remove(*sample, count);
        // Runs after the removal for one name and before the next name is looked at, even when no
        // sample could be made. Money skips it by the continue above.
        goods.purge();
    }
}

void set_money(QuestManager& manager, const QuestCommand& command)
{
    Game& game = manager.game();
    // Starting from the present amount makes a missing "count" write the same sum back.
    int money = game.money();
    command.get_int("count", money);
    game.set_money(money);
}

// Switches the listed towns to another quest group. Both attributes are checked before the first
// town is touched.
void set_quest_group_id(QuestManager& manager, const QuestCommand& command)
{
    std::string id;
    std::vector<std::string> locations;
    if (!command.get_string("id", id) || !names_of(command, "location", locations))
        return;
    for (const std::string& location : locations)
    {
        const std::shared_ptr<SimpleTown> town = manager.game().town(location);
        // A name without a town is skipped, and the rest of the list is still handled.
        if (!town)
            continue;
        // The order matters: the group is chosen first, then the sub quests are marked active, and
        // update_quests runs last so that it sees both.
        town->quests().set_active_group(id);
        QuestManager& other = town->quest_manager();
        for (const auto& [holder, sub_quests] : other.active_sub_quests())
            for (lumo::quests::SubQuest* sub_quest : sub_quests)
                sub_quest->set_active(true);
        // Called after the loop has ended, so whatever it does to the active sub quests cannot
        // disturb the iteration over them.
        other.update_quests();
    }
}

void add_weapon(QuestManager& manager, const QuestCommand& command)
{
    std::string name;
    if (!command.get_string("name", name))
        return;
    auto weapon = std::make_shared<Weapon>();
    // The weapon is loaded before the game gets it; should the load throw, the game keeps the
    // weapon it has.
    weapon->load(name);
    manager.game().set_weapon(std::move(weapon));
}

void set_mark_if_mark(QuestManager& manager, const QuestCommand& command)
{
    // The new mark depends on another that must already be set. If either attribute is missing, or
    // the condition mark is not set, the marks stay as they are.
    std::string condition;
    std::string mark;
    if (command.get_string("condition_mark", condition) && command.get_string("mark", mark) &&
        manager.game().has_mark(condition))
        manager.game().set_mark(mark);
}

void enable_helper(QuestManager& manager, const QuestCommand&)
{
    // A failed make_helper leaves the present helper in place and logs a warning. Passing the null
    // on would instead take the helper away, as "disable_helper" does.
    if (std::shared_ptr<Helper> helper = manager.game().make_helper())
        manager.game().set_helper(std::move(helper));
    else
        default_warning_log.line_named("quests") << "enable_helper: no helper can be made";
}

void remove_all_vegetations(QuestManager&, QuestFarm& farm, const QuestCommand&)
{
    // Walks a copy of the ridge list, so a removal that alters the farm's list cannot break the
    // loop, and the copied pointers keep the ridges alive meanwhile.
    for (const std::shared_ptr<Ridge>& ridge : std::vector(farm.ridges()))
        if (ridge->vegetation())
            ridge->remove_vegetation();
}

void remove_vegetation(QuestManager&, QuestFarm& farm, const QuestCommand& command)
{
    std::vector<std::string> names;
    if (!names_of(command, "name", names))
        return;
    // One entry clears one ridge, the first that bears the plant. With the same plant on three
    // ridges, a single mention leaves two. The list is copied afresh for each name, again so that
    // removals cannot upset the loop.
    for (const std::string& name : names)
        for (const std::shared_ptr<Ridge>& ridge : std::vector(farm.ridges()))
            if (const Vegetation* vegetation = ridge->vegetation(); vegetation && name == vegetation->name())
            {
                ridge->remove_vegetation();
                // Besides limiting the name to one ridge, this leaves before the vegetation
                // pointer, which may be stale after the removal, is used again.
                break;
            }
}

void add_vegetation(QuestManager& manager, QuestFarm& farm, const QuestCommand& command)
{
    std::vector<std::string> names;
    if (!names_of(command, "name", names))
        return;
    Game& game = manager.game();
    const QuestGoods goods(game, &farm);
    for (const std::string& name : names)
    {
        // Has to come first, because the created item is dereferenced below without a null test.
        if (!game.item_creator().has(name))
            continue;
        const std::shared_ptr<InventoryItem> item = game.item_creator().create_item(name);
        // The item enters the goods before it is planted. If it is not a vegetation, or no free
        // ridge takes it, one of its kind is removed again, so a failed planting leaves no extra
        // item behind.
        goods.add(item);
        const auto vegetation = std::dynamic_pointer_cast<Vegetation>(item);
        // The cast's result is tested first, so a null plant is not handed to the farm.
        if (!vegetation || !farm.plant_on_free_ridge(vegetation))
            goods.remove(*item, 1);
    }
}

void reset_delay(QuestManager& manager, const QuestCommand& command)
{
    int delay = 0;
    std::string id;
    // "delay" must be present, but its value is not used: what is stored is today, and the
    // "day_delay" condition brings its own length. Reset on day 12, a delay of 3 is over from day
    // 15. An id not yet known is added.
    if (command.get_int("delay", delay) && command.get_string("id", id))
        manager.delays()[id] = manager.game().day();
}

void update_quest_title(QuestManager& manager, const QuestCommand& command)
{
    // title_from names the step whose header becomes the quest's title in the log.
    std::string quest_name;
    std::string title_from;
    if (!command.get_string("quest_name", quest_name) || !command.get_string("title_from", title_from))
        return;
    const std::string location = location_or_own(manager, command);
    manager.game().quests_info().set_title(quest_key(location, quest_name),
                                           sub_quest_title_path(location, quest_name, title_from));
}

void set_barrels(QuestManager& manager, QuestFarm& farm, const QuestCommand& command)
{
    int count = 0;
    if (!command.get_int("count", count))
        return;
    // Set before the loop asks for the capacity, so the water is measured against the new number
    // of barrels.
    farm.water_storage().set_unit_count(count);
    Game& game = manager.game();
    const QuestGoods goods(game, &farm);
    const Water sample;
    // Filled up to what the barrels hold; a fill that adds nothing ends the loop too.
    for (int held = goods.count(sample); held < farm.water_capacity();)
    {
        std::shared_ptr<InventoryItem> water = std::make_shared<Water>();
        // The water's own limit can stop the fill before the capacity is reached.
        if (water->is_limit_reached(&game))
            break;
        goods.add(water);
        // Counted anew rather than assumed to be one more. From 4 held with a capacity of 10, six
        // adds that count one each fill the barrels; an add that changes nothing would otherwise
        // loop forever.
        const int now = goods.count(sample);
        if (now <= held)
            break;
        held = now;
    }
}

void set_ridges(QuestManager&, QuestFarm& farm, const QuestCommand& command)
{
    int installed = 0;
    int not_installed = 0;
    // Both numbers are needed, as the farm arranges its ridges from the pair in one call; one
    // alone changes nothing.
    if (command.get_int("installed", installed) && command.get_int("not_installed", not_installed))
        farm.arrange_ridges(installed, not_installed);
}

// Built on the first call and then kept unchanged for the life of the program. add_action_words
// stores pointers to the callables in it, so the entries must not move. No manager is captured
// here, which lets several managers share the table.
const std::vector<std::pair<const char*, Word>>& action_words()
{
    static const std::vector<std::pair<const char*, Word>> words{
        {"enable_bug_item",
         [](QuestManager& manager, const QuestCommand& command)
         {
             // Unlike in "add_items", the count has no default here: without it no goal is added.
             std::string item;
             int count = 0;
             if (command.get_string("item", item) && command.get_int("count", count))
                 manager.game().add_quest_item_goal(item, count);
         }},
        {"reset_bug_item", with_name("item", &Game::clear_quest_item)},
        {"add_items", add_items},
        {"remove_items", remove_items},
        {"set_money", set_money},
        {"set_pests_key", farm_key(&QuestFarm::set_wave_key)},
        {"set_waves_name_key", farm_key(&QuestFarm::set_wave_variant)},
        {"set_quest_group_id", set_quest_group_id},
        {"enable_farm", for_each_name("name", &Game::allow_global_map)},
        {"enable_town", for_each_name("name", &Game::open_location)},
        {"disable_farm", for_each_name("name", &Game::forbid_global_map)},
        {"disable_town", for_each_name("name", &Game::close_location)},
        {"store_state", [](QuestManager& manager, const QuestCommand&) { manager.store_state(); }},
        {"restore_state", [](QuestManager& manager, const QuestCommand&) { manager.restore_state(); }},
        {"set_mark", with_name("mark", &Game::set_mark)},
        {"add_dragon_medal1", dragon_medal_word(1)},
        {"add_dragon_medal2", dragon_medal_word(2)},
        {"add_dragon_medal3", dragon_medal_word(0)},
        {"add_weapon", add_weapon},
        {"set_mark_if_mark", set_mark_if_mark},
        {"reset_mark", with_name("mark", &Game::remove_mark)},
        {"enable_helper", enable_helper},
        {"disable_helper",
         [](QuestManager& manager, const QuestCommand&) { manager.game().set_helper(nullptr); }},
        {"clear_bouquets", farm_operation(&QuestFarm::clear_bouquets)},
        {"remove_all_vegetations", on_farm(remove_all_vegetations)},
        {"remove_vegetation", on_farm(remove_vegetation)},
        {"add_vegetation", on_farm(add_vegetation)},
        {"enable_buy_vegetation", farm_names(&QuestFarm::add_buy_vegetation)},
        {"disable_buy_vegetation", farm_names(&QuestFarm::remove_buy_vegetation)},
        {"remove_well", farm_operation(&QuestFarm::remove_well)},
        {"add_well", farm_operation(&QuestFarm::restore_well)},
        {"add_owl", farm_operation(&QuestFarm::upgrade_owl)},
        {"add_neptun", farm_operation(&QuestFarm::upgrade_neptun)},
        {"add_altar", farm_operation(&QuestFarm::upgrade_altar)},
        {"add_horn", farm_operation(&QuestFarm::upgrade_horn)},
        {"add_clock", farm_operation(&QuestFarm::upgrade_clock)},
        {"reset_delay", reset_delay},
        {"update_quest_title", update_quest_title},
        {"set_quest_info_group", with_name("group_id", &Game::set_quest_filter)},
        {"add_quest", add_quest_word(false)},
        {"add_quest_location", add_quest_word(true)},
        {"add_task_count",
         log_word(false,
                  [](QuestManager& manager, const QuestCommand& command, const std::string& location,
                     const std::string& quest_name)
                  {
                      // Both the item and the count are required; "add_task" below does without a
                      // count.
                      std::string item;
                      int count = 0;
                      if (command.get_string("item", item) && command.get_int("count", count))
                          manager.game().quests_info().add_task_count(quest_key(location, quest_name), item,
                                                                      count);
                  })},
        {"add_task", add_task_word(false)},
        {"add_task_location", add_task_word(true)},
        {"remove_all_task",
         log_word(false, [](QuestManager& manager, const QuestCommand&, const std::string& location,
                            const std::string& quest_name)
                  { manager.game().quests_info().clear_tasks(quest_key(location, quest_name)); })},
        {"remove_quest",
         log_word(false, [](QuestManager& manager, const QuestCommand&, const std::string& location,
                            const std::string& quest_name)
                  { manager.game().quests_info().remove_quest(quest_key(location, quest_name)); })},
        {"change_quest_person", log_word(false,
                                         [](QuestManager& manager, const QuestCommand& command,
                                            const std::string& location, const std::string& quest_name)
                                         {
                                             std::string person;
                                             if (command.get_string("person", person))
                                                 manager.game().quests_info().set_person(
                                                     quest_key(location, quest_name), person);
                                         })},
        {"enable_buy_well", farm_switch(&QuestFarm::set_well_enabled)},
        {"enable_buy_water", farm_switch(&QuestFarm::set_buy_water_enabled)},
        {"enable_manual_work", farm_switch(&QuestFarm::set_farm_enabled)},
        {"set_max_barrels", storage_count(&QuestFarm::water_storage, &UnitStorage::set_max_units)},
        {"set_barrels", on_farm(set_barrels)},
        {"set_max_boxes", storage_count(&QuestFarm::product_storage, &UnitStorage::set_max_units)},
        {"set_boxes", storage_count(&QuestFarm::product_storage, &UnitStorage::set_unit_count)},
        {"set_ridges", on_farm(set_ridges)},
        // The story's note of the day, told by the day's end box under its day.
        {"day_end_note",
         [](QuestManager& manager, const QuestCommand& command)
         {
             std::string text;
             if (command.get_string("text", text))
                 manager.add_day_end_note(text);
         }},
    };
    return words;
}

} // namespace

// The registered words hold a reference to the manager, so the manager must outlive their use
// through the table.
void add_action_words(QuestManager& manager, lumo::quests::QuestWordTable& table)
{
    // The init-capture stores the address of the callable in the static table, not a copy, and it
    // stays valid because that table is not changed.
    for (const auto& [word, act] : action_words())
        table.add_action(word,
                         [&manager, act = &act](const QuestCommand& command) { (*act)(manager, command); });
}

// Reads the same table as the registration, so a word added there appears in both without further
// work.
std::vector<std::string> action_word_names()
{
    std::vector<std::string> names;
    for (const auto& entry : action_words())
        names.emplace_back(entry.first);
    return names;
}

} // namespace tavok::sunvale
