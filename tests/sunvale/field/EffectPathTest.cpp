/*
 * Checks the curve an effect follows: where it is at a given time, how it eases at its ends and
 * how it is drawn. The tests set the values first and then call rebuild, before they ask for a
 * position or draw.
 */
#include "sunvale/field/EffectPath.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using V = math::Vector2<float>;

TEST(EffectPath, BendsThroughTheShiftedMiddleAndRestsAtBothEnds)
{
    EffectPath path;
    path.set_start({0, 100});
    path.set_end({100, 100});
    path.set_time(2);
    path.set_k(30);
    path.rebuild();
    EXPECT_EQ(path.position_at(0), V(0, 100));
    // The middle between the ends, (50, 100), is moved by k to the right and up: (50 + 30, 100 -
    // 30).
    EXPECT_EQ(path.position_at(1), V(80, 70));
    EXPECT_EQ(path.position_at(2), V(100, 100));
    // A time past the end stays on the end point.
    EXPECT_EQ(path.position_at(5), V(100, 100));
    // At rest at the ends: the first and last hundredth move far less than one in the middle.
    const float middle = (path.position_at(1.01f) - path.position_at(1.0f)).length();
    EXPECT_LT((path.position_at(0.01f) - path.position_at(0)).length(), middle / 10);
    EXPECT_LT((path.position_at(2) - path.position_at(1.99f)).length(), middle / 10);
}

TEST(EffectPath, DefaultsAndDrawingTheCurve)
{
    EffectPath path;
    path.rebuild();
    EXPECT_EQ(path.position_at(0), V(200, 200));
    // The middle of (200, 200) and (800, 600) is (500, 400), again moved by 30 each way.
    EXPECT_EQ(path.position_at(5), V(530, 370));
    EXPECT_EQ(path.position_at(10), V(800, 600));

    EffectPath small;
    small.set_start({10, 10});
    small.set_end({50, 10});
    small.set_time(1);
    // Without a shift the line is straight along y 10, so row 10 is painted at x 30 and row 5 is
    // not.
    small.set_k(0);
    small.rebuild();
    Zest::MemoryImage frame;
    frame.Create(60, 20);
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    graphics.SetColor(Zest::Color(255, 255, 255));
    small.draw(&graphics);
    EXPECT_NE(frame.GetBits()[10 * 60 + 30], 0u);
    EXPECT_EQ(frame.GetBits()[5 * 60 + 30], 0u);
}

} // namespace
} // namespace tavok::sunvale
