#pragma once

#include <cstdint>

namespace synth
{

// The project's generator formula with a state of its own: the tools draw their noise and
// melodies from it, so a seed in a recipe gives the same data on every machine.
class SeededRandom
{
public:
    explicit SeededRandom(uint32_t seed) : state_(seed) {}

    // 0..32767
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // 0..count-1; count must be positive.
    int Below(int count) { return Next() % count; }

private:
    uint32_t state_;
};

} // namespace synth
