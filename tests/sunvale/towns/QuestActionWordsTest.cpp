// The game's 55 quest action words, each on a test game with a farm of the test's.
#include "TownWorld.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestSet.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/items/ItemNotFound.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/towns/SimpleTown.h"

#include <functional>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using namespace town_test;
using lumo::quests::QuestCommand;

// The quest file of the town each Scene plays in: one quest, "harvest", in the group "main", with
// the sub-quest "ask" enabled. The expectations read these names back, for instance the group that
// add_quest files and the "ask" header that update_quest_title points to, so a rename here has to
// be followed in the cases below.
const char* const words_quests_xml = R"(<quests>
  <harvest group_id="main" enabled_sub_quests="ask"><sub_quests><ask holder="mayor"/></sub_quests></harvest>
</quests>)";

// A test game with one town and one farm, on which a test runs action words and then reads their
// effects. The environment keeps the address of this object's medals and the town's quest manager
// is given the address of this object's environment, so a Scene has to stay where it was built: a
// copy would still lead to the members of the first one.
struct Scene
{
    Scene()
    {
        // The quest manager is handed the address of the environment, not its contents. Tests can
        // therefore set world.environment.farm or medals to null after construction and have the
        // next word meet the change.
        world.environment.medals = &medals;
        name = world.town_files(words_quests_xml);
        town = world.game->town(name);
        town->quest_manager().set_environment(&world.environment);
    }

    // Sends one word through the town's own quest manager, the same entry for every test here.
    // Without attributes the word gets an empty map, which is also how the tests try words whose
    // attributes are missing.
    void run(const std::string& word, QuestCommand::Attributes attributes = {})
    {
        town->quest_manager().execute_action(QuestCommand(word, std::move(attributes)));
    }
    // Goes through the word add_items itself rather than the farm's storage, so cases that prepare
    // goods with it also depend on that word working. The count travels as text, as attributes do.
    void give(const std::string& item, int count)
    {
        run("add_items", {{"name", item}, {"count", std::to_string(count)}});
    }
    // Adds one more ridge to the farm and plants it, or leaves it free for an empty kind. The
    // cases number ridges in the order of these calls, from 0. The kind must name an item that is
    // created as a Vegetation, since the result of the cast is used as it comes.
    Ridge& planted(const std::string& kind)
    {
        Ridge& ridge = world.farm->add_ridge();
        if (!kind.empty())
        {
            auto vegetation =
                std::dynamic_pointer_cast<Vegetation>(world.game->item_creator().create_item(kind));
            // The link is made from both sides: the ridge gets the plant and the plant gets a
            // plain pointer back to its ridge. Setting only one would leave a plant and a ridge
            // that disagree.
            ridge.set_vegetation(vegetation);
            vegetation->set_ridge(&ridge);
        }
        return ridge;
    }
    // Gives an empty string for a free ridge, so a case can compare names without handling a null
    // plant. The index must be that of a ridge already added.
    std::string plant_on(std::size_t ridge) const
    {
        const Vegetation* vegetation = world.farm->ridges().at(ridge)->vegetation();
        return vegetation ? vegetation->name() : "";
    }
    // Finds the quest's line in the game's quest log under the key of town name, slash and quest
    // name, or gives null when the log has none. The pointer leads into the log itself, so fetch
    // it again after a word that replaces or removes entries.
    const QuestsInfo::Entry* entry(const std::string& quest = "harvest") const
    {
        const auto& entries = world.game->quests_info().entries();
        const auto found = entries.find(name + "/" + quest);
        return found == entries.end() ? nullptr : &found->second;
    }
    // Looks for an exact match in the farm's recorded calls, with the arguments as part of the
    // text, as in "arrange_ridges 2 1". It tells neither how often nor in what order the calls
    // came.
    bool called(const std::string& call) const
    {
        const auto& calls = world.farm->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    Game& game() { return *world.game; }
    FakeFarm& farm() { return *world.farm; }

    TownWorld world;
    std::string name;
    std::shared_ptr<SimpleTown> town;
    // Holds a single medal, reached as medals[0]; raising its level decides which of the three
    // dragon medal words still take effect.
    Medals medals{std::make_shared<DragonMedal>()};
};

// One row of the table: the state to prepare, the word to run with its attributes, and a check
// that is true when the word had its effect. Where the effect is that something goes away, the
// preparation usually puts it there first.
struct ActionCase
{
    const char* word;
    QuestCommand::Attributes attributes;
    std::function<void(Scene&)> before;
    std::function<bool(Scene&)> after;
};

TEST(ActionWords, EveryWordDoesWhatItSays)
{
    const auto nothing = [](Scene&) {};
    // Rows that prepare nothing lean on what a fresh test game already holds. The row for
    // set_mark_if_mark, for example, needs the mark "shop_well_1" to be there from the start.
    const std::vector<ActionCase> cases = {
        {"enable_bug_item",
         {{"item", "old_key"}, {"count", "2"}},
         nothing,
         [](Scene& t)
         { return t.game().quest_item_left("old_key") == 2 && t.game().quest_item_total("old_key") == 2; }},
        {"reset_bug_item",
         {{"item", "old_key"}},
         [](Scene& t) { t.game().add_quest_item_goal("old_key", 2); },
         [](Scene& t) { return t.game().quest_item_left("old_key") == 0; }},
        {"add_items",
         {{"name", "rose"}, {"count", "3"}},
         nothing,
         [](Scene& t) { return t.world.held("rose") == 3; }},
        {"remove_items",
         {{"name", "rose; money ;tulip"}, {"count", "2"}},
         [](Scene& t)
         {
             // The names are split at the semicolons, the spaces around them are dropped, and the
             // count applies to each name in turn: 3 roses and 3 tulips become 1 and 1, and the 10
             // coins become 8, because "money" is taken from the purse.
             t.give("rose", 3);
             t.give("tulip", 3);
             t.game().set_money(10);
         },
         [](Scene& t)
         { return t.world.held("rose") == 1 && t.world.held("tulip") == 1 && t.game().money() == 8; }},
        {"set_money", {{"count", "55"}}, nothing, [](Scene& t) { return t.game().money() == 55; }},
        {"set_pests_key", {{"key", "night"}}, nothing, [](Scene& t) { return t.farm().key == "night"; }},
        {"set_waves_name_key",
         {{"key", "hard"}},
         nothing,
         [](Scene& t) { return t.called("set_wave_variant hard"); }},
        {"set_quest_group_id",
         {{"id", "main"}, {"location", "location_1"}},
         nothing,
         [](Scene& t)
         {
             // Whether the town is listed is asked first, so the check does not rest on the town()
             // call below bringing it into the game.
             return t.game().towns().count("location_1") &&
                    t.game().town("location_1")->quests().active_group() == "main";
         }},
        {"enable_farm",
         {{"name", "location_2;location_3;"}},
         nothing,
         [](Scene& t)
         { return t.game().global_map_allowed("location_2") && t.game().global_map_allowed("location_3"); }},
        {"enable_town",
         {{"name", "location_2; location_3;"}},
         nothing,
         [](Scene& t)
         { return t.game().is_location_open("location_2") && t.game().is_location_open("location_3"); }},
        {"disable_farm",
         {{"name", "location_1"}},
         [](Scene& t) { t.game().allow_global_map("location_1"); },
         [](Scene& t) { return !t.game().global_map_allowed("location_1"); }},
        {"disable_town",
         {{"name", "location_1"}},
         nothing,
         [](Scene& t) { return !t.game().is_location_open("location_1"); }},
        {"store_state", {}, nothing, [](Scene& t) { return t.town->quest_manager().snapshot().stored; }},
        {"restore_state",
         {},
         [](Scene& t) { t.run("store_state"); },
         [](Scene& t) { return !t.town->quest_manager().snapshot().stored; }},
        {"set_mark",
         {{"mark", "met_mayor"}},
         nothing,
         [](Scene& t) { return t.game().has_mark("met_mayor"); }},
        {"add_dragon_medal1", {}, nothing, [](Scene& t) { return t.game().gained_medals().size() == 1; }},
        {"add_dragon_medal2",
         {},
         [](Scene& t) { t.medals[0]->raise_level(); },
         [](Scene& t) { return t.game().gained_medals().size() == 1; }},
        {"add_dragon_medal3",
         {},
         [](Scene& t)
         {
             // Two raises bring the medal to the step that add_dragon_medal3 is for;
             // add_dragon_medal1 is tried with no raise and add_dragon_medal2 with one.
             t.medals[0]->raise_level();
             t.medals[0]->raise_level();
         },
         [](Scene& t) {
             // The queue holds the medal's name, not the word that queued it.
             return t.game().gained_medals().size() == 1 &&
                    t.game().gained_medals().front() == "dragon_medal";
         }},
        {"add_weapon",
         {{"name", "axe"}},
         nothing,
         [](Scene& t) { return t.game().weapon()->name() == std::string("axe"); }},
        {"set_mark_if_mark",
         {{"condition_mark", "shop_well_1"}, {"mark", "both"}},
         nothing,
         [](Scene& t) { return t.game().has_mark("both"); }},
        {"reset_mark",
         {{"mark", "shop_well_1"}},
         nothing,
         [](Scene& t) { return !t.game().has_mark("shop_well_1"); }},
        {"enable_helper", {}, nothing, [](Scene& t) { return t.game().helper() != nullptr; }},
        {"disable_helper",
         {},
         [](Scene& t) { t.game().set_helper(std::make_shared<Helper>()); },
         [](Scene& t) { return t.game().helper() == nullptr; }},
        {"clear_bouquets", {}, nothing, [](Scene& t) { return t.called("clear_bouquets"); }},
        {"remove_all_vegetations",
         {},
         [](Scene& t)
         {
             // Two different kinds, since this word takes no name and must clear every ridge.
             t.planted("rose");
             t.planted("tulip");
         },
         [](Scene& t) { return t.plant_on(0).empty() && t.plant_on(1).empty(); }},
        {"remove_vegetation",
         {{"name", "rose"}},
         [](Scene& t)
         {
             // The tulip in front and the second rose behind pin down the rule: the word skips
             // other kinds, frees the first ridge with a rose, number 1, and leaves the rose on
             // number 2 growing.
             t.planted("tulip");
             t.planted("rose");
             t.planted("rose");
         },
         [](Scene& t)
         { return t.plant_on(0) == "tulip" && t.plant_on(1).empty() && t.plant_on(2) == "rose"; }},
        {"add_vegetation",
         {{"name", "nothing;rose"}},
         [](Scene& t) { t.planted(""); },
         [](Scene& t) { return t.plant_on(0) == "rose" && t.world.held("rose") == 1; }},
        {"enable_buy_vegetation",
         {{"name", "rose;tulip"}},
         nothing,
         [](Scene& t)
         { return t.called("add_buy_vegetation rose") && t.called("add_buy_vegetation tulip"); }},
        {"disable_buy_vegetation",
         {{"name", "rose"}},
         nothing,
         [](Scene& t) { return t.called("remove_buy_vegetation rose"); }},
        {"remove_well", {}, nothing, [](Scene& t) { return !t.farm().well; }},
        {"add_well", {}, [](Scene& t) { t.farm().well = false; }, [](Scene& t) { return t.farm().well; }},
        {"add_owl", {}, nothing, [](Scene& t) { return t.farm().levels["owl"] == 1; }},
        {"add_neptun", {}, nothing, [](Scene& t) { return t.farm().levels["neptun"] == 1; }},
        {"add_altar", {}, nothing, [](Scene& t) { return t.farm().levels["altar"] == 1; }},
        {"add_horn", {}, nothing, [](Scene& t) { return t.farm().levels["horn"] == 1; }},
        {"add_clock", {}, nothing, [](Scene& t) { return t.farm().levels["clock"] == 1; }},
        {"reset_delay",
         {{"delay", "3"}, {"id", "rest"}},
         [](Scene& t) { t.game().next_day(); },
         [](Scene& t) { return t.town->quest_manager().delays().at("rest") == 1; }},
        {"update_quest_title",
         {{"quest_name", "harvest"}, {"title_from", "ask"}},
         nothing,
         [](Scene& t)
         {
             // The title is kept as a path to the text, not as the text itself. The word makes the
             // entry even though no add_quest ran before it, and it does not flag the log as
             // changed.
             return t.entry()->title == "root/quests/" + t.name + "/quests/harvest/sub_quests/ask/@header" &&
                    !t.game().quests_info().is_changed();
         }},
        {"set_quest_info_group",
         {{"group_id", "side"}},
         nothing,
         [](Scene& t) { return t.game().quest_filter() == "side"; }},
        {"add_quest",
         {{"quest_name", "harvest"}, {"person", "mayor"}},
         nothing,
         [](Scene& t)
         {
             // With no group_id given, the group comes from the quest file, here "main", and with
             // no location given the entry belongs to the town that ran the word. Unlike a new
             // title, a new quest flags the log as changed.
             const QuestsInfo::Entry* e = t.entry();
             return e && e->person == "mayor" && e->group_id == "main" && e->location == t.name &&
                    e->title == "root/quests/" + t.name + "/quests/harvest/@header" &&
                    t.game().quests_info().is_changed();
         }},
        {"add_quest_location",
         {{"quest_name", "harvest"}, {"person", "smith"}, {"group_id", "ignored"}},
         nothing,
         [](Scene& t) { return t.entry() == nullptr; }},
        {"add_task_count",
         {{"quest_name", "harvest"}, {"item", "rose"}, {"count", "4"}},
         nothing,
         [](Scene& t) { return t.entry()->tasks.size() == 1 && t.entry()->tasks[0].count == 4; }},
        {"add_task",
         {{"quest_name", "harvest"}, {"item", "rose"}},
         nothing,
         [](Scene& t) { return t.entry()->tasks.size() == 1 && !t.entry()->tasks[0].has_count; }},
        {"add_task_location",
         {{"quest_name", "harvest"}, {"item", "rose"}},
         nothing,
         [](Scene& t) { return t.entry() == nullptr; }},
        {"remove_all_task",
         {{"quest_name", "harvest"}},
         [](Scene& t) {
             // add_task makes the entry when there is none, so no add_quest is needed. The check
             // then reads the entry's tasks, because the word empties the list but keeps the
             // entry.
             t.run("add_task", {{"quest_name", "harvest"}, {"item", "rose"}});
         },
         [](Scene& t) { return t.entry()->tasks.empty(); }},
        {"remove_quest",
         {{"quest_name", "harvest"}},
         [](Scene& t) {
             // The quest is added first, since a fresh log has no entry and the null check would
             // hold without the word doing anything.
             t.run("add_quest", {{"quest_name", "harvest"}, {"person", "mayor"}});
         },
         [](Scene& t) { return t.entry() == nullptr; }},
        {"change_quest_person",
         {{"quest_name", "harvest"}, {"person", "baker"}},
         nothing,
         [](Scene& t) { return t.entry()->person == "baker"; }},
        {"enable_buy_well",
         {{"enable", "false"}},
         nothing,
         [](Scene& t) { return !t.farm().well_on && !t.farm().well; }},
        {"enable_buy_water", {{"enable", "no"}}, nothing, [](Scene& t) { return !t.farm().buy_water; }},
        {"enable_manual_work", {{"enable", "false"}}, nothing, [](Scene& t) { return !t.farm().manual; }},
        {"set_max_barrels",
         {{"count", "1"}},
         nothing,
         [](Scene& t) { return t.farm().water_storage().max_units() == 1; }},
        {"set_barrels",
         {{"count", "2"}},
         nothing,
         [](Scene& t) { return t.farm().water_storage().unit_count() == 2 && t.world.held("water") == 6; }},
        {"set_max_boxes",
         {{"count", "2"}},
         nothing,
         [](Scene& t) { return t.farm().product_storage().max_units() == 2; }},
        {"set_boxes",
         {{"count", "2"}},
         nothing,
         [](Scene& t) { return t.farm().product_storage().unit_count() == 2; }},
        {"set_ridges",
         {{"installed", "2"}, {"not_installed", "1"}},
         nothing,
         [](Scene& t) { return t.called("arrange_ridges 2 1"); }},
    };
    // Collects the distinct words, so a row that repeats a word does not raise the total. Adding
    // or dropping a word means changing the 55 below as well.
    std::set<std::string> words;
    for (const ActionCase& c : cases)
    {
        words.insert(c.word);
        // Each word on a fresh game, town and farm of its own.
        Scene scene;
        // The preparation has to come before the word and the check after it, all on the same
        // Scene. The word's name is printed on failure, which is the only sign of which row broke.
        c.before(scene);
        scene.run(c.word, c.attributes);
        EXPECT_TRUE(c.after(scene)) << c.word;
    }
    EXPECT_EQ(words.size(), 55u);
}

} // namespace
} // namespace tavok::sunvale

namespace tavok::sunvale
{
namespace
{

// What words do with a missing, negative or very large count, and with other attributes left out.
// All steps share one Scene, so each amount builds on the one before.
TEST(ActionWords, MoneyCountsAndMissingAttributes)
{
    Scene s;
    s.game().set_money(10);
    // A missing count means one: 10 coins become 11. Taking 50 from those 11 then stops at 0
    // instead of going to -39.
    s.run("add_items", {{"name", "money"}});
    EXPECT_EQ(s.game().money(), 11);
    s.run("add_items", {{"name", "money"}, {"count", "-50"}});
    EXPECT_EQ(s.game().money(), 0) << "never below 0";
    s.game().set_money(7);
    // Here a missing count does not mean one; the word leaves the 7 coins as they are.
    s.run("set_money");
    EXPECT_EQ(s.game().money(), 7);
    s.run("add_items", {{"name", "rose"}, {"count", "5000"}});
    EXPECT_EQ(s.world.held("rose"), lumo::quests::QuestCommand::max_repeat_count) << "a count is capped";

    // Each of these four words lacks something it needs: the number of ridges not installed, the
    // delay, the mark, the switch value. They must leave the farm and the delays untouched and
    // show no box.
    s.run("set_ridges", {{"installed", "2"}});
    s.run("reset_delay", {{"id", "rest"}});
    s.run("set_mark");
    s.run("enable_buy_well");
    EXPECT_TRUE(s.farm().calls.empty());
    EXPECT_TRUE(s.town->quest_manager().delays().empty());
    EXPECT_TRUE(s.farm().well_on);
    EXPECT_TRUE(s.world.boxes.boxes.shown.empty()) << "missing attributes are silent";
}

// Each medal word queues the medal only while its level is still low enough: in the levels tried
// in these tests, word 1 works before any raise, word 2 after one and word 3 after two, and word 3
// no longer does after three.
TEST(ActionWords, DragonMedalsQueueOnlyBelowTheirBound)
{
    Scene s;
    for (int i = 0; i < 3; ++i)
        s.medals[0]->raise_level();
    s.run("add_dragon_medal3");
    EXPECT_FALSE(s.game().has_gained_medals());
    Scene t;
    t.medals[0]->raise_level();
    t.medals[0]->raise_level();
    t.run("add_dragon_medal1");
    t.run("add_dragon_medal2");
    EXPECT_FALSE(t.game().has_gained_medals());
    t.run("add_dragon_medal3");
    // Queuing does not raise the medal's level and does not look for the name already in the
    // queue, so the same word run twice gives two entries.
    t.run("add_dragon_medal3");
    EXPECT_EQ(t.game().gained_medals().size(), 2u) << "queued twice before the screen runs";
    t.world.environment.medals = nullptr;
    t.run("add_dragon_medal1");
    EXPECT_EQ(t.game().gained_medals().size(), 2u) << "no profile, no medal";
}

// Entries are keyed by town and quest, so adding a quest again overwrites its line as a whole
// instead of merging with it.
TEST(ActionWords, QuestLogWordsReplaceAndKeyTheirEntries)
{
    Scene s;
    s.run("add_quest", {{"quest_name", "harvest"}, {"person", "mayor"}, {"group_id", "side"}});
    s.run("add_task", {{"quest_name", "harvest"}, {"item", "rose"}});
    // This add gives no group_id, so the "side" of the first add is not carried over: the group
    // falls back to the quest file's "main", and the rose task is gone too.
    s.run("add_quest", {{"quest_name", "harvest"}, {"person", "smith"}});
    ASSERT_NE(s.entry(), nullptr);
    EXPECT_EQ(s.entry()->person, "smith");
    EXPECT_TRUE(s.entry()->tasks.empty()) << "the second add replaces the entry";
    EXPECT_EQ(s.entry()->group_id, "main");
    // A quest that the town's file does not have is still logged, with an empty group, as there is
    // no quest to take one from.
    s.run("add_quest", {{"quest_name", "lost"}, {"person", "nobody"}});
    EXPECT_EQ(s.entry("lost")->group_id, "") << "no such quest: no group";
    // With a location given, the task goes to the entry of that town, here the Scene's own. The
    // table above runs the same word without a location and expects no entry.
    s.run("add_task_location", {{"quest_name", "harvest"}, {"item", "tulip"}, {"location", s.name}});
    EXPECT_EQ(s.entry()->tasks.size(), 1u);
}

// In the table above, the word finds a free ridge and leaves the rose both planted and counted as
// held. Here the only ridge has a tulip, so the rose must not stay in the storage either.
TEST(ActionWords, AVegetationWithoutAFreeRidgeIsTakenBack)
{
    Scene s;
    s.planted("tulip");
    s.run("add_vegetation", {{"name", "rose"}});
    EXPECT_EQ(s.plant_on(0), "tulip");
    // Sent without a count and straight to the quest manager; a throw for this name would fail the
    // test.
    s.town->quest_manager().execute_action(lumo::quests::QuestCommand("remove_items", {{"name", "nothing"}}));
    EXPECT_EQ(s.world.held("rose"), 0);
}

// The error passes through the quest manager to the caller, and the player keeps the weapon held
// before, so the new one must be found before the old one is replaced.
TEST(ActionWords, AWeaponWithoutDataThrowsItsError)
{
    Scene s;
    EXPECT_THROW(s.run("add_weapon", {{"name", "no_such_weapon"}}), ItemNotFound);
    EXPECT_STREQ(s.game().weapon()->name(), "simple_sword");
}

// The helper comes from a factory set on the game; with none, the word has to leave the helper
// null instead of calling the factory.
TEST(ActionWords, AGameWithoutAHelperFactoryHiresNoHelper)
{
    Scene s;
    s.game().set_helper_factory(nullptr);
    s.run("enable_helper");
    EXPECT_EQ(s.game().helper(), nullptr);
}

// Words that work on the farm, and the two that store and restore the state, must pass quietly
// when the environment has no farm.
TEST(ActionWords, FarmWordsWithoutAFarmDoNothing)
{
    Scene s;
    // Only the environment's pointer is cleared. The Scene still reaches the farm through the
    // world, which is how the checks below can see that nothing on it moved.
    s.world.environment.farm = nullptr;
    // restore_state follows a store_state that stored nothing, so it also has to cope with an
    // empty snapshot.
    for (const char* word : {"remove_well", "add_owl", "clear_bouquets", "store_state", "restore_state"})
        s.run(word);
    s.run("set_barrels", {{"count", "3"}});
    EXPECT_TRUE(s.farm().well);
    EXPECT_EQ(s.farm().levels["owl"], 0);
    EXPECT_EQ(s.farm().water_storage().unit_count(), 0);
    EXPECT_FALSE(s.town->quest_manager().snapshot().stored);
}

} // namespace
} // namespace tavok::sunvale
