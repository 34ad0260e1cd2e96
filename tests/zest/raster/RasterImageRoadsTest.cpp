/*
 * Draws small images and triangles into a 10 by 8 picture and checks single pixels against values
 * worked out by hand. Each test starts from a fresh picture filled with one background colour and
 * from a source whose texels are numbered, so a wrong pixel tells which texel it came from.
 * BltMatrix is checked for placing, clipping and draw mode, BltTriangles for vertex colours and
 * for sampling a view into a parent image.
 */
#include "zest/graphics/Color.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/Rect.h"
#include "zest/raster/RasterDrawTable.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Zest;

namespace
{

constexpr uint32_t Background = 0xFF102030;

class RasterImageRoadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RasterInitDrawTable();
        dest.Create(10, 8);
        uint32_t* bits = dest.GetBits();
        std::fill(bits, bits + dest.PixelCount(), Background);
        // Texel n, counted from 1 along the rows, holds 0xFF000000 + n: column 2 of row 1 is 1 * 4
        // + 2 + 1 = 7.
        const uint32_t texels[12] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006,
                                     0xFF000007, 0xFF000008, 0xFF000009, 0xFF00000A, 0xFF00000B, 0xFF00000C};
        source.SetBits(texels, 4, 3);
    }
    // The row length 10 must match the width given to Create; x and y are not checked.
    uint32_t at(int x, int y) { return dest.GetBits()[y * 10 + x]; }

    MemoryImage dest;
    MemoryImage source;
};

TEST_F(RasterImageRoadsTest, IdentityMatrixCopiesEveryTexelUpToTheClipEdge)
{
    // The image centred on (x, y): its pixels land at 6..9 and 5..7, touching the last column and row.
    dest.BltMatrix(&source, 8, 6.5f, Matrix3x3(), Rect(0, 0, 10, 8), Color::White, DRAWMODE_NORMAL,
                   Rect(0, 0, 4, 3), false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const bool inside = x >= 6 && y >= 5;
            // Pixel (7, 6) shows texel (1, 1): 1 * 4 + 1 + 1 = 6, so 0xFF000006.
            const uint32_t expected =
                inside ? 0xFF000000u | static_cast<uint32_t>((y - 5) * 4 + (x - 6) + 1) : Background;
            ASSERT_EQ(at(x, y), expected) << x << "," << y;
        }
}

TEST_F(RasterImageRoadsTest, MatrixDrawingClipsAndDrawsOnlyNormally)
{
    // The right and bottom edges of the clip are exclusive: 7 and 6 shut out column 7 and row 6.
    dest.BltMatrix(&source, 8, 6.5f, Matrix3x3(), Rect(0, 0, 7, 6), Color::White, DRAWMODE_NORMAL,
                   Rect(0, 0, 4, 3), false);
    EXPECT_EQ(at(6, 5), 0xFF000001u);
    EXPECT_EQ(at(7, 5), Background);
    EXPECT_EQ(at(6, 6), Background);

    // A normal draw here would cover (0, 0).
    dest.BltMatrix(&source, 2, 1.5f, Matrix3x3(), Rect(0, 0, 10, 8), Color::White, DRAWMODE_ADDITIVE,
                   Rect(0, 0, 4, 3), false);
    EXPECT_EQ(at(0, 0), Background);
}

TEST_F(RasterImageRoadsTest, TrianglesUseVertexColoursOnlyWhenOneIsSet)
{
    TexturedTriangle coloured = {{0, 0, 0, 0, 0xFFFF0000}, {4, 0, 0, 0, 0xFFFF0000}, {0, 4, 0, 0, 0}};
    // The offset 1, 1 moves the first corner onto pixel (1, 1). The third corner's zero colour
    // does not switch the other two off.
    dest.BltTriangles(nullptr, &coloured, 1, Rect(0, 0, 10, 8), Color::White, DRAWMODE_NORMAL, 1, 1, false);
    EXPECT_EQ(at(1, 1), 0xFFFF0000u);
    EXPECT_EQ(at(0, 0), Background);

    TexturedTriangle plain = {{0, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {0, 4, 0, 0, 0}};
    // With no corner coloured and no image, even the white passed in draws nothing.
    dest.BltTriangles(nullptr, &plain, 1, Rect(0, 0, 10, 8), Color::White, DRAWMODE_NORMAL, 5, 4, false);
    EXPECT_EQ(at(5, 4), Background);
}

TEST_F(RasterImageRoadsTest, SubImageTrianglesSampleTheParent)
{
    Image sub;
    sub.InitSubImage(&source, Rect(2, 1, 2, 2)); // a view of texels 7, 8, 11, 12
    // One texel per pixel: u 0..1 across the sub-image's two columns.
    TexturedTriangle t = {{-0.5f, -0.5f, 0, 0, 0}, {3.5f, -0.5f, 2, 0, 0}, {-0.5f, 3.5f, 0, 2, 0}};
    // u grows by 0.5 a pixel, so pixels 0 and 1 sit at 0.25 and 0.75, the centres of the view's
    // two columns.
    dest.BltTriangles(&sub, &t, 1, Rect(0, 0, 10, 8), Color::White, DRAWMODE_NORMAL, 0, 0, false);
    EXPECT_EQ(at(0, 0), 0xFF000007u);
    EXPECT_EQ(at(1, 0), 0xFF000008u);
    EXPECT_EQ(at(0, 1), 0xFF00000Bu);
}

} // namespace
