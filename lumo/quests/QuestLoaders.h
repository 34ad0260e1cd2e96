#pragma once

#include <memory>

namespace tavok::lumo::xml
{
class Node;
}

namespace tavok::lumo::quests
{

class Quest;
class QuestAction;
class QuestCommand;
class QuestDialog;
class QuestDialogAnswer;
class QuestDialogQuestion;
class QuestSet;
class SubQuest;
struct QuestDialogPhrase;

// The builders of the quest model from the nodes of a quest file. Elements the grammar does
// not name are ignored, missing attributes leave defaults, and a later namesake replaces an
// earlier one: loading never fails half-way.
void load_quest_command(const xml::Node& node, QuestCommand& out);
void load_dialog_phrase(const xml::Node& node, QuestDialogPhrase& out);
std::shared_ptr<QuestDialogAnswer> load_dialog_answer(const xml::Node& node, QuestDialogQuestion* question);
std::shared_ptr<QuestDialogQuestion> load_dialog_question(const xml::Node& node, SubQuest* sub_quest);
std::shared_ptr<QuestDialog> load_quest_dialog(const xml::Node& node, SubQuest* sub_quest);
std::shared_ptr<SubQuest> load_sub_quest(const xml::Node& node, Quest* quest);
std::shared_ptr<QuestAction> load_quest_action(const xml::Node& node, Quest* quest);
std::shared_ptr<Quest> load_quest(const xml::Node& node, QuestSet* set);

} // namespace tavok::lumo::quests
