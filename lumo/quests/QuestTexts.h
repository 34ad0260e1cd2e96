#pragma once

#include <string>

namespace tavok::lumo::quests
{

class QuestSet;

// The visible texts of a set from a language file, under prefix ("root/quests/" + town):
// "quests/<quest>/@header", ".../sub_quests/<step>/@header", ".../dialog/phrase_<n>/@text",
// ".../dialog/question/@text" and ".../question/answer_<m>/@text", a nested dialog's entries
// under its answer's path. Texts the file lacks stay as they are. False when the file cannot
// be loaded (nothing changes); a damaged one is also refused with std::runtime_error naming the
// file and the fault, so that no story is played with half its texts.
bool load_quest_texts(const std::string& text_file, const std::string& prefix, QuestSet& set);
// The inverse, replacing whatever the file held under the prefix; the result of the save.
bool save_quest_texts(const std::string& text_file, const std::string& prefix, const QuestSet& set);

} // namespace tavok::lumo::quests
