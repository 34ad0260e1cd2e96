/*
 * Holds the loaded score tables in one map shared by the whole program, filled on demand by name.
 */
#include "sunvale/scores/ScoreTables.h"

#include "sunvale/game/Difficult.h"
#include "sunvale/scores/ScoreTable.h"

#include <map>

namespace tavok::sunvale
{
namespace
{

std::map<std::string, ScoreTable>& tables()
{
    static std::map<std::string, ScoreTable> registry;
    return registry;
}

} // namespace

ScoreTable& score_table(const std::string& name)
{
    // A map does not move its elements, so a returned reference survives later additions;
    // clear_score_tables ends it.
    auto [where, added] = tables().try_emplace(name);
    if (added)
        where->second.load(name);
    return where->second;
}

void clear_score_tables()
{
    tables().clear();
}

int enter_score(const std::string& game_name, int difficulty, const ScoreEntry& result)
{
    return score_table(make_score_key(game_name, difficulty)).insert(result);
}

} // namespace tavok::sunvale
