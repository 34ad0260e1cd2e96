/*
 * Keeps a dialog's phrases and questions in one ordered list and announces them to a listener by
 * index. An entry's kind is told by which of its two pointers is set.
 */
#include "lumo/quests/QuestDialog.h"

#include "lumo/quests/QuestDialogEvents.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"

namespace tavok::lumo::quests
{

QuestDialogPhrase* QuestDialog::phrase_at(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return entries_[static_cast<size_t>(index)].phrase.get();
}

QuestDialogQuestion* QuestDialog::question_at(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return entries_[static_cast<size_t>(index)].question.get();
}

void QuestDialog::add_phrase(const QuestDialogPhrase& phrase)
{
    entries_.push_back({std::make_shared<QuestDialogPhrase>(phrase), nullptr});
}

void QuestDialog::add_question(std::shared_ptr<QuestDialogQuestion> question)
{
    entries_.push_back({nullptr, std::move(question)});
}

// path is both input and result: it must hold the dialog's own path on entry, and a second visit
// with the altered string would build on the first.
void QuestDialog::visit_entry(QuestDialogEvents& events, int index, std::string& path) const
{
    if (index < 0 || index >= size())
        return;
    // The entry stays alive even when the listener rebuilds the dialog.
    const Entry entry = entries_[static_cast<size_t>(index)];
    if (entry.phrase)
    {
        // The number counts questions too: with a question at index 0, the phrase at index 1
        // becomes "/phrase_2".
        path = path + "/phrase_" + std::to_string(index + 1) + "/@text";
        events.on_phrase(*entry.phrase, path);
    }
    else if (entry.question)
    {
        path += "/question/@text";
        events.on_question(*entry.question);
    }
}

} // namespace tavok::lumo::quests
