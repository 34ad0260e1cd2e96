/*
 * Tests the static controls for images, filled rectangles and text, built from a small skin and
 * texts file held in strings. SkinWorld supplies the resources, a control reads its settings by
 * node path such as "root/label", and drawing goes to a recording image or font whose log is
 * compared. Text settings can also come from live properties, which a process-wide switch on
 * Control turns on before the control is built.
 */
#include "../../zest/graphics/RecordingImage.h"
#include "../text/SkinWorld.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/statics/StaticFillRect.h"
#include "lumo/statics/StaticImage.h"
#include "lumo/statics/StaticText.h"
#include "lumo/text/TextSpot.h"
#include "tavok/log/LogTestSupport.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// The "nothing" node has a place and a size but no picture, for the case of a control with no
// image to show.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <pic position="5,5" dimensions="6,3"/>
  <nothing position="1,1" dimensions="4,4"/>
  <label position="10,20" dimensions="200,40" color="9,8,7">
    <font id="label_font"/>
  </label>
</root>
)";

// Holds a text for the label alone, so "root/pic" and "root/nothing" serve as nodes whose text is
// missing.
const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root><label>From the skin</label></root>
)";

class Statics : public testing::Test
{
protected:
    Statics() : world(skin_xml, texts_xml) {}
    // The switch is static and would outlive the test that turns it on. The destructor also runs
    // after a failed assertion, so the next test starts with binding off.
    ~Statics() override { Control::set_property_binding_enabled(false); }

    // Draws onto a fresh image for each call, so the result holds the calls of this one draw.
    std::vector<std::string> drawn(Control& control)
    {
        RecordingImage target(300, 300);
        Zest::Graphics graphics(&target);
        control.on_draw(&graphics);
        return target.calls;
    }

    SkinWorld world;
};

// Building from the skin keeps the node's 6 x 3, which cuts the 10 x 2 picture to 6 x 2. A later
// set_image takes on the picture's size, but setting null leaves the size as it was.
TEST_F(Statics, StaticImageShowsTheResourceClippedToTheControl)
{
    Zest::MemoryImage* picture = world.resources.add_image("root/pic", 10, 2);
    StaticImage image(nullptr, "root/pic");
    EXPECT_EQ(image.image(), picture);
    EXPECT_EQ(image.dimensions(), math::Dimensions2<int>(6, 3)) << "a reload keeps the control's size";
    EXPECT_EQ(drawn(image), (std::vector<std::string>{"Blt root/pic 0 0 (0,0,6,2) #ffffffff 0"}));
    image.set_image(nullptr);
    EXPECT_EQ(image.dimensions(), math::Dimensions2<int>(6, 3));
    image.set_image(picture);
    EXPECT_EQ(image.dimensions(), math::Dimensions2<int>(10, 2));
    EXPECT_EQ(drawn(image), (std::vector<std::string>{"Blt root/pic 0 0 (0,0,10,2) #ffffffff 0"}));
    // A node without a "path" value that is no resource either shows nothing.
    StaticImage nothing(nullptr, "root/nothing");
    EXPECT_EQ(nothing.image(), nullptr);
    EXPECT_TRUE(drawn(nothing).empty());
}

TEST_F(Statics, StaticFillRectFillsUnclippedInItsColour)
{
    StaticFillRect fill(nullptr);
    fill.set_color({10, 20, 30, 128});
    fill.set_fill_rect({-5, -5, 400, 300});
    EXPECT_EQ(fill.dimensions(), math::Dimensions2<int>(400, 300));
    RecordingImage target(300, 300);
    Zest::Graphics graphics(&target);
    // A clip that would leave 10 x 10 pixels if the control respected it.
    graphics.IntersectClipRect(10, 10, 10, 10);
    fill.on_draw(&graphics);
    ASSERT_EQ(target.calls.size(), 1u);
    // The rectangle is given as x, y, width and height: from -5 it reaches 395 across and 295
    // down, which the 300 x 300 target cuts to 300 x 295. The colour is logged with alpha first:
    // 128, 10, 20, 30 are 80, 0a, 14, 1e.
    EXPECT_EQ(target.calls[0], "FillRect (0,0,300,295) #800a141e 0");
}

TEST_F(Statics, MouseTransparencyWorksOnTheWidgetFlagMasks)
{
    StaticFillRect fill(nullptr);
    fill.set_mouse_transparent(true);
    // A reference, so the checks after the second call see the changed masks. The bit has to leave
    // one mask as it enters the other, or the change would ask for both adding and removing it.
    const Zest::FlagChange& change = fill.impl()->mWidgetFlagsMod;
    EXPECT_EQ(change.remove, 16u);
    EXPECT_EQ(change.add, 0u);
    fill.set_mouse_transparent(false);
    EXPECT_EQ(change.add, 16u);
    EXPECT_EQ(change.remove, 0u);
}

TEST_F(Statics, StaticTextTakesItsSettingsFromTheSkinOrFromProperties)
{
    BoxFont* font = world.resources.add_font("label_font");
    StaticText from_skin(nullptr, "root/label");
    EXPECT_EQ(from_skin.text(), L"From the skin");
    EXPECT_EQ(from_skin.text_spot().font(), font);
    EXPECT_EQ(from_skin.text_spot().color(), Zest::Color(9, 8, 7, 255));
    EXPECT_EQ(from_skin.dimensions(), math::Dimensions2<int>(200, 40));

    // Turned on after the first control was built and before the second, so one test covers both
    // sources of settings.
    Control::set_property_binding_enabled(true);
    SkinWorld::put(world.lang_manager, "root/label", "font", "label_font");
    SkinWorld::put(world.lang_manager, "root/label", "color", "1; 2; 3");
    StaticText bound(nullptr, "root/label");
    EXPECT_EQ(bound.text(), L"") << "the owner sets the text";
    EXPECT_EQ(bound.text_spot().font(), font);
    EXPECT_EQ(bound.text_spot().color(), Zest::Color(1, 2, 3, 255));
    EXPECT_EQ(bound.text_spot().dimensions(), math::Dimensions2<int>(200, 40));
    // The control already exists, so the new colour has to reach it through the binding. A colour
    // of three parts gets alpha 255.
    SkinWorld::put(world.lang_manager, "root/label", "color", "4; 5; 6");
    EXPECT_EQ(bound.text_spot().color(), Zest::Color(4, 5, 6, 255));
}

// A text node the texts file lacks shows its path, and is reported once it is drawn so: an owner
// that sets the text before the first draw hides nothing.
TEST_F(Statics, StaticTextReportsAMissingTextOnlyWhenItIsDrawn)
{
    // The log is shared by the whole process; its length at this point separates earlier entries
    // from those of this test.
    const std::string before = global_log_text();
    StaticText set_by_owner(nullptr, "root/pic");
    EXPECT_EQ(set_by_owner.text(), L"root/pic");
    set_by_owner.set_text(L"Owner's text");
    drawn(set_by_owner);
    StaticText left_raw(nullptr, "root/nothing");
    // Taken after both controls were built and one was drawn, to show that building a control with
    // a missing text does not report it yet.
    const std::string loaded = global_log_text();
    EXPECT_EQ(loaded.find("missing text", before.size()), std::string::npos) << loaded.substr(before.size());
    drawn(left_raw);
    drawn(left_raw);
    const std::string after = global_log_text().substr(before.size());
    EXPECT_NE(after.find("missing text \"root/nothing\""), std::string::npos) << after;
    EXPECT_EQ(after.find("root/pic"), std::string::npos) << after;
}

TEST_F(Statics, FitToTextTakesTheWrappedSize)
{
    BoxFont font;
    StaticText text(nullptr);
    text.set_font(&font);
    text.set_dimensions({200, 10});
    text.set_text(L"twelve chars and then some more");
    text.fit_to_text();
    // "twelve chars and then" is 210 wide: the first line ends at "and".
    EXPECT_EQ(text.text_spot().line_count(), 2);
    // At 10 pixels a character, "twelve chars and" is 160 wide and "then some more" 140, so the
    // width shrinks from 200 to the longer line while the height grows to hold both lines.
    EXPECT_EQ(text.dimensions(), math::Dimensions2<int>(160, 26));
}

TEST_F(Statics, TypewriterRevealsChunksThatFadeIn)
{
    BoxFont font;
    StaticText text(nullptr);
    text.set_font(&font);
    text.set_dimensions({300, 50});
    text.set_color({0, 0, 0, 200});
    text.start_typing(2, 0.1f);
    text.set_text(L"abcdefgh");
    EXPECT_TRUE(drawn(text).empty()) << "nothing shows before the first step";
    // Two characters come every 0.1 s. After 0.25 s two steps are complete, giving 4 full
    // characters, and the third is halfway, so "ef" is drawn separately with alpha 200 * 0.5 =
    // 100.
    text.advance_typing(0.25f);
    EXPECT_EQ(text.revealed_count(), 4);
    EXPECT_FALSE(text.is_typing_finished());
    // The font keeps its log across draws, so it is emptied to leave those of the next one.
    font.draws.clear();
    drawn(text);
    ASSERT_EQ(font.draws.size(), 2u);
    EXPECT_EQ(font.draws[0].text, L"abcd");
    EXPECT_EQ(font.draws[1].text, L"ef");
    EXPECT_EQ(font.draws[1].color.mAlpha, 100);
    text.advance_typing(1.0f);
    EXPECT_TRUE(text.is_typing_finished());

    // A step time of 0 (or below, which would never end a step) turns the reveal off.
    for (const float step : {0.0f, -1.0f})
    {
        // With the reveal off, the text must come out in a single draw, not split into a finished
        // and a fading part.
        text.start_typing(2, step);
        text.set_text(L"whole text");
        text.advance_typing(1.0f);
        font.draws.clear();
        drawn(text);
        ASSERT_EQ(font.draws.size(), 1u);
        EXPECT_EQ(font.draws[0].text, L"whole text");
    }
}

} // namespace
} // namespace tavok::lumo
