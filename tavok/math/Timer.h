#pragma once

#include <cstdint>

namespace tavok
{

// A tick timer: a start tick count and a duration in ticks of the high-resolution counter.
class Timer
{
public:
    uint64_t start() const { return start_; }
    uint64_t duration() const { return duration_; }

    // Stores the duration and moves the start back so that the whole duration has already elapsed.
    void expire_now(uint64_t duration);

private:
    uint64_t start_ = 0;
    uint64_t duration_ = 0;
};

} // namespace tavok
