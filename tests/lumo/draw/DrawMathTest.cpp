/*
 * Checks the small calculations behind drawing: seeded random numbers, fitting one size into
 * another, clamping, splitting paths and growing bounds. The random tests seed the shared
 * generator first wherever they expect an exact value, because each draw moves the sequence on.
 */
#include "lumo/draw/DrawMath.h"

#include "lumo/draw/EngineRandom.h"
#include "lumo/draw/FloatBounds.h"
#include "lumo/draw/PathParts.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <set>

namespace tavok::lumo
{
namespace
{

TEST(EngineRandom, FollowsItsSeededSequence)
{
    seed_random(1);
    // The first draw after seeding with 1 is 41, scaled to the range by a step of 1/65535.
    EXPECT_FLOAT_EQ(random_float(0, 1), static_cast<float>(41 * static_cast<double>(1.0f / 65535.0f)));
    seed_random(7);
    for (int i = 0; i < 1000; ++i)
    {
        const float value = random_float(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        ASSERT_EQ(random_int(5, 5), 5);
        const int in_range = random_int(3, 6);
        ASSERT_GE(in_range, 3);
        ASSERT_LE(in_range, 6);
    }
    // The whole unsigned range has no modulus to divide by.
    random_int(0, 0xFFFFFFFFu);
}

TEST(EngineRandom, BetweenTakesOneOfAHundredAndOneSteps)
{
    EXPECT_EQ(random_between(3, 3), 3);
    // With the limits reversed the first argument comes back unchanged.
    EXPECT_EQ(random_between(5, 1), 5);
    tavok::srand(1);
    // The first draw is 41, so 41 % 101 / 100 of the way.
    EXPECT_FLOAT_EQ(random_between(0, 10), 4.1f);
}

TEST(DrawMath, FitInsideScalesAndCentres)
{
    math::Dimensions2<int> content(20, 20);
    // The smaller ratio wins: 100 / 20 = 5, 50 / 20 = 2.5, so the content becomes 50 x 50 in place
    // and (100 - 50) / 2 = 25 is left at each side.
    EXPECT_EQ(fit_inside({100, 50}, content), math::Vector2<int>(25, 0));
    EXPECT_EQ(content, math::Dimensions2<int>(50, 50));

    math::Dimensions2<int> tall(10, 40);
    EXPECT_EQ(fit_inside({100, 100}, tall), math::Vector2<int>(37, 0));
    EXPECT_EQ(tall, math::Dimensions2<int>(25, 100));

    // An empty size has no ratio to scale by; it stays empty and lands at the centre.
    math::Dimensions2<int> none(0, 0);
    EXPECT_EQ(fit_inside({10, 10}, none), math::Vector2<int>(5, 5));
}

TEST(DrawMath, SmallHelpers)
{
    EXPECT_EQ(white_with_alpha(2).GetAlpha(), 255);
    // 0.5 * 255 is 127.5, which is rounded up.
    EXPECT_EQ(white_with_alpha(0.5f).GetAlpha(), 128);
    EXPECT_EQ(white_with_alpha(-1).GetAlpha(), 0);
    float v = 7;
    clamp_float(v, 0, 5);
    EXPECT_EQ(v, 5);
    v = -1;
    clamp_float(v, 0, 5);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(min_of(2, 1), 1);
}

TEST(PathParts, SplitAtEitherSeparator)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* stem;
    };
    // Backslashes come back as slashes, a dot in a folder name starts no extension, and the stem
    // is cut at the last dot only.
    const Case cases[] = {
        {"data/sounds/click.ogg", "data/sounds/", "click.ogg", "click"},
        {"data\\a.b/c", "data\\a.b/", "c", "c"},
        {"name", "", "name", "name"},
        {"x/archive.tar.gz", "x/", "archive.tar.gz", "archive.tar"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
        EXPECT_EQ(file_name_of(c.path), c.name) << c.path;
        EXPECT_EQ(stem_of(c.path), c.stem) << c.path;
    }
}

TEST(FloatBounds, GrowsFromTheFirstPointAndTestsStrictly)
{
    FloatBounds a;
    EXPECT_TRUE(a.empty());
    a.add_point(5, 5);
    a.add_point(0, 10);
    EXPECT_FALSE(a.empty());
    // The left and top edges count as inside, the right edge does not.
    EXPECT_TRUE(a.contains(0, 5));
    EXPECT_FALSE(a.contains(5, 5));

    // This box shares only the edge x = 5 with the first, which is no overlap; stretching it to
    // 4.5 makes one.
    FloatBounds touching;
    touching.add_point(5, 5);
    touching.add_point(8, 10);
    EXPECT_FALSE(a.overlaps(touching));
    touching.add_point(4.5f, 5);
    EXPECT_TRUE(a.overlaps(touching));
}

} // namespace
} // namespace tavok::lumo
