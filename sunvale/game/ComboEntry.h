#pragma once

#include <cstdint>

namespace tavok::sunvale
{

// One step of the combo table: the consecutive hits it needs and the damage multiplier it gives.
struct ComboEntry
{
    int32_t hits = 0;
    float damage = 1.0f;
};

} // namespace tavok::sunvale
