/*
 * Pins down the small value types that drawing rests on: colour packing, rectangle intersection,
 * matrix order, transform simplification, pixel format masks, animation timing and image
 * attributes. The tests are independent of each other and mostly run tables of inputs with
 * hand-computed results. The matrix and transform tests belong together, since Transform2D either
 * keeps separate scale and offset fields or falls back to a full Matrix3x3, and both forms must
 * describe the same mapping.
 */
#include "zest/graphics/Color.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/ImageAnimation.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/NativeDisplay.h"
#include "zest/graphics/Rect.h"
#include "zest/graphics/Transform2D.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace Zest;

TEST(ColorTest, PacksAndUnpacks)
{
    // Alpha sits in the top byte, then red, green and blue: 0x10, 0x20 and 0x30 are 16, 32 and 48.
    const Color c(0xFF102030u);
    EXPECT_EQ(c, Color(16, 32, 48, 255));
    EXPECT_EQ(c.ToInt(), 0xFF102030u);
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
    // No masking: a channel above 255 spills into its neighbour.
    EXPECT_EQ(Color(0x100, 0, 0, 0).ToInt(), 0x01000000u);
    // Blue has green above it, so the ninth bit of 0x1FF shows up as green 1.
    EXPECT_EQ(Color(0, 0, 0x1FF, 0).ToInt(), 0x000001FFu);
    Color other(9, 9, 9, 9);
    // The colour channels come from the argument, but its alpha of 4 is replaced by 255.
    EXPECT_EQ(other.CopyOpaque(Color(1, 2, 3, 4)), Color(1, 2, 3, 255));
    EXPECT_NE(Color::White, Color::Black);
}

TEST(RectTest, IntersectionTable)
{
    struct Case
    {
        Rect a, b, expected;
    };
    // The overlap runs from the larger left edge to the smaller right edge. In the first case both
    // are 10, which gives width 0 but keeps the position and the height of 5; once the edges
    // cross, as at 11 against 10, the result collapses to all zeros.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}}, // touching: zero width at the edge
        {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},  // apart
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},   // inside
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
        {{0, 0, 10, 10}, {5, 5, -3, 4}, {0, 0, 0, 0}}, // negative size is not normalised
    };
    // Intersection must not depend on which rectangle is asked, so both orders are checked.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
}

TEST(Matrix3x3Test, RotateTranslateScaleMultiplyFromTheLeft)
{
    // Each call multiplies its matrix on the left, so the operation called last acts last on a
    // point.
    Matrix3x3 m;
    m.Translate(3, 4);
    m.Scale(2, 5);
    const Point2F p = m * Point2F{1, 1};
    EXPECT_FLOAT_EQ(p.x, 8);  // (1 + 3) * 2
    EXPECT_FLOAT_EQ(p.y, 25); // (1 + 4) * 5
    // The third component weights the translation: x is 2 * (1 + 3 * 2) = 14, while z passes
    // through unchanged.
    const Vector3F v = m * Vector3F{1, 1, 2};
    EXPECT_FLOAT_EQ(v.x, 14);
    EXPECT_FLOAT_EQ(v.z, 2);

    Transform2D t;
    t.RotateDeg(90);
    const Matrix3x3& r = t.GetMatrix();
    // The cosine of a rounded 90 degrees is tiny rather than exactly zero, hence the tolerance.
    // The signs map (1, 0) to (0, -1), which is upwards where y grows downwards.
    EXPECT_NEAR(r.m[0][0], 0, 1e-6);
    EXPECT_FLOAT_EQ(r.m[0][1], 1);
    EXPECT_FLOAT_EQ(r.m[1][0], -1);
    EXPECT_NEAR(r.m[1][1], 0, 1e-6);
}

TEST(Transform2DTest, StaysSimpleOnlyForTheCheapForms)
{
    // A negative horizontal scale still counts as simple because drawing has a mirror path for it.
    // The factors multiply up, -1 * 2 = -2, and the later vertical flip is what forces the full
    // matrix.
    Transform2D mirror;
    mirror.Scale(-1, 1);
    EXPECT_FALSE(mirror.mComplex);
    mirror.Scale(2, 2);
    EXPECT_FALSE(mirror.mComplex);
    EXPECT_FLOAT_EQ(mirror.mScaleX, -2);
    EXPECT_FLOAT_EQ(mirror.mScaleY, 2);
    mirror.Scale(1, -1);
    EXPECT_TRUE(mirror.mComplex);

    // Scaling after a translation would also have to scale the offset, from 5 to 10. The simple
    // form applies its offset after its scale, so this order goes to the matrix.
    Transform2D translatedFirst;
    translatedFirst.Translate(5, 0);
    translatedFirst.Scale(2, 2);
    EXPECT_TRUE(translatedFirst.mComplex);

    Transform2D scaledFirst;
    scaledFirst.Scale(2, 2);
    scaledFirst.Translate(5, 0);
    EXPECT_FALSE(scaledFirst.mComplex);
    // The offset was added after scaling, so it stays 5 and is not doubled, both in the field and
    // in the matrix that GetMatrix returns.
    EXPECT_FLOAT_EQ(scaledFirst.mTransX2, 5);
    EXPECT_FLOAT_EQ(scaledFirst.GetMatrix().m[0][2], 5);
    EXPECT_FLOAT_EQ(scaledFirst.GetMatrix().m[0][0], 2);

    Transform2D rotatedAfterScale;
    rotatedAfterScale.Scale(2, 3);
    rotatedAfterScale.RotateRad(0.5f);
    EXPECT_TRUE(rotatedAfterScale.mComplex);
    Matrix3x3 expected;
    expected.Scale(2, 3);
    expected.Rotate(0.5f); // R x S
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(rotatedAfterScale.GetMatrix().m[i][j], expected.m[i][j], 1e-6);

    // A complex matrix is never rebuilt from the simple fields.
    rotatedAfterScale.Translate(1, 1);
    // The translation is applied last, so it lands unscaled and unrotated in the third column.
    EXPECT_NEAR(rotatedAfterScale.GetMatrix().m[0][2], 1, 1e-6);
}

TEST(NativeDisplayTest, DerivesShiftsAndWidthsFromMasks)
{
    struct Case
    {
        uint32_t r, g, b;
        int widths[3], shifts[3];
    };
    // The width is the number of set bits and the shift the position of the lowest one: 0x07E0
    // covers bits 5 to 10, giving width 6 and shift 5.
    const std::vector<Case> cases = {
        {0xF800, 0x07E0, 0x001F, {5, 6, 5}, {11, 5, 0}},
        {0x7C00, 0x03E0, 0x001F, {5, 5, 5}, {10, 5, 0}},
        {0xFF0000, 0xFF00, 0xFF, {8, 8, 8}, {16, 8, 0}},
    };
    for (const Case& c : cases)
    {
        NativeDisplay d;
        // The depth argument is 16 even for the 8-8-8 masks, so the expected values follow from
        // the masks alone.
        d.SetPixelFormat(16, c.r, c.g, c.b);
        EXPECT_EQ(d.mRedWidth, c.widths[0]);
        EXPECT_EQ(d.mGreenWidth, c.widths[1]);
        EXPECT_EQ(d.mBlueWidth, c.widths[2]);
        EXPECT_EQ(d.mRedShift, c.shifts[0]);
        EXPECT_EQ(d.mGreenShift, c.shifts[1]);
        EXPECT_EQ(d.mBlueShift, c.shifts[2]);
    }
}

TEST(ImageAnimationTest, ComputeTable)
{
    constexpr int kMaxDelay = std::numeric_limits<int>::max();
    struct Case
    {
        int type, frameDelay, cels, begin, end;
        std::vector<int> expectedMap, expectedDelays;
        int expectedFrames, expectedTotal;
    };
    // Ping-pong does not repeat its two end cels, so 4 cels make 4 + 2 = 6 frames. A begin or end
    // delay replaces that of the first or last frame: 50 + 10 + 10 = 70. An empty map or delay
    // list means that cels play in order or share one delay, and zero cels with zero delay still
    // give one frame of time 1.
    const std::vector<Case> cases = {
        {ImageAnimation::ANIM_PINGPONG, 1, 4, 0, 0, {0, 1, 2, 3, 2, 1}, {}, 6, 6},
        {ImageAnimation::ANIM_PINGPONG, 1, 1, 0, 0, {}, {}, 1, 1},
        {ImageAnimation::ANIM_LOOP, 10, 3, 50, 0, {}, {50, 10, 10}, 3, 70},
        {ImageAnimation::ANIM_LOOP, 10, 3, 0, 0, {}, {}, 3, 30},
        {ImageAnimation::ANIM_LOOP, 10, 3, 0, 40, {}, {10, 10, 40}, 3, 60},
        {ImageAnimation::ANIM_ONCE, 0, 0, 0, 0, {}, {}, 1, 1},
        // Delays from a damaged manifest: the total stays at the largest time, not negative.
        {ImageAnimation::ANIM_LOOP, kMaxDelay, 3, 0, 0, {}, {}, 3, kMaxDelay},
        {ImageAnimation::ANIM_LOOP, 1, 3, kMaxDelay, kMaxDelay, {}, {kMaxDelay, 1, kMaxDelay}, 3, kMaxDelay},
    };
    for (const Case& c : cases)
    {
        ImageAnimation a;
        a.mAnimType = c.type;
        a.mFrameDelay = c.frameDelay;
        a.Compute(c.cels, c.begin, c.end);
        EXPECT_EQ(a.mFrameMap, c.expectedMap);
        EXPECT_EQ(a.mPerFrameDelay, c.expectedDelays);
        EXPECT_EQ(a.mNumFrames, c.expectedFrames);
        EXPECT_EQ(a.mTotalAnimTime, c.expectedTotal);
    }
}

TEST(ImageTest, DefaultsAndAttributes)
{
    Image image;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.mNumRows, 1);
    EXPECT_EQ(image.mNumCols, 1);
    EXPECT_EQ(image.mAnimation, nullptr);
    // An image without pixels answers with transparent black, not the opaque black of a default
    // Color.
    EXPECT_EQ(image.GetPixel(0, 0), Color(0, 0, 0, 0));

    Image animated;
    animated.mNumRows = 3;
    animated.mAnimation = std::make_unique<ImageAnimation>();
    animated.mAnimation->mFrameDelay = 7;
    image.CopyAttributes(animated);
    ASSERT_NE(image.mAnimation, nullptr);
    EXPECT_EQ(image.mAnimation->mFrameDelay, 7);
    // The animation is held by unique_ptr, so the copy must own a separate object with the same
    // values.
    EXPECT_NE(image.mAnimation.get(), animated.mAnimation.get());
    EXPECT_EQ(image.mNumRows, 3);

    // Copying from an image without an animation must also drop the one held before.
    image.CopyAttributes(Image());
    EXPECT_EQ(image.mAnimation, nullptr);
}
