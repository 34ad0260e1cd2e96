#pragma once

#include <string>

namespace tavok::sunvale
{

struct ScoreEntry;
class ScoreTable;

// The table of the name ("adventure_casual" ...), loaded on its first request and kept until the
// program ends. Nothing is written at exit: every change is written when it is made.
ScoreTable& score_table(const std::string& name);
// Forgets every table, so that the next request reads its file again.
void clear_score_tables();

// A won game's result, entered into the table of its game and difficulty; returns its row there,
// or -1 when it did not make the table. The caller opens the high-scores screen with both.
int enter_score(const std::string& game_name, int difficulty, const ScoreEntry& result);

} // namespace tavok::sunvale
