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

// Registers the game's 55 quest action words, each acting for the manager's town.
void add_action_words(QuestManager& manager, lumo::quests::QuestWordTable& table);
// The words' names, in registration order: the data checks count them in the bundled quests.
std::vector<std::string> action_word_names();

} // namespace tavok::sunvale
