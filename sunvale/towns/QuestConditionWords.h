#pragma once

#include <string>
#include <vector>

namespace tavok::lumo::quests
{
class QuestWordTable;
}

namespace tavok::sunvale
{

class QuestManager;

// Registers the game's 9 quest condition words, each testing for the manager's town.
void add_condition_words(QuestManager& manager, lumo::quests::QuestWordTable& table);
// The words' names, in registration order: the data checks count them in the bundled quests.
std::vector<std::string> condition_word_names();

} // namespace tavok::sunvale
