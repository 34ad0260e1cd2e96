#pragma once

#include <string>

namespace tavok::lumo::quests
{

struct QuestDialogPhrase;
class QuestDialogQuestion;

// Receives the entries of a dialog one at a time (QuestDialog::visit_entry).
class QuestDialogEvents
{
public:
    virtual ~QuestDialogEvents() = default;
    // text_path: where the quest text file keeps the phrase's text.
    virtual void on_phrase(const QuestDialogPhrase& /*phrase*/, const std::string& /*text_path*/) {}
    virtual void on_question(const QuestDialogQuestion& /*question*/) {}
};

} // namespace tavok::lumo::quests
