#include "zest/blit/LineWalk.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace
{
using Zest::blit::LineSeed;
using Points = std::vector<std::pair<int, int>>;

Points Walk(double x1, double y1, double x2, double y2, LineSeed seed)
{
    Points out;
    Zest::blit::walk_line(x1, y1, x2, y2, seed, [&](int x, int y) { out.emplace_back(x, y); });
    return out;
}

std::set<std::pair<int, int>> WalkSmooth(double x1, double y1, double x2, double y2, int width, int height)
{
    std::set<std::pair<int, int>> out;
    Zest::blit::walk_smooth_line(x1, y1, x2, y2, width, height,
                                 [&](int x, int y, uint32_t) { out.emplace(x, y); });
    return out;
}

} // namespace

TEST(LineWalkTest, SteppedLinesRunFromTheSmallerMajorEnd)
{
    const struct
    {
        const char* name;
        double x1, y1, x2, y2;
        LineSeed seed;
        Points want;
    } cases[] = {
        {"x-major", 2, 2, 6, 4, LineSeed::Minor, {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}},
        {"x-major, ends swapped", 6, 4, 2, 2, LineSeed::Minor, {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}},
        {"y-major upwards", 1, 5, 2, 1, LineSeed::None, {{2, 1}, {2, 2}, {2, 3}, {1, 4}, {1, 5}}},
        // The start's fraction 0.9 on the minor axis tips the first step.
        {"minor fraction seeds", 0, 0.9, 4, 2.9, LineSeed::Minor, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"x fraction seeds", 0, 0.9, 4, 2.9, LineSeed::X, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Walk(c.x1, c.y1, c.x2, c.y2, c.seed), c.want) << c.name;
}

// Both ends in one column with x decreasing, or in one row with y decreasing: the step is
// negative and the line must stay in its column (row), its second pixels beside it.
TEST(LineWalkTest, SmoothLineRunningBackStaysInItsColumnOrRow)
{
    const std::set<std::pair<int, int>> column = {{3, 1}, {3, 2}, {4, 2}, {3, 3},
                                                  {4, 3}, {3, 4}, {4, 4}, {3, 5}};
    EXPECT_EQ(WalkSmooth(3.7, 1.2, 3.2, 5.5, 8, 8), column);
    const std::set<std::pair<int, int>> row = {{1, 3}, {2, 3}, {2, 4}, {3, 3},
                                               {3, 4}, {4, 3}, {4, 4}, {5, 3}};
    EXPECT_EQ(WalkSmooth(1.2, 3.7, 5.5, 3.2, 8, 8), row);
}

TEST(LineWalkTest, SmoothLineLeavesOutPixelsOutsideTheImage)
{
    for (const auto& p : WalkSmooth(3.5, 0.5, 0.2, 3.9, 4, 4))
    {
        EXPECT_TRUE(p.first >= 0 && p.first < 4 && p.second >= 0 && p.second < 4)
            << p.first << "," << p.second;
    }
    // The x-major neighbour row below the last row is left out.
    const auto edge = WalkSmooth(0.5, 3.5, 3.5, 3.9, 4, 4);
    EXPECT_EQ(edge.size(), 4u);
}
