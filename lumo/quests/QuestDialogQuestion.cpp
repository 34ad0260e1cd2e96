/*
 * Looks up an answer by index; the question keeps ownership, so the pointer must not outlive it.
 */
#include "lumo/quests/QuestDialogQuestion.h"

#include "lumo/quests/QuestDialogAnswer.h"

namespace tavok::lumo::quests
{

QuestDialogAnswer* QuestDialogQuestion::answer(int index) const
{
    if (index < 0 || index >= answer_count())
        return nullptr;
    return answers_[static_cast<size_t>(index)].get();
}

} // namespace tavok::lumo::quests
