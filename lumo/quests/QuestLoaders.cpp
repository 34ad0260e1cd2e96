/*
 * Builds quests from XML nodes, top down: load_quest makes the sub quests and actions, and a sub
 * quest brings its dialog. Dialogs recurse, because an answer may hold a dialog with questions of
 * its own. A parent is created before its children, which receive a plain pointer back to it.
 * Conditions and actions at these levels pass through the same command reader, and child elements
 * with unknown names are skipped.
 */
#include "lumo/quests/QuestLoaders.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/xml/NameList.h"
#include "lumo/xml/Node.h"
#include "zest/util/StringUtil.h"

namespace tavok::lumo::quests
{
namespace
{

// False means the attribute is missing, and out then keeps its value; an attribute with empty text
// counts as present.
bool read_wide(const xml::Node& node, const char* name, std::wstring& out)
{
    const xml::Attribute* attribute = node.find_attribute(name);
    if (!attribute)
        return false;
    out = attribute->value();
    return true;
}

bool read_narrow(const xml::Node& node, const char* name, std::string& out)
{
    const xml::Attribute* attribute = node.find_attribute(name);
    if (!attribute)
        return false;
    out = Zest::WStringToString(attribute->value());
    return true;
}

// Each child of the node is one command, appended.
void load_commands(const xml::Node& node, QuestCommandList& out)
{
    // The reference from emplace_back may dangle once the list grows, so each command is filled
    // before the next is added.
    for (const xml::Node::Ptr& child : node.children())
        load_quest_command(*child, out.emplace_back());
}

} // namespace

void load_quest_command(const xml::Node& node, QuestCommand& out)
{
    // Cleared so that a reused command keeps no arguments from its earlier content.
    out.attributes().clear();
    out.set_word(node.name());
    for (const auto& [name, attribute] : node.attributes())
        out.set_attribute(name, Zest::WStringToString(attribute.value()));
}

// A missing attribute leaves its field as it was, so callers pass a fresh phrase.
void load_dialog_phrase(const xml::Node& node, QuestDialogPhrase& out)
{
    read_narrow(node, "talker", out.talker);
    read_wide(node, "text", out.text);
}

std::shared_ptr<QuestDialogAnswer> load_dialog_answer(const xml::Node& node, QuestDialogQuestion* question)
{
    auto answer = std::make_shared<QuestDialogAnswer>(question);
    std::wstring text;
    if (read_wide(node, "text", text))
        answer->set_text(std::move(text));
    // Repeated "active_if" or "actions" elements add to the same list, while a later "dialog"
    // replaces an earlier one.
    for (const xml::Node::Ptr& child : node.children())
    {
        if (child->name() == "active_if")
            load_commands(*child, answer->active_if());
        else if (child->name() == "dialog")
            answer->set_dialog(load_quest_dialog(*child, question ? question->sub_quest() : nullptr));
        else if (child->name() == "actions")
            load_commands(*child, answer->actions());
    }
    return answer;
}

std::shared_ptr<QuestDialogQuestion> load_dialog_question(const xml::Node& node, SubQuest* sub_quest)
{
    QuestDialogPhrase phrase;
    load_dialog_phrase(node, phrase);
    // The question exists before its answers because each stores its address; moving the shared
    // pointer later does not change that address.
    auto question = std::make_shared<QuestDialogQuestion>(sub_quest, std::move(phrase));
    for (const xml::Node::Ptr& child : node.children())
        if (child->name() == "answer")
            question->add_answer(load_dialog_answer(*child, question.get()));
    return question;
}

std::shared_ptr<QuestDialog> load_quest_dialog(const xml::Node& node, SubQuest* sub_quest)
{
    auto dialog = std::make_shared<QuestDialog>();
    for (const xml::Node::Ptr& child : node.children())
    {
        if (child->name() == "phrase")
        {
            // Declared inside the loop, so a phrase without a talker does not inherit the previous
            // one's.
            QuestDialogPhrase phrase;
            load_dialog_phrase(*child, phrase);
            dialog->add_phrase(phrase);
        }
        else if (child->name() == "question")
            dialog->add_question(load_dialog_question(*child, sub_quest));
    }
    return dialog;
}

std::shared_ptr<SubQuest> load_sub_quest(const xml::Node& node, Quest* quest)
{
    // The element name becomes the sub quest's name and its key in the quest, so of two steps with
    // the same name the later one stays.
    auto sub_quest = std::make_shared<SubQuest>(quest, node.name());
    std::string holder;
    if (read_narrow(node, "holder", holder))
        sub_quest->set_holder(std::move(holder));
    std::wstring header;
    if (read_wide(node, "header", header))
        sub_quest->set_header(std::move(header));
    for (const xml::Node::Ptr& child : node.children())
    {
        if (child->name() == "dialog")
            sub_quest->set_dialog(load_quest_dialog(*child, sub_quest.get()));
        else if (child->name() == "actions")
            load_commands(*child, sub_quest->actions());
    }
    return sub_quest;
}

// No enabled flag is read: the action starts switched off until something such as "enable_action"
// switches it on.
std::shared_ptr<QuestAction> load_quest_action(const xml::Node& node, Quest* quest)
{
    auto action = std::make_shared<QuestAction>(quest, node.name());
    std::string type;
    if (read_narrow(node, "type", type))
        action->set_type(std::move(type));
    for (const xml::Node::Ptr& child : node.children())
    {
        if (child->name() == "active_if")
            load_commands(*child, action->active_if());
        else if (child->name() == "actions")
            load_commands(*child, action->actions());
    }
    return action;
}

// Status and the enabled flag are not read from the node. A new quest starts disabled with status
// none, and merge_state can carry both over from the quest it replaces.
std::shared_ptr<Quest> load_quest(const xml::Node& node, QuestSet* set)
{
    auto quest = std::make_shared<Quest>(set, node.name());
    std::wstring text;
    if (read_wide(node, "header", text))
        quest->set_header(text);
    // text may still hold the header here, but it is used only when "group_id" is present.
    if (read_wide(node, "group_id", text))
        quest->set_group_id(text);
    for (const xml::Node::Ptr& child : node.children())
    {
        if (child->name() == "enable_condition")
            load_commands(*child, quest->conditions());
        else if (child->name() == "sub_quests")
        {
            for (const xml::Node::Ptr& step : child->children())
                quest->add_sub_quest(load_sub_quest(*step, quest.get()));
        }
        else if (child->name() == "quest_actions")
        {
            for (const xml::Node::Ptr& action : child->children())
                quest->add_action(load_quest_action(*action, quest.get()));
        }
    }
    // The names are not checked against the loaded steps; one that matches no step stays listed
    // and is passed over when the quest opens.
    std::string declared;
    if (read_narrow(node, "enabled_sub_quests", declared))
        for (const std::string& name : xml::split_name_list(declared))
            quest->add_enabled_sub_quest(name);
    return quest;
}

} // namespace tavok::lumo::quests
