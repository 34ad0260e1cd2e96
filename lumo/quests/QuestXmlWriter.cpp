/*
 * Writes a set of quests as XML straight to a stream, walking from the top: the set hands on its
 * quests, a quest its conditions, sub quests and quest actions, and these their command lists and
 * dialogs. A caller passes down a deeper indent for what it nests. Dialog entries arrive through a
 * visitor, DialogFlusher, which calls write_dialog_xml again for a dialog inside an answer, so the
 * two recurse as deep as the data goes. Attribute values pass through quoted, while element and
 * attribute names go out as they are. One flag travels from the set down to the dialogs and
 * decides on headers and texts alike.
 */
#include "lumo/quests/QuestXmlWriter.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogEvents.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/xml/XmlEscape.h"
#include "zest/util/StringUtil.h"

#include <string>

namespace tavok::lumo::quests
{
namespace
{

// A negative count gives an empty string; cast to size_t unchecked, it would ask for an enormous
// one.
std::string spaces(int count)
{
    return std::string(static_cast<size_t>(count > 0 ? count : 0), ' ');
}

// An attribute value between double quotes, escaped.
std::string quoted(const std::string& value)
{
    return '"' + xml::escape_xml(value) + '"';
}

// Wide text is converted first and then takes the narrow overload, so the escaping stays in one
// place.
std::string quoted(const std::wstring& value)
{
    return quoted(Zest::WStringToString(value));
}

// Ends each command's line itself, so a closing tag written next starts on a fresh line. An empty
// list writes nothing.
void write_command_lines(std::ostream& out, const QuestCommandList& commands, int indent)
{
    for (const QuestCommand& command : commands)
    {
        out << spaces(indent);
        write_command_xml(out, command);
        out << std::endl;
    }
}

// Names a, b and c become "a; b; c". No names give an empty string, and the attribute is then
// written with an empty value.
std::string joined(const Quest::Names& names)
{
    std::string text;
    bool first = true;
    for (const std::string& name : names)
    {
        text += (first ? "" : "; ") + name;
        first = false;
    }
    return text;
}

} // namespace

// Prints the entries of a dialog as the writer visits them.
class DialogFlusher : public QuestDialogEvents
{
public:
    // The indent is the column of an entry's own tag; attributes and answers are placed relative
    // to it. The stream is kept by reference and must outlive the flusher.
    DialogFlusher(std::ostream& out, int indent, bool with_texts)
        : out_(out), indent_(indent), with_texts_(with_texts)
    {
    }

    void on_phrase(const QuestDialogPhrase& phrase, const std::string& /*text_path*/) override
    {
        const std::string f = spaces(indent_);
        const std::string f2 = spaces(indent_ + 2);
        out_ << f << "<phrase" << std::endl << f2 << "talker=" << quoted(phrase.talker) << std::endl;
        if (with_texts_)
            out_ << f2 << "text=" << quoted(phrase.text) << std::endl;
        // No line end here: write_dialog_xml adds it after the visit, for phrases and questions
        // alike.
        out_ << f << "/>";
    }

    // With an indent of 6 the answers stand at column 8, their blocks at 10 and the commands in
    // those blocks at 12.
    void on_question(const QuestDialogQuestion& question) override
    {
        const std::string f = spaces(indent_);
        const std::string f2 = spaces(indent_ + 2);
        const std::string f4 = spaces(indent_ + 4);
        out_ << f << "<question" << std::endl
             << f2 << "talker=" << quoted(question.phrase().talker) << std::endl;
        if (with_texts_)
            out_ << f2 << "text=" << quoted(question.phrase().text) << std::endl;
        out_ << f << ">" << std::endl;
        for (const auto& answer : question.answers())
        {
            out_ << f2 << "<answer";
            if (with_texts_)
                out_ << " text=" << quoted(answer->text());
            // An answer with neither condition, dialog nor actions is closed within its own tag.
            if (answer->active_if().empty() && !answer->dialog() && answer->actions().empty())
            {
                out_ << " />" << std::endl;
                continue;
            }
            // The line stays open on purpose. Each block below begins with a line end and finishes
            // without one, so whichever of the three are present, no blank line appears between
            // them.
            out_ << ">";
            if (!answer->active_if().empty())
            {
                out_ << std::endl << f4 << "<active_if>" << std::endl;
                write_command_lines(out_, answer->active_if(), indent_ + 6);
                out_ << f4 << "</active_if>";
            }
            if (const QuestDialog* nested = answer->dialog())
            {
                out_ << std::endl;
                // Creates a flusher of its own, two columns further in, so this one's indent is
                // unchanged for the answers that follow.
                write_dialog_xml(out_, *nested, indent_ + 4, with_texts_);
            }
            if (!answer->actions().empty())
            {
                out_ << std::endl << f4 << "<actions>" << std::endl;
                write_command_lines(out_, answer->actions(), indent_ + 6);
                out_ << f4 << "</actions>";
            }
            out_ << std::endl << f2 << "</answer>" << std::endl;
        }
        out_ << f << "</question>";
    }

private:
    std::ostream& out_;
    int indent_;
    bool with_texts_;
};

void QuestSet::write_xml(std::ostream& out, bool with_headers) const
{
    // An empty set leaves the stream untouched, without even the root element.
    if (quests_.empty())
        return;
    out << "<quests>" << std::endl << std::endl;
    for (const auto& [name, quest] : quests_)
        write_quest_xml(out, *quest, 2, with_headers);
    out << std::endl << "</quests>";
}

// The conditions and sub quests get their elements even when empty; the quest actions element is
// left out when there are none. The quest's name serves unescaped as the tag and in the banner, so
// it must be a valid XML name without a double hyphen.
void write_quest_xml(std::ostream& out, const Quest& quest, int indent, bool with_headers)
{
    const std::string i = spaces(indent);
    const std::string i2 = spaces(indent + 2);
    out << i << "<!-- //////////////////// " << quest.name() << " //////////////////// -->" << std::endl;
    out << i << "<" << quest.name();
    if (with_headers)
        out << " header=" << quoted(quest.header());
    out << " group_id=" << quoted(quest.group_id());
    out << " enabled_sub_quests=" << quoted(joined(quest.declared_sub_quests()));
    out << ">" << std::endl << std::endl;

    out << i2 << "<enable_condition>" << std::endl;
    write_command_lines(out, quest.conditions(), indent + 4);
    out << i2 << "</enable_condition>" << std::endl << std::endl;

    out << i2 << "<sub_quests>" << std::endl;
    for (const auto& [name, sub_quest] : quest.sub_quests())
        write_sub_quest_xml(out, *sub_quest, indent + 4, with_headers);
    out << std::endl << i2 << "</sub_quests>" << std::endl;

    if (!quest.actions().empty())
    {
        out << std::endl << i2 << "<quest_actions>" << std::endl;
        for (const auto& [name, action] : quest.actions())
            write_quest_action_xml(out, *action, indent + 4);
        out << std::endl << i2 << "</quest_actions>" << std::endl;
    }
    out << std::endl << "  </" << quest.name() << ">" << std::endl << std::endl;
}

// The name is used as a tag under the same limits as a quest's. The actions element is written
// even without commands.
void write_sub_quest_xml(std::ostream& out, const SubQuest& sub_quest, int indent, bool with_headers)
{
    const std::string i = spaces(indent);
    const std::string i2 = spaces(indent + 2);
    out << std::endl << i << "<!-- " << sub_quest.name() << " -->" << std::endl;
    out << i << "<" << sub_quest.name() << " holder=" << quoted(sub_quest.holder());
    if (with_headers)
        out << " header=" << quoted(sub_quest.header());
    out << ">" << std::endl;
    // The headers flag becomes the dialog's texts flag here. The dialog leaves its last line open
    // and the line end before the actions closes it; without a dialog that same line end makes a
    // blank line.
    if (const QuestDialog* dialog = sub_quest.dialog())
        write_dialog_xml(out, *dialog, indent + 2, with_headers);
    out << std::endl << i2 << "<actions>" << std::endl;
    write_command_lines(out, sub_quest.actions(), indent + 4);
    out << i2 << "</actions>" << std::endl;
    out << i << "</" << sub_quest.name() << ">" << std::endl;
}

// Takes no headers flag, having no visible text to write. An empty condition list is left out,
// while the actions element is always written.
void write_quest_action_xml(std::ostream& out, const QuestAction& action, int indent)
{
    const std::string i = spaces(indent);
    const std::string i2 = spaces(indent + 2);
    out << std::endl << i << "<!-- " << action.name() << " -->" << std::endl;
    out << i << "<" << action.name() << " type=" << quoted(action.type()) << ">" << std::endl;
    if (!action.active_if().empty())
    {
        out << std::endl << i2 << "<active_if>" << std::endl;
        write_command_lines(out, action.active_if(), indent + 4);
        out << i2 << "</active_if>" << std::endl;
    }
    out << std::endl << i2 << "<actions>" << std::endl;
    write_command_lines(out, action.actions(), indent + 4);
    out << i2 << "</actions>" << std::endl;
    out << i << "</" << action.name() << ">" << std::endl;
}

void write_dialog_xml(std::ostream& out, const QuestDialog& dialog, int indent, bool with_texts)
{
    const std::string i = spaces(indent);
    out << i << "<dialog>" << std::endl;
    DialogFlusher flusher(out, indent + 2, with_texts);
    for (int index = 0; index < dialog.size(); ++index)
    {
        // visit_entry needs a path to work with; it starts empty for each entry, and the flusher's
        // on_phrase ignores it.
        std::string path;
        dialog.visit_entry(flusher, index, path);
        out << std::endl;
    }
    // Left without a line end, as both callers supply one before what they write next.
    out << i << "</dialog>";
}

// Stays on one line and leaves the line end to the caller. A command without attributes is just
// its word in a self-closing tag.
void write_command_xml(std::ostream& out, const QuestCommand& command)
{
    out << "<" << command.word();
    for (const auto& [name, value] : command.attributes())
        out << " " << name << "=" << quoted(value);
    out << " />";
}

} // namespace tavok::lumo::quests
