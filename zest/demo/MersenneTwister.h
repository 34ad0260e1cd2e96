#pragma once

#include <array>
#include <cstdint>

namespace Zest
{

// The framework's MT19937 generator. Demos store the seed, so a replay draws the same numbers.
class MersenneTwister
{
public:
    static constexpr uint32_t kDefaultSeed = 4357;

    explicit MersenneTwister(uint32_t seed = kDefaultSeed) { Seed(seed); }

    // A seed of 0 becomes the default seed.
    void Seed(uint32_t seed);
    uint32_t Next();

private:
    void Twist();

    std::array<uint32_t, 624> state_{};
    int index_ = 624;
};

// The one generator of the framework, seeded with the default seed until SeedRandom runs.
MersenneTwister& GlobalRandom();

// Re-seeds the framework's generator.
void SeedRandom(uint32_t seed);

} // namespace Zest
