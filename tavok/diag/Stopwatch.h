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

private:
    uint64_t start_ = 0;
};

} // namespace tavok
