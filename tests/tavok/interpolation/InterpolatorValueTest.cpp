/*
 * Evaluates the linear, discrete and cubic interpolators at chosen times and compares the results
 * with values worked out by hand. Times outside the keys give the value of the nearest end key,
 * and an interpolator without keys gives a default value. Linear and discrete ones are filled
 * through with_keys, whose braces hold the value first and then the time. The cubic one takes its
 * keys through add_key and computes its tangents on evaluation, so value() has to run before a
 * test looks at them.
 */
#include "tavok/interpolation/CubicInterpolator.h"
#include "tavok/interpolation/DiscreteInterpolator.h"
#include "tavok/interpolation/LinearInterpolator.h"
#include "tavok/interpolation/TestHelpers.h"
#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector2.h"
#include "tavok/math/Vector3.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

using namespace tavok::g;
using tavok::math::Quaternion;
using tavok::math::Vector2;
using tavok::math::Vector3;

using interpolator_test::with_keys;

TEST(LinearInterpolator, FloatValuesAroundAndBetweenKeys)
{
    // Value 20 at time 2 and value 10 at time 0, inserted in reverse. At 1.5 the fraction is 0.75,
    // which gives 10 + 0.75 * 10 = 17.5.
    const auto interpolator = with_keys<LinearInterpolator<LinearKey<float>>>({{20, 2}, {10, 0}});
    const struct
    {
        float time, value;
    } cases[] = {{-1, 10}, {0, 10}, {1, 15}, {1.5f, 17.5f}, {2, 20}, {5, 20}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(interpolator.value(c.time), c.value) << "at " << c.time;
}

TEST(LinearInterpolator, KeyAtAnExistingTimeIsDropped)
{
    auto interpolator = with_keys<LinearInterpolator<LinearKey<float>>>({{10, 0}, {20, 2}});
    // Time 2 is taken, so neither the count nor the value 20 stored there may change.
    interpolator.insert({99, 2});
    EXPECT_EQ(interpolator.keys().size(), 2u);
    EXPECT_FLOAT_EQ(interpolator.value(2), 20);
}

TEST(LinearInterpolator, VectorsBlendPerComponent)
{
    const auto interpolator =
        with_keys<LinearInterpolator<LinearKey<Vector3<float>>>>({{{0, 10, -4}, 1}, {{4, 20, 4}, 3}});
    // The fraction is (2 - 1) / (3 - 1) = 0.5, so x is (0 + 4) / 2 = 2, y is 15 and z is 0.
    EXPECT_EQ(interpolator.value(2), (Vector3<float>(2, 15, 0)));
    EXPECT_EQ(interpolator.value(0), (Vector3<float>(0, 10, -4)));
}

TEST(LinearInterpolator, RotationsTakeTheShorterArc)
{
    const Quaternion<float> q(0, 0, std::sin(0.3f), std::cos(0.3f));
    // Blending q and -q component by component would give zero at the middle, which is no
    // rotation. One sign has to be turned first, and then every step between them is q itself.
    const auto same = with_keys<LinearInterpolator<LinearKey<Quaternion<float>>>>({{q, 0}, {-q, 1}});
    const Quaternion<float> mid = same.value(0.5f);
    EXPECT_FLOAT_EQ(mid.z(), q.z()) << "q and -q are one rotation";
    EXPECT_FLOAT_EQ(mid.w(), q.w());

    // A quarter turn about z split in half: an eighth turn.
    const Quaternion<float> identity;
    // A quaternion holds half the angle: a quarter turn of 90 degrees uses the sine and cosine of
    // 45, the eighth turn below those of 22.5.
    const Quaternion<float> quarter(0, 0, std::sin(0.25f * float(M_PI)), std::cos(0.25f * float(M_PI)));
    const auto turn =
        with_keys<LinearInterpolator<LinearKey<Quaternion<float>>>>({{identity, 0}, {quarter, 2}});
    const Quaternion<float> eighth = turn.value(1);
    EXPECT_NEAR(eighth.z(), std::sin(0.125f * float(M_PI)), 1e-6f);
    EXPECT_NEAR(eighth.w(), std::cos(0.125f * float(M_PI)), 1e-6f);
}

TEST(LinearInterpolator, IntegerValuesStayInTheRangeOfInt)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // The last case shows the precision needed: the range of about 4.29e9 times 1e-9 is 4.29, and
    // most - 4.29 truncates to most - 5. A float could not tell these neighbouring integers apart.
    const struct
    {
        int a, b;
        float time;
        int value;
    } cases[] = {
        {10, 20, 0.5f, 15},
        {-7, 8, 0.5f, 0},                  // truncated toward zero
        {least, most, 0.5f, 0},            // the difference does not fit in an int
        {most - 1, most, 0.99f, most - 1}, // in float, a step above the largest int
        {most, least, 1e-9f, most - 5},
    };
    for (const auto& c : cases)
    {
        // Keys at times 0 and 1 make the time asked for equal to the fraction.
        const auto interpolator = with_keys<LinearInterpolator<LinearKey<int>>>({{c.a, 0}, {c.b, 1}});
        EXPECT_EQ(interpolator.value(c.time), c.value) << c.a << " to " << c.b << " at " << c.time;
    }
    // Keys at times so far apart that the fraction is no number keep the earlier value.
    const float huge = std::numeric_limits<float>::infinity();
    // Infinity divided by infinity gives NaN, and converting NaN to int is undefined in C++, so it
    // must be caught before the conversion.
    const auto endless = with_keys<LinearInterpolator<LinearKey<int>>>({{3, -huge}, {9, huge}});
    EXPECT_EQ(endless.value(0), 3);
}

TEST(LinearInterpolator, KeysAroundATime)
{
    const auto interpolator = with_keys<LinearInterpolator<LinearKey<int>>>({{7, 0}, {8, 1}, {9, 3}});
    // Before the first key, that key is returned as the earlier one with nothing after it. From
    // the last key on there is no later key either. A time exactly on a key counts as past it, so
    // 1 gives 8 and 9.
    const struct
    {
        float time;
        int before;
        int after; // -1: none
    } cases[] = {{-1, 7, -1}, {0, 7, 8}, {0.5f, 7, 8}, {1, 8, 9}, {2.9f, 8, 9}, {3, 9, -1}, {10, 9, -1}};
    for (const auto& c : cases)
    {
        // The pointers lead to keys held by the interpolator, which therefore has to outlive them.
        // The earlier one is null only if there are no keys.
        const auto [before, after] = interpolator.keys_around(c.time);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->value, c.before) << "at " << c.time;
        EXPECT_EQ(after == nullptr ? -1 : after->value, c.after) << "at " << c.time;
    }
}

TEST(DiscreteInterpolator, ValueOfTheLastKeyReached)
{
    // A key takes effect exactly at its time: 2.9 still gives 2, and 3 gives 3. Times before the
    // first key use its value.
    const auto interpolator = with_keys<DiscreteInterpolator<DiscreteKey<float>>>({{1, 0}, {2, 1}, {3, 3}});
    const struct
    {
        float time, value;
    } cases[] = {{-1, 1}, {0.5f, 1}, {1, 2}, {2.9f, 2}, {3, 3}, {100, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(interpolator.value(c.time), c.value) << "at " << c.time;
}

TEST(Interpolators, WithoutKeysGiveTheDefaultValue)
{
    EXPECT_EQ(LinearInterpolator<LinearKey<float>>().value(1), 0.0f);
    EXPECT_EQ(DiscreteInterpolator<DiscreteKey<Vector3<float>>>().value(1), Vector3<float>());
    // With no key to point at, the earlier pointer is null, so callers must test it before use.
    EXPECT_EQ(LinearInterpolator<LinearKey<int>>().keys_around(1).first, nullptr);
    EXPECT_EQ(CubicInterpolator<Vector2<float>>().value(1), Vector2<float>());
}

TEST(CubicInterpolator, FlatEndsMeetTheMidpointHalfway)
{
    CubicInterpolator<Vector2<float>> curve;
    curve.add_key({10, 20}, 2);
    curve.add_key({0, 0}, 0); // out of order: sorted before the first evaluation
    curve.set_start_tangent({0, 0});
    curve.set_end_tangent({0, 0});
    // With flat ends the blend is 3s² - 2s³. Time 0.5 of 2 is s = 0.25, so the weight is 0.1875 -
    // 0.03125 = 0.15625 and the point (1.5625, 3.125).
    const struct
    {
        float time;
        Vector2<float> point;
    } cases[] = {{-1, {0, 0}},  {0, {0, 0}},  {1, {5, 10}}, {0.5f, {1.5625f, 3.125f}},
                 {2, {10, 20}}, {3, {10, 20}}};
    for (const auto& c : cases)
    {
        const Vector2<float> p = curve.value(c.time);
        EXPECT_FLOAT_EQ(p.x(), c.point.x()) << "at " << c.time;
        EXPECT_FLOAT_EQ(p.y(), c.point.y()) << "at " << c.time;
    }
}

TEST(CubicInterpolator, MiddleTangentIsHalfTheOuterChord)
{
    CubicInterpolator<Vector2<float>> curve;
    curve.add_key({0, 0}, 0);
    curve.add_key({4, 2}, 1);
    curve.add_key({6, 10}, 2);
    // Without given end tangents the ends follow their chords; the curve passes every key.
    EXPECT_EQ(curve.value(1), (Vector2<float>(4, 2)));
    // Looked at only after the call of value() above, which fills in the tangents.
    const auto& keys = curve.keys();
    // ((6, 10) - (0, 0)) / 2 = (3, 5). Both sides of the key share it, so the curve has no corner
    // there. The ends use their own chords, (4, 2) and (6, 10) - (4, 2) = (2, 8).
    EXPECT_EQ(keys[1].out_tangent, (Vector2<float>(3, 5)));
    EXPECT_EQ(keys[1].in_tangent, (Vector2<float>(3, 5)));
    EXPECT_EQ(keys[0].out_tangent, (Vector2<float>(4, 2)));
    EXPECT_EQ(keys[2].in_tangent, (Vector2<float>(2, 8)));

    // Hermite between key 1 and key 2 at s = 0.5: (p1 + p2) / 2 + (m1 - m2) / 8.
    const Vector2<float> p = curve.value(1.5f);
    // The midpoint of (4, 2) and (6, 10) is (5, 6). The tangents shift it to (5.125, 5.625).
    EXPECT_FLOAT_EQ(p.x(), 5 + (3 - 2) / 8.0f);
    EXPECT_FLOAT_EQ(p.y(), 6 + (5 - 8) / 8.0f);

    curve.add_key({6, 10}, 3);
    EXPECT_EQ(curve.value(3), (Vector2<float>(6, 10))) << "a new key rebuilds the curve";
}

} // namespace
