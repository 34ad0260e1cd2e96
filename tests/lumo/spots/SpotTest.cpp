/*
 * Tests the rectangle, visibility and update handling of BasicSpot, the drawing of ImageSpot and
 * the zero padding of numbers. WatchedSpot overrides the protected hooks to log their order while
 * the tests drive the public methods. Image drawing is checked through the calls that a
 * RecordingImage logs. Rectangles are written as minimum and maximum corner, so {1, 2, 11, 22} is
 * 10 wide and 20 high.
 */
#include "../../zest/graphics/RecordingImage.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/spots/ZeroPadded.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;
using math::Rect;

// Records the notifications in order.
class WatchedSpot : public BasicSpot
{
public:
    std::vector<std::string> calls;

protected:
    void on_draw(Zest::Graphics*) override { calls.push_back("draw"); }
    // Returns true so that a test can see the hook's result come back out of calculate.
    bool on_calculate(float) override
    {
        calls.push_back("calculate");
        return true;
    }
    void on_position_changed() override { calls.push_back("position"); }
    void on_dimensions_changed() override { calls.push_back("dimensions"); }
};

// set_position notifies even when nothing changes, whereas set_dimensions and set_rect report real
// changes alone. When set_rect changes both, the position comes before the dimensions. Code in a
// hook can rely on that order.
TEST(BasicSpot, NotifiesAsTheRectangleChanges)
{
    struct Case
    {
        const char* name;
        void (*act)(BasicSpot&);
        std::vector<std::string> calls;
        Rect<int> rect;
    };
    const Case cases[] = {
        {"same position",
         [](BasicSpot& s) {
             s.set_position({1, 2});
         },
         {"position"},
         {1, 2, 11, 22}},
        {"move",
         [](BasicSpot& s) {
             s.set_position({5, 5});
         },
         {"position"},
         {5, 5, 15, 25}},
        {"same size",
         [](BasicSpot& s) {
             s.set_dimensions({10, 20});
         },
         {},
         {1, 2, 11, 22}},
        {"resize",
         [](BasicSpot& s) {
             s.set_dimensions({3, 4});
         },
         {"dimensions"},
         {1, 2, 4, 6}},
        {"same rect",
         [](BasicSpot& s) {
             s.set_rect({1, 2, 11, 22});
         },
         {},
         {1, 2, 11, 22}},
        {"both",
         [](BasicSpot& s) {
             s.set_rect({0, 0, 1, 1});
         },
         {"position", "dimensions"},
         {0, 0, 1, 1}},
        {"size only",
         [](BasicSpot& s) {
             s.set_rect({1, 2, 2, 3});
         },
         {"dimensions"},
         {1, 2, 2, 3}},
    };
    for (const Case& each : cases)
    {
        WatchedSpot spot;
        spot.set_rect({1, 2, 11, 22});
        // Setting the starting rectangle notifies too, so the log is emptied before the action
        // under test.
        spot.calls.clear();
        each.act(spot);
        EXPECT_EQ(spot.calls, each.calls) << each.name;
        EXPECT_EQ(spot.rect(), each.rect) << each.name;
    }
}

TEST(BasicSpot, AHiddenSpotDrawsNothingButStillAdvances)
{
    WatchedSpot spot;
    spot.hide();
    // A null graphics pointer does no harm here: a hidden spot does not reach on_draw, and the
    // logging hook ignores its argument.
    spot.draw(nullptr);
    EXPECT_TRUE(spot.calculate(0.1f));
    EXPECT_EQ(spot.calls, std::vector<std::string>{"calculate"});
    spot.set_visible(true);
    spot.draw(nullptr);
    EXPECT_EQ(spot.calls.back(), "draw");
}

// The picture is 16 x 8 and the spot starts at (3, 4). Unscaled, the source is cut to the spot's
// size. Scale applies to the spot, so 10 x 7 at 2.0 fills 20 x 14 with the whole picture. Centring
// in 20 x 10 gives x = 3 + (20 - 16) / 2 = 5. In 10 x 4 the same sum goes negative and gives x = 3
// + (10 - 16) / 2 = 0, while the cut source still starts at its own corner.
TEST(ImageSpot, DrawsClippedStretchedOrCentred)
{
    RecordingImage picture(16, 8);
    picture.mFilePath = "picture";
    struct Case
    {
        const char* name;
        Dimensions2<int> size;
        float scale;
        bool centered;
        const char* call;
    };
    const Case cases[] = {
        {"larger spot", {20, 10}, 1.0f, false, "Blt picture 3 4 (0,0,16,8)"},
        {"smaller spot", {5, 6}, 1.0f, false, "Blt picture 3 4 (0,0,5,6)"},
        {"stretched", {10, 7}, 2.0f, false, "StretchBlt picture (3,4,20,14) (0,0,16,8)"},
        {"centred in larger", {20, 10}, 1.0f, true, "Blt picture 5 5 (0,0,16,8)"},
        {"centred in smaller", {10, 4}, 1.0f, true, "Blt picture 0 2 (0,0,10,4)"},
    };
    for (const Case& each : cases)
    {
        RecordingImage screen(100, 100);
        Zest::Graphics graphics(&screen);
        ImageSpot spot;
        spot.set_rect({3, 4, 3 + each.size.width(), 4 + each.size.height()});
        spot.set_image(&picture);
        spot.set_scale(each.scale);
        spot.set_centered(each.centered);
        spot.draw(&graphics);
        ASSERT_EQ(screen.calls.size(), 1u) << each.name;
        // Compares just the beginning of the log line, so the colour and draw mode that follow do
        // not matter.
        EXPECT_EQ(screen.calls[0].substr(0, std::string(each.call).size()), each.call) << each.name;
    }
}

TEST(ImageSpot, WithoutAnImageDrawsNothingAndReportsEmptySizes)
{
    RecordingImage screen(10, 10);
    Zest::Graphics graphics(&screen);
    ImageSpot spot;
    spot.set_dimensions({5, 5});
    spot.draw(&graphics);
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_EQ(spot.image_size(), Dimensions2<int>(0, 0));

    RecordingImage picture(4, 3);
    spot.set_image(&picture);
    // Without a rectangle of its own the spot uses the whole image; clearing a rectangle set later
    // returns to that.
    EXPECT_EQ(spot.image_rect(), Rect<int>(0, 0, 4, 3));
    spot.set_image_rect({1, 1, 2, 2});
    EXPECT_EQ(spot.image_rect(), Rect<int>(1, 1, 2, 2));
    spot.clear_image_rect();
    EXPECT_EQ(spot.image_rect(), Rect<int>(0, 0, 4, 3));
}

// Five is a minimum width, not a limit: 7 gains four zeros, while the six digits of 123456 stay
// whole.
TEST(ZeroPadded, PadsToFiveWithoutCutting)
{
    EXPECT_EQ(format_zero_padded_5(7), "00007");
    EXPECT_EQ(format_zero_padded_5(123456), "123456");
    EXPECT_EQ(format_zero_padded_5(0), "00000");
}

} // namespace
} // namespace tavok::lumo
