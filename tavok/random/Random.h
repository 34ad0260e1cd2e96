#pragma once

#include <cstdint>

namespace tavok
{

// The project's one random generator, with the classic 15-bit range. State starts at 1 as the C
// library's does; tests seed it.
inline constexpr int rand_max = 32767;

// state = state x 214013 + 2531011 (mod 2^32); the result is bits 16 to 30 of the new state.
int rand();
void srand(uint32_t seed);

} // namespace tavok
