#pragma once

#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestStatus.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace tavok::lumo::quests
{

class QuestAction;
class QuestSet;
class QuestsEvents;
class SubQuest;

// A quest of a town: enabled while the set's active group is its own and its conditions held
// when it was tested; its steps (sub quests) are announced active and inactive as it comes
// and goes, and its named actions run when the game asks for their type.
class Quest : public std::enable_shared_from_this<Quest>
{
public:
    using SubQuests = std::map<std::string, std::shared_ptr<SubQuest>>;
    using Actions = std::map<std::string, std::shared_ptr<QuestAction>>;
    using Names = std::list<std::string>;

    Quest(QuestSet* set, std::string name) : set_(set), name_(std::move(name)) {}

    QuestSet* set() const { return set_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::wstring& header() const { return header_; }
    void set_header(std::wstring header) { header_ = std::move(header); }
    const std::wstring& group_id() const { return group_id_; }
    void set_group_id(std::wstring group_id) { group_id_ = std::move(group_id); }
    const std::wstring& detail() const { return detail_; }
    void set_detail(std::wstring detail) { detail_ = std::move(detail); }
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    int status() const { return status_; }
    void set_status(int status) { status_ = status; }

    const QuestCommandList& conditions() const { return conditions_; }
    QuestCommandList& conditions() { return conditions_; }
    void add_condition(QuestCommand condition) { conditions_.push_back(std::move(condition)); }
    void clear_conditions() { conditions_.clear(); }

    const SubQuests& sub_quests() const { return sub_quests_; }
    SubQuests& sub_quests() { return sub_quests_; }
    SubQuest* find_sub_quest(const std::string& name) const;
    // Stored under its name, replacing a namesake.
    void add_sub_quest(std::shared_ptr<SubQuest> sub_quest);
    void erase_sub_quest(const std::string& name) { sub_quests_.erase(name); }
    void rename_sub_quest(const std::string& old_name, const std::string& new_name);

    const Actions& actions() const { return actions_; }
    Actions& actions() { return actions_; }
    QuestAction* find_action(const std::string& name) const;
    void add_action(std::shared_ptr<QuestAction> action);
    void erase_action(const std::string& name) { actions_.erase(name); }
    void rename_action(const std::string& old_name, const std::string& new_name);

    // The names of "enabled_sub_quests".
    const Names& declared_sub_quests() const { return declared_sub_quests_; }
    Names& declared_sub_quests() { return declared_sub_quests_; }
    // The steps to announce active at the next enabling.
    const Names& pending_sub_quests() const { return pending_sub_quests_; }
    Names& pending_sub_quests() { return pending_sub_quests_; }
    // Moves the name to the end of both lists, once.
    void add_enabled_sub_quest(const std::string& name);

    // Takes over what a reloaded definition keeps of the quest it replaces: status, the
    // enabled flag and, when the declared steps are the same, the pending ones.
    void merge_state(const Quest& old);

    // Disables the quest when it left the group, or enables it when it is in the group and its
    // conditions hold, announcing its steps.
    void update_enabled(QuestsEvents* events, const std::string& group);

    // "quest_status": true when the word is handled, result telling whether it holds.
    bool check_status_condition(const QuestCommand& condition, bool& result) const;
    // The engine's own action words; true when the word is one of them.
    bool run_status_action(QuestsEvents* events, const QuestCommand& action, const std::string& current);

    // Runs each command of a copy of the list for this quest: the engine's words here, the
    // others through events. current names the sub quest whose list runs ("" for none).
    void run_commands(QuestsEvents* events, QuestCommandList commands, const std::string& current);
    // True when every condition of a copy of the list holds (for no conditions too); quest,
    // which may be null, answers "quest_status".
    static bool check_commands(const Quest* quest, QuestsEvents* events, QuestCommandList conditions);

private:
    QuestSet* set_; // not owned
    std::string name_;
    std::wstring header_;
    std::wstring group_id_;
    std::wstring detail_;
    bool enabled_ = false;
    int status_ = quest_status_none;
    QuestCommandList conditions_;
    SubQuests sub_quests_;
    Actions actions_;
    Names declared_sub_quests_;
    Names pending_sub_quests_;
};

} // namespace tavok::lumo::quests
