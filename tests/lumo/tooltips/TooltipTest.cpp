/*
 * Checks tooltips built from skin entries: their borders, paddings, frame picture, placement
 * beside a point, and the text variant with its wrapping and clicks. The fixture supplies one XML
 * with the layout and one with the texts, and images and fonts are added by path before the
 * tooltip that looks them up is built. A tooltip's size follows from its content plus paddings, so
 * the expected numbers are sums of the two. Flips swap the borders and paddings and also decide on
 * which side of the point the tooltip lands.
 */
#include "lumo/controls/Tooltip.h"

#include "../../zest/graphics/RecordingImage.h"
#include "../buttons/ButtonEvents.h"
#include "../text/SkinWorld.h"
#include "lumo/statics/StaticText.h"
#include "lumo/text/TextSpot.h"
#include "lumo/tooltips/TextTooltip.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// The second entry gives only the left and bottom paddings, so its top and right ones have to come
// from the border, as 6 and 10.
const char* const common_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <tooltip>
    <text color="1,2,3"/>
    <border left="8" top="6" right="10" bottom="12"/>
  </tooltip>
  <padded>
    <border left="8" top="6" right="10" bottom="12"/>
    <padding left="3" bottom="4"/>
  </padded>
</root>
)";

// The hint is reached by giving its path as the text. The text inside the tooltip entry is the
// default when an empty text is given.
const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <hint>From the skin</hint>
  <tooltip><text>Default text</text></tooltip>
</root>
)";

class Tooltips : public testing::Test
{
protected:
    // The wrapping test depends on this width: a third of 800 is 266 pixels.
    Tooltips() : world("<root/>", texts_xml, common_xml) { set_screen_size(800, 600); }

    // A bare control of fixed size as content, which makes the tooltip's size predictable and adds
    // no drawing calls of its own.
    std::shared_ptr<Control> box(int width, int height)
    {
        auto control = std::make_shared<Control>();
        control->set_dimensions({width, height});
        return control;
    }

    SkinWorld world;
};

TEST_F(Tooltips, BordersPaddingsAndTheFrameComeFromTheCommonSkin)
{
    world.resources.add_image("root/tooltip", 100, 60);
    Tooltip tip("root/tooltip", box(50, 30));
    EXPECT_EQ(tip.border_left(), 8);
    EXPECT_EQ(tip.border_bottom(), 12);
    EXPECT_EQ(tip.padding_right(), 10) << "without padding the border";
    EXPECT_EQ(tip.content()->position(), math::Point2<int>(8, 6));
    // 50 + 8 + 10 wide and 30 + 6 + 12 high.
    EXPECT_EQ(tip.dimensions(), math::Dimensions2<int>(68, 48));
    tip.set_dimensions({200, 100});
    RecordingImage target(300, 300);
    Zest::Graphics graphics(&target);
    tip.on_draw(&graphics);
    // One call for each piece of the frame. Index 7 is the bottom edge: 200 - 8 - 10 = 182 wide at
    // y 100 - 12 = 88, stretched from 100 - 18 = 82 picture pixels.
    ASSERT_EQ(target.calls.size(), 9u);
    EXPECT_EQ(target.calls[7], "StretchBlt  (8,88,182,12) (0,0,82,12) 0");

    Tooltip padded("root/padded");
    EXPECT_EQ(padded.padding_left(), 3);
    EXPECT_EQ(padded.padding_top(), 6);
    EXPECT_EQ(padded.padding_bottom(), 4);
    // Left 3 plus right 10, and top 6 plus bottom 4.
    EXPECT_EQ(padded.frame_size(), math::Dimensions2<int>(13, 10));
    padded.on_draw(&graphics); // no frame image: nothing but the content
    // The target still holds the nine earlier calls, so an unchanged count means that nothing was
    // added.
    EXPECT_EQ(target.calls.size(), 9u);
}

TEST_F(Tooltips, FlipsSwapBordersAndPaddingsAndMovePlacement)
{
    world.resources.add_image("root/tooltip", 100, 60);
    auto tip = std::make_shared<Tooltip>("root/tooltip", box(50, 30));
    // The tooltip is 68 by 48, the point 300, 200 and the offset 5. Unflipped, its right edge lies
    // 5 pixels past the point and its bottom edge on it, which puts it at 237, 152. A horizontal
    // flip puts its left edge 5 pixels before the point, a vertical one its top edge on it.
    const struct
    {
        bool horizontal;
        bool vertical;
        math::Point2<int> position;
    } cases[] = {
        {false, false, {300 + 5 - 68, 200 - 48}},
        {true, false, {300 - 5, 200 - 48}},
        {false, true, {300 + 5 - 68, 200}},
        {true, true, {300 - 5, 200}},
    };
    for (const auto& c : cases)
    {
        // A flip toggles and the same tooltip serves all cases, so it is flipped only where its
        // state differs from the one wanted.
        if (tip->is_flipped_horizontally() != c.horizontal)
            tip->flip_horizontal();
        if (tip->is_flipped_vertically() != c.vertical)
            tip->flip_vertical();
        Tooltip::place_tooltip(tip, {300, 200}, 5);
        EXPECT_EQ(tip->position(), c.position) << c.horizontal << c.vertical;
    }
    // The last case left both flips on, so left shows the right border's 10 and top the bottom
    // border's 12.
    EXPECT_EQ(tip->border_left(), 10);
    EXPECT_EQ(tip->border_top(), 12);
    EXPECT_EQ(tip->content()->position(), math::Point2<int>(10, 12));
    tip->flip_horizontal();
    tip->flip_vertical();
    EXPECT_EQ(tip->border_left(), 8);
    EXPECT_EQ(tip->content()->position(), math::Point2<int>(8, 6));
}

TEST_F(Tooltips, TextTooltipsFindTheirTextFontAndColour)
{
    BoxFont* font = world.resources.add_font("root/tooltip/font");
    const struct
    {
        std::wstring given;
        std::wstring shown;
    } cases[] = {
        {L"", L"Default text"},
        {L"root/hint", L"From the skin"},
        {L"Plain words", L"Plain words"},
    };
    for (const auto& c : cases)
    {
        TextTooltip tip("root/tooltip", c.given);
        EXPECT_EQ(tip.text(), c.shown);
        EXPECT_EQ(tip.text_control().text_spot().font(), font);
        // The skin gives three numbers without an alpha, which makes the colour opaque.
        EXPECT_EQ(tip.text_control().text_spot().color(), Zest::Color(1, 2, 3, 255));
    }
    // Without a font resource the tooltip draws with a system font of its own.
    TextTooltip fallback("root/padded", L"x");
    EXPECT_NE(fallback.text_control().text_spot().font(), nullptr);
}

TEST_F(Tooltips, TextTooltipsWrapAtAThirdOfTheWindowAndAddExtraPaddings)
{
    world.resources.add_font("root/tooltip/font");
    std::wstring words;
    for (int i = 0; i < 20; ++i)
        words += i == 0 ? L"word" : L" word";
    TextTooltip tip("root/tooltip", words);
    // 266 pixels hold five words and four spaces of 10-pixel cells (240 pixels).
    EXPECT_EQ(tip.text_control().dimensions(), math::Dimensions2<int>(240, 4 * 14 - 2));
    // Twenty words at five a line make four lines, 4 * 14 - 2 = 54 pixels high.
    EXPECT_EQ(tip.dimensions(), math::Dimensions2<int>(240 + 8 + 10, 54 + 6 + 12));
    // These paddings come on top of the skin's 8, 6, 10 and 12, giving 9 left, 8 top, 13 right and
    // 16 bottom.
    tip.set_paddings(1, 2, 3, 4);
    EXPECT_EQ(tip.text_control().position(), math::Point2<int>(9, 8));
    EXPECT_EQ(tip.dimensions(), math::Dimensions2<int>(240 + 9 + 13, 54 + 8 + 16));
    tip.set_max_width(100);
    // Two words and a space take 90 pixels; a third word would need 140.
    EXPECT_EQ(tip.text_control().dimensions().width(), 90);
    tip.set_text(L"");
    // An empty text takes no room, so only the paddings are left.
    EXPECT_EQ(tip.dimensions(), math::Dimensions2<int>(9 + 13, 8 + 16));
}

TEST_F(Tooltips, APressIsTakenOnlyWithAClickCallback)
{
    world.resources.add_font("root/tooltip/font");
    TextTooltip tip("root/tooltip", L"Click me");
    Pointer pointer;
    EXPECT_FALSE(pointer.press(tip, 10, 10));
    int clicks = 0;
    tip.set_click_listener([&] { ++clicks; });
    // A point outside the tooltip is not taken even with a listener, and must not count as a
    // click.
    EXPECT_FALSE(pointer.press(tip, 500, 500));
    EXPECT_TRUE(pointer.press(tip, 10, 10));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tavok::lumo
