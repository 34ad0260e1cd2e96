/*
 * Maps words to handlers, with separate tables for actions and conditions, so one word may stand
 * in both.
 */
#include "lumo/quests/QuestWordTable.h"

#include "lumo/quests/QuestCommand.h"

namespace tavok::lumo::quests
{

void QuestWordTable::add_action(const std::string& word, Action action)
{
    actions_[word] = std::move(action);
}

void QuestWordTable::add_condition(const std::string& word, Condition condition)
{
    conditions_[word] = std::move(condition);
}

bool QuestWordTable::execute(const QuestCommand& command) const
{
    const auto found = actions_.find(command.word());
    if (found == actions_.end())
        return false;
    // A handler may register words while it runs: it runs from its own copy.
    const Action action = found->second;
    // A word registered with an empty handler still counts as known: nothing runs, and the answer
    // is true.
    if (action)
        action(command);
    return true;
}

bool QuestWordTable::check(const QuestCommand& command, bool& result) const
{
    const auto found = conditions_.find(command.word());
    if (found == conditions_.end())
        return false;
    const Condition condition = found->second;
    // An empty condition yields a result of false, while the return value still reports the word
    // as found.
    result = condition && condition(command);
    return true;
}

} // namespace tavok::lumo::quests
