#pragma once

namespace tavok::lumo::quests
{
class QuestWordTable;
}

namespace tavok::sunvale
{

class QuestManager;

// Registers the game's 9 quest condition words, each testing for the manager's town.
void add_condition_words(QuestManager& manager, lumo::quests::QuestWordTable& table);

} // namespace tavok::sunvale
