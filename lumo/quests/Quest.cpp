/*
 * Opens and closes a quest as the active group changes, tests its conditions and runs its
 * commands. update_enabled asks check_commands whether the quest may open, then announces the
 * quest and its steps. run_commands offers each command to run_status_action, which changes this
 * quest's own state, and passes other words to the events object. Listeners can call back into the
 * quest during an announcement, so the walks use copies and hold shared pointers. The pending list
 * carries the active steps from one closing to the next opening.
 */
#include "lumo/quests/Quest.h"

#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <vector>

namespace tavok::lumo::quests
{
namespace
{

// Returns an owning copy, so a caller that keeps it can still use the item after a listener erases
// the entry; null when the name is absent.
template <class Map> typename Map::mapped_type find_shared(const Map& map, const std::string& name)
{
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

// The walk's own copy: listeners may add, drop or replace entries of the map meanwhile.
template <class Map> std::vector<typename Map::mapped_type> snapshot(const Map& map)
{
    std::vector<typename Map::mapped_type> items;
    items.reserve(map.size());
    for (const auto& [name, item] : map)
        items.push_back(item);
    return items;
}

// Keeps the map key and the item's own name in step. An unknown old name changes nothing, and an
// entry already stored under the new name is replaced.
template <class Map> void rename_entry(Map& map, const std::string& old_name, const std::string& new_name)
{
    if (old_name == new_name)
        return;
    const auto found = map.find(old_name);
    if (found == map.end())
        return;
    auto item = found->second;
    map.erase(found);
    item->set_name(new_name);
    map[new_name] = std::move(item);
}

void announce_enabled(QuestsEvents* events, SubQuest& sub_quest)
{
    if (events)
        events->on_sub_quest_enabled(&sub_quest);
}

void announce_disabled(QuestsEvents* events, SubQuest& sub_quest)
{
    if (events)
        events->on_sub_quest_disabled(&sub_quest);
}

} // namespace

SubQuest* Quest::find_sub_quest(const std::string& name) const
{
    return find_shared(sub_quests_, name).get();
}

void Quest::add_sub_quest(std::shared_ptr<SubQuest> sub_quest)
{
    if (sub_quest)
        sub_quests_[sub_quest->name()] = std::move(sub_quest);
}

void Quest::rename_sub_quest(const std::string& old_name, const std::string& new_name)
{
    rename_entry(sub_quests_, old_name, new_name);
}

QuestAction* Quest::find_action(const std::string& name) const
{
    return find_shared(actions_, name).get();
}

void Quest::add_action(std::shared_ptr<QuestAction> action)
{
    if (action)
        actions_[action->name()] = std::move(action);
}

void Quest::rename_action(const std::string& old_name, const std::string& new_name)
{
    rename_entry(actions_, old_name, new_name);
}

void Quest::add_enabled_sub_quest(const std::string& name)
{
    // Removing first makes a repeated name count once, at its latest place: adding a, b, a leaves
    // b, a.
    declared_sub_quests_.remove(name);
    pending_sub_quests_.remove(name);
    declared_sub_quests_.push_back(name);
    pending_sub_quests_.push_back(name);
}

void Quest::merge_state(const Quest& old)
{
    // The comparison includes order: a, b against b, a counts as a change, and the new
    // definition's own pending names then stand.
    if (declared_sub_quests_ == old.declared_sub_quests_)
        pending_sub_quests_ = old.pending_sub_quests_;
    status_ = old.status_;
    enabled_ = old.enabled_;
}

void Quest::update_enabled(QuestsEvents* events, const std::string& group)
{
    // Holds the quest while listeners run, as one may drop it from its owner. The lock gives null
    // for a quest that no shared pointer owns.
    const auto keep = weak_from_this().lock();
    // Group ids are UTF-8 in the game's strings and wide in the quest file.
    const bool in_group = group_id_ == Zest::StringToWString(group);
    if (enabled_ && !in_group)
    {
        if (events)
            events->on_quest_disabled(this);
        // Cleared before the steps are announced, so their listeners already see the quest as
        // disabled.
        enabled_ = false;
        for (const auto& sub_quest : snapshot(sub_quests_))
        {
            if (sub_quest->is_active())
                pending_sub_quests_.push_back(sub_quest->name());
            announce_disabled(events, *sub_quest);
        }
        return;
    }
    // Conditions are tested only on the way in: an enabled quest is not disabled here when they
    // cease to hold within its group.
    if (!in_group || enabled_)
        return;
    if (!check_commands(this, events, conditions_))
        return;
    if (events)
        events->on_quest_enabled(this);
    const Names pending = pending_sub_quests_;
    for (const auto& sub_quest : snapshot(sub_quests_))
    {
        if (std::find(pending.begin(), pending.end(), sub_quest->name()) != pending.end())
            announce_enabled(events, *sub_quest);
        else
            announce_disabled(events, *sub_quest);
    }
    // Announces the pending steps again, now in list order instead of the map's name order: with
    // pending b, a the first walk announces a, then b, and this one b, then a.
    for (const std::string& name : pending)
        if (const auto sub_quest = find_shared(sub_quests_, name))
            announce_enabled(events, *sub_quest);
    pending_sub_quests_.clear();
    // Set last, so this function leaves is_enabled() false until the announcements are over.
    enabled_ = true;
}

// A missing set or attribute, an unknown quest or another status word counts as handled but leaves
// result alone. check_commands starts it at false, so such a condition fails.
bool Quest::check_status_condition(const QuestCommand& condition, bool& result) const
{
    if (condition.word() != "quest_status")
        return false;
    std::string name;
    std::string status;
    if (!set_ || !condition.get_string("name", name) || !condition.get_string("status", status))
        return true;
    const Quest* other = set_->find(name);
    if (!other)
        return true;
    if (status == "done")
        result = other->status() == quest_status_done;
    else if (status == "none")
        result = other->status() == quest_status_none;
    return true;
}

// An engine word with a missing attribute or an unknown name still returns true, which keeps
// run_commands from passing it on. Listeners are told of a step or action before its flag is set
// here.
bool Quest::run_status_action(QuestsEvents* events, const QuestCommand& action, const std::string& current)
{
    const std::string& word = action.word();
    std::string value;
    const auto disable_current = [&]
    {
        if (const auto sub_quest = find_shared(sub_quests_, current))
        {
            announce_disabled(events, *sub_quest);
            sub_quest->set_active(false);
        }
    };

    if (word == "enable_action" || word == "disable_action")
    {
        const bool enable = word == "enable_action";
        if (!action.get_string("name", value))
            return true;
        if (const auto quest_action = find_shared(actions_, value))
        {
            if (events)
            {
                if (enable)
                    events->on_action_enabled(quest_action.get());
                else
                    events->on_action_disabled(quest_action.get());
            }
            quest_action->set_enabled(enable);
        }
        return true;
    }
    if (word == "enable_sub_quest")
    {
        if (!action.get_string("name", value))
            return true;
        if (const auto sub_quest = find_shared(sub_quests_, value))
        {
            announce_enabled(events, *sub_quest);
            sub_quest->set_active(true);
        }
        return true;
    }
    if (word == "disable_sub_quest")
    {
        if (!action.get_string("name", value))
            return true;
        // An empty name stands for the current step; a missing name attribute has already ended
        // the command above.
        if (const auto sub_quest = find_shared(sub_quests_, value.empty() ? current : value))
        {
            announce_disabled(events, *sub_quest);
            sub_quest->set_active(false);
        }
        return true;
    }
    if (word == "next_sub_quest" || word == "open_next_sub_quest")
    {
        if (!action.get_string("name", value))
            return true;
        if (const auto sub_quest = find_shared(sub_quests_, value))
        {
            announce_enabled(events, *sub_quest);
            if (word == "open_next_sub_quest")
                sub_quest->set_opened(true);
            sub_quest->set_active(true);
        }
        // Runs even when the named step is unknown. The new step opens before the old one closes,
        // so naming the current step leaves it inactive.
        disable_current();
        return true;
    }
    if (word == "set_detail")
    {
        if (action.get_string("text", value))
            detail_ = Zest::StringToWString(value);
        return true;
    }
    if (word == "set_quest_status")
    {
        if (!action.get_string("status", value))
            return true;
        if (value == "done")
        {
            status_ = quest_status_done;
            disable_current();
        }
        else if (value == "none")
            status_ = quest_status_none;
        return true;
    }
    return false;
}

// The list is taken by value because a command may change the list it came from. Without events
// the engine's own words still work and the others are dropped.
void Quest::run_commands(QuestsEvents* events, QuestCommandList commands, const std::string& current)
{
    const auto keep = weak_from_this().lock();
    for (const QuestCommand& command : commands)
        if (!run_status_action(events, command, current) && events)
            events->execute_action(command);
}

bool Quest::check_commands(const Quest* quest, QuestsEvents* events, QuestCommandList conditions)
{
    const auto keep = quest ? quest->weak_from_this().lock() : nullptr;
    for (const QuestCommand& condition : conditions)
    {
        bool result = false;
        // Without events a game condition fails, and without a quest so does "quest_status".
        if (condition.word() != "quest_status")
            result = events && events->check_condition(condition);
        else if (quest)
            quest->check_status_condition(condition, result);
        if (!result)
            return false;
    }
    return true;
}

} // namespace tavok::lumo::quests
