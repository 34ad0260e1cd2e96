/*
 * Runs a sub quest's actions through its quest; without a quest nothing happens.
 */
#include "lumo/quests/SubQuest.h"

#include "lumo/quests/Quest.h"

namespace tavok::lumo::quests
{

void SubQuest::run_actions(QuestsEvents* events)
{
    if (!quest_)
        return;
    // An action may replace quests; this keeps actions_ and name_ alive until the run ends.
    const auto keep = weak_from_this().lock();
    quest_->run_commands(events, actions_, name_);
}

} // namespace tavok::lumo::quests
