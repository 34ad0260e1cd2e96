#pragma once

#include "lumo/quests/QuestCommand.h"

#include <memory>
#include <string>

namespace tavok::lumo::quests
{

class QuestDialog;
class QuestDialogQuestion;
class QuestsEvents;

// One answer to a dialog question: offered while its conditions hold; choosing it runs its
// actions and shows its nested dialog, if any.
class QuestDialogAnswer : public std::enable_shared_from_this<QuestDialogAnswer>
{
public:
    explicit QuestDialogAnswer(QuestDialogQuestion* question) : question_(question) {}

    QuestDialogQuestion* question() const { return question_; }
    const std::wstring& text() const { return text_; }
    void set_text(std::wstring text) { text_ = std::move(text); }
    // Null when the answer has no nested dialog.
    QuestDialog* dialog() const { return dialog_.get(); }
    const std::shared_ptr<QuestDialog>& dialog_ptr() const { return dialog_; }
    void set_dialog(std::shared_ptr<QuestDialog> dialog) { dialog_ = std::move(dialog); }
    const QuestCommandList& actions() const { return actions_; }
    QuestCommandList& actions() { return actions_; }
    const QuestCommandList& active_if() const { return active_if_; }
    QuestCommandList& active_if() { return active_if_; }

    // For the quest of the sub quest that holds the question; true for no conditions.
    bool check_active_if(QuestsEvents* events) const;
    // The current sub quest is the one that holds the question.
    void run_actions(QuestsEvents* events);

private:
    QuestDialogQuestion* question_; // not owned
    std::wstring text_;
    std::shared_ptr<QuestDialog> dialog_;
    QuestCommandList actions_;
    QuestCommandList active_if_;
};

} // namespace tavok::lumo::quests
