#pragma once

#include "lumo/quests/QuestDialog.h"

#include <memory>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo::quests
{

class Quest;
class QuestAction;
class QuestCommand;
class QuestDialogAnswer;
class QuestDialogQuestion;
class QuestSet;
class SubQuest;
struct QuestDialogPhrase;

// The quest state inside a saved game: each record begins with its version; the writers write
// the newest, the readers take every older one. Wide texts are UTF-16LE units. Counts are
// checked against what remains of the input, and nested dialogs against max_dialog_depth; a
// fault fails the stream (which throws under its exception mask).

// Deepest nesting of answer dialogs a saved state may hold: more than any quest file can give
// (the XML reader stops at 1000 open elements, and each level takes three), fewer than would
// exhaust the stack.
constexpr int max_dialog_depth = 400;

// A whole set, quests in name order, then the active group (version 1). The set changes only
// when the whole record reads: a damaged record leaves it as it was.
void write_quest_set_state(io::OStream& out, const QuestSet& set);
void read_quest_set_state(io::IStream& in, QuestSet& set);

void write_quest_state(io::OStream& out, const Quest& quest);
void read_quest_state(io::IStream& in, Quest& quest);
void write_sub_quest_state(io::OStream& out, const SubQuest& sub_quest);
std::shared_ptr<SubQuest> read_sub_quest_state(io::IStream& in, Quest* quest);
void write_quest_action_state(io::OStream& out, const QuestAction& action);
std::shared_ptr<QuestAction> read_quest_action_state(io::IStream& in, Quest* quest);
void write_quest_command(io::OStream& out, const QuestCommand& command);
void read_quest_command(io::IStream& in, QuestCommand& command);
// Dialogs, their entries and questions belong to the sub quest whose dialog holds them.
void write_dialog_state(io::OStream& out, const QuestDialog& dialog);
std::shared_ptr<QuestDialog> read_dialog_state(io::IStream& in, SubQuest* sub_quest);
void write_dialog_entry_state(io::OStream& out, const QuestDialog::Entry& entry);
void read_dialog_entry_state(io::IStream& in, QuestDialog::Entry& entry, SubQuest* sub_quest);
void write_question_state(io::OStream& out, const QuestDialogQuestion& question);
std::shared_ptr<QuestDialogQuestion> read_question_state(io::IStream& in, SubQuest* sub_quest);
void write_answer_state(io::OStream& out, const QuestDialogAnswer& answer);
std::shared_ptr<QuestDialogAnswer> read_answer_state(io::IStream& in, QuestDialogQuestion* question);
// The phrase's text is not stored: it comes back from the quest file and the text file.
void write_phrase_state(io::OStream& out, const QuestDialogPhrase& phrase);
void read_phrase_state(io::IStream& in, QuestDialogPhrase& phrase);

} // namespace tavok::lumo::quests
