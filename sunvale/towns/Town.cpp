/*
 * Ties a town's quests and traders to its location files and to the saved game. A new town loads
 * its quests by name, while a restored one first takes quest state from the stream, then loads the
 * quest file and puts the action switches back. Traders are made on first request or come from the
 * save. write and read must handle the same fields in the same order.
 */
#include "sunvale/towns/Town.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestState.h"
#include "sunvale/game/Game.h"
#include "sunvale/quests/LoadTownQuests.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/io/IStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"

namespace tavok::sunvale
{
namespace
{

constexpr int32_t town_version = 0;

// Which quest actions were on, by quest and action name.
using ActionSwitches = std::map<std::string, std::map<std::string, bool>>;

ActionSwitches action_switches(const lumo::quests::QuestSet& quests)
{
    ActionSwitches switches;
    for (const auto& [quest_name, quest] : quests.quests())
        for (const auto& [action_name, action] : quest->actions())
            switches[quest_name][action_name] = action->is_enabled();
    return switches;
}

// The reloaded file makes its actions afresh (all off); the saved ones it still has take back
// their state, or the story stops where an action was switched on before the save.
void restore_action_switches(const lumo::quests::QuestSet& quests, const ActionSwitches& switches)
{
    // Both lookups can give null: a quest or action the reloaded file no longer has is skipped,
    // and nothing is created for it.
    for (const auto& [quest_name, by_action] : switches)
        if (const lumo::quests::Quest* quest = quests.find(quest_name))
            for (const auto& [action_name, enabled] : by_action)
                if (lumo::quests::QuestAction* action = quest->find_action(action_name))
                    action->set_enabled(enabled);
}

} // namespace

Town::Town(Game& game) : game_(&game), quest_manager_(*this) {}

// The manager gets a reference to a town still under construction: quests_ and name_ are declared
// before it and exist by then, traders_ does not.
Town::Town(Game& game, std::string name) : game_(&game), name_(std::move(name)), quest_manager_(*this)
{
    // The name becomes part of the quest file's path.
    if (!is_plain_name(name_))
    {
        default_error_log.line_named("towns") << "a town named \"" << name_ << "\" loads no quests";
        return;
    }
    quests_.load(location_quests_path(name_));
    load_town_quests(quests_, name_);
}

Town::~Town() = default;

void Town::write(io::OStream& out) const
{
    io::write_int(out, town_version);
    io::write_string(out, name_);
    io::detail::write_count(out, traders_.size());
    for (const auto& [trader_name, trader] : traders_)
    {
        io::write_string(out, trader_name);
        trader.write(out);
    }
    lumo::quests::write_quest_set_state(out, quests_);
    quest_manager_.write(out);
}

void Town::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    std::string name;
    io::read_string(in, name);
    if (!in.ok())
        return;
    if (!is_plain_name(name))
    {
        in.fail_format("bad town name \"" + name + "\" in the saved game");
        return;
    }
    // The traders, like the name, wait in a local until the stream has proved good, so a broken
    // record leaves traders_ and name_ as they were.
    std::map<std::string, Trader> traders;
    uint32_t count = 0;
    if (io::detail::read_count(in, count, true))
        for (uint32_t i = 0; i < count && in.ok(); ++i)
        {
            std::string trader_name;
            io::read_string(in, trader_name);
            traders[trader_name].read(in);
        }
    lumo::quests::read_quest_set_state(in, quests_);
    if (!in.ok())
        return;
    name_ = std::move(name);
    traders_ = std::move(traders);
    // Quests the file gained since the save come with fresh state; the others keep theirs.
    const ActionSwitches switches = action_switches(quests_);
    quests_.load(location_quests_path(name_));
    restore_action_switches(quests_, switches);
    // The manager's record follows the quest state in the stream, but it is read only after the
    // quests are reloaded and switched.
    quest_manager_.read(in);
    load_town_quests(quests_, name_);
}

void Town::update_quest_info(float seconds)
{
    game_->quests_info().update_from(quests_, name_);
    update(seconds);
}

Trader& Town::trader(const std::string& name)
{
    // A trader restored by read is found here and not loaded again. One the file knows nothing of
    // stays in the map, empty, and is not retried. The returned reference survives later
    // insertions but not a read, which replaces the map.
    const auto found = traders_.find(name);
    if (found != traders_.end())
        return found->second;
    Trader& trader = traders_[name];
    load_trader(trader, name_, name);
    return trader;
}

} // namespace tavok::sunvale
