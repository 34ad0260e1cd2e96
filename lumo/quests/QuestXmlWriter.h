#pragma once

#include <ostream>

namespace tavok::lumo::quests
{

class Quest;
class QuestAction;
class QuestCommand;
class QuestDialog;
class SubQuest;

// Prints quests in the quest file's grammar, with banner comments and indentation of indent
// spaces; with_headers (with_texts) adds the visible texts. Every value is escaped, so that
// the file reads back as it was, and wide texts are written as UTF-8 (a file of them wants a
// UTF-8 byte-order mark first, or the reader takes texts beyond ASCII as ISO 8859-1).
void write_quest_xml(std::ostream& out, const Quest& quest, int indent, bool with_headers);
void write_sub_quest_xml(std::ostream& out, const SubQuest& sub_quest, int indent, bool with_headers);
void write_quest_action_xml(std::ostream& out, const QuestAction& action, int indent);
void write_dialog_xml(std::ostream& out, const QuestDialog& dialog, int indent, bool with_texts);
void write_command_xml(std::ostream& out, const QuestCommand& command);

} // namespace tavok::lumo::quests
