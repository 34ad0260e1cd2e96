#pragma once

#include <cstdint>
#include <string>

namespace tavok::sunvale
{

// The difficulty of a game; its name is a property key, a game mark and part of score keys.
enum Difficult : int32_t
{
    casual = 0,
    hardcore = 1,
};

// "casual", "hardcore", or "unknown" for any other value.
const char* difficult_name(int difficulty);

// The high-score key of a game mode at a difficulty: "adventure" and casual give "adventure_casual".
std::string make_score_key(const std::string& game_name, int difficulty);

} // namespace tavok::sunvale
