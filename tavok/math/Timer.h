#pragma once

#include <cstdint>

namespace tavok
{

// A pausable stopwatch in ticks of the high-resolution counter (milliseconds of the tick count
// where the clock has no counter): a start tick count and a duration.
class Timer
{
public:
    // The counter the timers read, and its ticks per second.
    static uint64_t now();
    static uint64_t frequency();

    uint64_t start() const { return start_; }
    uint64_t duration() const { return duration_; }

    // Stores the duration and moves the start back so that the whole duration has already
    // elapsed; 0 restarts the timer now. A paused timer stays paused at that value.
    void expire_now(uint64_t duration);

    // Ticks since the start, frozen while paused.
    uint64_t elapsed() const;
    uint64_t elapsed_ms() const;

    void pause();
    void resume();
    bool is_paused() const { return paused_; }

private:
    uint64_t start_ = 0;
    uint64_t duration_ = 0;
    uint64_t frozen_ = 0;
    bool paused_ = false;
};

} // namespace tavok
