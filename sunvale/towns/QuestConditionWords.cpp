/*
 * Answers the condition words of quests from the game's state, the goods held and the local date.
 * As with the action words, one constant table serves all managers, and add_condition_words binds
 * its tests to one of them. A missing required attribute makes a condition false, and some words
 * also report it through unknown. Testing is not free of effects: "day_delay" records the day of
 * its first test.
 */
#include "sunvale/towns/QuestConditionWords.h"

#include "lumo/config/GlobalConfig.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestWordTable.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/towns/QuestEnvironment.h"
#include "sunvale/towns/QuestFarm.h"
#include "sunvale/towns/QuestGoods.h"
#include "sunvale/towns/QuestManager.h"

#include <functional>
#include <utility>
#include <vector>

namespace tavok::sunvale
{
namespace
{

using lumo::quests::QuestCommand;
using Test = std::function<bool(QuestManager&, const QuestCommand&)>;

// The debug key of "have_items": D.
constexpr int debug_quest_key = 0x44;
const char* const unknown_condition = "Can't find quest condition";

// A word whose required attributes are missing is shown as unknown, and false.
bool unknown(QuestManager& manager, const QuestCommand& command)
{
    manager.report_unknown_word(unknown_condition, command.word());
    return false;
}

// How many of the named item the player holds; -1 for a name the catalogue lacks.
int held(QuestManager& manager, const std::string& name)
{
    Game& game = manager.game();
    // Money is not in the catalogue, so the game's sum answers for it.
    if (name == money_name)
        return game.money();
    const std::shared_ptr<InventoryItem> sample = game.item_creator().create_item(name);
    if (!sample)
        return -1;
    return QuestGoods(game, manager.farm()).count(*sample);
}

bool not_have_items(QuestManager& manager, const QuestCommand& command)
{
    std::string name;
    int count = 0;
    if (!command.get_string("name", name) || !command.get_int("count", count))
        return unknown(manager, command);
    const int owned = held(manager, name);
    // A name the catalogue lacks counts as not held, even for count 0. A known item of which none
    // is held gives 0 < 0, so the condition is false there.
    return owned < 0 || owned < count;
}

bool have_items(QuestManager& manager, const QuestCommand& command)
{
    // Comes before the attributes are read, so with quest debugging on and the key down even an
    // incomplete command passes.
    if (lumo::debug_quests() && manager.environment().is_key_down(manager.game(), debug_quest_key))
        return true;
    std::string name;
    int count = 0;
    if (!command.get_string("name", name) || !command.get_int("count", count))
        return false;
    const int owned = held(manager, name);
    // The first test keeps the -1 of an unknown name from passing when the count is zero or
    // negative.
    return owned >= 0 && owned >= count;
}

// A date condition over a field of today, from..to both included.
Test date_range(int LocalDate::*field)
{
    return [field](QuestManager& manager, const QuestCommand& command)
    {
        int from = 0;
        int to = 0;
        if (!command.get_int("from", from) || !command.get_int("to", to))
            return unknown(manager, command);
        // The range does not wrap round the year: months 11 to 0 hold on no day, because from must
        // not exceed to.
        const int today = manager.environment().local_date().*field;
        return from <= today && today <= to;
    };
}

bool system_time_day(QuestManager& manager, const QuestCommand& command)
{
    int day = 0;
    if (!command.get_int("day", day))
        return unknown(manager, command);
    // A lower bound only: day 20 holds from the 20th to the end of the month.
    return manager.environment().local_date().day >= day;
}

bool day_delay(QuestManager& manager, const QuestCommand& command)
{
    int delay = 0;
    std::string id;
    if (!command.get_int("delay", delay) || !command.get_string("id", id))
        return false;
    const int now = manager.game().day();
    // emplace starts the delay on the first test and leaves an earlier start alone. With delay 3,
    // first tested on day 10, the condition is false until day 13.
    const int32_t started = manager.delays().emplace(id, now).first->second;
    // Subtracted in 64 bits, so distant day numbers cannot overflow.
    return static_cast<int64_t>(now) - started >= delay;
}

Test mark_test(bool wanted)
{
    return [wanted](QuestManager& manager, const QuestCommand& command)
    {
        std::string mark;
        // A missing "mark" is false for both words, so "not_have_mark" does not hold by default.
        return command.get_string("mark", mark) && manager.game().has_mark(mark) == wanted;
    };
}

bool have_empty_ridge(QuestManager& manager, const QuestCommand&)
{
    QuestFarm* farm = manager.farm();
    return farm && farm->has_empty_ridge();
}

const std::vector<std::pair<const char*, Test>>& condition_words()
{
    static const std::vector<std::pair<const char*, Test>> words{
        {"not_have_items", not_have_items},
        {"system_time_monts", date_range(&LocalDate::month)},
        {"system_time_day", system_time_day},
        {"system_time_yday", date_range(&LocalDate::year_day)},
        {"have_items", have_items},
        {"day_delay", day_delay},
        {"not_have_mark", mark_test(false)},
        {"have_mark", mark_test(true)},
        {"have_empty_ridge", have_empty_ridge},
    };
    return words;
}

} // namespace

void add_condition_words(QuestManager& manager, lumo::quests::QuestWordTable& table)
{
    // Keeps pointers into the static table and a reference to the manager, which must outlive the
    // registered conditions.
    for (const auto& [word, test] : condition_words())
        table.add_condition(word, [&manager, test = &test](const QuestCommand& command)
                            { return (*test)(manager, command); });
}

std::vector<std::string> condition_word_names()
{
    std::vector<std::string> names;
    for (const auto& entry : condition_words())
        names.emplace_back(entry.first);
    return names;
}

} // namespace tavok::sunvale
