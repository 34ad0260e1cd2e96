/*
 * Lays a town's language texts over its quest set; the path prefix picks out that town's entries.
 */
#include "sunvale/quests/LoadTownQuests.h"

#include "lumo/quests/QuestTexts.h"
#include "lumo/skin/SkinGlobals.h"

namespace tavok::sunvale
{

void load_town_quests(lumo::quests::QuestSet& quests, const std::string& town)
{
    lumo::quests::load_quest_texts(lumo::language_file_name(), "root/quests/" + town, quests);
}

} // namespace tavok::sunvale
