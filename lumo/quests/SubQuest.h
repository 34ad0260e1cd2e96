#pragma once

#include "lumo/quests/QuestCommand.h"

#include <memory>
#include <string>

namespace tavok::lumo::quests
{

class Quest;
class QuestDialog;
class QuestsEvents;

// One step of a quest, offered by a quest holder of the town while it is active.
class SubQuest : public std::enable_shared_from_this<SubQuest>
{
public:
    SubQuest(Quest* quest, std::string name) : quest_(quest), name_(std::move(name)) {}

    Quest* quest() const { return quest_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::wstring& header() const { return header_; }
    void set_header(std::wstring header) { header_ = std::move(header); }
    const std::string& holder() const { return holder_; }
    void set_holder(std::string holder) { holder_ = std::move(holder); }
    // Null when the step has no dialog.
    QuestDialog* dialog() const { return dialog_.get(); }
    const std::shared_ptr<QuestDialog>& dialog_ptr() const { return dialog_; }
    void set_dialog(std::shared_ptr<QuestDialog> dialog) { dialog_ = std::move(dialog); }
    const QuestCommandList& actions() const { return actions_; }
    QuestCommandList& actions() { return actions_; }
    void add_action(QuestCommand action) { actions_.push_back(std::move(action)); }

    bool is_active() const { return active_; }
    void set_active(bool active) { active_ = active; }
    // Set with active by "open_next_sub_quest"; the town screen clears it when it opens the
    // dialog. Never saved.
    bool is_opened() const { return opened_; }
    void set_opened(bool opened) { opened_ = opened; }

    // The step's own actions, this sub quest being the current one.
    void run_actions(QuestsEvents* events);

private:
    Quest* quest_; // not owned
    std::string name_;
    std::wstring header_;
    std::string holder_;
    bool opened_ = false;
    bool active_ = false;
    std::shared_ptr<QuestDialog> dialog_;
    QuestCommandList actions_;
};

} // namespace tavok::lumo::quests
