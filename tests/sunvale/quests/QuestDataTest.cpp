// The bundled quest files and their texts, played through by a small stand-in for the game.
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestTexts.h"
#include "lumo/quests/QuestWordTable.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "sunvale/quests/QuestsInfo.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavok::sunvale
{
namespace
{

using namespace lumo::quests;

std::string quest_file(const std::string& location)
{
    return std::string(SUNVALE_SOURCE_DIR) + "/data-src/xml/locations/" + location + "_quests.xml";
}

const std::string texts_file = std::string(SUNVALE_SOURCE_DIR) + "/data-src/xml/en/en.xml";

// The game's words, as the quest manager knows them.
const std::set<std::string> action_words = {"enable_bug_item",
                                            "reset_bug_item",
                                            "add_items",
                                            "remove_items",
                                            "set_money",
                                            "set_pests_key",
                                            "set_waves_name_key",
                                            "set_quest_group_id",
                                            "enable_farm",
                                            "enable_town",
                                            "disable_farm",
                                            "disable_town",
                                            "store_state",
                                            "restore_state",
                                            "set_mark",
                                            "add_dragon_medal1",
                                            "add_dragon_medal2",
                                            "add_dragon_medal3",
                                            "add_weapon",
                                            "set_mark_if_mark",
                                            "reset_mark",
                                            "enable_helper",
                                            "disable_helper",
                                            "clear_bouquets",
                                            "remove_all_vegetations",
                                            "remove_vegetation",
                                            "add_vegetation",
                                            "enable_buy_vegetation",
                                            "disable_buy_vegetation",
                                            "remove_well",
                                            "add_well",
                                            "add_owl",
                                            "add_neptun",
                                            "add_altar",
                                            "add_horn",
                                            "add_clock",
                                            "reset_delay",
                                            "update_quest_title",
                                            "set_quest_info_group",
                                            "add_quest",
                                            "add_quest_location",
                                            "add_task_count",
                                            "add_task",
                                            "add_task_location",
                                            "remove_all_task",
                                            "remove_quest",
                                            "change_quest_person",
                                            "enable_buy_well",
                                            "enable_buy_water",
                                            "enable_manual_work",
                                            "set_max_barrels",
                                            "set_barrels",
                                            "set_max_boxes",
                                            "set_boxes",
                                            "set_ridges"};
const std::set<std::string> condition_words = {"not_have_items",   "system_time_monts", "system_time_day",
                                               "system_time_yday", "have_items",        "day_delay",
                                               "not_have_mark",    "have_mark",         "have_empty_ridge"};
const std::set<std::string> engine_actions = {"enable_action",     "disable_action",  "enable_sub_quest",
                                              "disable_sub_quest", "next_sub_quest",  "open_next_sub_quest",
                                              "set_detail",        "set_quest_status"};

void check_words(const QuestCommandList& commands, const std::set<std::string>& game_words, bool actions,
                 const std::string& where)
{
    for (const QuestCommand& command : commands)
    {
        const bool known =
            game_words.count(command.word()) != 0 ||
            (actions ? engine_actions.count(command.word()) != 0 : command.word() == "quest_status");
        EXPECT_TRUE(known) << where << ": " << command.word();
    }
}

void check_dialog(const QuestDialog& dialog, const std::string& where)
{
    for (int i = 0; i < dialog.size(); ++i)
        if (const QuestDialogQuestion* question = dialog.question_at(i))
            for (const auto& answer : question->answers())
            {
                check_words(answer->actions(), action_words, true, where);
                check_words(answer->active_if(), condition_words, false, where);
                EXPECT_FALSE(answer->text().empty()) << where << ": an answer without text";
                if (answer->dialog())
                    check_dialog(*answer->dialog(), where);
            }
}

TEST(QuestData, EveryLocationsQuestsLoadWithTheirTextsAndKnownWords)
{
    size_t quests = 0;
    for (int n = 1; n <= 5; ++n)
    {
        const std::string location = "location_" + std::to_string(n);
        QuestSet set;
        set.load(quest_file(location));
        ASSERT_TRUE(load_quest_texts(texts_file, "root/quests/" + location, set));
        quests += set.quests().size();
        for (const auto& [name, quest] : set.quests())
        {
            const std::string where = location + "/" + name;
            EXPECT_FALSE(quest->header().empty()) << where;
            check_words(quest->conditions(), condition_words, false, where);
            for (const std::string& step : quest->declared_sub_quests())
                EXPECT_NE(quest->find_sub_quest(step), nullptr) << where << ": " << step;
            for (const auto& [step_name, step] : quest->sub_quests())
            {
                EXPECT_FALSE(step->header().empty()) << where << "/" << step_name;
                EXPECT_FALSE(step->holder().empty()) << where << "/" << step_name;
                check_words(step->actions(), action_words, true, where);
                if (step->dialog())
                    check_dialog(*step->dialog(), where + "/" + step_name);
            }
            for (const auto& [action_name, action] : quest->actions())
            {
                check_words(action->actions(), action_words, true, where);
                check_words(action->active_if(), condition_words, false, where);
            }
        }
    }
    EXPECT_EQ(quests, 7u);
}

// Plays the town of location_1 with the few words its story uses: items are counts, the log
// and the marks are real, days are a counter.
class StoryTown : public QuestsEvents
{
public:
    StoryTown()
    {
        set.load(quest_file("location_1"));
        load_quest_texts(texts_file, "root/quests/location_1", set);
        auto name = [](const QuestCommand& c, const char* attribute)
        {
            std::string value;
            c.get_string(attribute, value);
            return value;
        };
        auto count = [](const QuestCommand& c)
        {
            int value = 1;
            c.get_int("count", value);
            return value;
        };
        auto key = [name](const QuestCommand& c) { return "location_1/" + name(c, "quest_name"); };
        words.add_action("enable_farm",
                         [this, name](const QuestCommand& c) { farms.insert(name(c, "name")); });
        words.add_action("enable_town",
                         [this, name](const QuestCommand& c) { towns.insert(name(c, "name")); });
        words.add_action("enable_buy_vegetation",
                         [this, name](const QuestCommand& c) { seeds_sold.insert(name(c, "name")); });
        words.add_action("add_items",
                         [this, name, count](const QuestCommand& c) { items[name(c, "name")] += count(c); });
        words.add_action("remove_items",
                         [this, name, count](const QuestCommand& c) { items[name(c, "name")] -= count(c); });
        words.add_action("set_mark", [this, name](const QuestCommand& c) { marks.insert(name(c, "mark")); });
        words.add_action("reset_delay", [this, name](const QuestCommand& c) { delays[name(c, "id")] = day; });
        words.add_action(
            "add_quest", [this, name, key](const QuestCommand& c)
            { log.add_quest(key(c), name(c, "person"), "", name(c, "quest_name"), "location_1", ""); });
        words.add_action("add_task",
                         [this, name, key](const QuestCommand& c) { log.add_task(key(c), name(c, "item")); });
        auto elsewhere = [name](const QuestCommand& c)
        { return name(c, "location") + "/" + name(c, "quest_name"); };
        words.add_action(
            "add_quest_location", [this, name, elsewhere](const QuestCommand& c)
            { log.add_quest(elsewhere(c), name(c, "person"), "", name(c, "quest_name"), "", ""); });
        words.add_action("add_task_location", [this, name, elsewhere](const QuestCommand& c)
                         { log.add_task(elsewhere(c), name(c, "item")); });
        words.add_action("set_barrels", [this, count](const QuestCommand& c) { barrels_filled = count(c); });
        words.add_action("add_task_count", [this, name, key, count](const QuestCommand& c)
                         { log.add_task_count(key(c), name(c, "item"), count(c)); });
        words.add_action("remove_all_task", [this, key](const QuestCommand& c) { log.clear_tasks(key(c)); });
        words.add_action("change_quest_person", [this, name, key](const QuestCommand& c)
                         { log.set_person(key(c), name(c, "person")); });
        words.add_condition("have_items", [this, name, count](const QuestCommand& c)
                            { return items[name(c, "name")] >= count(c); });
        words.add_condition("not_have_items", [this, name, count](const QuestCommand& c)
                            { return items[name(c, "name")] < count(c); });
        words.add_condition("not_have_mark", [this, name](const QuestCommand& c)
                            { return marks.count(name(c, "mark")) == 0; });
        words.add_condition("day_delay",
                            [this, name](const QuestCommand& c)
                            {
                                int delay = 0;
                                c.get_int("delay", delay);
                                const auto started = delays.emplace(name(c, "id"), day).first->second;
                                return day - started >= delay;
                            });
    }

    void on_sub_quest_enabled(SubQuest* step) override { step->set_active(true); }
    void on_sub_quest_disabled(SubQuest* step) override { step->set_active(false); }
    void execute_action(const QuestCommand& action) override
    {
        if (!words.execute(action))
            unknown.push_back(action.word());
    }
    bool check_condition(const QuestCommand& condition) override
    {
        bool result = false;
        if (!words.check(condition, result))
            unknown.push_back(condition.word());
        return result;
    }

    void run_quest_actions(const std::string& type)
    {
        for (const auto& [name, quest] : set.quests())
        {
            quest->update_enabled(this, set.active_group());
            if (!quest->is_enabled())
                continue;
            for (const auto& [action_name, action] : quest->actions())
                if (action->type() == type && action->is_enabled() && action->check_active_if(this))
                    action->run_actions(this);
        }
    }

    std::vector<std::string> active_steps() const
    {
        std::vector<std::string> names;
        for (const auto& [name, step] : set.find("first_harvest")->sub_quests())
            if (step->is_active())
                names.push_back(name);
        return names;
    }

    // Chooses an answer of the step's question, as the dialog screen would, then finishes the dialog.
    bool answer(const std::string& step_name, int index)
    {
        SubQuest* step = set.find("first_harvest")->find_sub_quest(step_name);
        const QuestDialog* dialog = step->dialog();
        for (int i = 0; i < dialog->size(); ++i)
            if (QuestDialogQuestion* question = dialog->question_at(i))
            {
                QuestDialogAnswer* chosen = question->answer(index);
                if (!chosen->check_active_if(this))
                    return false;
                chosen->run_actions(this);
            }
        step->run_actions(this);
        return true;
    }

    // A farm day: it starts, flowers grow, it ends.
    void play_day(int flowers)
    {
        run_quest_actions("befor_start_day");
        items["p_romashka_1"] += flowers;
        ++day;
        set.update(this);
        run_quest_actions("on_end_day");
        log.update_from(set, "location_1");
    }

    QuestSet set;
    QuestWordTable words;
    QuestsInfo log;
    std::map<std::string, int> items;
    std::map<std::string, int> delays;
    std::set<std::string> farms, towns, seeds_sold, marks;
    std::vector<std::string> unknown;
    int barrels_filled = 0;
    int day = 0;
};

TEST(QuestData, TheFirstLocationsStoryCanBeWon)
{
    StoryTown town;
    const Quest* quest = town.set.find("first_harvest");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->header(), L"The first harvest");
    const QuestDialog* welcome = quest->find_sub_quest("welcome")->dialog();
    EXPECT_EQ(welcome->phrase_at(1)->text,
              L"The shop sells camomile seeds. Grow ten flowers and bring them to me.");
    EXPECT_EQ(welcome->question_at(2)->answer(0)->text(), L"Gladly!");

    town.set.update(&town);
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"welcome"}));
    EXPECT_TRUE(town.answer("welcome", 0));
    EXPECT_EQ(town.farms, (std::set<std::string>{"location_1"}));
    EXPECT_EQ(town.seeds_sold, (std::set<std::string>{"romashka"}));
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"harvest"}));
    const QuestsInfo::Entry& entry = town.log.entries().at("location_1/first_harvest");
    EXPECT_EQ(entry.person, "mayor");
    EXPECT_EQ(entry.tasks.size(), 2u);

    // Without seeds the first morning hints at the seed seller, once.
    town.play_day(4);
    EXPECT_EQ(town.log.entries().at("location_1/first_harvest").person, "seed_seller");
    EXPECT_FALSE(town.answer("harvest", 0)) << "four flowers are not enough";
    town.play_day(6);
    EXPECT_EQ(town.log.entries().at("location_1/first_harvest").person, "mayor");
    ASSERT_TRUE(town.answer("harvest", 0));
    EXPECT_EQ(town.items["p_romashka_1"], 0);
    EXPECT_EQ(town.items["money"], 100);
    EXPECT_EQ(town.barrels_filled, 1) << "the shop sells no water without goods: the mayor fills the barrel";
    const QuestDialog* thanks =
        quest->find_sub_quest("harvest")->dialog()->question_at(0)->answer(0)->dialog();
    ASSERT_NE(thanks, nullptr) << "the mayor answers the hand-in";
    ASSERT_NE(thanks->phrase_at(0), nullptr);

    // Two days of rest, checked at each day's end; the mayor keeps the quest listed meanwhile.
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"rest"}));
    EXPECT_FALSE(town.answer("rest", 0)) << "the rest's list entry is never offered as an answer";
    EXPECT_TRUE(town.answer("rest", 1));
    town.play_day(0);
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"rest"}));
    town.play_day(0);
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"celebrate"}));
    EXPECT_FALSE(town.set.all_quests_done());
    ASSERT_TRUE(town.answer("celebrate", 0));
    EXPECT_EQ(quest->status(), quest_status_done);
    EXPECT_EQ(town.towns, (std::set<std::string>{"location_2"}));
    EXPECT_EQ(town.marks, (std::set<std::string>{"first_harvest_seed_hint", "location_1_won"}))
        << "a chapter closes: the game is won only at the end of the last location";
    const auto next = town.log.entries().find("location_2/dry_fields");
    ASSERT_NE(next, town.log.entries().end()) << "the next valley's quest is on the list";
    EXPECT_EQ(next->second.person, "gardener");
    town.play_day(0);
    EXPECT_FALSE(town.log.entries().count("location_1/first_harvest")) << "the log drops the done quest";
    EXPECT_TRUE(town.unknown.empty()) << testing::PrintToString(town.unknown);
}

} // namespace
} // namespace tavok::sunvale
