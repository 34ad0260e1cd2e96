#pragma once

#include <string>

namespace tavok::lumo::quests
{
class QuestSet;
}

namespace tavok::sunvale
{

// The town's quest texts from the language file, under "root/quests/" + town; a missing file
// leaves the texts of the quest file.
void load_town_quests(lumo::quests::QuestSet& quests, const std::string& town);

} // namespace tavok::sunvale
