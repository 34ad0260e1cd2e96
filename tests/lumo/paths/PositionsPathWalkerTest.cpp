/*
 * Checks a walker that moves along the points of a path at a speed in pixels per second. A walk
 * begins with start, forward or backward, and each update then spends its seconds along the
 * segments. Position, progress and the finished state are read in between. The paths have easy
 * lengths, so expected places follow from speed times time. The walker keeps a pointer to its
 * path, which must outlive it.
 */
#include "lumo/paths/PositionsPathWalker.h"

#include "lumo/paths/PositionsPath.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace tavok::lumo
{
namespace
{

using V = math::Vector2<float>;

// Builds a path with its points in the order given.
PositionsPath path_of(std::initializer_list<math::Point2<int>> points)
{
    PositionsPath path;
    for (const auto& p : points)
        path.push_back(p);
    return path;
}

// The positions after each of the updates.
std::vector<V> walk(PositionsPathWalker& walker, int updates, float seconds)
{
    std::vector<V> positions;
    for (int i = 0; i < updates; ++i)
    {
        walker.update(seconds);
        positions.push_back(walker.position());
    }
    return positions;
}

class WalkerTest : public ::testing::Test
{
protected:
    // Two segments of 100 pixels, so at speed 100 each takes one second and the whole path two.
    // The path is declared before the walker that points to it, so it is built first and destroyed
    // last.
    PositionsPath path = path_of({{0, 0}, {100, 0}, {100, 100}});
    PositionsPathWalker walker{&path};

    void SetUp() override { walker.set_speed(100); }
};

TEST_F(WalkerTest, WalksForwardAndEndsAfterStandingOnTheLastPoint)
{
    // A walker that was never started counts as finished.
    EXPECT_TRUE(walker.is_finished());
    walker.start(false);
    EXPECT_EQ(walker.position(), V(0, 0));
    // Each update covers 50 pixels, so the fourth lands exactly on the last point. The walk is not
    // over yet; only the next update ends it, which lets the last point be shown.
    EXPECT_EQ(walk(walker, 4, 0.5f), (std::vector<V>{{50, 0}, {100, 0}, {100, 50}, {100, 100}}));
    EXPECT_FALSE(walker.is_finished());
    EXPECT_FLOAT_EQ(walker.progress(), 1.0f);
    walker.update(0.5f);
    EXPECT_TRUE(walker.is_finished());
    EXPECT_EQ(walker.position(), V(100, 100));
    EXPECT_FLOAT_EQ(walker.progress(), 1.0f);
}

// Height grows with the time spent on the segment; the position leaves it out.
TEST_F(WalkerTest, GravityBuildsAHeightBesideThePosition)
{
    walker.set_gravity(2);
    walker.start(false);
    walker.update(0.5f);
    EXPECT_FLOAT_EQ(walker.height(), 0.5f); // speed 2 x 0.5 = 1, height 0.5 x 1
    walker.update(0.5f);
    EXPECT_FLOAT_EQ(walker.height(), 3.5f); // speed 1 + 2 x 1 = 3, height + 1 x 3
    EXPECT_EQ(walker.position(), V(100, 0));
    // Set on a started segment of 100 at 50 per second: two seconds across, so the vertical
    // speed becomes -(2 x 2 x 2 / 2) = -4, and a second on the segment takes 4 off the height.
    walker.set_speed(50);
    walker.set_gravity(0);
    // The step in height uses the time spent on the segment and not the length of the update, so
    // even an update of 0 seconds changes it: 3.5 - 4 x 1 = -0.5.
    walker.update(0.0f);
    EXPECT_FLOAT_EQ(walker.height(), -0.5f);
}

TEST_F(WalkerTest, CarriesLeftoverTimeAcrossSeveralSegments)
{
    walker.start(false);
    // One second uses up the first segment, and the 0.5 s left over goes 50 pixels into the
    // second. Progress is 1.5 of 2 seconds.
    walker.update(1.5f);
    EXPECT_EQ(walker.position(), V(100, 50));
    EXPECT_FLOAT_EQ(walker.progress(), 0.75f);
}

TEST_F(WalkerTest, WalksBackwardFromTheLastPointToTheFirst)
{
    // The same points in reverse, so the start is at (100, 100) and the end at (0, 0).
    walker.start(true);
    EXPECT_EQ(walker.position(), V(100, 100));
    EXPECT_EQ(walk(walker, 4, 0.5f), (std::vector<V>{{100, 50}, {100, 0}, {50, 0}, {0, 0}}));
    walker.update(0.5f);
    EXPECT_TRUE(walker.is_finished());
    EXPECT_EQ(walker.position(), V(0, 0));
}

TEST_F(WalkerTest, LoopingGoesBackToTheStartAndProgressPassesOne)
{
    walker.set_looping(true);
    walker.start(false);
    walk(walker, 4, 0.5f);
    // The closing stretch from (100, 100) to (0, 0) is about 141 pixels long.
    walker.update(1.0f);
    // 100 of the 141.42 pixels are walked, and on the diagonal each coordinate drops by 100 /
    // 1.414 = 70.7, to about 29.3.
    EXPECT_NEAR(walker.position().x(), 100 - 100 / 1.41421356f, 1e-3f);
    EXPECT_NEAR(walker.position().y(), 100 - 100 / 1.41421356f, 1e-3f);
    walker.update(0.5f);
    EXPECT_FALSE(walker.is_finished());
    // 41.42 pixels remained to (0, 0). The other 8.58 of this update's 50 go into the first
    // segment of the new round.
    EXPECT_NEAR(walker.position().x(), 8.5786f, 1e-3f);
    EXPECT_NEAR(walker.position().y(), 0.0f, 1e-3f);
    // 3.5 seconds have been walked, but progress still divides by the 2 seconds of the open path,
    // so a looping walk goes past 1.
    EXPECT_FLOAT_EQ(walker.progress(), 3.5f / 2.0f);

    walker.set_looping(true);
    walker.start(true);
    walker.update(2.0f);
    walker.update(0.5f);
    // Backward, two seconds reach (0, 0). The next 50 pixels lead along the diagonal towards (100,
    // 100), 35.4 on each axis.
    EXPECT_NEAR(walker.position().x(), 100 / 1.41421356f * 0.5f, 1e-3f);
    EXPECT_FALSE(walker.is_finished());
}

TEST_F(WalkerTest, FinishRestartAndStandStill)
{
    walker.start(false);
    walker.update(0.5f);
    // Finishing sets progress to 1 but leaves the position where it was, and later updates don't
    // move it.
    walker.finish();
    EXPECT_TRUE(walker.is_finished());
    EXPECT_FLOAT_EQ(walker.progress(), 1.0f);
    walker.update(0.5f);
    EXPECT_EQ(walker.position(), V(50, 0));

    // A new start clears the progress and keeps the speed.
    walker.start(false);
    EXPECT_FLOAT_EQ(walker.progress(), 0.0f);
    EXPECT_EQ(walker.speed(), 100.0f);
    // At speed 0 no distance is covered, so the walk neither moves nor ends, however much time
    // passes.
    walker.set_speed(0);
    walker.update(0.5f);
    EXPECT_EQ(walker.position(), V(0, 0));
    EXPECT_FALSE(walker.is_finished());
}

TEST_F(WalkerTest, TurningLoopingOffOnTheClosingStretchEndsTheWalk)
{
    walker.set_looping(true);
    walker.start(true);
    walker.update(0.5f);
    walker.update(0.5f);
    walker.update(1.0f);
    walker.update(0.5f); // on the stretch from (0, 0) back to (100, 100)
    walker.set_looping(false);
    // 300 pixels are far more than what is left of the stretch. With looping off the walk has to
    // end there and not begin another round.
    walker.update(3.0f);
    EXPECT_TRUE(walker.is_finished());
}

// These paths have no length at all. The first update must finish them even when looping, since a
// round that uses up no time could otherwise repeat without end. Progress must still read 0 before
// that update and 1 after it, though there is no length to divide by.
TEST(PositionsPathWalkerTest, DegeneratePaths)
{
    const struct
    {
        const char* what;
        PositionsPath path;
        bool looping;
    } cases[] = {
        {"one point", path_of({{5, 6}}), false},
        {"one point, looping", path_of({{5, 6}}), true},
        {"equal points, looping", path_of({{5, 6}, {5, 6}, {5, 6}}), true},
        {"equal points", path_of({{5, 6}, {5, 6}}), false},
    };
    for (const auto& c : cases)
    {
        // The table is const, so the walker gets a copy of its own to point to.
        PositionsPath path = c.path;
        PositionsPathWalker walker(&path);
        walker.set_looping(c.looping);
        walker.set_speed(10);
        walker.start(false);
        EXPECT_EQ(walker.position(), V(5, 6)) << c.what;
        EXPECT_FLOAT_EQ(walker.progress(), 0.0f) << c.what;
        walker.update(0.5f);
        EXPECT_TRUE(walker.is_finished()) << c.what;
        EXPECT_EQ(walker.position(), V(5, 6)) << c.what;
        EXPECT_FLOAT_EQ(walker.progress(), 1.0f) << c.what;
    }
}

// An empty path has no first or last point to stand on, so both directions refuse to start.
TEST(PositionsPathWalkerTest, StartOnAnEmptyPathThrows)
{
    PositionsPath path;
    PositionsPathWalker walker(&path);
    EXPECT_THROW(walker.start(false), std::runtime_error);
    EXPECT_THROW(walker.start(true), std::runtime_error);
}

} // namespace
} // namespace tavok::lumo
