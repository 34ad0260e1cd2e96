/*
 * Derives every system time from one monotonic nanosecond count, and lets an atomic pointer
 * replace the clock process-wide.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <time.h>

namespace platform
{
namespace
{
int64_t monotonic_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::atomic<const Clock*> g_installed{nullptr};
} // namespace

uint32_t SystemClock::milliseconds() const
{
    // Keeps the low 32 bits, so the value returns to 0 after about 49.7 days.
    return static_cast<uint32_t>(monotonic_ns() / 1000000);
}

uint32_t SystemClock::tick_count() const
{
    return milliseconds();
}

int64_t SystemClock::counter() const
{
    return monotonic_ns();
}

int64_t SystemClock::counter_frequency() const
{
    return 1000000000;
}

const Clock& clock()
{
    static const SystemClock system;
    // Pairs with the release store in set_clock: writes made before installing are visible here.
    const Clock* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : system;
}

void set_clock(const Clock* clock)
{
    g_installed.store(clock, std::memory_order_release);
}

} // namespace platform
