/*
 * Moves the visible texts of a quest set between the model and an XML language file. One walk
 * builds the path of a text and hands path, attribute and text to a visitor; loading passes a
 * visitor that looks the text up, saving one that stores it in the document. Since both use the
 * same walk, a change to the path scheme affects them alike, and files written under the old
 * scheme no longer match.
 */
#include "lumo/quests/QuestTexts.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/xml/Document.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tavok::lumo::quests
{
namespace
{

// One walk over every text of a set and where the text file keeps it, shared by loading and
// saving: visit (path, attribute, text) may replace the text and answers whether it did.
template <class Visit> void walk_dialog(const QuestDialog& dialog, const std::string& path, Visit& visit)
{
    // The number is the entry's position, not a count of phrases: a phrase, a question and a
    // phrase give "phrase_1", "question" and "phrase_3".
    for (int i = 0; i < dialog.size(); ++i)
    {
        if (QuestDialogPhrase* phrase = dialog.phrase_at(i))
            visit(path + "/phrase_" + std::to_string(i + 1), "text", phrase->text);
        else if (QuestDialogQuestion* question = dialog.question_at(i))
        {
            const std::string question_path = path + "/question";
            visit(question_path, "text", question->phrase().text);
            for (int j = 0; j < question->answer_count(); ++j)
            {
                QuestDialogAnswer* answer = question->answer(j);
                const std::string answer_path = question_path + "/answer_" + std::to_string(j + 1);
                // Answer texts go through a copy, stored when visit returns true; phrase texts are
                // handed over by reference, so a visitor's write reaches them directly.
                std::wstring text = answer->text();
                if (visit(answer_path, "text", text))
                    answer->set_text(std::move(text));
                // The answer's path becomes the base of the nested dialog, giving for example
                // "question/answer_2/phrase_1".
                if (const QuestDialog* nested = answer->dialog())
                    walk_dialog(*nested, answer_path, visit);
            }
        }
    }
}

// The set is const, but its map holds pointers to non-const quests, so a visitor can still change
// their texts.
template <class Visit> void walk_texts(const QuestSet& set, const std::string& prefix, Visit& visit)
{
    for (const auto& [name, quest] : set.quests())
    {
        const std::string quest_path = (prefix.empty() ? "" : prefix + "/") + "quests/" + name;
        std::wstring header = quest->header();
        if (visit(quest_path, "header", header))
            quest->set_header(std::move(header));
        for (const auto& [step_name, sub_quest] : quest->sub_quests())
        {
            const std::string step_path = quest_path + "/sub_quests/" + step_name;
            std::wstring step_header = sub_quest->header();
            if (visit(step_path, "header", step_header))
                sub_quest->set_header(std::move(step_header));
            if (const QuestDialog* dialog = sub_quest->dialog())
                walk_dialog(*dialog, step_path + "/dialog", visit);
        }
    }
}

} // namespace

bool load_quest_texts(const std::string& text_file, const std::string& prefix, QuestSet& set)
{
    xml::Document document;
    if (!document.load(text_file))
    {
        // A load error means the file is damaged; without one the failure is reported as false.
        if (!document.load_error().empty())
            throw std::runtime_error("\"" + text_file + "\" cannot be used: " + xml::damaged_file_words);
        return false;
    }
    auto load = [&](const std::string& path, const char* attribute, std::wstring& text)
    { return document.get_attribute(path, attribute, text); };
    walk_texts(set, prefix, load);
    return true;
}

bool save_quest_texts(const std::string& text_file, const std::string& prefix, const QuestSet& set)
{
    xml::Document document;
    // Loading the existing file first keeps what it holds outside the prefix.
    if (std::filesystem::exists(text_file))
        document.load(text_file);
    // Empties the node so that texts of quests or steps no longer in the set do not linger. An
    // empty prefix skips this.
    if (const xml::Node::Ptr node = prefix.empty() ? nullptr : document.find_node(prefix))
    {
        // Names are gathered first because removing an attribute during the loop would disturb the
        // iteration.
        std::vector<std::string> names;
        for (const auto& [name, attribute] : node->attributes())
            names.push_back(name);
        for (const std::string& name : names)
            node->remove_attribute(name);
        node->children().clear();
        node->set_text(L"");
    }
    auto save = [&](const std::string& path, const char* attribute, std::wstring& text)
    {
        if (const xml::Node::Ptr node = document.set_attribute(path, attribute, text))
            node->set_attribute(attribute, text);
        return false;
    };
    // The walk hands out copies of the texts; saving changes none of them.
    walk_texts(set, prefix, save);
    return document.save(text_file);
}

} // namespace tavok::lumo::quests
