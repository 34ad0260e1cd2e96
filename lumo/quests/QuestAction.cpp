/*
 * Hands the action's condition and command lists to the quest's checker and runner.
 */
#include "lumo/quests/QuestAction.h"

#include "lumo/quests/Quest.h"

namespace tavok::lumo::quests
{

bool QuestAction::check_active_if(QuestsEvents* events) const
{
    return Quest::check_commands(quest_, events, active_if_);
}

void QuestAction::run_actions(QuestsEvents* events)
{
    if (!quest_)
        return;
    // Holds this action through the run, as a command may drop it.
    const auto keep = weak_from_this().lock();
    quest_->run_commands(events, actions_, std::string());
}

} // namespace tavok::lumo::quests
