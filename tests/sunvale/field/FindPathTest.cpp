/*
 * Checks find_path on farm grids against hand-worked paths and against a slow, literal version of
 * the same search. The literal version floods the grid from the start, labelling nodes by
 * distance, then walks back from the goal to ever lower labels. Many shortest paths can tie, so
 * the fixed neighbour order of the walk back decides which one is right, and the tests compare
 * whole paths rather than lengths. Tests block single nodes to shape the grid and call find_path
 * through a wrapper that also checks its return value against the path.
 */
#include "sunvale/field/FindPath.h"

#include "FarmMap.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <list>
#include <vector>

namespace tavok::sunvale
{
namespace
{

using Node = WayMap::NodeIndex;

using field_test::farm_map;

// A rectangle of zero size placed on the node's own position occupies that one node and leaves its
// neighbours free.
void block(WayMap& map, int column, int row)
{
    const math::Point2<int> at = map.node_position(column, row);
    map.occupy_rect(at, {0, 0});
}

// The search as the design tells it, literally: whole flood by frontier lists, then the walk back.
std::vector<Node> reference_path(const WayMap& map, Node start, Node goal)
{
    // Both ends must be free nodes of the grid, even when start and goal are the same.
    if (!map.is_free(start.column, start.row) || !map.is_free(goal.column, goal.row))
        return {};
    // Clockwise from west, with rows growing downwards. The flood gives the same labels in
    // whatever order it looks, but the walk back takes the first match, so changing this order
    // changes the expected paths.
    const int order[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    std::vector<std::vector<int>> label(map.columns(), std::vector<int>(map.rows(), 0));
    auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < map.columns() && r < map.rows(); };
    // Labels start at 1 so that 0 can mean not reached, which also covers blocked nodes.
    label[start.column][start.row] = 1;
    std::list<Node> frontier{start};
    while (!frontier.empty())
    {
        std::list<Node> next;
        for (const Node& n : frontier)
            for (const auto& d : order)
            {
                const int c = n.column + d[0], r = n.row + d[1];
                if (inside(c, r) && map.is_free(c, r) && label[c][r] == 0)
                {
                    // Labelling a node as it is queued keeps it from being queued again by another
                    // neighbour in the same round.
                    label[c][r] = label[n.column][n.row] + 1;
                    next.push_back({c, r});
                }
            }
        frontier = next;
    }
    std::vector<Node> path;
    Node at = goal;
    for (;;)
    {
        // The walk runs from goal to start, so each node goes in at the front.
        path.insert(path.begin(), at);
        if (at == start)
            return path;
        bool moved = false;
        for (const auto& d : order)
        {
            const int c = at.column + d[0], r = at.row + d[1];
            if (inside(c, r) && label[c][r] == label[at.column][at.row] - 1)
            {
                at = {c, r};
                moved = true;
                break;
            }
        }
        // An unreached goal has label 0 and no neighbour is labelled -1, so the first step already
        // fails and the path is empty.
        if (!moved)
            return {};
    }
}

std::vector<Node> search(const WayMap& map, Node start, Node goal, bool* found = nullptr)
{
    NodePath path{{7, 7}}; // a stale path must be cleared
    const bool result = find_path(path, map, start, goal);
    if (found)
        *found = result;
    EXPECT_EQ(result, !path.empty());
    return {path.begin(), path.end()};
}

// Ties are settled from the goal's side. From (30, 40) towards (32, 40), north-east (31, 39) comes
// before east (31, 40) and is equally near the start, so the path bows up a row instead of running
// straight.
TEST(FindPath, OpenFieldPathsFollowTheWalkBackOrder)
{
    const WayMap map = farm_map();
    const struct
    {
        Node start, goal;
        std::vector<Node> path;
    } cases[] = {
        {{5, 5}, {5, 5}, {{5, 5}}},
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
        // From (3, 1) west first: (2, 1), then west (1, 1), then north-west (0, 0).
        {{0, 0}, {3, 1}, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        // Walking back from (0, 3): north, then north-east, are the first neighbours one step nearer.
        {{2, 0}, {0, 3}, {{2, 0}, {1, 1}, {0, 2}, {0, 3}}},
        {{32, 40}, {30, 40}, {{32, 40}, {31, 39}, {30, 40}}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(search(map, c.start, c.goal), c.path) << c.goal.column << ", " << c.goal.row;
        // The literal search must give the same answer, so the hand-worked paths check it as well.
        EXPECT_EQ(search(map, c.start, c.goal), reference_path(map, c.start, c.goal));
    }
}

TEST(FindPath, BlockedOrUnreachableEndsGiveNoPath)
{
    WayMap map = farm_map();
    block(map, 10, 10);
    bool found = true;
    EXPECT_TRUE(search(map, {0, 0}, {10, 10}, &found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(search(map, {10, 10}, {0, 0}, &found).empty());
    EXPECT_TRUE(search(map, {0, 0}, {33, 0}, &found).empty()) << "outside the grid";

    // A closed ring around (20, 20).
    for (int c = 18; c <= 22; ++c)
        for (int r = 18; r <= 22; ++r)
            if (c == 18 || c == 22 || r == 18 || r == 22)
                block(map, c, r);
    // The ring needs its corners: with (18, 18) free, a diagonal step from (19, 19) would leave
    // it.
    EXPECT_TRUE(search(map, {0, 0}, {20, 20}, &found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(search(map, {20, 20}, {0, 0}, &found).empty());
    EXPECT_FALSE(search(map, {20, 20}, {21, 21}).empty()) << "inside the ring";

    // Never initialised, so it has no nodes, and even a search from a node to itself finds
    // nothing.
    WayMap empty;
    EXPECT_TRUE(search(empty, {0, 0}, {0, 0}, &found).empty());
}

TEST(FindPath, DiagonalStepsSlipBetweenBlockedNodes)
{
    WayMap map = farm_map();
    // A wall across column 5 with one gap at row 10.
    for (int r = 0; r < map.rows(); ++r)
        if (r != 10)
            block(map, 5, r);
    const std::vector<Node> path = search(map, {0, 10}, {10, 0});
    ASSERT_FALSE(path.empty());
    // Column 5 is blocked in all rows but 10, and a step moves at most one column, so a path
    // across must use the gap.
    EXPECT_NE(std::find(path.begin(), path.end(), Node{5, 10}), path.end());
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        EXPECT_LE(std::abs(path[i].column - path[i - 1].column), 1);
        EXPECT_LE(std::abs(path[i].row - path[i - 1].row), 1);
        EXPECT_TRUE(map.is_free(path[i].column, path[i].row));
    }

    // Both orthogonal nodes beside a diagonal step blocked: the step is still taken.
    WayMap corner = farm_map();
    block(corner, 1, 0);
    block(corner, 0, 1);
    EXPECT_EQ(search(corner, {0, 0}, {1, 1}), (std::vector<Node>{{0, 0}, {1, 1}}));
}

// Random fields of obstacles against the literal search.
TEST(FindPath, AgreesWithTheLiteralSearchOnRandomFields)
{
    // A fixed seed gives the same fields and trials on each run, so a failure reported by field
    // and trial can be repeated.
    tavok::srand(20261215);
    for (int field = 0; field < 40; ++field)
    {
        WayMap map = farm_map();
        // Read as (field % 4) * 10 + 10, so the 40 fields give ten of each density.
        const int density = field % 4 * 10 + 10; // 10 to 40 percent blocked
        for (int c = 0; c < map.columns(); ++c)
            for (int r = 0; r < map.rows(); ++r)
                if (tavok::rand() % 100 < density)
                    block(map, c, r);
        for (int trial = 0; trial < 10; ++trial)
        {
            // The ranges cover columns 0 to 32 and rows 0 to 40. Either end may fall on a blocked
            // node, where both searches must return an empty path.
            const Node start{tavok::rand() % 33, tavok::rand() % 41};
            const Node goal{tavok::rand() % 33, tavok::rand() % 41};
            ASSERT_EQ(search(map, start, goal), reference_path(map, start, goal))
                << "field " << field << " trial " << trial;
        }
    }
}

} // namespace
} // namespace tavok::sunvale
