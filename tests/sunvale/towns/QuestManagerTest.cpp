// The quest manager of a town: its event lists, its condition words and the answers it watches.
#include "TownWorld.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/SubQuest.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tavok::sunvale
{
namespace
{

using namespace town_test;
using lumo::quests::QuestCommand;

// Two steps of one holder and one of another, each a single question (a step without one always
// counts as changed); the mayor's "ask" answers only with a mark.
const char* const manager_quests_xml = R"(<quests>
  <harvest enabled_sub_quests="ask;thank">
    <sub_quests>
      <ask holder="mayor">
        <dialog><question talker="mayor">
          <answer text="yes"><active_if><have_mark mark="ready"/></active_if></answer>
          <answer text="no"/>
        </question></dialog>
      </ask>
      <thank holder="mayor"><dialog><question><answer text="bye"/></question></dialog></thank>
    </sub_quests>
  </harvest>
  <visit enabled_sub_quests="greet">
    <sub_quests><greet holder="smith"><dialog><question><answer text="hi"/></question></dialog></greet></sub_quests>
  </visit>
</quests>)";

// Each test gets a fresh town built from manager_quests_xml, with its manager tied to the world's
// environment. The constructor does not enable any quest: the holder lists are filled only once a
// test calls update_quests, so tests of holders or answers call it first, while tests of single
// condition words go straight to check and run.
class QuestManagerTest : public testing::Test
{
protected:
    QuestManagerTest()
    {
        town = world.game->town(world.town_files(manager_quests_xml));
        // The manager is given the address, so a test can change today, keys or farm in
        // world.environment later and the next condition sees the new value.
        manager().set_environment(&world.environment);
    }

    QuestManager& manager() { return town->quest_manager(); }
    // Both names must exist in manager_quests_xml, since the quest found is used without a null
    // test.
    lumo::quests::SubQuest* step(const std::string& quest, const std::string& name)
    {
        return town->quests().find(quest)->find_sub_quest(name);
    }
    // Runs one condition word as the quest file would. The command is a temporary that lives only
    // for this call, so the attributes can be moved into it.
    bool check(const std::string& word, QuestCommand::Attributes attributes = {})
    {
        return manager().check_condition(QuestCommand(word, std::move(attributes)));
    }
    void run(const std::string& word, QuestCommand::Attributes attributes = {})
    {
        manager().execute_action(QuestCommand(word, std::move(attributes)));
    }

    // Declared before town, so it is destroyed after the fixture's reference to the town is
    // released.
    TownWorld world;
    std::shared_ptr<SimpleTown> town;
};

TEST_F(QuestManagerTest, HolderListsFollowTheEnginesReports)
{
    // This call enables both quests and their listed steps; the lists, the flags and the quest
    // log's change mark checked below all come from it.
    manager().update_quests();
    EXPECT_EQ(manager().active_holders(), (std::set<std::string>{"mayor", "smith"}));
    EXPECT_EQ(manager().enabled_quests(), (std::list<std::string>{"harvest", "visit"}));
    EXPECT_TRUE(world.game->quests_info().is_changed());
    QuestManager::SubQuestSet mayor;
    ASSERT_TRUE(manager().sub_quests_of("mayor", mayor));
    // The size must be checked with ASSERT, because the next check dereferences begin(). Both
    // mayor steps belong to harvest, so only the step name can order them: "ask" before "thank".
    ASSERT_EQ(mayor.size(), 2u);
    EXPECT_EQ((*mayor.begin())->name(), "ask") << "ordered by name, not by address";
    QuestManager::SubQuestSet none;
    EXPECT_FALSE(manager().sub_quests_of("baker", none));
    EXPECT_FALSE(manager().has_opened_sub_quest("mayor"));
    // One opened step is enough for its holder to count as having one; "ask" stays unopened here.
    step("harvest", "thank")->set_opened(true);
    EXPECT_TRUE(manager().has_opened_sub_quest("mayor"));

    // The holder stays while a step is left, and so does the leaving step's flag; the last step
    // takes the holder and its own flag only.
    manager().on_sub_quest_disabled(step("harvest", "ask"));
    EXPECT_EQ(manager().active_holders().count("mayor"), 1u);
    EXPECT_TRUE(step("harvest", "ask")->is_active());
    EXPECT_TRUE(step("harvest", "thank")->is_active());
    manager().on_sub_quest_disabled(step("harvest", "thank"));
    EXPECT_EQ(manager().active_holders(), (std::set<std::string>{"smith"}));
    // The holder's key itself must go with the last step, not stay behind with an empty set.
    EXPECT_EQ(manager().active_sub_quests().count("mayor"), 0u);
    EXPECT_FALSE(step("harvest", "thank")->is_active());
    EXPECT_TRUE(step("harvest", "ask")->is_active());

    // A quest reported twice is listed twice; one disabling removes one.
    manager().on_quest_enabled(town->quests().find("visit"));
    // After the second report the list is harvest, visit, visit. Removing one visit leaves the
    // same two names as at the start.
    manager().on_quest_disabled(town->quests().find("visit"));
    EXPECT_EQ(manager().enabled_quests(), (std::list<std::string>{"harvest", "visit"}));
}

TEST_F(QuestManagerTest, AnswersChangeOnlyWhenAnAnswerBecomesAvailableOrTheQuestsMove)
{
    manager().update_quests();
    EXPECT_TRUE(manager().answers_changed()) << "enabling made it dirty";
    // Does two things: it clears the dirty state left by enabling and notes which answers are
    // available now. At this point "yes" is noted as unavailable, because "ready" is not set.
    manager().take_answer_snapshots();
    EXPECT_FALSE(manager().answers_changed());
    world.game->set_mark("ready");
    // "yes" was unavailable in the snapshot and is available now, which is the one direction that
    // counts as a change.
    EXPECT_TRUE(manager().answers_changed());
    // A new snapshot is needed so that "yes" is noted as available; the removal of the mark is
    // then compared with that state.
    manager().take_answer_snapshots();
    world.game->remove_mark("ready");
    EXPECT_FALSE(manager().answers_changed()) << "an answer that went away is no change";
    manager().on_quest_disabled(town->quests().find("visit"));
    // No answer became available here: the report of a disabled quest is enough by itself to make
    // the manager dirty.
    EXPECT_TRUE(manager().answers_changed());
}

TEST_F(QuestManagerTest, ConditionWordsReadTheGameTheCalendarAndTheKeyboard)
{
    // 99 sits on the edge of both counts in the table: 99 is less than 100, so the money is
    // lacking, while a count of 99 is met exactly.
    world.game->set_money(99);
    // A bed with nothing planted, needed for the have_empty_ridge row; the same bed is planted
    // after the loop.
    world.farm->add_ridge();
    // Month 4, day 15, day of the year 120. The rows test the edges of the ranges: 3 to 4 includes
    // month 4, 120 to 200 includes day 120, and 0 to 119 just misses it.
    world.environment.today = {4, 15, 120};
    struct Case
    {
        const char* word;
        QuestCommand::Attributes attributes;
        bool expected;
    };
    // An item the catalogue lacks counts as not owned even with a count of 0, so have_items is
    // false and not_have_items is true for the same attributes.
    const Case cases[] = {
        {"not_have_items", {{"name", "money"}, {"count", "100"}}, true},
        {"not_have_items", {{"name", "money"}, {"count", "99"}}, false},
        {"have_items", {{"name", "money"}, {"count", "99"}}, true},
        {"have_items", {{"name", "unknown_thing"}, {"count", "0"}}, false},
        {"not_have_items", {{"name", "unknown_thing"}, {"count", "0"}}, true},
        {"have_items", {{"name", "rose"}, {"count", "1"}}, false},
        {"not_have_items", {{"name", "rose"}, {"count", "1"}}, true},
        {"system_time_monts", {{"from", "3"}, {"to", "4"}}, true},
        {"system_time_monts", {{"from", "11"}, {"to", "1"}}, false},
        {"system_time_day", {{"day", "15"}}, true},
        {"system_time_day", {{"day", "16"}}, false},
        {"system_time_yday", {{"from", "120"}, {"to", "200"}}, true},
        {"system_time_yday", {{"from", "0"}, {"to", "119"}}, false},
        {"have_mark", {{"mark", "shop_well_1"}}, true},
        {"not_have_mark", {{"mark", "shop_well_1"}}, false},
        {"not_have_mark", {{"mark", "never"}}, true},
        {"have_empty_ridge", {}, true},
        // Missing attributes: false without a word.
        {"have_items", {{"name", "money"}}, false},
        {"have_mark", {}, false},
        {"day_delay", {{"delay", "0"}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.word, c.attributes), c.expected) << c.word;
    // Proves that every word in the table is known to the manager and that the incomplete rows
    // fail silently; an unknown word would have left a box here.
    EXPECT_TRUE(world.boxes.boxes.shown.empty());

    // The only bed is now planted, so the same condition turns false without any change to the
    // command.
    world.farm->ridges()[0]->set_vegetation(std::make_shared<Vegetation>());
    EXPECT_FALSE(check("have_empty_ridge"));
    world.environment.farm = nullptr;
    EXPECT_FALSE(check("have_empty_ridge")) << "no farm, no ridge";
}

TEST_F(QuestManagerTest, UnknownWordsAndFourIncompleteOnesShowTheirBox)
{
    // The box order follows this array, so these words take places 0 to 3; the unknown condition
    // is then number 4 and the unknown action number 5.
    const char* const incomplete[] = {"not_have_items", "system_time_monts", "system_time_day",
                                      "system_time_yday"};
    for (const char* word : incomplete)
        EXPECT_FALSE(check(word));
    EXPECT_FALSE(check("fly_to_moon", {{"far", "yes"}}));
    run("dance");
    const auto& shown = world.boxes.boxes.shown;
    // Checked with ASSERT because the lines below index up to shown[5].
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].text, "not_have_items");
    EXPECT_EQ(shown[4].text, "fly_to_moon");
    EXPECT_EQ(shown[4].caption, "Can't find quest condition");
    EXPECT_EQ(shown[5].text, "dance");
    EXPECT_EQ(shown[5].caption, "Can't find quest action");
}

TEST_F(QuestManagerTest, DayDelayCountsFromItsFirstTestAndResetDelayRestartsIt)
{
    const QuestCommand::Attributes delay = {{"delay", "2"}, {"id", "rest"}};
    // The first test of an unknown id stores the current day as its start, here day 0, and so
    // cannot be true yet for a delay of 2.
    EXPECT_FALSE(check("day_delay", delay));
    world.game->next_day();
    EXPECT_FALSE(check("day_delay", delay));
    world.game->next_day();
    // Day 2 minus the stored day 0 reaches the delay of 2; on day 1 the difference was still 1.
    EXPECT_TRUE(check("day_delay", delay));
    // Moves the start to day 2, so the delay is next met on day 4.
    run("reset_delay", delay);
    EXPECT_FALSE(check("day_delay", delay));
    run("reset_delay", {{"id", "rest"}});
    world.game->next_day();
    world.game->next_day();
    EXPECT_TRUE(check("day_delay", delay)) << "a reset without \"delay\" does nothing";
    // The stored value is the day the count began, not the number of days left: it is still 2
    // although the game has reached day 4.
    EXPECT_EQ(manager().delays().at("rest"), 2);
}

TEST_F(QuestManagerTest, TheDebugKeyAnswersHaveItemsOnlyWhenDebugQuestsIsOn)
{
    world.environment.keys.insert(0x44);
    // The key is held down in the environment, so a false result means that the key alone does not
    // grant the item.
    EXPECT_FALSE(check("have_items", {{"name", "money"}, {"count", "100000"}}))
        << "debug quests are off by default";
}

} // namespace
} // namespace tavok::sunvale

namespace tavok::sunvale
{
namespace
{

// A step whose "%action" answer pays once a mark is set, and a quest action of each day's end
// that counts the days in money while the quest is enabled.
const char* const day_xml = R"(<quests>
  <harvest enabled_sub_quests="wait">
    <sub_quests><wait holder="mayor"><dialog><question>
      <answer text="%action pay"><active_if><have_mark mark="ready"/></active_if>
        <actions><add_items name="money" count="10"/><disable_sub_quest name="wait"/></actions></answer>
      <answer text="shown"><actions><add_items name="money" count="1000"/></actions></answer>
    </question></dialog></wait></sub_quests>
    <quest_actions>
      <tick type="on_end_day"><actions><add_items name="money"/></actions></tick>
      <morning type="befor_start_day"><actions><add_items name="money" count="100"/></actions></morning>
    </quest_actions>
  </harvest>
</quests>)";

// Each action pays a different sum, so the total tells which ones ran: tick 1, the hidden answer
// 10, morning 100 and the shown answer 1000.
TEST(QuestManagerDay, AnswersActUnseenAndQuestActionsRunByType)
{
    TownWorld world;
    const auto town = world.game->town(world.town_files(day_xml));
    QuestManager& manager = town->quest_manager();
    manager.set_environment(&world.environment);
    world.game->set_money(0);
    // Enables tick and switches morning off. The actions' own switches decide what may run, apart
    // from the quest being enabled.
    for (auto& [name, action] : town->quests().find("harvest")->actions())
        action->set_enabled(name == "tick");

    // Must come before run_action_answers, which works on the active steps; "wait" becomes active
    // here.
    manager.update_quests();
    manager.run_action_answers();
    EXPECT_EQ(world.game->money(), 0) << "the answer's condition does not hold";
    manager.run_quest_actions("on_end_day");
    // tick names no count, so add_items gives one.
    EXPECT_EQ(world.game->money(), 1) << "only the enabled action of the type";

    world.game->set_mark("ready");
    manager.run_action_answers();
    // 1 from the day's end plus 10 from the "%action" answer. The shown answer has no condition,
    // yet it waits for the player and its 1000 is not paid.
    EXPECT_EQ(world.game->money(), 11) << "the hidden answer ran, the shown one did not";
    // The answer's own disable_sub_quest removed "wait", the mayor's last step, while the answers
    // were being run. The mark is still set, so this removal is what stops a second payment.
    EXPECT_TRUE(manager.active_holders().empty());
    manager.run_action_answers();
    EXPECT_EQ(world.game->money(), 11) << "the step is gone";
}

} // namespace
} // namespace tavok::sunvale

namespace tavok::sunvale
{
namespace
{

TEST(QuestManagerWords, AnUnknownWordIsLoggedWithItsFileAndLine)
{
    TownWorld world;
    const std::string name = world.town_files("<quests>\n  <odd>\n    <enable_condition><moon_phase "
                                              "full=\"yes\"/></enable_condition>\n  </odd>\n</quests>");
    const auto town = world.game->town(name);
    // The condition is tested only when the manager looks for quests to enable, so the box and the
    // log line appear during this call.
    town->quest_manager().update_quests();
    const auto& shown = world.boxes.boxes.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "moon_phase");
    EXPECT_EQ(shown[0].caption, "Can't find quest condition");
    // Placed after the box checks, which do not depend on the log and so still run when the rest
    // is skipped.
    if (!default_error_log.enabled(default_error_log.kind(), 0))
        GTEST_SKIP() << "an earlier test of this process switched the log off";
    // The file is read back through a separate stream, so anything still buffered has to be
    // written out first.
    global_log()->flush();
    std::ifstream in(global_log()->buffer().opened_path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searched for rather than compared, since the log can hold other messages; the town's name in
    // the path ties the line to this test.
    EXPECT_NE(log.find("Can't find quest condition \"moon_phase\" of xml/locations/" + name +
                       "_quests.xml, line 4"),
              std::string::npos);
}

} // namespace
} // namespace tavok::sunvale
