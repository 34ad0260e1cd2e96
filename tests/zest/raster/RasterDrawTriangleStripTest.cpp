/*
 * Tests how a triangle strip is split, clipped, converted to fixed point and handed to the
 * functions in RasterDrawTable. One fixture swaps the table for recorders, so tests can read the
 * chosen index and the arguments without drawing. The other draws with the real functions into a
 * buffer larger than the clip rectangle and looks for missing or stray pixels. A separate test
 * calls the clipping functions directly. Both fixtures set up the shared table before each test,
 * and the recording one puts the real functions back afterwards.
 */
#include "zest/raster/RasterDrawTriangleStrip.h"

#include "zest/graphics/Color.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/Rect.h"
#include "zest/raster/RasterClip.h"
#include "zest/raster/RasterDrawTable.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace Zest;

namespace
{

// Holds copies of what the arguments pointed to, so a test can read them after the strip call has
// returned.
struct Call
{
    int index;
    RasterVertex v[3];
    RasterTexture texture;
    RasterColor color;
};

// Global because table entries are plain function pointers and have no other way to reach a test's
// data. Tests that draw several strips clear it in between.
std::vector<Call> gCalls;

// The function's arguments don't include the table index, so each index gets its own instance that
// knows it as a template argument. Texture and colour are dereferenced and must not be null, even
// for a strip drawn without a texture.
template <int Index>
void Record(const RasterVertex* v, void*, int, const RasterTexture* texture, const RasterColor* color)
{
    gCalls.push_back({Index, {v[0], v[1], v[2]}, *texture, *color});
}

// The fold expands to one assignment per number in the sequence, from &Record<0> in entry 0 up to
// &Record<127> in entry 127.
template <int... I> void InstallRecorders(std::integer_sequence<int, I...>)
{
    ((RasterDrawTable[I] = &Record<I>), ...);
}

// Replaces every member by a recorder of the index and records it was called with.
class RasterStripRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        InstallRecorders(std::make_integer_sequence<int, 128>());
    }
    // Without this, the recorders would stay in the table and later tests would draw nothing.
    void TearDown() override { RasterInitDrawTable(); }

    void Strip(const std::vector<TexturedVertex>& v, MemoryImage* texture = nullptr,
               const Color& color = Color::White, int mode = 0, bool bilinear = false, bool colors = true,
               int format = 0x8888)
    {
        RasterDrawTriangleStrip(v.data(), static_cast<int>(v.size()), texture, color, mode,
                                Rect(0, 0, 100, 100), pixels, 400, format, bilinear, colors);
    }

    uint32_t pixels[100 * 100] = {};
};

// Takes the colour before u and v, while TexturedVertex stores it last.
TexturedVertex V(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0, float v = 0)
{
    return {x, y, u, v, color};
}

// n vertices give n - 2 triangles: none for two, one for three, two for four. The second triangle
// swaps its last two vertices, which keeps the same winding as the first.
TEST_F(RasterStripRecordingTest, StripOrderAndCounts)
{
    const std::vector<TexturedVertex> four = {V(10, 10), V(20, 10), V(10, 20), V(20, 20)};
    Strip({four[0], four[1]});
    EXPECT_TRUE(gCalls.empty());
    Strip({four[0], four[1], four[2]});
    ASSERT_EQ(gCalls.size(), 1u);
    gCalls.clear();
    Strip(four);
    ASSERT_EQ(gCalls.size(), 2u);
    // (0, 1, 2), then (1, 3, 2).
    const int expected[2][3][2] = {{{10, 10}, {20, 10}, {10, 20}}, {{20, 10}, {20, 20}, {10, 20}}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(gCalls[t].v[k].x, expected[t][k][0] << 16);
            EXPECT_EQ(gCalls[t].v[k].y, expected[t][k][1] << 16);
        }
}

TEST_F(RasterStripRecordingTest, OnlyNormalDrawingIsRasterized)
{
    for (int mode : {1, 2, -1})
        Strip({V(10, 10), V(20, 10), V(10, 20)}, nullptr, Color::White, mode);
    EXPECT_TRUE(gCalls.empty());
}

// Each case adds up index bits. One texel with alpha below 255 sets 0x08, and so does bilinear on
// an opaque texture, giving 0x10 + 0x08 + 0x01 = 0x19. Without a texture bilinear adds only 0x01,
// hence 0x05 with vertex colours. A single colour channel below 255, alpha or red here, sets
// modulate, 0x02.
TEST_F(RasterStripRecordingTest, FlagsSelectTheIndex)
{
    MemoryImage opaque, clear, translucent;
    const uint32_t opaqueBits[4] = {0xFF000000, 0xFF112233, 0xFFFFFFFF, 0xFF808080};
    const uint32_t clearBits[4] = {0xFF000000, 0x00112233, 0xFFFFFFFF, 0xFF808080};
    const uint32_t translucentBits[4] = {0xFF000000, 0x80112233, 0xFFFFFFFF, 0xFF808080};
    opaque.SetBits(opaqueBits, 2, 2);
    clear.SetBits(clearBits, 2, 2);
    translucent.SetBits(translucentBits, 2, 2);
    struct Case
    {
        MemoryImage* texture;
        Color color;
        bool bilinear;
        bool colors;
        int format;
        int index;
    };
    const Case cases[] = {
        {&opaque, Color::White, false, false, 0x8888, 0x10},
        {&opaque, Color::White, true, false, 0x8888, 0x19},
        {&clear, Color::White, false, false, 0x888, 0x38},
        {&translucent, Color::White, false, true, 0x8888, 0x1C},
        {&opaque, Color(255, 255, 255, 254), false, false, 0x8888, 0x12},
        {&opaque, Color(0, 255, 255, 255), false, false, 0x8888, 0x12},
        {nullptr, Color::White, true, true, 0x8888, 0x05},
        {nullptr, Color(1, 2, 3, 4), false, false, 0x888, 0x22},
        {&opaque, Color::White, false, false, 0x565, 0x50},
    };
    for (const Case& c : cases)
    {
        gCalls.clear();
        Strip({V(10, 10), V(20, 10), V(10, 20)}, c.texture, c.color, 0, c.bilinear, c.colors, c.format);
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].index, c.index) << "case index 0x" << std::hex << c.index;
    }
}

// Values are scaled by 65536: 10.75 becomes 0xAC000. Texture coordinates are first multiplied by
// the texture size, so u 0.5 of width 8 is 4 and v 0.25 of height 4 is 1. The packed colour
// 0x80FF4001 splits into alpha, red, green and blue.
TEST_F(RasterStripRecordingTest, RecordsInFixedPoint)
{
    MemoryImage texture;
    texture.Create(8, 4);
    Strip({V(10.75f, 10.5f, 0x80FF4001, 0.5f, 0.25f), V(20, 10), V(10, 20)}, &texture, Color(1, 2, 3, 4));
    ASSERT_EQ(gCalls.size(), 1u);
    const RasterVertex& r = gCalls[0].v[0];
    EXPECT_EQ(r.x, 0xAC000);
    EXPECT_EQ(r.y, 0xA8000);
    EXPECT_EQ(r.u, 4 << 16);
    EXPECT_EQ(r.v, 1 << 16);
    EXPECT_EQ(r.a, 0x800000);
    EXPECT_EQ(r.r, 0xFF0000);
    EXPECT_EQ(r.g, 0x400000);
    EXPECT_EQ(r.b, 0x010000);
    EXPECT_EQ(gCalls[0].texture.width, 8);
    EXPECT_EQ(gCalls[0].texture.texelCount, 32);
    EXPECT_EQ(gCalls[0].texture.bits, texture.GetBits());
    const RasterColor& c = gCalls[0].color;
    EXPECT_EQ(std::vector<int>({c.alpha, c.red, c.green, c.blue}), std::vector<int>({4, 1, 2, 3}));
}

TEST_F(RasterStripRecordingTest, ClippedPolygonFansFromItsFirstVertex)
{
    // Crosses all four edges of the 100 x 100 rectangle: a heptagon.
    Strip({V(-40, 30), V(60, -45), V(130, 140)});
    // A fan over seven corners has 7 - 2 = 5 triangles.
    ASSERT_EQ(gCalls.size(), 5u);
    for (const Call& c : gCalls)
    {
        EXPECT_EQ(c.v[0].x, gCalls[0].v[0].x);
        EXPECT_EQ(c.v[0].y, gCalls[0].v[0].y);
        for (const RasterVertex& r : c.v)
        {
            // Both limits are inclusive for vertices, so 100 is allowed although the last pixel
            // column is 99.
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x, 100 << 16);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y, 100 << 16);
        }
    }
    // Neighbouring triangles share an edge: the last vertex of one is the middle vertex of the
    // next.
    for (size_t t = 1; t < gCalls.size(); ++t)
    {
        EXPECT_EQ(gCalls[t].v[1].x, gCalls[t - 1].v[2].x);
        EXPECT_EQ(gCalls[t].v[1].y, gCalls[t - 1].v[2].y);
    }
}

// Covers NaN, infinity and finite positions that are too large, then good positions with a bad u
// or v.
TEST_F(RasterStripRecordingTest, NonFiniteOrHugeVerticesDrawNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MemoryImage texture;
    texture.Create(2, 2);
    for (const TexturedVertex& bad : {V(nan, 10), V(10, inf), V(-inf, 10), V(3e7f, 10), V(10, -1e30f),
                                      V(10, 10, 0xFFFFFFFF, nan, 0), V(10, 10, 0xFFFFFFFF, 0, inf)})
        Strip({bad, V(20, 10), V(10, 20)}, &texture);
    EXPECT_TRUE(gCalls.empty());
    // A strip goes on past a bad triangle.
    Strip({V(nan, nan), V(20, 10), V(10, 20), V(20, 20)}, &texture);
    // Only the triangle (0, 1, 2) uses the bad vertex; (1, 3, 2) is still drawn.
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST(RasterClipTest, CutsAndLimits)
{
    const TexturedVertex inside = V(0, 0, 0xFF000000), outside = V(2, 4, 0x00000000);
    TexturedVertex cut;
    RasterCutAtX(cut, inside, outside, 1);
    EXPECT_EQ(cut.color, 0x7F000000u); // trunc(0 + 255 x 0.5), measured from the outside vertex
    EXPECT_FLOAT_EQ(cut.y, 2);

    // A vertex exactly on a limit is inside and kept as it is.
    RasterClipPool pool;
    RasterPolygon out;
    const TexturedVertex a = V(0, 0), b = V(10, 0), c = V(0, 10);
    const TexturedVertex* triangle[3] = {&a, &b, &c};
    ASSERT_EQ(RasterClipTriangle(out, triangle, 0, 10, 0, 10, pool), 3);
    // The polygon points at the caller's own vertices when nothing is cut, so they must outlive
    // it. A null pointer follows the last one.
    EXPECT_EQ(out[0], &a);
    EXPECT_EQ(out[1], &b);
    EXPECT_EQ(out[2], &c);
    EXPECT_EQ(out[3], nullptr);

    EXPECT_EQ(RasterClipTriangle(out, triangle, 20, 30, 0, 10, pool), 0);
    const TexturedVertex d = V(-5, 5), e = V(5, -5), f = V(15, 15);
    const TexturedVertex* crossing[3] = {&d, &e, &f};
    // The side from d to e runs through the corner (0, 0), so the shape has six distinct corners;
    // the count of seven includes a repeated one.
    EXPECT_EQ(RasterClipTriangle(out, crossing, 0, 10, 0, 10, pool), 7);
}

// Real members: a buffer with a canary border around the clip rectangle.
class RasterStripCoverageTest : public ::testing::Test
{
protected:
    static constexpr int W = 48, H = 40;
    static constexpr uint32_t Canary = 0x5A5A5A5A;
    const Rect clip{5, 7, 30, 20};

    void SetUp() override
    {
        RasterInitDrawTable();
        pixels.assign(W * H, Canary);
    }
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * W + x]; }
    // The right and bottom edges are exclusive: x runs from 5 to 34 and y from 7 to 26.
    bool InClip(int x, int y) const
    {
        return x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
    }
    void Draw(const std::vector<TexturedVertex>& v, MemoryImage* texture, bool bilinear, bool colors,
              const Color& color = Color::White, int format = 0x8888)
    {
        RasterDrawTriangleStrip(v.data(), static_cast<int>(v.size()), texture, color, 0, clip, pixels.data(),
                                W * 4, format, bilinear, colors);
    }
    // A failed ASSERT leaves only this helper, so a caller that loops has to check HasFatalFailure
    // itself.
    void ExpectNothingOutsideClip(const char* what)
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                if (!InClip(x, y))
                {
                    ASSERT_EQ(at(x, y), Canary) << what << " wrote " << x << "," << y;
                }
            }
    }

    std::vector<uint32_t> pixels;
};

// The quad's diagonal is x + y = 200, while x + y is at most 60 inside the clip, so the first
// triangle alone covers it.
TEST_F(RasterStripCoverageTest, ACoveringQuadFillsTheWholeClipRectangle)
{
    Draw({V(-100, -100), V(300, -100), V(-100, 300), V(300, 300)}, nullptr, false, true);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(at(x, y), InClip(x, y) ? 0xFFFFFFFFu : Canary) << x << "," << y;
}

TEST_F(RasterStripCoverageTest, ClippedHeptagonHasNoGaps)
{
    const float ax = -2, ay = 17, bx = 20, by = -6, cx = 46, cy = 36;
    Draw({V(ax, ay), V(bx, by), V(cx, cy)}, nullptr, false, true);
    auto edge = [](float x0, float y0, float x1, float y1, float x, float y)
    { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float e0 = edge(ax, ay, bx, by, x, y), e1 = edge(bx, by, cx, cy, x, y),
                        e2 = edge(cx, cy, ax, ay, x, y);
            // Corners and pixels are whole numbers, so the edge values are too, and the margin of
            // 0.5 leaves out just the pixels lying exactly on a side. Those may be drawn or not.
            const bool inside = e0 > 0.5f && e1 > 0.5f && e2 > 0.5f;
            const bool outside = e0 < -0.5f || e1 < -0.5f || e2 < -0.5f;
            if (inside && InClip(x, y))
            {
                EXPECT_EQ(at(x, y), 0xFFFFFFFFu) << x << "," << y;
            }
            if (outside || !InClip(x, y))
            {
                EXPECT_EQ(at(x, y), Canary) << x << "," << y;
            }
        }
}

TEST_F(RasterStripCoverageTest, RandomSliversAndWildVerticesStayInsideTheClip)
{
    MemoryImage texture;
    std::vector<uint32_t> texels(16 * 16);
    for (size_t k = 0; k < texels.size(); ++k)
        texels[k] = static_cast<uint32_t>(k * 0x9E3779B9u);
    texture.SetBits(texels.data(), 16, 16);

    std::mt19937 random(20);
    std::uniform_real_distribution<float> nearClip(-20, 60);
    std::uniform_real_distribution<float> wide(-1e9f, 1e9f);
    std::uniform_real_distribution<float> tiny(-1e-3f, 1e-3f);
    std::uniform_real_distribution<float> uv(-3, 3);
    const float specials[] = {std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              16777215.0f,
                              -16777216.0f,
                              1e-30f,
                              32767.99f,
                              -32768.5f};
    // Of the eight kinds drawn below, one gives a huge range, one a special value and six a
    // position near the clip.
    auto coordinate = [&](int kind)
    {
        switch (kind)
        {
        case 0:
            return wide(random);
        case 1:
            return specials[random() % std::size(specials)];
        default:
            return nearClip(random);
        }
    };
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<TexturedVertex> v(3 + random() % 3);
        for (TexturedVertex& p : v)
        {
            p = V(coordinate(random() % 8), coordinate(random() % 8), static_cast<uint32_t>(random()),
                  uv(random), uv(random));
        }
        if (round % 3 == 0) // a sliver: the third vertex close to the line of the first two
        {
            // t runs from -0.5 to 1.5, so the third vertex can also lie beyond either end of the
            // line.
            const float t = nearClip(random) / 40;
            v[2].x = v[0].x + (v[1].x - v[0].x) * t + tiny(random);
            v[2].y = v[0].y + (v[1].y - v[0].y) * t + tiny(random);
        }
        // Cycles through plain, format 0x888, textured, and bilinear with vertex colours. The
        // cycles of 3, 4 and 5 rounds share no factor, so each combination with slivers and tint
        // comes up every 60 rounds.
        const int member = round % 4;
        Draw(v, member >= 2 ? &texture : nullptr, member == 3, member != 2,
             round % 5 == 0 ? Color(200, 100, 50, 128) : Color::White, member == 1 ? 0x888 : 0x8888);
        ExpectNothingOutsideClip("random");
        if (HasFatalFailure())
            return;
    }
    // The buffer isn't reset between rounds. Over 400 of the clip's 600 pixels must have changed,
    // or the test could pass by drawing nothing.
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != Canary; }), 400);
}

} // namespace
