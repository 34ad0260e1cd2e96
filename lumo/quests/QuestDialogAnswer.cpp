/*
 * Finds an answer's quest by way of its question and sub quest, then lets that quest test the
 * conditions or run the actions.
 */
#include "lumo/quests/QuestDialogAnswer.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/SubQuest.h"

namespace tavok::lumo::quests
{

bool QuestDialogAnswer::check_active_if(QuestsEvents* events) const
{
    const SubQuest* sub_quest = question_ ? question_->sub_quest() : nullptr;
    // Without a quest, "quest_status" conditions fail, but the others are still put to events.
    return Quest::check_commands(sub_quest ? sub_quest->quest() : nullptr, events, active_if_);
}

void QuestDialogAnswer::run_actions(QuestsEvents* events)
{
    SubQuest* sub_quest = question_ ? question_->sub_quest() : nullptr;
    // Actions need both links, since the quest runs them and the sub quest gives the current name.
    if (!sub_quest || !sub_quest->quest())
        return;
    // The actions may reload the quests: what the walk needs stays alive until it ends.
    const auto keep_answer = weak_from_this().lock();
    const auto keep_sub_quest = sub_quest->weak_from_this().lock();
    sub_quest->quest()->run_commands(events, actions_, sub_quest->name());
}

} // namespace tavok::lumo::quests
