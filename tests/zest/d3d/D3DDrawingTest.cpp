/*
 * Runs the renderer's drawing calls against a recording device and checks the vertices, primitive
 * types, textures and states that come out. D3DDrawTest opens the display with fixed limits and
 * empties the log, and Draws then picks out the draw calls made since. The log keeps growing until
 * clear_calls, so tests that look at several steps separately empty it in between. The PolyClip
 * and PolyVertices tests need no display and work on plain vertices.
 */
#include "D3DFixture.h"
#include "zest/d3d/PolyClip.h"

namespace
{
using namespace Zest;
using namespace platform::d3d;

ScreenVertex At(float x, float y, uint32_t colour = 0xFFFFFFFF, float u = 0, float v = 0)
{
    ScreenVertex s;
    s.x = x;
    s.y = y;
    s.diffuse = colour;
    s.tu = u;
    s.tv = v;
    return s;
}

class D3DDrawTest : public D3DTest
{
protected:
    void SetUp() override
    {
        // Set before Open, because the texture limits are read from the device while it opens.
        d3d.caps = {2048, 2048, 8};
        ASSERT_EQ(Open(), DDInterface::RESULT_OK);
        d3d.clear_calls();
    }
    std::vector<RecordedCall> Draws() const { return d3d.calls_of("DrawPrimitiveUP"); }
};

TEST_F(D3DDrawTest, BltDrawsOneQuadHalfAPixelUp)
{
    auto image = MakeImage(32, 32);
    Renderer().Blt(image.get(), 5, 7, Rect(0, 0, 20, 10), Color(255, 255, 255, 128), 0, false);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].a, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].b, 2u);
    EXPECT_EQ(draws[0].c, 32u);
    const auto& v = draws[0].vertices;
    // Half a pixel comes off both edges: 5 - 0.5 = 4.5 on the left and 5 + 20 - 0.5 = 24.5 on the
    // right. The texture coordinates take no such shift: 20 of the tile's 32 pixels are 0.625.
    EXPECT_FLOAT_EQ(v[0].x, 4.5f);
    EXPECT_FLOAT_EQ(v[0].y, 6.5f);
    EXPECT_FLOAT_EQ(v[3].x, 24.5f);
    EXPECT_FLOAT_EQ(v[3].y, 16.5f);
    EXPECT_FLOAT_EQ(v[3].tu, 0.625f);
    EXPECT_FLOAT_EQ(v[3].tv, 0.3125f);
    EXPECT_FLOAT_EQ(v[1].tu, 0.625f);
    EXPECT_FLOAT_EQ(v[1].tv, 0.0f);
    EXPECT_EQ(v[0].diffuse, 0x80FFFFFFu);
    EXPECT_EQ(draws[0].texture, RecordOf(*image)->mTiles[0].mTexture.get());
}

TEST_F(D3DDrawTest, BltAcrossATileBorderDrawsAdjacentQuads)
{
    auto image = MakeImage(300, 10); // tiles of 256 and 64 pixels across
    // Source columns 250 to 269 cross the border at 256, so 6 come from the first tile and 14 from
    // the second. The quads meet at 6 - 0.5 = 5.5 and end at 20 - 0.5 = 19.5; unequal edges would
    // leave a gap or an overlap.
    Renderer().Blt(image.get(), 0, 0, Rect(250, 0, 20, 10), Color::White, 0, false);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].x, 5.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 5.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].x, 19.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].tu, 0.0f);
    EXPECT_NE(draws[0].texture, draws[1].texture);
}

// The software road puts pixel centres half a pixel in for matrix blits too; the centred road
// used to skip that shift and land half a pixel off.
TEST_F(D3DDrawTest, CentredTransformPutsTheCentreAtThePosition)
{
    auto image = MakeImage(32, 32);
    Renderer().BltTransformed(image.get(), nullptr, Color::White, 0, Rect(0, 0, 10, 6), Matrix3x3(), false,
                              50, 40, true);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0].vertices;
    // Centring takes off half the source size: 50 - 10 / 2 = 45 and 40 - 6 / 2 = 37.
    EXPECT_FLOAT_EQ(v[0].x, 45 - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 37 - 0.5f);
    EXPECT_FLOAT_EQ(v[3].x, 55 - 0.5f);
    EXPECT_FLOAT_EQ(v[3].y, 43 - 0.5f);
}

TEST_F(D3DDrawTest, TransformedQuadsAreClippedOnlyWhenTheyLeaveTheClip)
{
    auto image = MakeImage(32, 32);
    // The quad spans x to x + 10, less half a pixel: 95.5 gives 95 to 105. A strip shows that the
    // four corners went out unclipped, a fan that the clipper built a new polygon.
    struct Case
    {
        float x;
        PrimitiveType type;
        size_t draws;
    } cases[] = {
        {10.5f, D3DPT_TRIANGLESTRIP, 1},  // inside
        {95.5f, D3DPT_TRIANGLEFAN, 1},    // right edge 105 crosses the clip's 100
        {300.5f, D3DPT_TRIANGLESTRIP, 0}, // outside: clipped away
    };
    const Rect clip(0, 0, 100, 100);
    for (const Case& c : cases)
    {
        d3d.clear_calls();
        Matrix3x3 m;
        m.Translate(c.x, 10.5f);
        Renderer().BltTransformed(image.get(), &clip, Color::White, 0, Rect(0, 0, 10, 10), m, false, 0, 0,
                                  false);
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), c.draws) << c.x;
        if (draws.empty())
            continue;
        EXPECT_EQ(draws[0].a, c.type) << c.x;
        float right = 0;
        for (const ScreenVertex& v : draws[0].vertices)
            right = std::max(right, v.x);
        EXPECT_LE(right, 100.0f) << c.x;
    }
}

TEST_F(D3DDrawTest, QuadCornerOnTheClipEdgeIsClippedOntoIt)
{
    auto image = MakeImage(32, 32);
    const Rect clip(0, 0, 100, 100);
    Matrix3x3 m;
    m.Translate(90.5f, 10.5f); // the right corners land exactly on x = 100
    Renderer().BltTransformed(image.get(), &clip, Color::White, 0, Rect(0, 0, 10, 10), m, false, 0, 0, false);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // The right edge of the clip counts as outside, so corners at 90.5 + 10 - 0.5 = 100 send the
    // quad through the clipper. Only the fan shows this, as the corners do not move.
    EXPECT_EQ(draws[0].a, D3DPT_TRIANGLEFAN);
    float right = 0;
    for (const ScreenVertex& v : draws[0].vertices)
        right = std::max(right, v.x);
    EXPECT_FLOAT_EQ(right, 100.0f);
}

TEST(PolyClip, CrossingPointTruncatesColourChannels)
{
    const ScreenVertex mid = LerpVertex(At(0, 0, 0xFF0000FF, 0, 0), At(10, 4, 0xFFFF0000, 1, 2), 0.5f);
    // Halfway between 0 and 255 is 127.5, cut to 127 or 0x7F for red and blue alike; rounding up
    // would give 0x80.
    EXPECT_EQ(mid.diffuse, 0xFF7F007Fu);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 2);
    EXPECT_FLOAT_EQ(mid.tu, 0.5f);
    EXPECT_FLOAT_EQ(mid.tv, 1);
    EXPECT_FLOAT_EQ(mid.rhw, 1);
}

TEST(PolyClip, PassesKeepOneSide)
{
    PolyVertices square, out;
    for (const auto& p : {At(0, 0), At(10, 0), At(10, 10), At(0, 10)})
        square.Add(p);
    ClipBelow(ComponentX, 5, square, out);
    // The two corners at x = 0 stay and two crossing points at x = 5 join them.
    ASSERT_EQ(out.Count(), 4);
    for (int i = 0; i < out.Count(); ++i)
        EXPECT_LE(out[i].x, 5.0f);
    // out still holds the last result here, so a count of 0 also shows that a pass replaces its
    // output and does not add to it.
    ClipAtLeast(ComponentX, 20, square, out);
    EXPECT_EQ(out.Count(), 0);
    PolyVertices one;
    one.Add(At(1, 1));
    ClipAtLeast(ComponentX, 0, one, out);
    EXPECT_EQ(out.Count(), 0) << "fewer than two vertices give nothing";
}

TEST(PolyVertices, HundredFitInsideAndMoreMoveToTheHeap)
{
    PolyVertices list;
    for (int i = 0; i < 100; ++i)
        list.Add(At(static_cast<float>(i), 0));
    EXPECT_FALSE(list.OnHeap());
    // The 101st vertex no longer fits, and room for 200 is taken at once. Reading element 57
    // afterwards checks that the move kept the contents.
    list.Add(At(100, 0));
    EXPECT_TRUE(list.OnHeap());
    EXPECT_EQ(list.Capacity(), 200);
    EXPECT_FLOAT_EQ(list[57].x, 57);
    list.Reserve(150);
    EXPECT_EQ(list.Capacity(), 200) << "never shrinks";
}

TEST_F(D3DDrawTest, UntexturedDrawing)
{
    const PolygonPoint two[2] = {{0, 0}, {5, 5}};
    Renderer().FillPolygon(two, 2, nullptr, Color(1, 2, 3), 0, 0, 0);
    EXPECT_TRUE(Draws().empty());

    const PolygonPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    // The offset 2, 3 is added to the points, so (10, 0) becomes (12, 3). Unlike the rectangle
    // below, polygon and line get no half pixel shift.
    Renderer().FillPolygon(tri, 3, nullptr, Color(1, 2, 3), 0, 2, 3);
    Renderer().FillRect(Rect(1, 2, 3, 4), Color(10, 20, 30, 40), 1);
    Renderer().DrawLine(1.25, 2, 8, 9, Color(1, 2, 3), 0);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].a, D3DPT_TRIANGLEFAN);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].x, 12);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].y, 3);
    EXPECT_EQ(draws[1].a, D3DPT_TRIANGLESTRIP);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 0.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[3].y, 5.5f);
    EXPECT_EQ(draws[1].vertices[0].diffuse, 0x280A141Eu);
    EXPECT_EQ(draws[2].a, D3DPT_LINESTRIP);
    EXPECT_FLOAT_EQ(draws[2].vertices[0].x, 1.25f);
    for (const RecordedCall& d : draws)
        EXPECT_EQ(d.texture, nullptr);
}

TEST_F(D3DDrawTest, DrawModesSetTheirBlendFactors)
{
    // Scans the whole log and keeps the last value of each factor, so the latest mode wins without
    // clearing the log between modes. A factor that was not set reads as 0.
    auto factors = [&]
    {
        const auto states = d3d.calls_of("SetRenderState");
        uint32_t src = 0, dest = 0;
        for (const RecordedCall& c : states)
        {
            if (c.a == D3DRS_SRCBLEND)
                src = c.b;
            if (c.a == D3DRS_DESTBLEND)
                dest = c.b;
        }
        return std::pair{src, dest};
    };
    ASSERT_TRUE(Renderer().PrepareScene());
    const std::pair<uint32_t, uint32_t> expected[] = {{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                      {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                                      {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
    for (int mode = 0; mode < 3; ++mode)
    {
        Renderer().SetupDrawMode(mode);
        EXPECT_EQ(factors(), expected[mode]) << mode;
    }
    d3d.clear_calls();
    Renderer().SetupDrawMode(3);
    EXPECT_EQ(d3d.count("SetRenderState"), 0) << "an unknown mode leaves the factors";
}

TEST_F(D3DDrawTest, FilterStatesAreSentOnlyOnChange)
{
    ASSERT_TRUE(Renderer().PrepareScene());
    d3d.clear_calls();
    // Starting the scene has already chosen point filtering, so asking for it again sends nothing.
    Renderer().SetLinearFilter(false);
    EXPECT_EQ(d3d.count("SetTextureStageState"), 0);
    Renderer().SetLinearFilter(true);
    Renderer().SetLinearFilter(true);
    const auto states = d3d.calls_of("SetTextureStageState");
    ASSERT_EQ(states.size(), 3u);
    for (const RecordedCall& c : states)
        EXPECT_EQ(c.c, D3DTEXF_LINEAR);
    d3d.fail("SetTextureStageState", D3DERR_INVALIDCALL);
    Renderer().SetLinearFilter(false);
    EXPECT_EQ(gD3DErrorText, "SetTextureStageState Point: D3DERR_INVALIDCALL");
}

TEST_F(D3DDrawTest, TrianglesOfOneTileAreBatchedByAHundred)
{
    auto image = MakeImage(32, 32);
    // The cast below reads three corners in a row as one triangle, which needs TexturedTriangle to
    // be exactly three TexturedVertex without padding.
    std::vector<TexturedVertex> corners(250 * 3, TexturedVertex{1, 2, 0.5f, 0.5f, 0});
    Renderer().DrawTexturedTriangles(reinterpret_cast<const TexturedTriangle*>(corners.data()), 250,
                                     Color(255, 0, 0), 0, image.get(), 10, 20, false, 0, 0, 1, 1);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].b, 100u);
    EXPECT_EQ(draws[1].b, 100u);
    EXPECT_EQ(draws[2].b, 50u);
    EXPECT_EQ(draws[0].a, D3DPT_TRIANGLELIST);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 11);
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0xFFFF0000u) << "colour 0 takes the drawing colour";
}

TEST_F(D3DDrawTest, TriangleInsideOneTileIsRebasedToIt)
{
    auto image = MakeImage(300, 10); // tiles 256 and 64 across: uScale 300 / 256
    // The coordinates span the whole image, so these are columns 270 and 290, both past the border
    // at 256; the triangle needs no cutting and keeps its three vertices.
    const float u = 270.0f / 300, u2 = 290.0f / 300;
    const TexturedTriangle tri = {{0, 0, u, 0, 0}, {5, 0, u2, 0, 0}, {0, 5, u, 0.5f, 0}};
    Renderer().DrawTexturedTriangles(&tri, 1, Color::White, 0, image.get(), 0, 0, false, 0, 0, 1, 1);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, RecordOf(*image)->mTiles[1].mTexture.get());
    ASSERT_EQ(draws[0].vertices.size(), 3u);
    // (270 - 256) / 64 of the second tile's texture.
    EXPECT_NEAR(draws[0].vertices[0].tu, 14.0f / 64, 1e-5);
    EXPECT_NEAR(draws[0].vertices[1].tu, 34.0f / 64, 1e-5);
}

TEST_F(D3DDrawTest, TriangleAcrossTilesIsCutAtTheBorder)
{
    auto image = MakeImage(300, 10);
    // 0.8 and 0.9 of 300 are columns 240 and 270, on either side of the border at 256, so each
    // tile draws its own piece.
    const TexturedTriangle tri = {{0, 0, 0.8f, 0, 0}, {10, 0, 0.9f, 0, 0}, {0, 10, 0.8f, 1, 0}};
    Renderer().DrawTexturedTriangles(&tri, 1, Color::White, 0, image.get(), 0, 0, false, 0, 0, 1, 1);
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (const RecordedCall& d : draws)
        for (const ScreenVertex& v : d.vertices)
        {
            // Each piece must be rebased to its own tile: addressing is clamped, and a coordinate
            // outside 0 to 1 would smear the tile's edge pixels.
            EXPECT_GE(v.tu, 0.0f);
            EXPECT_LE(v.tu, 1.0f);
        }
}

} // namespace
