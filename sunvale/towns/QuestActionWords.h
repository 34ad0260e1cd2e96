#pragma once

namespace tavok::lumo::quests
{
class QuestWordTable;
}

namespace tavok::sunvale
{

class QuestManager;

// Registers the game's 55 quest action words, each acting for the manager's town.
void add_action_words(QuestManager& manager, lumo::quests::QuestWordTable& table);

} // namespace tavok::sunvale
