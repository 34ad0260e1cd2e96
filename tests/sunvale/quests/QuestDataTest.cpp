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
#include "lumo/xml/Document.h"
#include "sunvale/quests/QuestsInfo.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace tavok::sunvale
{
namespace
{

using namespace lumo::quests;

// The path starts at the source tree, so the test doesn't depend on the directory it is run from.
// "location_2" gives ".../locations/location_2_quests.xml".
std::string quest_file(const std::string& location)
{
    return std::string(SUNVALE_SOURCE_DIR) + "/data-src/xml/locations/" + location + "_quests.xml";
}

const std::string texts_file = std::string(SUNVALE_SOURCE_DIR) + "/data-src/xml/en/en.xml";

const std::string source_dir = SUNVALE_SOURCE_DIR;

// What an attribute of a word names, which the data must have.
enum class Names
{
    // The required attributes must be there, but their values aren't looked up.
    nothing,
    action, // "name": a quest action of the same quest
    step,   // "name": a sub quest of the same quest
    quest,  // "name": a quest of the same set
    logged, // "quest_name": a quest of the town of "location", by default the own one; and
            // "person", when it is read, someone the quest log has a picture of
    text,   // "text": the path of a text of the language file
    item,   // "name": an item's, never a text of the language file's
};

// What the check demands of one word: whether it acts or asks, the attributes it needs, and what
// their values must refer to.
struct Word
{
    bool action; // else a condition
    std::vector<std::string> required;
    Names names = Names::nothing;
    // The word's other form, which has these attributes instead and names this.
    std::vector<std::string> other_form = {};
    // Applies when a command has all attributes of the other form. A word with an empty other_form
    // has just the one form.
    Names other_names = Names::nothing;
};

// Every word the engine and the game's quest manager know, with the attributes without which it
// does nothing.
const std::map<std::string, Word> quest_words = {
    // The engine's own words.
    {"enable_action", {true, {"name"}, Names::action}},
    {"disable_action", {true, {"name"}, Names::action}},
    {"enable_sub_quest", {true, {"name"}, Names::step}},
    {"disable_sub_quest", {true, {"name"}, Names::step}},
    {"next_sub_quest", {true, {"name"}, Names::step}},
    {"open_next_sub_quest", {true, {"name"}, Names::step}},
    {"set_detail", {true, {"text"}}},
    {"set_quest_status", {true, {"status"}}},
    {"quest_status", {false, {"name", "status"}, Names::quest}},
    // The game's actions.
    {"enable_bug_item", {true, {"item", "count"}}},
    {"reset_bug_item", {true, {"item"}}},
    {"add_items", {true, {"name"}}},
    {"remove_items", {true, {"name"}}},
    {"set_money", {true, {}}},
    {"set_pests_key", {true, {"key"}}},
    {"set_waves_name_key", {true, {"key"}}},
    {"set_quest_group_id", {true, {"id", "location"}}},
    {"enable_farm", {true, {"name"}}},
    {"enable_town", {true, {"name"}}},
    {"disable_farm", {true, {"name"}}},
    {"disable_town", {true, {"name"}}},
    {"store_state", {true, {}}},
    {"restore_state", {true, {}}},
    {"set_mark", {true, {"mark"}}},
    {"add_dragon_medal1", {true, {}}},
    {"add_dragon_medal2", {true, {}}},
    {"add_dragon_medal3", {true, {}}},
    {"add_weapon", {true, {"name"}}},
    {"set_mark_if_mark", {true, {"condition_mark", "mark"}}},
    {"reset_mark", {true, {"mark"}}},
    {"enable_helper", {true, {}}},
    {"disable_helper", {true, {}}},
    {"clear_bouquets", {true, {}}},
    {"remove_all_vegetations", {true, {}}},
    {"remove_vegetation", {true, {"name"}}},
    {"add_vegetation", {true, {"name"}}},
    {"enable_buy_vegetation", {true, {"name"}}},
    {"disable_buy_vegetation", {true, {"name"}}},
    {"remove_well", {true, {}}},
    {"add_well", {true, {}}},
    {"add_owl", {true, {}}},
    {"add_neptun", {true, {}}},
    {"add_altar", {true, {}}},
    {"add_horn", {true, {}}},
    {"add_clock", {true, {}}},
    {"reset_delay", {true, {"delay", "id"}}},
    {"update_quest_title", {true, {"quest_name", "title_from"}, Names::logged}},
    {"set_quest_info_group", {true, {"group_id"}}},
    {"add_quest", {true, {"quest_name", "person"}, Names::logged}},
    {"add_quest_location", {true, {"quest_name", "person", "location"}, Names::logged}},
    {"add_task_count", {true, {"quest_name", "item", "count"}, Names::logged}},
    {"add_task", {true, {"quest_name", "item"}, Names::logged}},
    {"add_task_location", {true, {"quest_name", "item", "location"}, Names::logged}},
    {"remove_all_task", {true, {"quest_name"}, Names::logged}},
    {"remove_quest", {true, {"quest_name"}, Names::logged}},
    {"change_quest_person", {true, {"quest_name", "person"}, Names::logged}},
    {"enable_buy_well", {true, {"enable"}}},
    {"enable_buy_water", {true, {"enable"}}},
    {"enable_manual_work", {true, {"enable"}}},
    {"set_max_barrels", {true, {"count"}}},
    {"set_barrels", {true, {"count"}}},
    {"set_max_boxes", {true, {"count"}}},
    {"set_boxes", {true, {"count"}}},
    {"set_ridges", {true, {"installed", "not_installed"}}},
    {"day_end_note", {true, {"text"}, Names::text}},
    // The game's conditions.
    {"not_have_items", {false, {"name", "count"}}},
    {"system_time_monts", {false, {"from", "to"}}},
    {"system_time_day", {false, {"day"}}},
    {"system_time_yday", {false, {"from", "to"}}},
    // Its other form is a task the quest list tells in words, and never holds.
    {"have_items", {false, {"name", "count"}, Names::item, {"text"}, Names::text}},
    {"day_delay", {false, {"delay", "id"}}},
    {"not_have_mark", {false, {"mark"}}},
    {"have_mark", {false, {"mark"}}},
    {"have_empty_ridge", {false, {}}},
};

// Reads the whole file as bytes. A file that can't be opened gives an empty string, which shows up
// later as pictures that aren't found.
std::string read_source(const std::string& file)
{
    std::ifstream in(source_dir + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every location's quests with their texts, and what their words may name.
class QuestWorld
{
public:
    QuestWorld() : pictures_(read_source("data-src/images/images.txt"))
    {
        properties_.load(source_dir + "/data-src/xml/properties.xml");
        texts_.load(texts_file);
        // The locations are numbered 1 to 5. A new one has to be added here, or its quests go
        // unchecked and words of other towns that name them fail.
        for (int n = 1; n <= 5; ++n)
        {
            const std::string location = "location_" + std::to_string(n);
            QuestSet& set = sets[location];
            // The quests have to be loaded before their texts, which are put into the quests
            // already in the set.
            set.load(quest_file(location));
            // The call stands left of the "&&" so that it runs for each location even after one
            // has failed. The other way round, the first failure would leave the later towns
            // without texts and bury its cause under more failures.
            loaded_texts = load_quest_texts(texts_file, "root/quests/" + location, set) && loaded_texts;
        }
    }

    // The commands' words are known as what they stand for, have their required attributes and
    // name what exists.
    void check(const QuestCommandList& commands, bool actions, const std::string& location,
               const Quest& quest, const std::string& where) const
    {
        // Failures are reported without stopping, so one run shows the faults of the whole list.
        for (const QuestCommand& command : commands)
        {
            const std::string at = where + ": " + command.word();
            const auto word = quest_words.find(command.word());
            // A known word in the wrong place is a fault too: "have_mark" among the actions is
            // refused, though the table has it as a condition. Without an entry that fits there is
            // nothing more to check, hence the jump to the next command.
            if (word == quest_words.end() || word->second.action != actions)
            {
                ADD_FAILURE() << at << " is no " << (actions ? "action" : "condition");
                continue;
            }
            // The form is chosen by the attributes present. A "have_items" with a "text" is taken
            // as the task told in words and then needs no "name" or "count"; with both sets of
            // attributes the text form wins.
            const bool other_form =
                !word->second.other_form.empty() &&
                std::all_of(word->second.other_form.begin(), word->second.other_form.end(),
                            [&command](const std::string& attribute)
                            { return command.attributes().count(attribute) != 0; });
            std::map<std::string, std::string> values;
            // Indexing the map makes an entry even when the attribute is absent. The name check
            // below therefore still runs, with an empty value. Attributes that aren't required are
            // never read, and so never looked up.
            for (const std::string& attribute : other_form ? word->second.other_form : word->second.required)
                if (!command.get_string(attribute.c_str(), values[attribute]))
                    ADD_FAILURE() << at << " lacks \"" << attribute << "\"";
            check_names(other_form ? word->second.other_names : word->second.names, values, location, quest,
                        at);
        }
    }

    void check(const QuestDialog& dialog, const std::string& location, const Quest& quest,
               const std::string& where) const
    {
        // Phrases and questions share one numbering, and question_at gives null where a phrase
        // stands.
        for (int i = 0; i < dialog.size(); ++i)
            if (const QuestDialogQuestion* question = dialog.question_at(i))
                for (const auto& answer : question->answers())
                {
                    // The answer's actions and its condition are checked against the same quest as
                    // the step that holds the dialog.
                    check(answer->actions(), true, location, quest, where);
                    check(answer->active_if(), false, location, quest, where);
                    EXPECT_FALSE(answer->text().empty()) << where << ": an answer without text";
                    // An answer may lead to a further dialog, whose answers are checked in the
                    // same way, to any depth.
                    if (answer->dialog())
                        check(*answer->dialog(), location, quest, where);
                }
    }

    // The town shows the step's holder: the location's properties place it.
    bool has_holder(const std::string& location, const std::string& holder) const
    {
        return properties_.find_node("root/locations/" + location + "/quest_holders/" + holder) != nullptr;
    }

    std::map<std::string, QuestSet> sets;
    // Turns false with the first location whose texts fail to load and stays so.
    bool loaded_texts = true;

private:
    // Looks up what the collected values refer to. Only the kinds of the table are handled, and a
    // new kind of name needs its own case here.
    void check_names(Names names, const std::map<std::string, std::string>& values,
                     const std::string& location, const Quest& quest, const std::string& at) const
    {
        // An attribute that wasn't collected reads as empty, so the cases below needn't tell it
        // from an empty one.
        const auto value = [&values](const char* attribute)
        {
            const auto found = values.find(attribute);
            return found == values.end() ? std::string() : found->second;
        };
        switch (names)
        {
        case Names::action:
            // Actions and steps are searched in the quest itself: a name that exists in another
            // quest of the town doesn't count.
            EXPECT_NE(quest.find_action(value("name")), nullptr) << at << " names no action of its quest";
            break;
        case Names::step:
            EXPECT_NE(quest.find_sub_quest(value("name")), nullptr) << at << " names no step of its quest";
            break;
        case Names::quest:
            EXPECT_NE(sets.at(location).find(value("name")), nullptr) << at << " names no quest";
            break;
        case Names::logged:
        {
            // "add_quest" has no collected "location" and means the own town. "add_quest_location"
            // with "location_2" in a quest of location_1 is looked up in location_2.
            const std::string town = value("location").empty() ? location : value("location");
            const auto set = sets.find(town);
            // An unknown town is reported as a failure like an unknown quest; the lookup with find
            // keeps it from throwing.
            EXPECT_TRUE(set != sets.end() && set->second.find(value("quest_name")) != nullptr)
                << at << " names no quest of " << town;
            if (values.count("person"))
            {
                // The space after the name ends it. Without that, a shortened "garden" would be
                // found inside the line of "gardener".
                EXPECT_NE(pictures_.find("image game/towns/quests/miniimages/" + value("person") + " "),
                          std::string::npos)
                    << at << ": the quest log has no picture of " << value("person");
            }
            break;
        }
        case Names::text:
        {
            // An attribute ("root/.../day_end/@note") or an element's own text ("root/.../tasks/rest").
            const std::string path = value("text");
            // "root/quests/location_5/day_end/@night_los" is split into the node
            // "root/quests/location_5/day_end" and the attribute "night_los"; the two characters
            // skipped are the slash and the sign. A path without the sign must be a node of its
            // own.
            const std::size_t at_sign = path.find("/@");
            std::wstring text;
            const bool found =
                at_sign == std::string::npos
                    ? texts_.find_node(path) != nullptr
                    : texts_.get_attribute(path.substr(0, at_sign), path.substr(at_sign + 2), text);
            EXPECT_TRUE(found) << at << " names no text: " << path;
            break;
        }
        case Names::item:
            // The reverse of the other cases: here finding the name is the fault. It would mean
            // that the path of a text was given where an item belongs, and the player would be
            // asked for an item that doesn't exist.
            EXPECT_EQ(texts_.find_node(value("name")), nullptr)
                << at << " names a text as an item; a task told in words is given as \"text\"";
            break;
        case Names::nothing:
            break;
        }
    }

    // Kept loaded for the life of the world, since each check looks up holders and texts in them.
    lumo::xml::Document properties_;
    lumo::xml::Document texts_;
    std::string pictures_;
};

TEST(QuestData, EveryLocationsQuestsLoadWithTheirTextsAndKnownWords)
{
    const QuestWorld world;
    EXPECT_TRUE(world.loaded_texts);
    size_t quests = 0;
    for (const auto& [location, set] : world.sets)
    {
        quests += set.quests().size();
        for (const auto& [name, quest] : set.quests())
        {
            const std::string where = location + "/" + name;
            EXPECT_FALSE(quest->header().empty()) << where;
            world.check(quest->conditions(), false, location, *quest, where);
            // A quest declares its steps by name apart from defining them. A declared name without
            // a step would otherwise pass unseen, because the loop below visits just the steps
            // that exist.
            for (const std::string& step : quest->declared_sub_quests())
                EXPECT_NE(quest->find_sub_quest(step), nullptr) << where << ": " << step;
            for (const auto& [step_name, step] : quest->sub_quests())
            {
                const std::string at = where + "/" + step_name;
                EXPECT_FALSE(step->header().empty()) << at;
                // A step whose holder isn't placed in the town could not be reached by the player.
                EXPECT_TRUE(world.has_holder(location, step->holder()))
                    << at << ": no holder " << step->holder();
                world.check(step->actions(), true, location, *quest, at);
                // A step may do without a dialog.
                if (step->dialog())
                    world.check(*step->dialog(), location, *quest, at);
            }
            for (const auto& [action_name, action] : quest->actions())
            {
                world.check(action->actions(), true, location, *quest, where + "/" + action_name);
                world.check(action->active_if(), false, location, *quest, where + "/" + action_name);
            }
        }
    }
    // The loops check what was loaded and would pass on an empty set. The fixed total catches a
    // file or quest that failed to load, and has to be raised when a quest is added.
    EXPECT_EQ(quests, 7u);
}

// The check itself: a name mistyped in a word, a word without its required attribute, and a
// step held by no one are each found.
TEST(QuestData, TheCheckFindsMistypedNamesMissingAttributesAndHolders)
{
    // Not const, as the cases need a quest of the set that can be passed on by reference.
    QuestWorld world;
    QuestSet& set = world.sets.at("location_2");
    Quest& quest = *set.find("dry_fields");
    // Each case has a single fault, in a command that is otherwise whole, and names a piece of the
    // message it must cause. The real names differ by a letter or so: "count_tulip" stands against
    // "count_tulips".
    const struct
    {
        QuestCommand command;
        bool action;
        std::string fault;
    } cases[] = {
        {QuestCommand("enable_action", {{"name", "count_tulip"}}), true, "names no action"},
        {QuestCommand("next_sub_quest", {{"name", "harvests"}}), true, "names no step"},
        {QuestCommand("set_barrels"), true, "lacks \"count\""},
        {QuestCommand("add_quest", {{"quest_name", "dry_field"}, {"person", "gardener"}}), true,
         "names no quest"},
        {QuestCommand("add_quest", {{"quest_name", "dry_fields"}, {"person", "gardner"}}), true,
         "no picture"},
        {QuestCommand("have_mark", {{"mark", "m"}}), true, "is no action"},
        {QuestCommand("have_items", {{"text", "root/quests/location_2/tasks/bring_tulip"}}), false,
         "names no text"},
        {QuestCommand("have_items", {{"name", "root/quests/location_2/tasks/bring_tulips"}, {"count", "1"}}),
         false, "names a text as an item"},
        {QuestCommand("day_end_note", {{"text", "root/quests/location_5/day_end/@night_los"}}), true,
         "names no text"},
        {QuestCommand("count_tulips"), false, "is no condition"},
    };
    for (const auto& c : cases)
    {
        testing::TestPartResultArray failures;
        {
            // While this object lives, failures go into the array instead of failing the test. The
            // inner block has to end before the assertions below, or their own failures would be
            // swallowed as well.
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            world.check({c.command}, c.action, "location_2", quest, "case");
        }
        // Exactly one: none would mean the fault was missed, two that the check reports something
        // else besides.
        ASSERT_EQ(failures.size(), 1) << c.command.word() << " " << c.fault;
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.fault), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
    // The counterpart with the right spelling, run without the interception, so that any complaint
    // fails the test. It shows that the cases fail for their faults and not for the way they are
    // called.
    world.check({QuestCommand("enable_action", {{"name", "count_tulips"}})}, true, "location_2", quest,
                "whole");
    // Holders belong to a town: the mayor isn't placed in location_2, the gardener is.
    EXPECT_FALSE(world.has_holder("location_2", "mayor"));
    EXPECT_TRUE(world.has_holder("location_2", "gardener"));
}

// Plays the town of location_1 with the few words its story uses: items are counts, the log
// and the marks are real, days are a counter.
class StoryTown : public QuestsEvents
{
public:
    // Loads the town and teaches the word table what the story's words do here. The handlers keep
    // a pointer to this object, which must therefore stay where it is and not be copied.
    StoryTown()
    {
        set.load(quest_file("location_1"));
        load_quest_texts(texts_file, "root/quests/location_1", set);
        // Gives an empty string when the attribute is absent.
        auto name = [](const QuestCommand& c, const char* attribute)
        {
            std::string value;
            c.get_string(attribute, value);
            return value;
        };
        auto count = [](const QuestCommand& c)
        {
            // A word without a count means one piece.
            int value = 1;
            c.get_int("count", value);
            return value;
        };
        // The log is keyed by town and quest, as in "location_1/first_harvest", so quests of the
        // same name in two towns stay apart.
        auto key = [name](const QuestCommand& c) { return "location_1/" + name(c, "quest_name"); };
        words.add_action("enable_farm",
                         [this, name](const QuestCommand& c) { farms.insert(name(c, "name")); });
        words.add_action("enable_town",
                         [this, name](const QuestCommand& c) { towns.insert(name(c, "name")); });
        words.add_action("enable_buy_vegetation",
                         [this, name](const QuestCommand& c) { seeds_sold.insert(name(c, "name")); });
        // An item not seen before starts at 0, so nothing has to be set up for new names.
        words.add_action("add_items",
                         [this, name, count](const QuestCommand& c) { items[name(c, "name")] += count(c); });
        // The count isn't held at 0. Taking more than there is would leave a negative number,
        // which the story test would see.
        words.add_action("remove_items",
                         [this, name, count](const QuestCommand& c) { items[name(c, "name")] -= count(c); });
        words.add_action("set_mark", [this, name](const QuestCommand& c) { marks.insert(name(c, "mark")); });
        // Notes today as the start of the delay, replacing an earlier start.
        words.add_action("reset_delay", [this, name](const QuestCommand& c) { delays[name(c, "id")] = day; });
        words.add_action(
            "add_quest", [this, name, key](const QuestCommand& c)
            { log.add_quest(key(c), name(c, "person"), "", name(c, "quest_name"), "location_1", ""); });
        words.add_action("add_task",
                         [this, name, key](const QuestCommand& c) { log.add_task(key(c), name(c, "item")); });
        // The key for a quest of another town, built from the word's own "location":
        // "location_2/dry_fields".
        auto elsewhere = [name](const QuestCommand& c)
        { return name(c, "location") + "/" + name(c, "quest_name"); };
        words.add_action(
            "add_quest_location", [this, name, elsewhere](const QuestCommand& c)
            { log.add_quest(elsewhere(c), name(c, "person"), "", name(c, "quest_name"), "", ""); });
        words.add_action("add_task_location", [this, name, elsewhere](const QuestCommand& c)
                         { log.add_task(elsewhere(c), name(c, "item")); });
        // Sets the number and doesn't add to it.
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
                                // emplace keeps a start that is already noted and otherwise notes
                                // today, so the first question about an unknown delay starts it.
                                // With a delay of 2 and a start on day 2 the condition fails on
                                // day 3 and holds on day 4.
                                const auto started = delays.emplace(name(c, "id"), day).first->second;
                                return day - started >= delay;
                            });
    }

    // The quest engine reports which steps open and close; the flag set here is what active_steps
    // reads.
    void on_sub_quest_enabled(SubQuest* step) override { step->set_active(true); }
    void on_sub_quest_disabled(SubQuest* step) override { step->set_active(false); }
    void execute_action(const QuestCommand& action) override
    {
        // An unknown word is collected rather than failing at once. The story goes on, and the
        // test demands at its end that the list is empty.
        if (!words.execute(action))
            unknown.push_back(action.word());
    }
    bool check_condition(const QuestCommand& condition) override
    {
        // Stays false for an unknown condition, so that it can't open anything by accident.
        bool result = false;
        if (!words.check(condition, result))
            unknown.push_back(condition.word());
        return result;
    }

    void run_quest_actions(const std::string& type)
    {
        for (const auto& [name, quest] : set.quests())
        {
            // What is enabled may have changed since the last call, so it is worked out anew
            // before the quest's actions are looked at.
            quest->update_enabled(this, set.active_group());
            if (!quest->is_enabled())
                continue;
            // An action runs when its type fits the moment, it is enabled and its condition holds,
            // asked in this order. The condition comes last because asking can have an effect: it
            // may start a delay.
            for (const auto& [action_name, action] : quest->actions())
                if (action->type() == type && action->is_enabled() && action->check_active_if(this))
                    action->run_actions(this);
        }
    }

    std::vector<std::string> active_steps() const
    {
        std::vector<std::string> names;
        // The quest must exist; the story test asserts that before its first call.
        for (const auto& [name, step] : set.find("first_harvest")->sub_quests())
            if (step->is_active())
                names.push_back(name);
        return names;
    }

    // Chooses an answer of the step's question, as the dialog screen would, then finishes the dialog.
    bool answer(const std::string& step_name, int index)
    {
        // Doesn't ask whether the step is open. The caller compares active_steps where that
        // matters.
        SubQuest* step = set.find("first_harvest")->find_sub_quest(step_name);
        const QuestDialog* dialog = step->dialog();
        for (int i = 0; i < dialog->size(); ++i)
            if (QuestDialogQuestion* question = dialog->question_at(i))
            {
                // The same index is used for each question of the dialog, so it must be valid in
                // all of them.
                QuestDialogAnswer* chosen = question->answer(index);
                // An answer whose condition fails can't be chosen. Leaving here also skips the
                // step's own actions, so the step stays as it was.
                if (!chosen->check_active_if(this))
                    return false;
                chosen->run_actions(this);
            }
        // The step's actions follow those of the answer, as the dialog is finished after the
        // choice.
        step->run_actions(this);
        return true;
    }

    // A farm day: it starts, flowers grow, it ends.
    void play_day(int flowers)
    {
        // The morning's actions see the items from before the day's harvest. The name of the
        // moment has to match the spelling in the data files.
        run_quest_actions("befor_start_day");
        items["p_romashka_1"] += flowers;
        // The day is counted before the evening's actions, so a delay checked at the day's end
        // includes the day just played.
        ++day;
        set.update(this);
        run_quest_actions("on_end_day");
        // The log is brought up to date last, after the update and the evening's actions may have
        // changed the quests.
        log.update_from(set, "location_1");
    }

    QuestSet set;
    // Filled once in the constructor; a word that isn't registered there ends up in unknown.
    QuestWordTable words;
    QuestsInfo log;
    std::map<std::string, int> items;
    // The day on which each delay began, by its id.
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
    // The positions count phrases and questions together: the phrase is at 1 and the question
    // follows at 2.
    EXPECT_EQ(welcome->phrase_at(1)->text,
              L"The shop sells camomile seeds. Grow ten flowers and bring them to me. "
              L"Mind: a camomile watered again and again grows into a tulip.");
    EXPECT_EQ(welcome->question_at(2)->answer(0)->text(), L"Gladly!");

    // The first update opens the opening step; before it no step has been reported as enabled.
    town.set.update(&town);
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"welcome"}));
    EXPECT_TRUE(town.answer("welcome", 0));
    EXPECT_EQ(town.farms, (std::set<std::string>{"location_1"}));
    EXPECT_EQ(town.seeds_sold, (std::set<std::string>{"romashka"}));
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"harvest"}));
    // Used right away and looked up again after each day, because updating the log may replace or
    // drop entries.
    const QuestsInfo::Entry& entry = town.log.entries().at("location_1/first_harvest");
    EXPECT_EQ(entry.person, "mayor");
    EXPECT_EQ(entry.tasks.size(), 2u);

    // Without seeds the first morning hints at the seed seller, once.
    town.play_day(4);
    EXPECT_EQ(town.log.entries().at("location_1/first_harvest").person, "seed_seller");
    // The refusal changes nothing, so the same answer can be tried again once there are enough
    // flowers.
    EXPECT_FALSE(town.answer("harvest", 0)) << "four flowers are not enough";
    // Four and six make the ten flowers asked for.
    town.play_day(6);
    EXPECT_EQ(town.log.entries().at("location_1/first_harvest").person, "mayor");
    ASSERT_TRUE(town.answer("harvest", 0));
    // Zero shows that just the ten were taken. Money is counted as an item like the others in this
    // town.
    EXPECT_EQ(town.items["p_romashka_1"], 0);
    EXPECT_EQ(town.items["money"], 100);
    EXPECT_EQ(town.barrels_filled, 1) << "the shop sells no water without goods: the mayor fills the barrel";
    // The thanks hang on the chosen answer as a further dialog, which answer() doesn't walk
    // through, so they are looked at directly.
    const QuestDialog* thanks =
        quest->find_sub_quest("harvest")->dialog()->question_at(0)->answer(0)->dialog();
    ASSERT_NE(thanks, nullptr) << "the mayor answers the hand-in";
    ASSERT_NE(thanks->phrase_at(0), nullptr);

    // Two days of rest, checked at each day's end; the mayor keeps the quest listed meanwhile.
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"rest"}));
    EXPECT_FALSE(town.answer("rest", 0)) << "the rest's list entry is never offered as an answer";
    // Choosing the other answer is allowed but doesn't end the rest: the step is still open after
    // the next day.
    EXPECT_TRUE(town.answer("rest", 1));
    town.play_day(0);
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"rest"}));
    // The hand-in was on day 2. The evening of day 3 is too early, and that of day 4 opens the
    // celebration.
    town.play_day(0);
    EXPECT_EQ(town.active_steps(), (std::vector<std::string>{"celebrate"}));
    EXPECT_FALSE(town.set.all_quests_done());
    ASSERT_TRUE(town.answer("celebrate", 0));
    EXPECT_EQ(quest->status(), quest_status_done);
    EXPECT_EQ(town.towns, (std::set<std::string>{"location_2"}));
    // The hint's mark is what keeps the morning hint from coming a second time; the other one is
    // set when the chapter is won.
    EXPECT_EQ(town.marks, (std::set<std::string>{"first_harvest_seed_hint", "location_1_won"}))
        << "a chapter closes: the game is won only at the end of the last location";
    const auto next = town.log.entries().find("location_2/dry_fields");
    ASSERT_NE(next, town.log.entries().end()) << "the next valley's quest is on the list";
    EXPECT_EQ(next->second.person, "gardener");
    // The log drops a finished quest when it is updated, and that happens at the end of a day, so
    // one more has to be played.
    town.play_day(0);
    EXPECT_FALSE(town.log.entries().count("location_1/first_harvest")) << "the log drops the done quest";
    EXPECT_TRUE(town.unknown.empty()) << testing::PrintToString(town.unknown);
}

} // namespace
} // namespace tavok::sunvale
