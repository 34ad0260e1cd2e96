/*
 * Checks the small value types (vectors, points, sizes, rectangles), clamp and the timer with
 * inputs whose results can be worked out by hand. The timer tests install a local FakeClock as the
 * process-wide clock, move it by hand and take it out again at the end, so no test depends on real
 * time.
 */
#include "platform/system/Clock.h"
#include "tavok/math/Clamp.h"
#include "tavok/math/Rect.h"
#include "tavok/math/Timer.h"
#include "tavok/math/Vector2.h"
#include "tavok/math/Vector3.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{
using namespace tavok::math;

// These sizes hold only while the types are bare components, with no padding, extra members or
// virtual functions.
static_assert(sizeof(Point2f) == 8 && sizeof(Vector2i) == 8 && sizeof(Dimensions2f) == 8);
static_assert(sizeof(Vector3f) == 12 && sizeof(Recti) == 16);

TEST(Vector2, Arithmetic)
{
    Vector2f v(3, 4);
    EXPECT_EQ(v.length(), 5.0f);
    v.scale(2, 0.5f);
    EXPECT_EQ(v, Vector2f(6, 2));
    // From (6, 2) the sum gives (7, 3) and the difference (7, 1).
    v += Vector2f(1, 1);
    v -= Vector2f(0, 2);
    EXPECT_EQ(v, Vector2f(7, 1));
    EXPECT_EQ(v.scaled(2), Vector2f(14, 2));
    EXPECT_EQ(v, Vector2f(7, 1)) << "scaled leaves the receiver alone";

    const Vector2i a(5, -3);
    EXPECT_EQ(a - Vector2i(7, 2), Vector2i(-2, -5));
    EXPECT_EQ(a, Vector2i(5, -3));
    EXPECT_EQ(Vector2i(3, 4).length(), 5);
    EXPECT_EQ(Vector2i(1, 1).length(), 1) << "an int vector's length is truncated";
}

TEST(Point2, MovesBySizesAndDifferences)
{
    EXPECT_EQ(Point2i(2, 3) + Dimensions2i(10, 20), Point2i(12, 23));
    EXPECT_EQ(Point2i(2, 3) - Point2i(5, 1), Point2i(-3, 2));
    EXPECT_EQ(Dimensions2i(4, 4) - Dimensions2i(1, 2), Dimensions2i(3, 2));
}

TEST(Vector3, LerpAndLength)
{
    // A quarter of the way: 0 + 1, 10 + 2.5 and -2 + 1. These values are exact in binary, so
    // equality is fair.
    const Vector3f v = Vector3f::lerp(Vector3f(0, 10, -2), Vector3f(4, 20, 2), 0.25f);
    EXPECT_EQ(v, Vector3f(1, 12.5f, -1));
    EXPECT_EQ(Vector3f(2, 3, 6).length(), 7.0f);
    Vector3f w;
    w.from_vector(v);
    EXPECT_EQ(w, v);
}

TEST(Rect, IncludeGrowsOnlyOutward)
{
    Rectf r;
    r.set(0, 0, 10, 10);
    r.include(2, 2, 8, 8);
    EXPECT_EQ(r, Rectf(0, 0, 10, 10));
    // Only the left edge (-1 < 0) and the bottom edge (12 > 10) move. The top stays at 0 and the
    // right at 10, because 3 and 4 lie inside.
    r.include(-1, 3, 4, 12);
    EXPECT_EQ(r, Rectf(-1, 0, 10, 12));

    const Recti i(2, 3, 12, 8);
    EXPECT_EQ(i.size(), Dimensions2i(10, 5));
}

TEST(Clamp, Cases)
{
    struct Case
    {
        int v, low, high, want;
    } cases[] = {
        {5, 0, 10, 5}, {-3, 0, 10, 0}, {11, 0, 10, 10}, {-5, 4, 2, 4}, {3, 4, 2, 4}, {INT_MIN, 0, 1, 0},
    };
    // With crossed limits such as low 4 and high 2, low wins for both -5 and 3. INT_MIN rules out
    // comparing by subtraction, since INT_MIN - 1 overflows.
    for (const Case& c : cases)
    {
        int v = c.v;
        clamp(v, c.low, c.high);
        EXPECT_EQ(v, c.want) << c.v << " in [" << c.low << ", " << c.high << "]";
    }
}

TEST(Timer, ExpireNowMarksTheWholeDurationElapsed)
{
    platform::FakeClock clock;
    platform::set_clock(&clock);
    clock.advance_us(5000);
    tavok::Timer t;
    // The start is put back by the duration: 5000 - 2000 = 3000.
    t.expire_now(2000);
    EXPECT_EQ(t.start(), 3000u);
    EXPECT_EQ(t.duration(), 2000u);
    // 5000 - 9000 would wrap round in the unsigned counter, so the start stops at 0 while the
    // duration is kept in full.
    t.expire_now(9000);
    EXPECT_EQ(t.start(), 0u) << "a duration beyond the counter leaves start at 0";
    EXPECT_EQ(t.duration(), 9000u);
    // The clock is a local of this test, so it must not stay installed after the test returns.
    platform::set_clock(nullptr);
}

TEST(Timer, PauseFreezesTheElapsedTimeAndResumeGoesOnFromIt)
{
    platform::FakeClock clock(1000);
    platform::set_clock(&clock);
    tavok::Timer t;
    // A duration of 0 puts the start at the present moment, so elapsed time counts from 0.
    t.expire_now(0);
    clock.advance_ms(30);
    t.pause();
    // A second pause must not disturb the frozen 30 ms, and the 500 ms that follow are not
    // counted.
    t.pause();
    clock.advance_ms(500);
    EXPECT_TRUE(t.is_paused());
    EXPECT_EQ(t.elapsed_ms(), 30u);
    t.resume();
    clock.advance_ms(5);
    EXPECT_EQ(t.elapsed_ms(), 35u);
    EXPECT_EQ(t.elapsed(), 35000u) << "ticks of the microsecond counter";

    t.pause();
    // The frozen 30 + 5 ms are discarded, yet the timer stays paused, so the next 7 ms do not
    // count. Only the 7 ms after resume do.
    t.expire_now(0);
    clock.advance_ms(7);
    EXPECT_EQ(t.elapsed(), 0u) << "a restart while paused stays paused at 0";
    t.resume();
    clock.advance_ms(7);
    EXPECT_EQ(t.elapsed_ms(), 7u);
    platform::set_clock(nullptr);
}

} // namespace
