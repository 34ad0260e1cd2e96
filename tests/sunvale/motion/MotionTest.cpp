/*
 * Checks the small helpers behind movement on the field with worked numbers. A tween glides a
 * float to its target over a time, a direction is found from two points and turned into a name,
 * and float positions become whole ones without undefined conversions.
 */
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/motion/FieldPoints.h"
#include "sunvale/motion/FloatTween.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tavok::sunvale
{
namespace
{

TEST(FloatTweenTest, GlidesLinearlyAndStopsOnTheTarget)
{
    FloatTween tween(0.0f);
    tween.start(10.0f, 2.0f);
    EXPECT_TRUE(tween.update(0.5f));
    EXPECT_FLOAT_EQ(tween.value(), 2.5f);
    // At 10 in 2 seconds, the first half second gave 2.5. This step would overshoot to 12.5 but
    // lands on 10, and it still returns true; only the step after the arrival returns false.
    EXPECT_TRUE(tween.update(2.0f));
    EXPECT_FLOAT_EQ(tween.value(), 10.0f);
    EXPECT_FALSE(tween.update(1.0f));
    EXPECT_FLOAT_EQ(tween.value(), 10.0f);
}

TEST(FloatTweenTest, AZeroDurationIsIgnoredAndFinishSnaps)
{
    FloatTween tween(4.0f);
    // With no duration there is no speed to glide at, so the call is dropped and the value stays 4
    // instead of jumping to 8.
    tween.start(8.0f, 0.0f);
    EXPECT_FALSE(tween.is_active());
    EXPECT_FALSE(tween.update(1.0f));
    EXPECT_FLOAT_EQ(tween.value(), 4.0f);

    tween.start(8.0f, 4.0f);
    tween.update(1.0f);
    tween.set_value(100.0f); // a running glide overwrites it
    tween.update(1.0f);
    // From 4 to 8 in 4 seconds is 1 a second, so two seconds give 6. The glide counts from its
    // start and elapsed time, not from the current value, which is why the 100 is lost.
    EXPECT_FLOAT_EQ(tween.value(), 6.0f);
    tween.finish();
    EXPECT_FLOAT_EQ(tween.value(), 8.0f);
    EXPECT_FALSE(tween.is_active());
}

TEST(FieldDirectionTest, DirectionBetweenPointsWithYGrowingDown)
{
    struct Case
    {
        math::Point2<int> to;
        int direction;
        const char* name;
    };
    const Case cases[] = {
        {{3, 3}, FieldDirection::none, ""},
        {{2, 3}, FieldDirection::left, "left"},
        {{4, 3}, FieldDirection::right, "right"},
        {{3, 2}, FieldDirection::up, "up"},
        {{3, 9}, FieldDirection::down, "down"},
        {{2, 2}, FieldDirection::left_up, "left_up"},
        {{4, 2}, FieldDirection::right_up, "right_up"},
        {{1, 5}, FieldDirection::left_down, "left_down"},
        {{4, 4}, FieldDirection::right_down, "right_down"},
    };
    // Only the signs of the differences matter, not their size: (3, 9) lies six below (3, 3) and
    // is still plain down.
    for (const Case& c : cases)
    {
        EXPECT_EQ(direction_between({3, 3}, c.to), c.direction) << c.to.x() << "," << c.to.y();
        EXPECT_STREQ(direction_name(c.direction), c.name);
    }
    EXPECT_TRUE(faces_left(FieldDirection::left_down));
    EXPECT_FALSE(faces_left(FieldDirection::right_up));
}

TEST(FieldPointsTest, RoundsHalfUpAndNeverConvertsOutOfRange)
{
    EXPECT_EQ(round_to_point({100.5f, 99.49f}), (math::Point2<int>{101, 99}));
    // Adding a half to -0.7 gives -0.2, which is cut toward zero to 0; rounding down would give
    // -1.
    EXPECT_EQ(round_to_point({-0.7f, 0.0f}), (math::Point2<int>{0, 0}));
    // Converting NaN or a float too large for an int is undefined in C++, so such values are
    // replaced before the cast: NaN by 0, and 1e30 by the limit of 1000000.
    EXPECT_EQ(truncate_coordinate(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(truncate_coordinate(1e30f), 1000000);
    EXPECT_FALSE(is_field_coordinate({std::numeric_limits<float>::infinity(), 0.0f}));
    EXPECT_TRUE(is_field_coordinate({800.0f, -20.0f}));
}

} // namespace
} // namespace tavok::sunvale
