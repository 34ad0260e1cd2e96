/*
 * Turns a difficulty number into its name and builds score keys from that name, so renaming one
 * changes the keys too.
 */
#include "sunvale/game/Difficult.h"

namespace tavok::sunvale
{

const char* difficult_name(int difficulty)
{
    switch (difficulty)
    {
    case casual:
        return "casual";
    case hardcore:
        return "hardcore";
    default:
        return "unknown";
    }
}

std::string make_score_key(const std::string& game_name, int difficulty)
{
    return game_name + "_" + difficult_name(difficulty);
}

} // namespace tavok::sunvale
