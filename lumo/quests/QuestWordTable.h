#pragma once

#include <functional>
#include <map>
#include <string>

namespace tavok::lumo::quests
{

class QuestCommand;

// The words a game adds to the engine's own, by name: an implementation of QuestsEvents
// registers each action and condition word once and answers execute_action and
// check_condition from the table, reporting the words it lacks.
class QuestWordTable
{
public:
    using Action = std::function<void(const QuestCommand&)>;
    using Condition = std::function<bool(const QuestCommand&)>;

    // A word registered again replaces the earlier handler.
    void add_action(const std::string& word, Action action);
    void add_condition(const std::string& word, Condition condition);
    bool has_action(const std::string& word) const { return actions_.count(word) != 0; }
    bool has_condition(const std::string& word) const { return conditions_.count(word) != 0; }

    // Runs the command's word; false when the table has no such action word.
    bool execute(const QuestCommand& command) const;
    // Tests the command's word into result; false (result untouched) when the table has no
    // such condition word.
    bool check(const QuestCommand& command, bool& result) const;

private:
    std::map<std::string, Action> actions_;
    std::map<std::string, Condition> conditions_;
};

} // namespace tavok::lumo::quests
