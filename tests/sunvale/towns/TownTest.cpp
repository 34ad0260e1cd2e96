// Towns: their quests, traders and records, alone and inside the saved game.
#include "../game/RecordBytes.h"
#include "TownWorld.h"
#include "lumo/controls/Control.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/statics/StaticImage.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/towns/SimpleTown.h"
#include "sunvale/towns/TownStatPanel.h"
#include "tavok/io/Failure.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

using namespace town_test;
using lumo::quests::QuestCommand;

// Three steps for two holders, with no dialogs, as these tests look at lists, flags and records
// rather than answers. The save test inserts another quest before the closing tag, so the text
// must go on ending with it.
const char* const town_quests_xml = R"(<quests>
  <harvest enabled_sub_quests="ask;thank">
    <sub_quests><ask holder="mayor"/><thank holder="mayor"/></sub_quests>
  </harvest>
  <visit enabled_sub_quests="greet"><sub_quests><greet holder="smith"/></sub_quests></visit>
</quests>)";

// The miller is given vegetation and product but not weapon, so the axe must never reach him. The
// name lists mix "; " and ";" to test that spaces are trimmed, and "nothing" stands for goods the
// catalogue lacks.
const char* const location_xml = R"(<farm>
  <traders miller="vegetation; product" smith="weapon"/>
  <old_shop>
    <vegetation buy="rose; tulip;nothing" sell="rose"/>
    <product sell="petal"/>
    <weapon buy="axe"/>
  </old_shop>
</farm>)";

// Gives each test its own world and a way to pass a whole game through its saved record. The games
// that reload returns use the world's skills and are locals of the tests, so they go before the
// world does.
class TownTest : public testing::Test
{
protected:
    // Saves the game and reads it into a new one.
    std::unique_ptr<Game> reload(Game& game)
    {
        // The record is made in memory and read into a game built from the same skills. Reading
        // must use up every byte, so a field written but not read shows up here. EXPECT is used
        // because ASSERT cannot return from a function that has a result.
        gametest::Writer out;
        Game::write(out.out, game);
        gametest::Reader in(out.bytes());
        auto loaded = std::make_unique<Game>(*world.skills);
        Game::read(in.in, *loaded);
        EXPECT_TRUE(in.at_end());
        return loaded;
    }

    TownWorld world;
};

TEST_F(TownTest, ATownLoadsItsQuestsAndIsMadeOnceByTheGame)
{
    const std::string name = world.town_files(town_quests_xml);
    const std::shared_ptr<SimpleTown> town = world.game->town(name);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->name(), name);
    EXPECT_EQ(town->quests().quests().size(), 2u);
    // A second request returns the same object, so references to its quests and manager stay valid
    // between calls.
    EXPECT_EQ(world.game->town(name), town);
    // The manager must point back at the very town the game holds, not at a copy.
    EXPECT_EQ(&town->quest_manager().town(), town.get());
    EXPECT_FALSE(world.game->all_quests_done());
    world.game->set_location(name);
    EXPECT_EQ(world.game->current_town(), town);
}

TEST_F(TownTest, NamesThatAreNoPlainNamesMakeNoTownAndReadNoFile)
{
    // An empty name, parent folders, a path with a slash and one with a drive: none may become
    // part of a file path.
    for (const char* name : {"", "..", "../location_1", "a/b", "c:\\quests"})
        EXPECT_EQ(world.game->town(name), nullptr) << name;
    EXPECT_TRUE(world.game->towns().empty());
    // With no towns there is no unfinished quest, so the answer is true; compare the previous
    // test, where a loaded town makes it false.
    EXPECT_TRUE(world.game->all_quests_done());
    // Built directly, without Game::town and its refusal, so this shows that the town itself does
    // not load quests for such a name.
    Town loose(*world.game, "../outside");
    EXPECT_TRUE(loose.quests().quests().empty());
    Trader trader;
    // The trader's name is a good one, so it is the location that keeps the trader empty.
    load_trader(trader, "../outside", "miller");
    EXPECT_TRUE(trader.kinds().empty());
}

TEST_F(TownTest, TheFinishedFlagIsSetAndResetOnly)
{
    SimpleTown town(*world.game);
    EXPECT_FALSE(town.is_finished());
    // Passing time does not finish a town that has no panel; only set_finished or a panel's
    // request does.
    town.update(1.0f);
    EXPECT_FALSE(town.is_finished());
    town.set_finished();
    EXPECT_TRUE(town.is_finished());
    town.reset_finished();
    EXPECT_FALSE(town.is_finished());
    town.hide(); // before any show: nothing to take away
}

TEST_F(TownTest, TheTownPictureJoinsAndLeavesTheScreen)
{
    SimpleTown town(*world.game, world.town_files("<quests/>"));
    lumo::Control root;
    town.show(&root);
    ASSERT_NE(town.picture(), nullptr);
    EXPECT_EQ(town.picture()->parent(), &root);
    EXPECT_EQ(town.picture()->image(), nullptr) << "no picture: the town has no background";
    // Showing a town that is already on the screen is allowed and leaves its picture under the
    // same parent.
    town.show(&root);
    EXPECT_EQ(town.picture()->parent(), &root);
    town.hide();
    // Hiding only detaches the picture: the object is still there to be asked for its parent.
    EXPECT_EQ(town.picture()->parent(), nullptr);
}

// Panels that a town makes: each records its updates and lives until the town drops it.
struct PanelLog
{
    // Counts panels actually built; a maker call that throws is not counted.
    int made = 0;
    // Raised and lowered by the panel's constructor and destructor, so it shows whether the town
    // really let an old panel go.
    int alive = 0;
    // Total over all panels that share this log.
    float seconds = 0.0f;
    // Stays set until a test clears it, so every maker call fails in the meantime.
    bool fail_next = false;
};

// Stands in for the real panel: it draws nothing, reports its lifetime and running time to a
// PanelLog, and lets a test press the menu button by setting requested.
class FakeStatPanel : public TownStatPanel
{
public:
    explicit FakeStatPanel(PanelLog& log) : log_(log) { ++log_.alive; }
    ~FakeStatPanel() override { --log_.alive; }
    void update(float seconds) override { log_.seconds += seconds; }
    bool menu_requested() const override { return requested; }
    void clear_menu_request() override { requested = false; }

    bool requested = false;

private:
    // The destructor still writes to the log, so the log must outlive the panel; the tests declare
    // it before the town that owns the panel.
    PanelLog& log_;
};

// The returned maker keeps a reference to the log and ignores the parent and the game. It throws
// before anything is counted or built, as a panel that cannot load its picture would.
TownStatPanelMaker panel_maker(PanelLog& log)
{
    return [&log](lumo::Control*, Game&) -> std::unique_ptr<TownStatPanel>
    {
        if (log.fail_next)
            throw std::runtime_error("no panel picture");
        ++log.made;
        return std::make_unique<FakeStatPanel>(log);
    };
}

TEST_F(TownTest, ThePanelsMenuRequestFinishesTheTownOncePerPress)
{
    PanelLog log;
    SimpleTown town(*world.game, world.town_files("<quests/>"));
    // The maker has to be set before show, since show is what builds the panel.
    town.set_stat_panel_maker(panel_maker(log));
    lumo::Control root;
    town.show(&root);
    // The town hands out the base type; the cast reaches the requested field that plays the part
    // of the button.
    auto* panel = dynamic_cast<FakeStatPanel*>(town.stat_control());
    ASSERT_NE(panel, nullptr);
    town.update_quest_info(0.5f);
    EXPECT_FALSE(town.is_finished());
    EXPECT_FLOAT_EQ(log.seconds, 0.5f) << "the panel runs on the town's steps";

    panel->requested = true;
    EXPECT_FALSE(town.is_finished()) << "seen only by the next update";
    // The town asks its panel during the update and turns the request into its own finished flag.
    town.update(0.5f);
    EXPECT_TRUE(town.is_finished());
    town.reset_finished();
    EXPECT_FALSE(town.is_finished());
    // If the request stayed set, the next update would finish the town again from the same press.
    EXPECT_FALSE(panel->requested) << "the reset takes the panel's request too";
    town.update(0.5f);
    EXPECT_FALSE(town.is_finished()) << "one press, one menu";
}

TEST_F(TownTest, ShowAndCreateControlReplaceThePanelAndHideDropsIt)
{
    PanelLog log;
    SimpleTown town(*world.game, world.town_files("<quests/>"));
    // Also shows that a null parent is accepted.
    town.show(nullptr);
    EXPECT_EQ(town.stat_control(), nullptr) << "no maker: no panel";

    town.set_stat_panel_maker(panel_maker(log));
    lumo::Control root;
    town.show(&root);
    town.show(&root);
    town.create_control(&root);
    // Two shows and one create_control, each building a panel.
    EXPECT_EQ(log.made, 3);
    EXPECT_EQ(log.alive, 1) << "each new panel replaces the last";
    TownStatPanel* kept = town.stat_control();
    log.fail_next = true;
    EXPECT_THROW(town.create_control(&root), std::runtime_error);
    // The new panel has to be built before the old one is released; dropping the old one first
    // would leave the town with none after the exception.
    EXPECT_EQ(town.stat_control(), kept) << "a panel that fails to build leaves the old one";
    town.hide();
    EXPECT_EQ(town.stat_control(), nullptr);
    // The failed build left nothing behind either, so dropping the kept panel brings the count to
    // zero.
    EXPECT_EQ(log.alive, 0);
}

TEST_F(TownTest, TheTownsStepDropsTheDoneQuestsOwnLogEntryFirst)
{
    const std::string name = world.town_files(town_quests_xml);
    const std::shared_ptr<SimpleTown> town = world.game->town(name);
    QuestsInfo& log = world.game->quests_info();
    // Files the quest under the town's name, a slash and the quest's name, which is the key looked
    // up below.
    town->quest_manager().execute_action(
        QuestCommand("add_quest", {{"quest_name", "harvest"}, {"person", "mayor"}}));
    // An old save filed the same quest under a key of its own, looked at first.
    log.add_quest("0_old", "mayor", "", "harvest", name, "");
    town->quests().find("harvest")->set_status(lumo::quests::quest_status_done);
    // Cleared so that the change mark checked below can only come from the removal.
    log.set_changed(false);

    // Both entries name the done quest, but a step removes only one, and the quest's own key is
    // preferred to the order of the map.
    town->update_quest_info(0.1f);
    EXPECT_EQ(log.entries().count(name + "/harvest"), 0u);
    EXPECT_EQ(log.entries().count("0_old"), 1u) << "one entry a step";
    EXPECT_TRUE(log.is_changed());
    town->update_quest_info(0.1f);
    EXPECT_TRUE(log.entries().empty()) << "the stray entry goes once the quest's own is gone";
}

TEST_F(TownTest, AQuestLeavingTheGroupKeepsTheFlagOfItsHoldersFirstStepUntilTheLast)
{
    const std::shared_ptr<SimpleTown> town = world.game->town(world.town_files(town_quests_xml));
    QuestManager& manager = town->quest_manager();
    manager.update_quests();
    lumo::quests::Quest* harvest = town->quests().find("harvest");
    // Neither quest belongs to this group, so the next update disables both.
    town->quests().set_active_group("winter");
    manager.update_quests();
    EXPECT_TRUE(manager.active_holders().empty());
    // "ask" is taken away first, while "thank" still keeps the mayor in the list, so its flag is
    // left on; "thank" is the last step and loses its flag. The smith has a single step, which is
    // therefore also the last.
    EXPECT_TRUE(harvest->find_sub_quest("ask")->is_active()) << "the mayor still had a step";
    EXPECT_FALSE(harvest->find_sub_quest("thank")->is_active());
    EXPECT_FALSE(town->quests().find("visit")->find_sub_quest("greet")->is_active());

    town->quests().set_active_group("");
    manager.update_quests();
    QuestManager::SubQuestSet mayor;
    ASSERT_TRUE(manager.sub_quests_of("mayor", mayor));
    // The flag left on "ask" must not make the manager skip it when the quest is enabled again.
    EXPECT_EQ(mayor.size(), 2u) << "both steps come back with the quest";
}

TEST_F(TownTest, TradersDealInTheKindsTheirLocationNamesForThem)
{
    const std::string name = world.town_files("<quests/>", location_xml);
    const std::shared_ptr<SimpleTown> town = world.game->town(name);
    Trader& miller = town->trader("miller");
    // Compares addresses: the second request must return the trader already held, not load
    // another.
    EXPECT_EQ(&town->trader("miller"), &miller) << "loaded once";
    EXPECT_EQ(miller.name(), "miller");
    EXPECT_EQ(miller.kinds(), (std::set<std::string>{"product", "vegetation"}));
    // Each entry pairs a kind with a name, in the order of the file. Names are not checked against
    // the catalogue at this stage, so "nothing" is kept.
    EXPECT_EQ(miller.buy(),
              (Trader::Goods{{"vegetation", "rose"}, {"vegetation", "tulip"}, {"vegetation", "nothing"}}));
    // The kinds are taken in sorted order, not in the order of the miller's attribute, so petal of
    // product comes before rose of vegetation.
    EXPECT_EQ(miller.sell(), (Trader::Goods{{"product", "petal"}, {"vegetation", "rose"}}));

    Trader::ItemList offered;
    miller.buy_goods(world.game->item_creator(), offered);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_STREQ(offered.front()->name(), "rose");
    // The list keeps one place for each name of the buy list, so whoever walks it must expect null
    // entries.
    EXPECT_EQ(offered.back(), nullptr) << "a name the catalogue lacks is an empty place";

    world.farm->goods.add_item(world.game->item_creator().create_item("petal"));
    world.farm->goods.add_item(world.game->item_creator().create_item("petal"));
    std::map<std::string, Trader::ItemList> taken;
    miller.sell_goods(world.farm->goods, taken);
    // The miller also takes roses, but the farm has none, and a name without goods gets no entry.
    // The two petals share one.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken["petal"].size(), 2u);
    EXPECT_TRUE(miller.has_buy_goods() && miller.has_sell_goods());

    EXPECT_FALSE(town->trader("baker").has_buy_goods()) << "no attribute: an empty trader";
    const std::string other = world.town_files("<quests/>");
    EXPECT_TRUE(world.game->town(other)->trader("miller").kinds().empty()) << "each town reads its own file";
}

TEST_F(TownTest, TownsSaveWithTheGameAndKeepTheirQuestsTradersAndManager)
{
    const std::string name = world.town_files(town_quests_xml, location_xml);
    const std::shared_ptr<SimpleTown> town = world.game->town(name);
    town->quest_manager().set_environment(&world.environment);
    town->trader("miller");
    town->quest_manager().update_quests();
    // Run on day 0, so the start day to be found after loading is 0.
    town->quest_manager().execute_action(QuestCommand("reset_delay", {{"delay", "1"}, {"id", "wait"}}));
    town->quest_manager().execute_action(QuestCommand("store_state"));
    // Clears the dirty state that enabling left, so the loaded manager is expected to be clean as
    // well.
    town->quest_manager().take_answer_snapshots();
    world.game->set_location("");

    // The quest file gains a quest before the save is read.
    world.write("xml/locations/" + name + "_quests.xml",
                std::string(town_quests_xml)
                    .replace(std::string(town_quests_xml).rfind("</quests>"), 9,
                             "<fresh enabled_sub_quests=\"x\"><sub_quests><x holder=\"baker\"/>"
                             "</sub_quests></fresh></quests>"));
    const std::unique_ptr<Game> loaded = reload(*world.game);
    ASSERT_EQ(loaded->towns().size(), 1u);
    const std::shared_ptr<SimpleTown> back = loaded->town(name);
    EXPECT_EQ(back->trader("miller").buy().size(), 3u);
    const QuestManager& manager = back->quest_manager();
    EXPECT_EQ(manager.active_holders(), (std::set<std::string>{"mayor", "smith"}));
    QuestManager::SubQuestSet mayor;
    ASSERT_TRUE(manager.sub_quests_of("mayor", mayor));
    ASSERT_EQ(mayor.size(), 2u);
    // Steps are saved by name and must be found again among the quests of the loaded town; a
    // pointer to the old game's quest would fail here.
    EXPECT_EQ((*mayor.begin())->quest(), back->quests().find("harvest"))
        << "pointers into the reloaded quests";
    EXPECT_TRUE((*mayor.begin())->is_active());
    EXPECT_EQ(manager.delays().at("wait"), 0);
    EXPECT_TRUE(manager.snapshot().stored);
    EXPECT_FALSE(manager.is_dirty());
    EXPECT_EQ(manager.enabled_quests(), (std::list<std::string>{"harvest", "visit"}));
    ASSERT_NE(back->quests().find("fresh"), nullptr);
    // The quest file and the save are merged: a quest the save does not know is present with no
    // status, and it stays out of the enabled list until the manager next updates.
    EXPECT_EQ(back->quests().find("fresh")->status(), lumo::quests::quest_status_none);
    EXPECT_TRUE(back->quests().find("harvest")->is_enabled());
}

TEST_F(TownTest, TheManagerRecordIsTheSameWhateverTheOrderOfReports)
{
    const std::string name = world.town_files(town_quests_xml);
    std::string records[2];
    for (int run = 0; run < 2; ++run)
    {
        // Built directly, because the game would return the same town in both runs, with the steps
        // of the first run already reported.
        Town town(*world.game, name);
        auto& steps = town.quests().find("harvest")->sub_quests();
        lumo::quests::SubQuest* ask = steps.at("ask").get();
        lumo::quests::SubQuest* thank = steps.at("thank").get();
        QuestManager& manager = town.quest_manager();
        // The first run reports ask then thank, the second thank then ask.
        manager.on_sub_quest_enabled(run == 0 ? ask : thank);
        manager.on_sub_quest_enabled(run == 0 ? thank : ask);
        gametest::Writer out;
        manager.write(out.out);
        records[run] = out.bytes();
    }
    // Holds only while the sets are ordered by name; ordering by address would let the bytes
    // differ from run to run.
    EXPECT_EQ(records[0], records[1]);
    gametest::Bytes expected;
    expected.i32(1).i32(0).i32(1).str("mayor");
    // Under the holder comes the quest, then the number of its steps and their names, "ask" first
    // in both runs.
    expected.i32(1).str("mayor").i32(1).str("harvest").i32(2).str("ask").str("thank");
    expected.i32(0).i32(0).u8(1).i32(0);
    // Only the beginning of the record is compared with fixed bytes; the equality above covers the
    // rest.
    EXPECT_EQ(records[0].substr(0, expected.bytes().size()), expected.bytes());
}

TEST_F(TownTest, ADamagedTownRecordFailsTheGameRecordAndNamesTheFault)
{
    const std::string name = world.town_files(town_quests_xml);
    world.game->town(name);
    gametest::Writer out;
    Game::write(out.out, *world.game);
    std::string bytes = out.bytes();
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    // The first three characters of the name become "../" while its length stays the same, so the
    // rest of the record still lines up and the name itself is what reading refuses.
    bytes.replace(at, 2, "..");
    bytes.replace(at + 2, 1, "/");
    gametest::Reader in(bytes);
    Game loaded(*world.skills);
    EXPECT_THROW(Game::read(in.in, loaded), std::exception);
    // A failed read must not leave a half-loaded town in the game.
    EXPECT_TRUE(loaded.towns().empty());

    // One cut falls in the middle and one three bytes before the end. The cuts are made from the
    // undamaged bytes, so the missing tail is the only reason to fail.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 3})
    {
        gametest::Reader truncated(out.bytes().substr(0, cut));
        Game partial(*world.skills);
        EXPECT_THROW(Game::read(truncated.in, partial), std::exception) << cut;
    }
}

TEST_F(TownTest, AHelperHiredByAQuestIsSavedWithTheGameAndLoadedBack)
{
    const std::shared_ptr<SimpleTown> town = world.game->town(world.town_files(town_quests_xml));
    town->quest_manager().execute_action(QuestCommand("enable_helper", {}));
    ASSERT_NE(world.game->helper(), nullptr);

    const std::unique_ptr<Game> loaded = reload(*world.game);
    ASSERT_NE(loaded->helper(), nullptr);
    // The loaded game must own a separate helper; otherwise the two checks below would compare an
    // object with itself.
    EXPECT_NE(loaded->helper(), world.game->helper());
    EXPECT_EQ(loaded->helper()->hunger(), world.game->helper()->hunger());
    EXPECT_EQ(loaded->helper()->direction(), world.game->helper()->direction());
}

// Two rest days after the harvest, then the celebration: a save made on the last rest day and
// loaded must reach it on that day's end as the unbroken game does.
const char* const rest_days_xml = R"(<quests>
  <first_harvest enabled_sub_quests="harvest">
    <sub_quests><harvest holder="mayor"/><celebrate holder="mayor"/></sub_quests>
    <quest_actions>
      <count_flowers type="on_end_day"/>
      <rest_days type="on_end_day">
        <active_if><day_delay id="first_harvest_rest" delay="2"/></active_if>
        <actions>
          <enable_sub_quest name="celebrate"/>
          <disable_action name="rest_days"/>
        </actions>
      </rest_days>
    </quest_actions>
  </first_harvest>
</quests>)";

TEST_F(TownTest, QuestActionsKeepTheirOnOffStateThroughASaveAndTheCelebrationFollowsTheRestDays)
{
    const std::string name = world.town_files(rest_days_xml);
    const std::shared_ptr<SimpleTown> town = world.game->town(name);
    QuestManager& manager = town->quest_manager();
    manager.set_environment(&world.environment);
    manager.update_quests();
    lumo::quests::Quest* quest = town->quests().find("first_harvest");
    ASSERT_NE(quest, nullptr);
    // The mayor's answer when the flowers are brought.
    quest->run_commands(&manager, {QuestCommand("enable_action", {{"name", "count_flowers"}})}, "");
    // Commands run in the order listed. The reset stores day 0 as the start of the rest, and
    // rest_days is switched on only after that.
    quest->run_commands(&manager,
                        {QuestCommand("reset_delay", {{"id", "first_harvest_rest"}, {"delay", "2"}}),
                         QuestCommand("disable_action", {{"name", "count_flowers"}}),
                         QuestCommand("enable_action", {{"name", "rest_days"}}),
                         QuestCommand("disable_sub_quest", {{"name", ""}})},
                        "harvest");
    // Day 0, then day 1 below: with a delay of 2 neither is enough, so rest_days stays on and the
    // celebration stays off.
    manager.run_quest_actions("on_end_day");
    world.game->next_day();
    manager.run_quest_actions("on_end_day");
    world.game->next_day();
    world.game->set_location("");

    // The save is made on day 2 before that day's end is run, so the loaded game has to take the
    // deciding step by itself.
    const std::unique_ptr<Game> loaded = reload(*world.game);
    const std::shared_ptr<SimpleTown> back = loaded->town(name);
    // The loaded manager is a new object and needs its own link to the environment.
    back->quest_manager().set_environment(&world.environment);
    EXPECT_EQ(loaded->day(), world.game->day());
    // Pairs a town with a label, so that a failed check tells whether the unbroken or the loaded
    // game went wrong.
    struct Run
    {
        const char* what;
        Town& town;
    };
    for (const Run& run : {Run{"unbroken", *town}, Run{"loaded", *back}})
    {
        lumo::quests::Quest* story = run.town.quests().find("first_harvest");
        ASSERT_NE(story, nullptr) << run.what;
        // The state before the day's end, checked so that the change below can be credited to
        // run_quest_actions alone.
        EXPECT_FALSE(story->find_sub_quest("celebrate")->is_active()) << run.what;
        EXPECT_TRUE(story->find_action("rest_days")->is_enabled()) << run.what;
        EXPECT_FALSE(story->find_action("count_flowers")->is_enabled()) << run.what;
        // Day 2 minus the start day 0 meets the delay of 2, so rest_days runs its two actions. Had
        // the start day been lost in the save, the loaded game would begin counting anew and fail
        // here.
        run.town.quest_manager().run_quest_actions("on_end_day");
        EXPECT_TRUE(story->find_sub_quest("celebrate")->is_active()) << run.what;
        EXPECT_FALSE(story->find_sub_quest("harvest")->is_active()) << run.what;
        // The action switches itself off while it runs, so later day ends do not start the
        // celebration again.
        EXPECT_FALSE(story->find_action("rest_days")->is_enabled()) << run.what;
        QuestManager::SubQuestSet mayor;
        ASSERT_TRUE(run.town.quest_manager().sub_quests_of("mayor", mayor)) << run.what;
        // "harvest" is gone and "celebrate" has taken its place, so the mayor holds exactly one
        // step.
        EXPECT_EQ(mayor.size(), 1u) << run.what;
    }
}

} // namespace
} // namespace tavok::sunvale
