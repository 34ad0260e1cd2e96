/*
 * Turns quest progress into binary records and back. Writers and readers mirror each other from
 * the set through quests, steps and actions down to dialogs and commands, and fields are told
 * apart by position alone, so a change of order on one side needs the same change on the other.
 * Readers use the leading version to skip fields an older record lacks or to consume ones a newer
 * layout dropped. After a fault the loops stop and partly filled objects come back, so a caller
 * has to check the stream, as the set reader does before replacing anything.
 */
#include "lumo/quests/QuestState.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"

#include <cstdint>

namespace tavok::lumo::quests
{
namespace
{

int32_t read_version(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    return version;
}

// Starts at false, so a read that stores nothing makes the optional part after it count as absent.
bool read_flag(io::IStream& in)
{
    bool flag = false;
    io::read_bool(in, flag);
    return flag;
}

// A count of records that follow; 0 for none or a failed stream. Each record takes at least
// one byte, so a count beyond the input fails the stream before anything is made.
uint32_t read_record_count(io::IStream& in, bool allow_marker)
{
    uint32_t count = 0;
    return io::detail::read_count(in, count, allow_marker) ? count : 0;
}

void write_count(io::OStream& out, std::size_t count)
{
    io::detail::write_count(out, count);
}

void write_commands(io::OStream& out, const QuestCommandList& commands)
{
    write_count(out, commands.size());
    for (const QuestCommand& command : commands)
        write_quest_command(out, command);
}

// Replaces the list's contents. Command lists alone have their count read with allow_marker set;
// the other record counts pass false.
void read_commands(io::IStream& in, QuestCommandList& commands)
{
    commands.clear();
    const uint32_t count = read_record_count(in, true);
    for (uint32_t i = 0; i < count && in.ok(); ++i)
        read_quest_command(in, commands.emplace_back());
}

// The readers of the nested dialog records carry how deep they are.
std::shared_ptr<QuestDialog> read_dialog(io::IStream& in, SubQuest* sub_quest, int depth);

// A nested dialog belongs to the question's sub quest and lies one level deeper; with a null
// question it gets no sub quest.
std::shared_ptr<QuestDialogAnswer> read_answer(io::IStream& in, QuestDialogQuestion* question, int depth)
{
    auto answer = std::make_shared<QuestDialogAnswer>(question);
    const int32_t version = read_version(in);
    // Version 0 carries the answer's text. Version 1 does not, and reading a string there would
    // swallow the bytes of the dialog flag.
    if (version == 0)
    {
        std::wstring text;
        io::read_wstring(in, text);
        answer->set_text(std::move(text));
    }
    if (read_flag(in))
        answer->set_dialog(read_dialog(in, question ? question->sub_quest() : nullptr, depth + 1));
    // Both lists have the same layout, so reading them in the wrong order would raise no fault and
    // simply exchange actions and active_if.
    read_commands(in, answer->actions());
    read_commands(in, answer->active_if());
    return answer;
}

std::shared_ptr<QuestDialogQuestion> read_question(io::IStream& in, SubQuest* sub_quest, int depth)
{
    // The value is not needed, but the read moves the stream on to the phrase.
    read_version(in);
    QuestDialogPhrase phrase;
    read_phrase_state(in, phrase);
    auto question = std::make_shared<QuestDialogQuestion>(sub_quest, std::move(phrase));
    const uint32_t count = read_record_count(in, false);
    // Depth is passed on unchanged, because a new level begins with an answer's own dialog, not
    // with the answer.
    for (uint32_t i = 0; i < count && in.ok(); ++i)
        question->add_answer(read_answer(in, question.get(), depth));
    return question;
}

void read_entry(io::IStream& in, QuestDialog::Entry& entry, SubQuest* sub_quest, int depth)
{
    read_version(in);
    // Clears what the entry held before, so a part whose flag is false ends up null.
    entry.phrase.reset();
    entry.question.reset();
    if (read_flag(in))
    {
        entry.phrase = std::make_shared<QuestDialogPhrase>();
        read_phrase_state(in, *entry.phrase);
    }
    if (read_flag(in))
        entry.question = read_question(in, sub_quest, depth);
}

std::shared_ptr<QuestDialog> read_dialog(io::IStream& in, SubQuest* sub_quest, int depth)
{
    // Bounds the recursion on damaged input. A sub quest's dialog has depth 0, so with the limit
    // of 400 a dialog at depth 400 still loads and one at 401 fails the stream, which also ends
    // the loops of the callers.
    if (depth > max_dialog_depth)
    {
        in.fail_format("Quest dialogs nested deeper than " + std::to_string(max_dialog_depth) + ".");
        return nullptr;
    }
    auto dialog = std::make_shared<QuestDialog>();
    read_version(in);
    const uint32_t count = read_record_count(in, false);
    for (uint32_t i = 0; i < count && in.ok(); ++i)
        read_entry(in, dialog->entries().emplace_back(), sub_quest, depth);
    return dialog;
}

} // namespace

void write_quest_set_state(io::OStream& out, const QuestSet& set)
{
    // Version 1 tells the reader that the active group follows the quests.
    io::write_int(out, int32_t{1});
    write_count(out, set.quests().size());
    for (const auto& [name, quest] : set.quests())
        write_quest_state(out, *quest);
    io::write_chars(out, set.active_group());
}

void read_quest_set_state(io::IStream& in, QuestSet& set)
{
    const int32_t version = read_version(in);
    // Collected apart from the set, so that a fault in the last quest leaves the current ones in
    // place.
    QuestSet::Quests quests;
    const uint32_t count = read_record_count(in, false);
    for (uint32_t i = 0; i < count && in.ok(); ++i)
    {
        auto quest = std::make_shared<Quest>(&set, std::string());
        read_quest_state(in, *quest);
        // The key comes from the name inside the record, so of two records with one name the later
        // is kept.
        quests[quest->name()] = quest;
    }
    // Starts from the current group, which a version 0 record, having none, thereby keeps.
    std::string group = set.active_group();
    if (version > 0)
        io::read_string(in, group);
    // The last point at which the read can be given up; logging comes after it so that the log
    // names just the quests that take effect.
    if (!in.ok())
        return;
    for (const auto& [name, quest] : quests)
        default_info_log.line_named("quests")
            << name << (quest->status() == quest_status_done ? " done" : " in progress");
    // Replaces the whole map: a quest the record does not hold leaves the set.
    set.quests() = std::move(quests);
    set.set_active_group(group);
}

void write_quest_state(io::OStream& out, const Quest& quest)
{
    // Version 1 brought the group id and version 2 the actions at the end, so a version 1 record
    // stops after its sub quests.
    io::write_int(out, int32_t{2});
    io::write_chars(out, quest.name());
    io::write_wchars(out, quest.header());
    io::write_wchars(out, quest.group_id());
    io::write_wchars(out, quest.detail());
    io::write_bool(out, quest.is_enabled());
    io::write_int(out, int32_t{quest.status()});
    write_commands(out, quest.conditions());
    io::write_string_list(out, quest.declared_sub_quests());
    io::write_string_list(out, quest.pending_sub_quests());
    write_count(out, quest.sub_quests().size());
    for (const auto& [name, sub_quest] : quest.sub_quests())
        write_sub_quest_state(out, *sub_quest);
    write_count(out, quest.actions().size());
    for (const auto& [name, action] : quest.actions())
        write_quest_action_state(out, *action);
}

// Fills the quest in place, so a fault leaves it half changed. The set reader passes a new quest
// that it discards in that case.
void read_quest_state(io::IStream& in, Quest& quest)
{
    const int32_t version = read_version(in);
    std::string name;
    io::read_string(in, name);
    quest.set_name(std::move(name));
    std::wstring text;
    io::read_wstring(in, text);
    quest.set_header(text);
    // Without this, a version 0 record with the header "Harbour" would also give the quest the
    // group id "Harbour".
    text.clear();
    if (version > 0)
        io::read_wstring(in, text);
    quest.set_group_id(text);
    io::read_wstring(in, text);
    quest.set_detail(text);
    quest.set_enabled(read_flag(in));
    int32_t status = quest_status_none;
    io::read_int(in, status);
    quest.set_status(status);
    read_commands(in, quest.conditions());
    io::read_string_list(in, quest.declared_sub_quests());
    io::read_string_list(in, quest.pending_sub_quests());
    quest.sub_quests().clear();
    const uint32_t steps = read_record_count(in, false);
    for (uint32_t i = 0; i < steps && in.ok(); ++i)
        quest.add_sub_quest(read_sub_quest_state(in, &quest));
    // Must come before the version test, so that a record without actions does not leave earlier
    // ones in the quest.
    quest.actions().clear();
    if (version <= 1)
        return;
    const uint32_t actions = read_record_count(in, false);
    for (uint32_t i = 0; i < actions && in.ok(); ++i)
        quest.add_action(read_quest_action_state(in, &quest));
}

void write_sub_quest_state(io::OStream& out, const SubQuest& sub_quest)
{
    io::write_int(out, int32_t{1});
    io::write_chars(out, sub_quest.name());
    io::write_bool(out, sub_quest.is_active());
    io::write_wchars(out, sub_quest.header());
    io::write_chars(out, sub_quest.holder());
    write_commands(out, sub_quest.actions());
    // The flag separates a missing dialog from an empty one, which is written as true followed by
    // a dialog with no entries.
    io::write_bool(out, sub_quest.dialog() != nullptr);
    if (const QuestDialog* dialog = sub_quest.dialog())
        write_dialog_state(out, *dialog);
}

std::shared_ptr<SubQuest> read_sub_quest_state(io::IStream& in, Quest* quest)
{
    const int32_t version = read_version(in);
    std::string text;
    io::read_string(in, text);
    auto sub_quest = std::make_shared<SubQuest>(quest, text);
    // Version 0 has no such flag; the step then stays as its constructor made it.
    if (version > 0)
        sub_quest->set_active(read_flag(in));
    std::wstring header;
    io::read_wstring(in, header);
    sub_quest->set_header(std::move(header));
    io::read_string(in, text);
    sub_quest->set_holder(text);
    read_commands(in, sub_quest->actions());
    if (read_flag(in))
        sub_quest->set_dialog(read_dialog(in, sub_quest.get(), 0));
    return sub_quest;
}

void write_quest_action_state(io::OStream& out, const QuestAction& action)
{
    io::write_int(out, int32_t{0});
    io::write_chars(out, action.name());
    io::write_chars(out, action.type());
    io::write_bool(out, action.is_enabled());
    // This order must match read_quest_action_state: the two lists look alike in the stream, so a
    // swap would go unnoticed.
    write_commands(out, action.actions());
    write_commands(out, action.active_if());
}

std::shared_ptr<QuestAction> read_quest_action_state(io::IStream& in, Quest* quest)
{
    read_version(in);
    std::string text;
    io::read_string(in, text);
    auto action = std::make_shared<QuestAction>(quest, text);
    io::read_string(in, text);
    action->set_type(text);
    action->set_enabled(read_flag(in));
    read_commands(in, action->actions());
    read_commands(in, action->active_if());
    return action;
}

void write_quest_command(io::OStream& out, const QuestCommand& command)
{
    io::write_int(out, int32_t{0});
    io::write_chars(out, command.word());
    write_count(out, command.attributes().size());
    for (const auto& [name, value] : command.attributes())
    {
        io::write_chars(out, name);
        io::write_chars(out, value);
    }
}

void read_quest_command(io::IStream& in, QuestCommand& command)
{
    read_version(in);
    std::string text;
    io::read_string(in, text);
    command.set_word(text);
    // Attributes the command had before must not mix with those of the record.
    command.attributes().clear();
    const uint32_t count = read_record_count(in, false);
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        if (!io::read_string(in, name).ok())
            break;
        std::string value;
        // The attribute is set once both halves are read, so a record cut off after a name adds
        // nothing for that name.
        if (!io::read_string(in, value).ok())
            break;
        command.set_attribute(name, std::move(value));
    }
}

void write_dialog_state(io::OStream& out, const QuestDialog& dialog)
{
    io::write_int(out, int32_t{0});
    write_count(out, dialog.entries().size());
    for (const QuestDialog::Entry& entry : dialog.entries())
        write_dialog_entry_state(out, entry);
}

// Counts depth from 0, as for a sub quest's own dialog, whatever level the record was written
// from.
std::shared_ptr<QuestDialog> read_dialog_state(io::IStream& in, SubQuest* sub_quest)
{
    return read_dialog(in, sub_quest, 0);
}

// Two independent flags let an entry hold a phrase, a question, both or neither.
void write_dialog_entry_state(io::OStream& out, const QuestDialog::Entry& entry)
{
    io::write_int(out, int32_t{0});
    io::write_bool(out, entry.phrase != nullptr);
    if (entry.phrase)
        write_phrase_state(out, *entry.phrase);
    io::write_bool(out, entry.question != nullptr);
    if (entry.question)
        write_question_state(out, *entry.question);
}

void read_dialog_entry_state(io::IStream& in, QuestDialog::Entry& entry, SubQuest* sub_quest)
{
    read_entry(in, entry, sub_quest, 0);
}

void write_question_state(io::OStream& out, const QuestDialogQuestion& question)
{
    io::write_int(out, int32_t{0});
    write_phrase_state(out, question.phrase());
    write_count(out, question.answers().size());
    for (const auto& answer : question.answers())
        write_answer_state(out, *answer);
}

std::shared_ptr<QuestDialogQuestion> read_question_state(io::IStream& in, SubQuest* sub_quest)
{
    return read_question(in, sub_quest, 0);
}

void write_answer_state(io::OStream& out, const QuestDialogAnswer& answer)
{
    // Marks the layout without text; a 0 here would make read_answer look for a string before the
    // dialog flag.
    io::write_int(out, int32_t{1});
    io::write_bool(out, answer.dialog() != nullptr);
    if (const QuestDialog* dialog = answer.dialog())
        write_dialog_state(out, *dialog);
    write_commands(out, answer.actions());
    write_commands(out, answer.active_if());
}

// The answer counts as depth 0, so a dialog nested in it is read at depth 1.
std::shared_ptr<QuestDialogAnswer> read_answer_state(io::IStream& in, QuestDialogQuestion* question)
{
    return read_answer(in, question, 0);
}

void write_phrase_state(io::OStream& out, const QuestDialogPhrase& phrase)
{
    io::write_int(out, int32_t{1});
    io::write_chars(out, phrase.talker);
}

// From version 1 on, phrase.text keeps what it held; the dialog readers pass newly made phrases,
// so theirs stays at its default.
void read_phrase_state(io::IStream& in, QuestDialogPhrase& phrase)
{
    const int32_t version = read_version(in);
    io::read_string(in, phrase.talker);
    if (version == 0)
        io::read_wstring(in, phrase.text);
}

} // namespace tavok::lumo::quests
