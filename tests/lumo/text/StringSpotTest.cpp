/*
 * Checks how single-line spots measure, cache and blit their text. A spot renders its text through
 * the font into an image of its own and then blits that image, so the tests count font draws for
 * renderings and recorded image calls for blits. The two kinds of spot differ in what makes them
 * render again and in the size of an empty text.
 */
#include "lumo/text/StringSpot.h"

#include "../../zest/font/BoxFont.h"
#include "../../zest/graphics/RecordingImage.h"
#include "lumo/text/OrientedString.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

// Digits 8 pixels wide.
class DigitFont : public BoxFont
{
public:
    int StringWidth(const std::wstring& text) override { return static_cast<int>(text.size()) * 8; }
};

struct Scene
{
    // The image must precede the graphics object, which is built on its address.
    DigitFont font;
    RecordingImage image{400, 400};
    Zest::Graphics graphics{&image};
};

TEST(StringSpot, MeasuresWithMarginsAndDrawsCentred)
{
    Scene scene;
    StringSpot spot;
    EXPECT_EQ(spot.text_size(), math::Dimensions2<int>(0, 0));
    spot.set_font(&scene.font);
    EXPECT_EQ(spot.text_size(), math::Dimensions2<int>(0, 0)) << "no text";
    spot.set_text(L"12");
    // Two digits take 16 pixels and the margins add 10 on either side: 36.
    EXPECT_EQ(spot.text_size(), math::Dimensions2<int>(36, 12));
    spot.set_centered();
    spot.set_position({100, 50});
    spot.set_dimensions(spot.text_size());
    spot.draw(&scene.graphics);
    ASSERT_EQ(scene.image.calls.size(), 1u);
    // Centring moves only x: 100 - 36 / 2 = 82, while y stays 50.
    EXPECT_EQ(scene.image.calls[0], "Blt  82 50 (0,0,36,12) #ffffffff 0");
    // Rendered once at x 10 on the baseline, clipped to the text.
    ASSERT_EQ(scene.font.draws.size(), 1u);
    EXPECT_EQ(scene.font.draws[0].x, 10);
    EXPECT_EQ(scene.font.draws[0].y, 8);
}

TEST(StringSpot, CachesUntilTextFontOrColourChange)
{
    Scene scene;
    StringSpot spot;
    spot.set_font(&scene.font);
    spot.set_text(L"7");
    spot.set_dimensions({100, 20});
    const struct
    {
        void (*act)(StringSpot&);
        size_t renders;
    } steps[] = {
        {[](StringSpot&) {}, 1},
        {[](StringSpot& s) { s.set_text(L"7"); }, 1},
        {[](StringSpot& s) { s.set_angle(0.5f); }, 1},
        {[](StringSpot& s) {
             s.set_color({1, 2, 3, 255});
         },
         2},
        {[](StringSpot& s) { s.set_text(L"8"); }, 3},
    };
    for (const auto& step : steps)
    {
        step.act(spot);
        spot.draw(&scene.graphics);
        EXPECT_EQ(scene.font.draws.size(), step.renders);
    }
    // The angle from the third step still holds, so the last blit is a rotated one.
    EXPECT_EQ(scene.image.calls.back().rfind("BltRotated", 0), 0u) << scene.image.calls.back();
}

TEST(StringSpot, ANarrowSpotDrawsTheLeftPartAndAnEmptyOneNothing)
{
    Scene scene;
    StringSpot spot;
    spot.set_font(&scene.font);
    spot.set_text(L"12345");
    spot.set_dimensions({15, 12});
    spot.draw(&scene.graphics);
    ASSERT_EQ(scene.image.calls.size(), 1u);
    // The text needs 5 * 8 + 20 = 60 pixels; the source is cropped to 15, not scaled.
    EXPECT_EQ(scene.image.calls[0], "Blt  0 0 (0,0,15,12) #ffffffff 0");
    spot.set_dimensions({0, 12});
    spot.draw(&scene.graphics);
    EXPECT_EQ(scene.image.calls.size(), 1u);
}

TEST(OrientedString, MeasuresEmptyTextsAndRendersAgainOnANewAngle)
{
    Scene scene;
    OrientedString spot;
    spot.set_font(&scene.font);
    // An empty text still has its margins here, 10 + 10, unlike the 0 x 0 of StringSpot.
    EXPECT_EQ(spot.text_size(), math::Dimensions2<int>(20, 12));
    spot.set_text(L"12");
    spot.set_position({5, 6});
    spot.set_dimensions({100, 100});
    spot.draw(&scene.graphics);
    spot.set_angle(1.0f);
    spot.draw(&scene.graphics);
    spot.set_angle(1.0f);
    spot.draw(&scene.graphics);
    // Three blits but two renderings: the new angle renders again, the repeated one does not.
    EXPECT_EQ(scene.font.draws.size(), 2u);
    ASSERT_EQ(scene.image.calls.size(), 3u);
    // The rotation centre is the middle of the 36 x 12 image.
    EXPECT_EQ(scene.image.calls[2], "BltRotated  5 6 (0,0,36,12) 1 18 6");
}

} // namespace
} // namespace tavok::lumo
