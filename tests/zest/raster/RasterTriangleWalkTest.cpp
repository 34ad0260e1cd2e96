/*
 * Draws small triangles into a 16 by 16 grid and checks which pixels WalkTriangle visits and which
 * red value it hands over. Small stage types are passed to the walker as its per-pixel action:
 * they count visits or store interpolated red. The coverage rule expected throughout is half-open:
 * a pixel stands at a whole coordinate and is drawn on a top or left edge but not on a right or
 * bottom one, so triangles that share an edge neither overlap nor leave a gap.
 */
#include "zest/raster/RasterTriangleWalk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Zest;
using namespace Zest::raster;

namespace
{

// A stage that counts its visits per pixel.
struct CountStage
{
    using Pixel = uint32_t;
    static constexpr unsigned Mask = 0;
    static constexpr bool SetupModulate = false;
    void operator()(uint32_t* pixel, const Attributes&) const { ++*pixel; }
};

// A stage that stores the interpolated red channel's whole part.
struct RedStage
{
    using Pixel = uint32_t;
    static constexpr unsigned Mask = ColorAttributes;
    static constexpr bool SetupModulate = false;
    void operator()(uint32_t* pixel, const Attributes& at) const { *pixel = at.value[1] >> 16; }
};

// Hiding the base's constant is enough, because the walker receives the stage's own type; nothing
// here has to be virtual.
struct ModulatedRed : RedStage
{
    static constexpr bool SetupModulate = true;
};

constexpr int Size = 16;

struct Grid
{
    std::vector<uint32_t> cells = std::vector<uint32_t>(Size * Size, 0);
    uint32_t& at(int x, int y) { return cells[static_cast<size_t>(y) * Size + x]; }
    // Counts cells that are not zero, so a pixel visited twice still counts once. The cell-by-cell
    // comparison in ExpectRowsInAllOrders is what catches a double visit.
    int RowCount(int y)
    {
        int n = 0;
        for (int x = 0; x < Size; ++x)
            n += at(x, y) != 0;
        return n;
    }
};

RasterVertex At(double x, double y)
{
    RasterVertex v;
    v.x = static_cast<int32_t>(x * 65536);
    v.y = static_cast<int32_t>(y * 65536);
    return v;
}

void Draw(Grid& grid, RasterVertex a, RasterVertex b, RasterVertex c)
{
    const RasterVertex v[3] = {a, b, c};
    WalkTriangle(v, grid.cells.data(), Size * 4, RasterColor{}, CountStage{});
}

// Every order of the three corners draws the same pixels.
void ExpectRowsInAllOrders(const std::array<RasterVertex, 3>& corners, const std::vector<int>& rowCounts,
                           int column)
{
    // Must start in ascending order: next_permutation ends the loop when it wraps back to this
    // order, after all six.
    std::array<int, 3> order = {0, 1, 2};
    do
    {
        Grid grid;
        Draw(grid, corners[order[0]], corners[order[1]], corners[order[2]]);
        for (int y = 0; y < Size; ++y)
        {
            const int expected = y < static_cast<int>(rowCounts.size()) ? rowCounts[y] : 0;
            EXPECT_EQ(grid.RowCount(y), expected)
                << "row " << y << " order " << order[0] << order[1] << order[2];
            for (int x = 0; x < Size; ++x)
                EXPECT_EQ(grid.at(x, y), x >= column && x < column + expected ? 1u : 0u);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(RasterTriangleWalkTest, RightTriangleDrawsItsTopAndLeftButNotItsFarEdges)
{
    ExpectRowsInAllOrders({At(0, 0), At(4, 0), At(0, 4)}, {4, 3, 2, 1}, 0);
}

TEST(RasterTriangleWalkTest, MiddleVertexOnARowBelongsToTheLowerHalf)
{
    // The right edge goes from x 1 to 5 over two rows, so row 1 ends at 3 and draws pixels 1 and
    // 2. Row 2 has the full width of 4. Below it the edge falls back by 4/3 a row: row 3 ends at
    // 3.67 and draws three pixels, row 4 at 2.33 and draws two.
    ExpectRowsInAllOrders({At(1, 0), At(5, 2), At(1, 5)}, {0, 2, 4, 3, 2}, 1);
}

TEST(RasterTriangleWalkTest, FlatTopAndFlatBottomTriangles)
{
    ExpectRowsInAllOrders({At(2, 1), At(6, 1), At(2, 5)}, {0, 4, 3, 2, 1}, 2);
    ExpectRowsInAllOrders({At(2, 1), At(2, 5), At(6, 5)}, {0, 0, 1, 2, 3}, 2);
}

TEST(RasterTriangleWalkTest, DegenerateTrianglesDrawNothing)
{
    const std::array<RasterVertex, 3> cases[] = {
        {At(0, 0), At(2, 2), At(4, 4)},       // collinear
        {At(0, 0), At(1, 1), At(2, 2)},       // middle on the long edge
        {At(0, 2), At(5, 2), At(9, 2)},       // one row height, no row centre inside
        {At(1, 0.5), At(9, 0.7), At(3, 0.9)}, // between two rows
        {At(1, 2.25), At(9, 2.5), At(3, 2.75)},
    };
    for (const auto& c : cases)
        ExpectRowsInAllOrders(c, {}, 0);
}

TEST(RasterTriangleWalkTest, SquareSplitOnItsDiagonalCoversEachPixelOnce)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, Size - 1.0);
    for (int round = 0; round < 200; ++round)
    {
        double x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random),
               y1 = coordinate(random);
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
        Grid grid;
        const RasterVertex tl = At(x0, y0), tr = At(x1, y0), bl = At(x0, y1), br = At(x1, y1);
        // The halves share the diagonal from tr to bl. A count of 2 would mean that both drew a
        // pixel on it, 0 that neither did.
        Draw(grid, tl, tr, bl);
        Draw(grid, tr, br, bl);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                // Uses the corners' fixed-point values, not the doubles, so both sides are cut
                // alike. A left side at 2.5 is 163840: pixel 2, at 131072, is outside and pixel 3,
                // at 196608, inside.
                const bool inside =
                    x * 65536 >= tl.x && x * 65536 < tr.x && y * 65536 >= tl.y && y * 65536 < bl.y;
                ASSERT_EQ(grid.at(x, y), inside ? 1u : 0u) << "pixel " << x << "," << y << " round " << round;
            }
    }
}

TEST(RasterTriangleWalkTest, SliversBeyondTheSlopeRangeStayInsideTheirBox)
{
    // A few 16.16 units tall but straddling a row: slopes past 2^15 wrap in the set-up.
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> x(2 << 16, 14 << 16);
    // An edge 12 pixels wide and one unit tall has a slope of 12 x 65536 = 786432 pixels a row,
    // far above 32768.
    std::uniform_int_distribution<int32_t> dy(-3, 3);
    for (int round = 0; round < 2000; ++round)
    {
        RasterVertex v[3];
        for (RasterVertex& r : v)
        {
            r.x = x(random);
            r.y = (8 << 16) + dy(random);
        }
        Grid grid;
        WalkTriangle(v, grid.cells.data(), Size * 4, RasterColor{}, CountStage{});
        const int32_t low = std::min({v[0].x, v[1].x, v[2].x}), high = std::max({v[0].x, v[1].x, v[2].x});
        for (int y = 0; y < Size; ++y)
            for (int col = 0; col < Size; ++col)
                if (grid.at(col, y) != 0)
                {
                    // Coverage is left open, as a sliver may draw nothing. Row 8 is the one whole
                    // row within three units of these corners.
                    ASSERT_EQ(y, 8);
                    ASSERT_GE(col * 65536, low) << "round " << round;
                    ASSERT_LT(col * 65536, high) << "round " << round;
                }
    }
}

TEST(RasterTriangleWalkTest, InterpolatesFromTheLongEdgeAtEveryPixel)
{
    // Red grows by one per pixel to the right, whichever side the long edge is on.
    RasterVertex a = At(0, 0), b = At(8, 4), c = At(0, 8);
    a.r = c.r = 0;
    b.r = 8 << 16;
    Grid grid;
    const RasterVertex left[3] = {a, b, c};
    WalkTriangle(left, grid.cells.data(), Size * 4, RasterColor{}, RedStage{});
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(grid.at(x, 4), static_cast<uint32_t>(x));

    // The long edge is now the right side, at x 8 where red is 8. Column 3 lies five steps to its
    // left and must read 8 - 5 = 3.
    RasterVertex d = At(8, 0), e = At(0, 4), f = At(8, 8);
    d.r = f.r = 8 << 16;
    e.r = 0;
    Grid mirrored;
    const RasterVertex v[3] = {d, e, f};
    WalkTriangle(v, mirrored.cells.data(), Size * 4, RasterColor{}, RedStage{});
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(mirrored.at(x, 4), static_cast<uint32_t>(x));
}

TEST(RasterTriangleWalkTest, ModulationAtSetUpWorksOnCopiesOfTheRecords)
{
    RasterVertex v[3] = {At(0, 0), At(4, 0), At(0, 4)};
    for (RasterVertex& r : v)
        r.r = 0xFF0000;
    Grid grid;
    WalkTriangle(v, grid.cells.data(), Size * 4, RasterColor{255, 128, 0, 0}, ModulatedRed{});
    EXPECT_EQ(grid.at(0, 0), 127u); // 255.0 x 128 / 256
    EXPECT_EQ(v[0].r, 0xFF0000);

    RasterVertex alpha = At(0, 0);
    alpha.a = 0xFF0000;
    ModulateVertexColors(alpha, RasterColor{255, 255, 255, 255});
    // 255 x 255 / 256 is 254 and 1/256, or 0xFE0100 in 16.16: a factor of 255 darkens slightly and
    // is not the same as no modulation.
    EXPECT_EQ(alpha.a, 0xFE0100);
}

} // namespace
