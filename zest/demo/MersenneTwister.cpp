/*
 * Generates the framework's random numbers: Seed fills the state, Twist renews all 624 words at
 * once, and Next hands them out one by one, scrambled. A replay gets equal numbers only if it also
 * draws them in the same order.
 */
#include "zest/demo/MersenneTwister.h"

namespace Zest
{

void MersenneTwister::Seed(uint32_t seed)
{
    state_[0] = seed == 0 ? kDefaultSeed : seed;
    for (uint32_t i = 1; i < state_.size(); ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    // An index past the end makes the first Next twist before it draws.
    index_ = static_cast<int>(state_.size());
}

void MersenneTwister::Twist()
{
    constexpr int n = 624;
    constexpr int m = 397;
    for (int i = 0; i < n; ++i)
    {
        // The words are replaced in place, so later steps read some that are already renewed.
        const uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % n] & 0x7FFFFFFFu);
        state_[i] = state_[(i + m) % n] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    index_ = 0;
}

uint32_t MersenneTwister::Next()
{
    if (index_ >= static_cast<int>(state_.size()))
        Twist();
    uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

MersenneTwister& GlobalRandom()
{
    static MersenneTwister generator;
    return generator;
}

void SeedRandom(uint32_t seed)
{
    GlobalRandom().Seed(seed);
}

} // namespace Zest
