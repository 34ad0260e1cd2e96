/*
 * Checks a list of integer points that is read from the pixels of an image or built by hand. Small
 * images are filled in memory, and the resulting points are compared in order, since that order is
 * the path. The remaining tests edit, copy and transform such paths and compare all their points
 * again.
 */
#include "lumo/paths/PositionsPath.h"

#include "zest/graphics/MemoryImage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavok::lumo
{
namespace
{

using P = math::Point2<int>;

// The value is the whole 32-bit pixel with alpha in the top byte, as the path compares it.
struct Pixel
{
    int x;
    int y;
    uint32_t value;
};

// A width x height image, all 0 but the given pixels.
std::unique_ptr<Zest::MemoryImage> image_with(int width, int height, const std::vector<Pixel>& pixels)
{
    auto image = std::make_unique<Zest::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    std::fill(bits, bits + width * height, 0u);
    // Rows lie one after another, so a pixel outside the width would land in another row, and one
    // outside the height beyond the buffer.
    for (const Pixel& p : pixels)
        bits[p.y * width + p.x] = p.value;
    // The bits were written directly, so the image has to be told that they changed.
    image->MarkBitsChanged();
    return image;
}

// Copies the points out so that a whole path can be compared at once and printed when it differs.
std::vector<P> points_of(const PositionsPath& path)
{
    std::vector<P> points;
    for (int i = 0; i < path.size(); ++i)
        points.push_back(path.position(static_cast<unsigned>(i)));
    return points;
}

TEST(PositionsPathTest, ReadsPositionsFromImagePixels)
{
    // Pixels are ordered by rising value, and equal values keep the order of the scan, row by row
    // and left to right. In the unsigned case 0x80000000 must come after 0x7FFFFFFF; as a signed
    // number it would be negative and come first.
    const struct
    {
        const char* what;
        std::vector<Pixel> pixels;
        std::vector<P> expected;
    } cases[] = {
        {"one colour in a row goes left to right",
         {{1, 1, 0xFFFF0000}, {3, 1, 0xFFFF0000}, {2, 1, 0xFFFF0000}},
         {{1, 1}, {2, 1}, {3, 1}}},
        {"rising values right to left go right to left",
         {{1, 1, 0xFF000003}, {2, 1, 0xFF000002}, {3, 1, 0xFF000001}},
         {{3, 1}, {2, 1}, {1, 1}}},
        {"one colour over rows goes row by row", {{2, 0, 0xFF00FF00}, {0, 2, 0xFF00FF00}}, {{2, 0}, {0, 2}}},
        {"values compare unsigned", {{0, 0, 0x80000000}, {1, 0, 0x7FFFFFFF}}, {{1, 0}, {0, 0}}},
        {"equal values keep scan order while others sort",
         {{0, 0, 0xFF000002}, {1, 0, 0xFF000001}, {2, 0, 0xFF000002}},
         {{1, 0}, {0, 0}, {2, 0}}},
        {"transparent black is never a position, transparent colour is",
         {{0, 0, 0x00000000}, {1, 0, 0x00000010}, {2, 0, 0x01000000}},
         {{1, 0}, {2, 0}}},
    };
    for (const auto& c : cases)
    {
        // 5 x 3 is large enough for the pixels of every case.
        const auto image = image_with(5, 3, c.pixels);
        EXPECT_EQ(points_of(PositionsPath(image.get())), c.expected) << c.what;
    }
}

TEST(PositionsPathTest, CustomOrderAndNullImage)
{
    const auto image = image_with(4, 1, {{0, 0, 0xFF000001}, {3, 0, 0xFF000002}});
    // The comparison says which pixel goes first. Here the higher value does, so the point at x =
    // 3 leads.
    const PositionsPath falling(image.get(),
                                [](const PathPixel& a, const PathPixel& b) { return a.value > b.value; });
    EXPECT_EQ(points_of(falling), (std::vector<P>{{3, 0}, {0, 0}}));

    PositionsPath path;
    path.push_back({7, 7});
    // Loading from null keeps the points that are already there.
    path.load(nullptr);
    EXPECT_EQ(points_of(path), (std::vector<P>{{7, 7}}));
    EXPECT_TRUE(PositionsPath(nullptr).empty());
}

TEST(PositionsPathTest, BuildsByHandAndCopiesDeeply)
{
    PositionsPath path;
    const P more[] = {{2, 0}, {3, 0}};
    path.push_back({1, 0});
    path.append(more, 2);
    path.push_front({0, 0});
    EXPECT_EQ(points_of(path), (std::vector<P>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    PositionsPath copy(path);
    // position gives a reference into the path, so writing through it would show in the original
    // if the two shared their points.
    copy.position(0) = {9, 9};
    EXPECT_EQ(path.position(0), P(0, 0));
    path = copy;
    EXPECT_EQ(path.position(0), P(9, 9));
    path.clear();
    EXPECT_TRUE(path.empty());
    // The copy must keep its four points after the path it was assigned to is cleared.
    EXPECT_EQ(copy.size(), 4);
}

TEST(PositionsPathTest, PositionOutOfRangeThrows)
{
    PositionsPath path;
    EXPECT_THROW(path.position(0), std::runtime_error);
    path.push_back({1, 2});
    EXPECT_EQ(path.position(0), P(1, 2));
    EXPECT_THROW(path.position(1), std::runtime_error);
    // -1 turns into the largest unsigned number, so a negative index is refused by the same upper
    // bound.
    EXPECT_THROW(path.position(static_cast<unsigned>(-1)), std::runtime_error);
}

TEST(PositionsPathTest, TransformsEveryPoint)
{
    const auto image = image_with(10, 4, {{0, 0, 0xFF000001}, {9, 3, 0xFF000002}});
    PositionsPath mirrored(image.get());
    // The x values 0 and 9 change places while y and the order of the points stay, so the path now
    // starts at the right.
    mirrored.mirror_x();
    EXPECT_EQ(points_of(mirrored), (std::vector<P>{{9, 0}, {0, 3}}));
    mirrored.mirror_y();
    EXPECT_EQ(points_of(mirrored), (std::vector<P>{{9, 3}, {0, 0}}));

    PositionsPath path;
    path.push_back({12, 10});
    path.push_back({10, 13});
    PositionsPath turned(path);
    // A quarter turn about (10, 10) takes the offset (2, 0) to (0, 2) and (0, 3) to (-3, 0).
    turned.rotate(std::numbers::pi_v<float> / 2, {10, 10});
    EXPECT_EQ(points_of(turned), (std::vector<P>{{10, 12}, {7, 10}}));
    PositionsPath scaled(path);
    // Offsets from the centre are multiplied per axis: 2 x 1.5 = 3 gives x = 13, and 3 x -1 = -3
    // gives y = 7.
    scaled.scale(1.5f, -1.0f, {10, 10});
    EXPECT_EQ(points_of(scaled), (std::vector<P>{{13, 10}, {10, 7}}));
    path.translate({-10, 5});
    EXPECT_EQ(points_of(path), (std::vector<P>{{2, 15}, {0, 18}}));
}

TEST(PositionsPathTest, AllInsideIncludesBothEdges)
{
    // An empty path has no point outside, so it counts as inside even an area of no size.
    EXPECT_TRUE(PositionsPath().all_inside({0, 0}, {0, 0}));
    const struct
    {
        P point;
        bool inside;
    } cases[] = {{{10, 20}, true},  {{15, 28}, true},  {{9, 20}, false},
                 {{16, 20}, false}, {{10, 19}, false}, {{10, 29}, false}};
    for (const auto& c : cases)
    {
        PositionsPath path;
        // A point well inside comes first, so the answer has to depend on the later one too.
        path.push_back({12, 22});
        path.push_back(c.point);
        // The second argument is a size: the area runs from (10, 20) to (15, 28), and points on
        // either edge belong to it.
        EXPECT_EQ(path.all_inside({10, 20}, {5, 8}), c.inside) << c.point.x() << "," << c.point.y();
    }
}

} // namespace
} // namespace tavok::lumo
