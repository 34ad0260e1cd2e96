// The bundled quest files against the quest manager's words and the language file's texts:
// every word the manager knows is used by some quest unless it is named below with its reason,
// no quest uses a word nobody knows, and every text a quest shows is written.
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestTexts.h"
#include "lumo/xml/Document.h"
#include "sunvale/towns/QuestActionWords.h"
#include "sunvale/towns/QuestConditionWords.h"
#include "support/WorkingFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// SUNVALE_BINARY_DIR is set by the build, so the files read are those in the build folder. Keep
// this above bundled_texts, which is made from it: globals of one source file are initialised in
// the order of their declaration.
const std::string bundled_root = SUNVALE_BINARY_DIR;
const std::string bundled_texts = bundled_root + "/xml/en/en.xml";
// Both tests walk location_1 to location_5. A further location is checked only once this number is
// raised.
const int bundled_location_count = 5;

// The words the bundled story leaves out on purpose, each with why.
const std::map<std::string, std::string> unused_words{
    {"system_time_monts",
     "the story runs on game days; a quest waiting for the player's calendar month would "
     "stall whoever plays in the wrong season"},
    {"system_time_day", "the story runs on game days, not on the player's calendar"},
    {"system_time_yday", "the story runs on game days, not on the player's calendar"},
    {"store_state",
     "a stored farm put back later (money, plants, goods, open locations) fits a trial or a dream "
     "day; this story has none, and a restore would take away what the player earned since"},
    {"restore_state", "see store_state; without a stored farm it would only reopen every location at once"},
    {"disable_town", "a town once open stays on the map: the map greys a closed town as one not reached yet"},
};

// The engine's own words, which every quest may use besides the manager's.
const std::set<std::string> engine_actions{"enable_action",     "disable_action",  "enable_sub_quest",
                                           "disable_sub_quest", "next_sub_quest",  "open_next_sub_quest",
                                           "set_detail",        "set_quest_status"};
// Engine words are accepted in the quest files, but no quest is required to use them; that demand
// falls only on the words the manager lists.
const std::set<std::string> engine_conditions{"quest_status"};

std::string quest_file(int location)
{
    return bundled_root + "/xml/locations/location_" + std::to_string(location) + "_quests.xml";
}

using NodeVisit = std::function<void(const lumo::xml::Node& parent, const lumo::xml::Node& node)>;

// Visits the nodes below the given one, a parent before its children, and hands over the direct
// parent too, since a word is recognised by the list it stands in. The given node itself is not
// visited.
void walk(const lumo::xml::Node& node, const NodeVisit& visit)
{
    for (const lumo::xml::Node::Ptr& child : node.children())
    {
        visit(node, *child);
        walk(*child, visit);
    }
}

// The roots are only starting points, so visit never receives them as the node. When a file cannot
// be loaded, ASSERT_TRUE leaves just this function: the failure is recorded, and the caller goes
// on to the remaining locations.
void walk_file(int location, const NodeVisit& visit)
{
    lumo::xml::Document document;
    ASSERT_TRUE(document.load(quest_file(location))) << quest_file(location) << ": " << document.load_error();
    for (const lumo::xml::Node::Ptr& root : document.roots())
        walk(*root, visit);
}

// A missing attribute and an empty one both give an empty string, so callers need no null check.
std::string attribute(const lumo::xml::Node& node, const char* name)
{
    const lumo::xml::Attribute* found = node.find_attribute(name);
    return found ? std::string(found->value().begin(), found->value().end()) : std::string();
}

// Condition words can stand in either of these lists. Another kind of condition list has to be
// added here, or its words would be neither checked nor counted as used.
bool is_condition_list(const std::string& name)
{
    return name == "active_if" || name == "enable_condition";
}

// Works in both directions. The walk reports words in the files that neither the manager nor the
// engine knows; the closing loop reports manager words that no file uses, and words on the unused
// list that have come into use after all.
TEST(BundledQuests, UseEveryWordOfTheQuestManagerButTheNamedOnes)
{
    const std::vector<std::string> actions = action_word_names();
    const std::vector<std::string> conditions = condition_word_names();
    // The counts are exact, so a 57th action word fails here before a quest file is read.
    ASSERT_EQ(actions.size(), 56u);
    ASSERT_EQ(conditions.size(), 9u);
    const std::set<std::string> known_actions(actions.begin(), actions.end());
    const std::set<std::string> known_conditions(conditions.begin(), conditions.end());

    // One set serves both kinds, so a name that is both an action and a condition counts as used
    // once either sort of list contains it.
    std::set<std::string> used;
    for (int location = 1; location <= bundled_location_count; ++location)
        walk_file(location,
                  [&](const lumo::xml::Node& parent, const lumo::xml::Node& node)
                  {
                      const std::string& word = node.name();
                      // Only direct children of a list are taken as words. Nodes inside a word,
                      // such as its own details, have another parent and leave by the return
                      // without being recorded.
                      if (parent.name() == "actions")
                          EXPECT_TRUE(known_actions.count(word) || engine_actions.count(word))
                              << quest_file(location) << ": no one knows the action word \"" << word << "\"";
                      else if (is_condition_list(parent.name()))
                          EXPECT_TRUE(known_conditions.count(word) || engine_conditions.count(word))
                              << quest_file(location) << ": no one knows the condition word \"" << word
                              << "\"";
                      else
                          return;
                      // Engine words are recorded as well, without effect, since the closing loop
                      // asks only for the manager's words.
                      used.insert(word);
                  });

    // For example, disable_town must be absent from used, while a manager word not named in
    // unused_words must be present. An entry therefore has to leave that list as soon as a quest
    // uses the word.
    for (const std::vector<std::string>* words : {&actions, &conditions})
        for (const std::string& word : *words)
            if (unused_words.count(word))
                EXPECT_FALSE(used.count(word))
                    << "\"" << word << "\" is used: take it off the list of unused words";
            else
                EXPECT_TRUE(used.count(word)) << "no bundled quest uses \"" << word << "\"";
}

// Covers two sorts of text: quest texts, which are attributes, and task texts, which are the
// content of a node named by its path.
TEST(BundledQuests, EveryTextAQuestShowsIsWritten)
{
    const test::WorkingFolder scratch("bundled_quests");
    lumo::xml::Document texts;
    ASSERT_TRUE(texts.load(bundled_texts)) << texts.load_error();
    // A text that is present but empty counts as missing.
    auto written = [&](const std::string& path, const std::string& name)
    {
        std::wstring value;
        return texts.get_attribute(path, name, value) && !value.empty();
    };

    for (int location = 1; location <= bundled_location_count; ++location)
    {
        // The same prefix is used for writing the places file and for looking into the language
        // file, so a path such as root/quests/location_1 followed by child names means the same
        // spot in both.
        const std::string prefix = "root/quests/location_" + std::to_string(location);
        // The texts' own walk writes every place the game reads, with the texts the quest file
        // carries itself; an empty one must come from the language file.
        lumo::quests::QuestSet set;
        set.load(quest_file(location));
        const std::string places = scratch.path().string() + "/places_" + std::to_string(location) + ".xml";
        ASSERT_TRUE(lumo::quests::save_quest_texts(places, prefix, set));
        lumo::xml::Document shown;
        ASSERT_TRUE(shown.load(places));
        // A std::function, because the lambda has to call itself by name. It captures by reference
        // and so must not outlive this turn of the loop.
        std::function<void(const lumo::xml::Node&, const std::string&)> check =
            [&](const lumo::xml::Node& node, const std::string& path)
        {
            // A text passes if the quest file supplied it or, failing that, if the language file
            // has a non-empty attribute of the same name at the same path.
            for (const auto& [name, value] : node.attributes())
                EXPECT_TRUE(!value.value().empty() || written(path, name))
                    << bundled_texts << ": lacks the text " << path << "/@" << name << " of "
                    << quest_file(location);
            for (const lumo::xml::Node::Ptr& child : node.children())
                check(*child, path + "/" + child->name());
        };
        if (const lumo::xml::Node::Ptr node = shown.find_node(prefix))
            check(*node, prefix);

        // The quest log's tasks name their texts by path.
        walk_file(location,
                  [&](const lumo::xml::Node&, const lumo::xml::Node& node)
                  {
                      // These two actions do not hold their text themselves. Their item attribute
                      // is the path of a node in the language file and the text is that node's
                      // content, so the helper written, which looks up attributes, does not fit
                      // here.
                      if (node.name() != "add_task" && node.name() != "add_task_location")
                          return;
                      const std::string key = attribute(node, "item");
                      const lumo::xml::Node::Ptr task = texts.find_node(key);
                      EXPECT_TRUE(task && !task->text().empty()) << bundled_texts << ": lacks the task text "
                                                                 << key << " of " << quest_file(location);
                  });
    }
}

} // namespace
} // namespace tavok::sunvale
