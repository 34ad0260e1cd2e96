#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo::quests
{

struct QuestDialogPhrase;
class QuestDialogEvents;
class QuestDialogQuestion;

// The entries of one dialog in order; each is a phrase or a question.
class QuestDialog
{
public:
    struct Entry
    {
        std::shared_ptr<QuestDialogPhrase> phrase;
        std::shared_ptr<QuestDialogQuestion> question;
    };

    int size() const { return static_cast<int>(entries_.size()); }
    // The entry's phrase or question; null out of range or when the entry holds the other.
    QuestDialogPhrase* phrase_at(int index) const;
    QuestDialogQuestion* question_at(int index) const;

    // Appends an entry holding a copy of the phrase.
    void add_phrase(const QuestDialogPhrase& phrase);
    void add_question(std::shared_ptr<QuestDialogQuestion> question);
    void add_entry(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }

    // Announces entry index to events. A phrase's text path replaces path (path +
    // "/phrase_" + (index + 1) + "/@text"); a question appends "/question/@text" to it.
    void visit_entry(QuestDialogEvents& events, int index, std::string& path) const;

private:
    std::vector<Entry> entries_;
};

} // namespace tavok::lumo::quests
