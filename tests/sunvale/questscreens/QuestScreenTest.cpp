/*
 * Builds quests in code on a running game and checks what the quest list and the quest information
 * screen make of them. The tests put their quests into a town first and construct the control or
 * screen afterwards, then read back its entries, panels, spots or lines. Three layers are looked
 * at: the entries gathered from active steps, the panel that lays out the tasks of one entry, and
 * the screen that scrolls the finished list. The expected pixel positions rest on the skin and the
 * picture sizes that the fixture supplies.
 */
#include "sunvale/questscreens/QuestScreen.h"

#include "QuestScreensFixture.h"
#include "lumo/buttons/ImagePushButton.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/StringSpot.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/questscreens/QuestInfoScreen.h"
#include "sunvale/questscreens/QuestsInfoControl.h"
#include "sunvale/towns/SimpleTown.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale::questscreens_test
{
namespace
{

using lumo::quests::QuestCommand;

// A started game whose location_1 and location_2 are open, the player standing in location_2.
class QuestScreenTest : public QuestScreensFixture
{
protected:
    // The base fixture is complete by the time start_game() runs here, so its pictures, skin and
    // session are already in place.
    QuestScreenTest() : game(start_game())
    {
        // The quests go into location_1 while the player stands in location_2, so an entry that
        // took its location from the player would be told apart from one that took it from the
        // quest's town.
        game->open_location("location_1");
        game->open_location("location_2");
        game->set_location("location_2");
        // This setting is global and outlives a game; the panel test below leaves it at 0, so it
        // is set again for each test.
        lumo::set_show_capacity(1);
    }

    // A quest of location_1 whose step, held by "Mayor", has the given dialog.
    lumo::quests::SubQuest& add_step(const std::string& quest_name, const std::wstring& group = L"")
    {
        // The town is fetched by name, so the quest lands in location_1 wherever the player is.
        Town& town = *game->town("location_1");
        auto quest = std::make_shared<lumo::quests::Quest>(&town.quests(), quest_name);
        quest->set_group_id(group);
        auto sub_quest = std::make_shared<lumo::quests::SubQuest>(quest.get(), "step");
        sub_quest->set_holder("Mayor");
        sub_quest->set_dialog(std::make_shared<lumo::quests::QuestDialog>());
        // The quest shares ownership of the step and the town's set shares ownership of the quest,
        // which keeps the returned reference valid after the local pointers are gone.
        quest->add_sub_quest(sub_quest);
        town.quests().add(quest);
        // The step is announced as enabled by hand, once it hangs in the town's set; no update of
        // the quests is run to start it.
        town.quest_manager().on_sub_quest_enabled(sub_quest.get());
        return *sub_quest;
    }

    // Borrowed from the fixture's session; another start_game() would replace that session and
    // leave this pointer stale.
    Game* game;
};

TEST_F(QuestScreenTest, EntriesComeFromTheActiveStepsDialogs)
{
    // A dialog with phrases and no question asks for nothing but a conversation, which becomes the
    // single task "talk".
    add_step("a_talk").dialog()->add_phrase({"mayor", L""});
    lumo::quests::SubQuest& pay = add_step("b_pay");
    auto question =
        std::make_shared<lumo::quests::QuestDialogQuestion>(&pay, lumo::quests::QuestDialogPhrase{});
    pay.dialog()->add_question(question);
    auto answer = std::make_shared<lumo::quests::QuestDialogAnswer>(question.get());
    // The three conditions cover the three readings of a count: 500 gives a task with a number, 1
    // gives a task without one, and a condition with no count gives no task.
    answer->active_if().push_back(QuestCommand("have_items", {{"name", "money"}, {"count", "500"}}));
    answer->active_if().push_back(QuestCommand("have_items", {{"name", "apple"}, {"count", "1"}}));
    answer->active_if().push_back(QuestCommand("have_items", {{"name", "pear"}}));
    question->add_answer(answer);
    // This answer also needs a_talk to be done, and nothing here finishes that quest, so its three
    // gems must not turn up among the tasks of b_pay.
    auto closed = std::make_shared<lumo::quests::QuestDialogAnswer>(question.get());
    closed->active_if().push_back(QuestCommand("have_items", {{"name", "gem"}, {"count", "3"}}));
    closed->active_if().push_back(
        QuestCommand("quest_status", {{"quest_name", "a_talk"}, {"status", "done"}}));
    question->add_answer(closed);
    // Raised here so that the check for a cleared flag further down shows that building the list
    // took note of the change.
    game->quests_info().set_changed(true);

    QuestScreenControl list(nullptr, game);
    const auto& entries = list.entries();
    ASSERT_EQ(entries.size(), 2u);
    const QuestsInfo::Entry& talk = entries.at("a_talk");
    ASSERT_EQ(talk.tasks.size(), 1u);
    EXPECT_EQ(talk.tasks[0].item, "talk");
    EXPECT_FALSE(talk.tasks[0].has_count);
    // The step's holder is "Mayor" and the phrase's talker "mayor"; the entry has to carry the
    // lower-case form.
    EXPECT_EQ(talk.person, "mayor");
    // The title is a text path made from the town's and the quest's names, not the header text
    // itself.
    EXPECT_EQ(talk.title, "root/quests/location_1/quests/a_talk/@header");
    EXPECT_EQ(talk.location, "location_1") << "the quest's own town, not the one the player stands in";
    const QuestsInfo::Entry& pay_entry = entries.at("b_pay");
    ASSERT_EQ(pay_entry.tasks.size(), 2u) << "the closed answer gives nothing; a word without count no task";
    EXPECT_EQ(pay_entry.tasks[0].item, "money");
    EXPECT_TRUE(pay_entry.tasks[0].has_count);
    EXPECT_EQ(pay_entry.tasks[0].count, 500);
    EXPECT_FALSE(pay_entry.tasks[1].has_count) << "one item shows no number";
    EXPECT_FALSE(game->quests_info().is_changed());
    EXPECT_EQ(list.panels().size(), 2u);
}

// A task the data give as a text ("have_items" with "text") is told in words, with no picture,
// and the town never offers its answer; a name is an item's, whatever it looks like.
TEST_F(QuestScreenTest, ATaskGivenAsATextIsToldInWords)
{
    // The condition carries only the path; the words the panel shows are looked up in the skin
    // under it.
    lumo::skin()->set_text("root/quests/location_1/tasks/@rest", L"Rest two days.");
    const QuestCommand told("have_items", {{"text", "root/quests/location_1/tasks/@rest"}});
    lumo::quests::SubQuest& rest = add_step("a_rest");
    auto question =
        std::make_shared<lumo::quests::QuestDialogQuestion>(&rest, lumo::quests::QuestDialogPhrase{});
    rest.dialog()->add_question(question);
    auto answer = std::make_shared<lumo::quests::QuestDialogAnswer>(question.get());
    answer->active_if().push_back(told);
    // The path-like value stands under "name" instead of "text", and that key alone decides that
    // it is an item with a number.
    answer->active_if().push_back(QuestCommand("have_items", {{"name", "root/apple"}, {"count", "2"}}));
    question->add_answer(answer);

    QuestScreenControl list(nullptr, game);
    ASSERT_EQ(list.panels().size(), 1u);
    const auto& spots = list.panels()[0]->task_spots();
    ASSERT_EQ(spots.size(), 2u);
    ASSERT_NE(spots[0].words, nullptr);
    EXPECT_EQ(spots[0].words->text(), L"Rest two days.");
    EXPECT_EQ(spots[0].number, nullptr);
    EXPECT_EQ(spots[1].words, nullptr) << "a name starting as a text path is an item's";
    ASSERT_NE(spots[1].number, nullptr);
    EXPECT_EQ(spots[1].number->text(), L"2");
    EXPECT_FALSE(game->town("location_1")->quest_manager().check_condition(told));
}

// The filter acts when panels are made, not when entries are gathered: both quests stay among the
// entries and only the one of group "summer" gets a panel.
TEST_F(QuestScreenTest, TheQuestFilterKeepsOneGroup)
{
    add_step("a_first", L"spring").dialog()->add_phrase({"mayor", L""});
    add_step("b_second", L"summer").dialog()->add_phrase({"mayor", L""});
    game->set_quest_filter("summer");
    QuestScreenControl list(nullptr, game);
    EXPECT_EQ(list.entries().size(), 2u);
    EXPECT_EQ(list.panels().size(), 1u);
}

TEST_F(QuestScreenTest, PanelsLayTasksFiveToARowWithWhatThePlayerHolds)
{
    game->set_money(1234);
    // Seven tasks fill one row of five and start a second. The repeated apples are not merged, so
    // each keeps a spot of its own, and the crystals ask for exactly the 1234 held, which counts
    // as enough.
    const std::vector<QuestsInfo::Task> tasks = {
        {"money", true, 10}, {"crystal", true, 1234}, {"talk", false, 0}, {"apple", true, 2},
        {"apple", true, 3},  {"apple", true, 4},      {"apple", true, 5}};
    QuestsInfoControl panel(game, "mayor", "root/no/title", tasks);
    const auto& spots = panel.task_spots();
    ASSERT_EQ(spots.size(), 7u);
    EXPECT_EQ(spots[0].number->text(), L"10");
    EXPECT_EQ(spots[0].number->color(), Zest::Color(0, 255, 0, 255)) << "enough money";
    EXPECT_EQ(spots[1].number->text(), L"1,234") << "crystals are the location's money too";
    EXPECT_EQ(spots[2].number, nullptr);
    EXPECT_EQ(spots[3].number->text(), L"2") << "an item the catalogue does not know";
    const int icon_y = spots[0].icon->position().y();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(spots[i].icon->position().y(), icon_y);
    // Index 5 is row 1, column 0: it returns to the first column's x and lies icon_y + 20 below
    // the first row.
    EXPECT_EQ(spots[5].icon->position().y(), icon_y + icon_y + 20) << "the second row";
    EXPECT_EQ(spots[5].icon->position().x(), spots[0].icon->position().x());
    // The step between columns is the 16-pixel width of the fixture's task pictures plus 200.
    EXPECT_EQ(spots[1].icon->position().x(), spots[0].icon->position().x() + 16 + 200);

    game->set_money(3);
    lumo::set_show_capacity(1);
    QuestsInfoControl short_of(game, "mayor", "root/no/title", {{"money", true, 10}});
    EXPECT_EQ(short_of.task_spots()[0].number->text(), L"3/10");
    // With 3 held of 10 needed, setting 1 writes "3/10" and setting 0 only "10"; a new panel is
    // built for each setting.
    lumo::set_show_capacity(0);
    QuestsInfoControl needed_only(game, "mayor", "root/no/title", {{"money", true, 10}});
    EXPECT_EQ(needed_only.task_spots()[0].number->text(), L"10");
}

TEST_F(QuestScreenTest, TheArrowsScrollTheListTwentyFivePixelsAClick)
{
    // Nine phrases' panels of 32 pixels (title 12, picture 20): 288 against a viewport of 100.
    for (char name = 'a'; name < 'j'; ++name)
        add_step(std::string(1, name)).dialog()->add_phrase({"mayor", L""});
    QuestScreen screen(app, game);
    QuestScreenControl& list = *screen.list();
    const int height = list.dimensions().height();
    ASSERT_GT(height, 100);
    EXPECT_FALSE(screen.prev_button().is_enabled());
    EXPECT_TRUE(screen.next_button().is_enabled());
    // The limit of 100 clicks turns a button that stays enabled into a failed count instead of an
    // endless loop.
    int clicks = 0;
    while (screen.next_button().is_enabled() && clicks < 100)
    {
        screen.on_next();
        ++clicks;
    }
    // The division rounds up: 288 - 100 leaves 188 pixels to scroll, and (188 + 24) / 25 is 8.
    // Seven clicks cover 175 pixels and the eighth is cut to the remaining 13.
    EXPECT_EQ(clicks, (height - 100 + 24) / 25);
    EXPECT_EQ(list.position().y(), 100 - height) << "the list's bottom rests on the viewport's";
    EXPECT_TRUE(screen.prev_button().is_enabled());
    screen.on_prev();
    // Going back takes a full 25 pixels from the stopped position, so -188 becomes -163.
    EXPECT_EQ(list.position().y(), 125 - height);
    // Closing with OK lets go of the list, so the reference taken above must not be used past this
    // line.
    screen.on_ok();
    EXPECT_EQ(screen.list(), nullptr);
}

TEST_F(QuestScreenTest, TheInformationScreenListsEnabledQuestsWithDetails)
{
    Town& town = *game->town("location_1");
    // One quest is finished later, one has no detail and one is plain, so each case shows up under
    // its own name in the lines.
    const std::pair<const char*, const wchar_t*> quests[] = {
        {"done", L"All paid"}, {"bare", L""}, {"open", L"Ten apples"}};
    for (const auto& [name, detail] : quests)
    {
        auto quest = std::make_shared<lumo::quests::Quest>(&town.quests(), name);
        quest->set_header(Zest::StringToWString(name));
        quest->set_detail(detail);
        town.quests().add(quest);
        town.quest_manager().on_quest_enabled(quest.get());
    }
    // Finishing the quest after it was enabled shows that a done quest keeps its line.
    town.quests().find("done")->set_status(lumo::quests::quest_status_done);
    QuestInfoScreen info(app, town.quest_manager());
    std::vector<std::wstring> texts;
    for (const auto& line : info.lines())
        texts.push_back(line->text());
    // Only a lower bound, as the checks that follow look for particular lines; it also guards
    // front() against an empty list.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), L"done -> All paid");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"open -> Ten apples"), 1);
    // Compares the start of each line, so a line for "bare" would be caught whatever followed its
    // header.
    EXPECT_EQ(
        std::count_if(texts.begin(), texts.end(), [](const std::wstring& t) { return t.find(L"bare") == 0; }),
        0);
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
