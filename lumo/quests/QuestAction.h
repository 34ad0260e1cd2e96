#pragma once

#include "lumo/quests/QuestCommand.h"

#include <memory>
#include <string>

namespace tavok::lumo::quests
{

class Quest;
class QuestsEvents;

// A named action of a quest that the game runs at the moments its type names ("on_end_day",
// "befor_start_day"), while "enable_action" has switched it on.
class QuestAction : public std::enable_shared_from_this<QuestAction>
{
public:
    QuestAction(Quest* quest, std::string name) : quest_(quest), name_(std::move(name)) {}

    Quest* quest() const { return quest_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& type() const { return type_; }
    void set_type(std::string type) { type_ = std::move(type); }
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    const QuestCommandList& actions() const { return actions_; }
    QuestCommandList& actions() { return actions_; }
    const QuestCommandList& active_if() const { return active_if_; }
    QuestCommandList& active_if() { return active_if_; }
    void add_action(QuestCommand action) { actions_.push_back(std::move(action)); }
    void add_condition(QuestCommand condition) { active_if_.push_back(std::move(condition)); }

    // True for no conditions.
    bool check_active_if(QuestsEvents* events) const;
    // Runs with no current sub quest.
    void run_actions(QuestsEvents* events);

private:
    Quest* quest_; // not owned
    std::string name_;
    std::string type_;
    bool enabled_ = false;
    QuestCommandList actions_;
    QuestCommandList active_if_;
};

} // namespace tavok::lumo::quests
