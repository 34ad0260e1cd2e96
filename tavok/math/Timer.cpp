/*
 * Measures time as the current tick count minus a start; resuming moves the start so that the
 * pause does not count. The tick count and its rate are chosen by the same test, so they belong to
 * the same source.
 */
#include "tavok/math/Timer.h"

#include "platform/system/Clock.h"

namespace tavok
{

uint64_t Timer::now()
{
    const platform::Clock& clock = platform::clock();
    return clock.counter_frequency() > 0 ? static_cast<uint64_t>(clock.counter()) : clock.tick_count();
}

uint64_t Timer::frequency()
{
    const int64_t frequency = platform::clock().counter_frequency();
    return frequency > 0 ? static_cast<uint64_t>(frequency) : 1000;
}

void Timer::expire_now(uint64_t duration)
{
    const uint64_t ticks = now();
    // Unsigned ticks must not wrap below 0: with 300 ticks and a duration of 500 the start is 0.
    start_ = ticks > duration ? ticks - duration : 0;
    duration_ = duration;
    if (paused_)
        frozen_ = ticks - start_;
}

uint64_t Timer::elapsed() const
{
    return paused_ ? frozen_ : now() - start_;
}

uint64_t Timer::elapsed_ms() const
{
    // Split so that a long run does not overflow the product.
    const uint64_t ticks = elapsed();
    // With f = 10,000,000, 25,000,000 ticks give 2 * 1000 + 500 = 2500.
    const uint64_t f = frequency();
    return ticks / f * 1000 + ticks % f * 1000 / f;
}

void Timer::pause()
{
    if (paused_)
        return;
    // Read before paused_ is set, since elapsed() would then return the old frozen_.
    frozen_ = elapsed();
    paused_ = true;
}

void Timer::resume()
{
    if (!paused_)
        return;
    start_ = now() - frozen_;
    paused_ = false;
}

} // namespace tavok
