#pragma once

#include "lumo/quests/QuestDialogPhrase.h"

#include <memory>
#include <vector>

namespace tavok::lumo::quests
{

class QuestDialogAnswer;
class SubQuest;

// A question of a dialog with the answers the player chooses from.
class QuestDialogQuestion
{
public:
    // sub_quest: the sub quest whose dialog holds the question, also inside nested dialogs.
    QuestDialogQuestion(SubQuest* sub_quest, QuestDialogPhrase phrase)
        : sub_quest_(sub_quest), phrase_(std::move(phrase))
    {
    }

    SubQuest* sub_quest() const { return sub_quest_; }
    const QuestDialogPhrase& phrase() const { return phrase_; }
    QuestDialogPhrase& phrase() { return phrase_; }

    int answer_count() const { return static_cast<int>(answers_.size()); }
    // Null out of range.
    QuestDialogAnswer* answer(int index) const;
    const std::vector<std::shared_ptr<QuestDialogAnswer>>& answers() const { return answers_; }
    void add_answer(std::shared_ptr<QuestDialogAnswer> answer) { answers_.push_back(std::move(answer)); }

private:
    SubQuest* sub_quest_; // not owned
    QuestDialogPhrase phrase_;
    std::vector<std::shared_ptr<QuestDialogAnswer>> answers_;
};

} // namespace tavok::lumo::quests
