/*
 * Checks the numeric helpers on vectors and rectangles: the approximate inverse square root, 2D
 * angles and rotation, the transform of a four-component row vector, and rectangle intersection.
 */
#include "tavok/math/FastInverseSqrt.h"
#include "tavok/math/Matrix4.h"
#include "tavok/math/Rect.h"
#include "tavok/math/Vector2.h"
#include "tavok/math/Vector4.h"

#include <gtest/gtest.h>
#include <numbers>

namespace tavok::math
{
namespace
{

TEST(FastInverseSqrt, TakesOneRefinementStep)
{
    // The true value is 0.5. The narrow tolerance around 0.49920 pins the error left by a single
    // Newton step, so a second step or an exact square root would fail.
    EXPECT_NEAR(fast_inverse_sqrt(4), 0.49920f, 0.00002f);
    EXPECT_NEAR(fast_inverse_sqrt(100), 0.1f, 0.0005f);
}

TEST(Vector2Angles, AngleAndRotation)
{
    EXPECT_FLOAT_EQ(Vector2<float>(0, 2).angle(), std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(Vector2<float>(3, 0).angle(Vector2<float>(0, 5)), std::numbers::pi_v<float> / 2, 1e-3f);
    Vector2<float> v(1, 0);
    v.rotate(std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(v.x(), 0, 1e-6f);
    EXPECT_NEAR(v.y(), 1, 1e-6f);
}

TEST(Vector4Transform, MultipliesTheRowVector)
{
    Matrix4<float> m(identity);
    m.translate({10, 20, 30});
    Vector4 p;
    p.set(1, 2, 3, 1);
    p.transform(m);
    // The w of 1 picks up the translation row once: 1 + 10, 2 + 20, 3 + 30.
    EXPECT_EQ(p, Vector4(11, 22, 33, 1));
}

TEST(RectIntersection, OverlapOrEmpty)
{
    struct Case
    {
        Rect<int> a, b, result;
        bool empty;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 2, 20, 8}, {5, 2, 10, 8}, false},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, true},
        {{0, 0, 4, 4}, {6, 6, 9, 9}, {6, 6, 6, 6}, true},
    };
    // The result starts at the larger left and top. When the smaller right or bottom falls short
    // of that, it is raised to meet it: for 0..4 and 6..9 both edges become 6, giving an empty
    // rectangle rather than an inverted one.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.intersection(c.b), c.result);
        EXPECT_EQ(c.a.intersection(c.b).is_empty(), c.empty);
    }
}

} // namespace
} // namespace tavok::math
