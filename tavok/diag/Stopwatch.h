#pragma once

#include "tavok/diag/Clock.h"

#include <cstdint>

namespace tavok
{

// Measures an interval in clock ticks (see clock_frequency).
class Stopwatch
{
public:
    void start() { start_ = clock_now(); }
    uint64_t elapsed() const { return clock_now() - start_; }
    // The same with a clock reading the caller already took, so that one reading can end one
    // interval and start the next.
    void start_at(uint64_t now) { start_ = now; }
    uint64_t elapsed_at(uint64_t now) const { return now - start_; }

private:
    uint64_t start_ = 0;
};

} // namespace tavok
