#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tavok::sunvale
{

// One row of the level-up panel: a skill, the levels taken and what the next level gives.
struct SkillInfo
{
    std::string name;
    int32_t level = 0;
    int32_t display_level = 0;
    // Factor name -> amount of the next level; empty when the skill is complete.
    std::map<std::string, float> next_effects;
    float fraction_reached = 0.0f;
    float fraction_next = 0.0f;
};

} // namespace tavok::sunvale
