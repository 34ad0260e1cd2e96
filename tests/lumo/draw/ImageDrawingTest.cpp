/*
 * Checks image drawing by what reaches the target: RecordingImage turns each blit into a line of
 * text, and TriangleImage keeps the vertices of textured triangles. The tests call a drawing
 * function with a Graphics over such an image, then compare positions, source rectangles, colours
 * and modes. Clipping, rounding and clamping therefore show up as plain numbers without a real
 * screen.
 */
#include "lumo/draw/ImageDrawing.h"

#include "../../zest/graphics/RecordingImage.h"
#include "lumo/draw/ScreenCapture.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavok::lumo
{
namespace
{

// Keeps the triangles it is given, with the draw mode and the offset.
class TriangleImage : public RecordingImage
{
public:
    TriangleImage() : RecordingImage(100, 100) {}
    std::vector<Zest::TexturedVertex> vertices;
    // Stays at -1 until triangles arrive, which no test passes as a mode.
    int mode = -1;

    void BltTriangles(Zest::Image*, const Zest::TexturedTriangle* triangles, int count, const Zest::Rect&,
                      const Zest::Color&, int draw_mode, float, float, bool) override
    {
        // Each triangle is an array of three vertices, so a quad made of two adds six.
        for (int i = 0; i < count; ++i)
            vertices.insert(vertices.end(), triangles[i], triangles[i] + 3);
        mode = draw_mode;
    }
};

struct DrawingTest : ::testing::Test
{
    RecordingImage screen{100, 80};
    RecordingImage sprite{10, 6};
    // Declared after screen because it is built on that image's address.
    Zest::Graphics g{&screen};

    // The recorded lines name an image by its file path, hence "sprite" in the expected texts.
    DrawingTest() { sprite.mFilePath = "sprite"; }
};

TEST_F(DrawingTest, BlitWithAlphaClipsAndClampsItsAlpha)
{
    struct Case
    {
        const char* name;
        float alpha;
        int x, y;
        Zest::Rect clip;
        std::vector<std::string> calls;
    };
    // A line holds the target point, the source rectangle, the colour and the draw mode. Cutting
    // moves the target and the source together: with the clip starting at x = 8 and the sprite at
    // 3, five columns are skipped and five remain. Nothing is recorded when no alpha or no area is
    // left.
    const Case cases[] = {
        {"opaque above one", 1.7f, 3, 4, {0, 0, 100, 80}, {"Blt sprite 3 4 (0,0,10,6) #ffffffff 2"}},
        {"half", 0.5f, 3, 4, {0, 0, 100, 80}, {"Blt sprite 3 4 (0,0,10,6) #80ffffff 2"}},
        {"zero alpha", 0, 3, 4, {0, 0, 100, 80}, {}},
        // -4 + 0.5 truncates toward zero to -3.
        {"left of the image", 1, -4, -2, {0, 0, 100, 80}, {"Blt sprite 0 0 (3,1,7,5) #ffffffff 2"}},
        {"cut by the clip", 1, 3, 4, {8, 0, 100, 80}, {"Blt sprite 8 4 (5,0,5,6) #ffffffff 2"}},
        {"outside the clip", 1, 3, 4, {50, 50, 10, 10}, {}},
    };
    for (const Case& c : cases)
    {
        screen.calls.clear();
        g.mClipRect = c.clip;
        blit_image_alpha(&sprite, &g, c.x, c.y, c.alpha, 2);
        EXPECT_EQ(screen.calls, c.calls) << c.name;
    }
}

TEST_F(DrawingTest, BlitRoundsTheTranslationAndIgnoresTheGraphicsColour)
{
    // 10 + 1.6 + 0.5 truncates to 12 and 10 - 0.2 + 0.5 to 10.
    g.mTransX = 1.6f;
    g.mTransY = -0.2f;
    g.SetColorizeImages(true);
    // A tint that would show in the recorded colour if the function used the graphics' own colour.
    g.SetColor(Zest::Color(1, 2, 3, 4));
    blit_image_alpha(&sprite, &g, 10, 10);
    // A null image or a null graphics draws nothing, so the list holds one line only.
    blit_image_alpha(nullptr, &g, 10, 10);
    blit_image_alpha(&sprite, nullptr, 10, 10);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"Blt sprite 12 10 (0,0,10,6) #ffffffff 0"});
}

TEST_F(DrawingTest, ScaledAndRotatedBlitsPassTheirGeometry)
{
    // A scale of 1 takes the plain blit. 1.25 stretches 10 x 6 to 12.5 x 7.5, rounded to 13 x 8,
    // and a scale of 0 draws nothing. The rotated blit passes the angle with its sign reversed and
    // turns about the sprite's middle, (5, 3).
    blit_image_scaled(&sprite, &g, 5, 5, 1, 1, 1);
    blit_image_scaled(&sprite, &g, 5, 5, 1, 1.25f, 0);
    blit_image_scaled(&sprite, &g, 5, 5, 1, 0, 0);
    blit_image_rotated(&sprite, &g, 5, 6, 1, 0.5f, 0);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"Blt sprite 5 5 (0,0,10,6) #ffffffff 1",
                                                      "StretchBlt sprite (5,5,13,8) (0,0,10,6) 0",
                                                      "BltRotated sprite 5 6 (0,0,10,6) -0.5 5 3"}));
}

TEST(ImageDrawing, MatrixDrawingTakesEachCornerThroughTheMatrix)
{
    TriangleImage screen;
    RecordingImage sheet(40, 20);
    Zest::Graphics g(&screen);
    math::Matrix4<float> m(math::identity);
    m.translate({100, 50, 0});
    DrawImageTransform3F(&g, &sheet, Zest::Rect(10, 0, 10, 20), m);
    ASSERT_EQ(screen.vertices.size(), 6u);
    const Zest::TexturedVertex& corner = screen.vertices[1]; // (width, 0)
    // 10 + 100 from the matrix, less half a pixel; y is 0 + 50 - 0.5 in the same way.
    EXPECT_FLOAT_EQ(corner.x, 109.5f);
    EXPECT_FLOAT_EQ(corner.y, 49.5f);
    // Texture coordinates are fractions of the whole sheet: the source ends at 10 + 10 of 40
    // columns, giving 0.5, and starts at 10 of 40, giving 0.25.
    EXPECT_FLOAT_EQ(corner.u, 0.5f);
    EXPECT_FLOAT_EQ(corner.v, 0.0f);
    EXPECT_FLOAT_EQ(screen.vertices[3].y, 69.5f);
    EXPECT_FLOAT_EQ(screen.vertices[0].u, 0.25f);
}

TEST(ImageDrawing, QuadDrawsInItsModeAndRestoresTheGraphics)
{
    TriangleImage screen;
    RecordingImage sheet(8, 8);
    Zest::Graphics g(&screen);
    draw_textured_quad(&sheet, &g, {0, 0}, {8, 0}, {8, 8}, {0, 8}, 0.5f, 1);
    EXPECT_EQ(screen.mode, 1);
    // Mode 1 holds during the call only; the graphics gets its former mode back.
    EXPECT_EQ(g.GetDrawMode(), 0);
    ASSERT_EQ(screen.vertices.size(), 6u);
    EXPECT_EQ(screen.vertices[4].color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(screen.vertices[4].v, 1.0f);
}

TEST(ImageDrawing, QuadAlphaOutsideZeroToOneIsClampedNotWrapped)
{
    // Only the alpha byte is affected: 2 becomes FF and -1 becomes 00, while the colour stays
    // white.
    for (auto [alpha, packed] : {std::pair{2.0f, 0xFFFFFFFFu}, std::pair{-1.0f, 0x00FFFFFFu}})
    {
        SCOPED_TRACE(alpha);
        TriangleImage screen;
        RecordingImage sheet(8, 8);
        Zest::Graphics g(&screen);
        draw_textured_quad(&sheet, &g, {0, 0}, {8, 0}, {8, 8}, {0, 8}, alpha, 0);
        ASSERT_EQ(screen.vertices.size(), 6u);
        EXPECT_EQ(screen.vertices[0].color, packed);
    }
}

TEST(ScreenCapture, RefusesAnImageOfAnotherSize)
{
    Zest::MemoryImage image;
    image.Create(1, 1);
    try
    {
        // A 1 x 1 image does not match the screen, so the call has to throw; FAIL is reached only
        // if it returns.
        capture_screen(&image);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Attempt to capture the screen in the invalid size of the image");
    }
}

} // namespace
} // namespace tavok::lumo
