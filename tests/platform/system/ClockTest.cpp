/*
 * Checks the system clock against itself, a fake clock that moves by hand, and the swap of the
 * process-wide clock between them.
 */
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

namespace
{

TEST(SystemClock, CounterIsMonotonicAndMillisecondsFollowIt)
{
    const platform::SystemClock clock;
    // The two counter readings enclose the millisecond one, which gives it a lower and an upper
    // bound.
    const int64_t c0 = clock.counter();
    const uint32_t m = clock.milliseconds();
    const int64_t c1 = clock.counter();
    EXPECT_LE(c0, c1);
    EXPECT_EQ(clock.counter_frequency(), 1000000000);
    // The millisecond clock is the counter scaled down, modulo 2^32.
    EXPECT_GE(m, static_cast<uint32_t>(c0 / 1000000));
    EXPECT_LE(m, static_cast<uint32_t>(c1 / 1000000));
}

TEST(FakeClock, MovesOnlyWhenTold)
{
    platform::FakeClock clock(4294967290u);
    EXPECT_EQ(clock.milliseconds(), 4294967290u);
    clock.advance_ms(10);
    EXPECT_EQ(clock.milliseconds(), 4u) << "the millisecond clock wraps at 2^32";
    clock.advance_us(1500);
    // The fake counts in microseconds: 4294967290 + 10 ms times 1000, plus 1500.
    EXPECT_EQ(clock.counter(), 4294967300LL * 1000 + 1500) << "the counter does not wrap";
}

TEST(Clock, InstalledClockReplacesSystemClock)
{
    platform::FakeClock fake(1234);
    platform::set_clock(&fake);
    EXPECT_EQ(platform::clock().milliseconds(), 1234u);
    // Has to come before the fake leaves scope, or the global clock would point to a dead object.
    platform::set_clock(nullptr);
    EXPECT_NE(&platform::clock(), &fake);
}

} // namespace
