/*
 * Checks push buttons that draw skin images, rendered labels or files named by properties, and a
 * plain button's click rules. A test first registers images, fonts or properties in the shared
 * world, then builds the button, moves it between states and compares what it shows. drawn() gives
 * the last recorded drawing call as text, with the destination rectangle before the source one,
 * while the label tests look at the pixels of the current image. The plain button is driven by
 * direct calls in its own coordinates instead of through the pointer.
 */
#include "../../zest/graphics/RecordingImage.h"
#include "../text/SkinWorld.h"
#include "ButtonEvents.h"
#include "lumo/buttons/Button.h"
#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/PropertiesImagePushButton.h"
#include "lumo/buttons/StringPushButton.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// "ok" spans (10, 10) to (50, 30), so (20, 20) is inside and (100, 100) outside. "styled" has a
// position only; its size must come from the label.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <ok position="10,10" dimensions="40,20"/>
  <styled position="5,6"/>
  <style normal="1,2,3" active="4,5,6" disabled="7,8,9" on_select_scale="0.5"/>
</root>
)";

// Both texts exist so that a test can tell which one a button took: with the path of "Back" given,
// "Go" is not used.
const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<texts>
  <styled label="Go"/>
  <labels><back label="Back"/></labels>
</texts>
)";

class PushButtons : public testing::Test
{
protected:
    PushButtons() : world(skin_xml, texts_xml) {}

    // Returns an empty string when nothing was drawn, which the tests use as the sign of a missing
    // image.
    std::string drawn(Control& control)
    {
        RecordingImage target(200, 200);
        Zest::Graphics graphics(&target);
        control.on_draw(&graphics);
        return target.calls.empty() ? "" : target.calls.back();
    }

    SkinWorld world;
    Pointer pointer;
};

TEST_F(PushButtons, ImagePushButtonFollowsTheStateTableStretched)
{
    // The images are 8 x 4 and the button 40 x 20, so stretching shows up as two different
    // rectangles in the recorded call.
    for (const char* state : {"normal", "active", "disabled"})
        world.resources.add_image(std::string("root/ok/") + state, 8, 4);
    ImagePushButton button(nullptr, "root/ok");
    EXPECT_EQ(drawn(button), "StretchBlt root/ok/normal (0,0,40,20) (0,0,8,4) 0");
    pointer.move(button, 20, 20);
    EXPECT_EQ(drawn(button), "StretchBlt root/ok/active (0,0,40,20) (0,0,8,4) 0");
    // No "/selected" image: nothing shows while pressed.
    pointer.press(button, 20, 20);
    EXPECT_EQ(button.current_image(), nullptr);
    EXPECT_EQ(drawn(button), "");
    pointer.release(button, 20, 20);
    EXPECT_EQ(drawn(button), "StretchBlt root/ok/active (0,0,40,20) (0,0,8,4) 0");
    pointer.move(button, 100, 100);
    EXPECT_EQ(drawn(button), "StretchBlt root/ok/normal (0,0,40,20) (0,0,8,4) 0");
    button.disable();
    EXPECT_EQ(drawn(button), "StretchBlt root/ok/disabled (0,0,40,20) (0,0,8,4) 0");
}

TEST_F(PushButtons, ADisabledButtonWithoutADisabledImageShowsItsCurrentOne)
{
    world.resources.add_image("root/ok/normal", 8, 4);
    ImagePushButton button(nullptr, "root/ok");
    button.disable();
    EXPECT_EQ(drawn(button), "StretchBlt root/ok/normal (0,0,40,20) (0,0,8,4) 0");
}

// The opaque pixels' bounding box as (x, y, width, height).
std::string opaque_box(Zest::Image* image)
{
    // The image has to be a MemoryImage, since its pixels are read directly.
    auto* memory = dynamic_cast<Zest::MemoryImage*>(image);
    // The starting values lie outside the image, so the first opaque pixel replaces all four.
    // Without one they remain, and the width comes out as -1 - 1048576 + 1 = -1048576.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    for (int y = 0; y < memory->GetHeight(); ++y)
        for (int x = 0; x < memory->GetWidth(); ++x)
            if (memory->GetBits()[y * memory->GetWidth() + x] >> 24)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Both edges are inclusive, hence the + 1: columns 1 to 38 make a width of 38.
    return RecordingImage::R(Zest::Rect(left, top, right - left + 1, bottom - top + 1));
}

TEST_F(PushButtons, StringPushButtonRendersItsLabelPerStateAndShrinksTheSelectedOne)
{
    world.resources.add_font("root/style/font");
    StringPushButton button(nullptr, "root/styled", "root/style", "texts/labels/back");
    EXPECT_EQ(button.label(), L"Back");
    EXPECT_EQ(button.position(), math::Point2<int>(5, 6));
    // Four letters of 10 pixels give the width of 40, and the font's line height gives 12.
    EXPECT_EQ(button.dimensions(), math::Dimensions2<int>(40, 12));
    // Box glyphs fill x 1..8 of each 10-pixel cell and the 8 rows above the baseline.
    EXPECT_EQ(opaque_box(button.current_image()), "(1,0,38,8)");
    pointer.move(button, 10, 10);
    // The button spans (5, 6) to (45, 18), so (10, 10) hits it.
    pointer.press(button, 10, 10);
    Zest::Image* selected = button.current_image();
    EXPECT_EQ(selected->GetWidth(), 40);
    EXPECT_EQ(selected->GetHeight(), 12);
    const std::string box = opaque_box(selected);
    // The image keeps its 40 x 12 size and only the label shrinks by 0.5 around (20, 6). Rows 0 to
    // 8 map to 3 to 7, giving 4 rows, and columns 1 to 39 map to 10.5 to 29.5, which touches
    // columns 10 to 29.
    EXPECT_EQ(box, "(10,3,20,4)") << "half the active label about the centre";
}

TEST_F(PushButtons, StringPushButtonNeedsItsStyleFont)
{
    // This test adds no font to the world, so the style has none to offer and the constructor
    // throws.
    EXPECT_THROW(StringPushButton(nullptr, "root/styled", "root/style"), std::runtime_error);
    StringPushButton bare(nullptr);
    EXPECT_EQ(bare.current_image(), nullptr);
    BoxFont font;
    bare.set_normal_font(&font);
    bare.set_label(L"");
    // The height comes from the font, so it stays 12 even when the label has no width.
    EXPECT_EQ(bare.dimensions(), math::Dimensions2<int>(0, 12));
}

TEST_F(PushButtons, PropertiesImagePushButtonLoadsTheFilesItsPropertiesName)
{
    std::vector<std::string> loaded;
    skin()->set_image_loader(
        [&](const std::string& path) -> std::shared_ptr<Zest::Image>
        {
            loaded.push_back(path);
            if (path == "missing.png")
                return nullptr;
            // The path is stored in the image so that the recorded call names the file it came
            // from.
            auto image = std::make_shared<Zest::MemoryImage>();
            image->Create(4, 4);
            image->mFilePath = path;
            return image;
        });
    // Each file is named after its property, so the drawn name also shows which property was used.
    for (const char* key :
         {"normal_image_path", "active_image_path", "selected_image_path", "disabled_image_path"})
        SkinWorld::put(world.common_manager, "root/props", key, std::string(key) + ".png");
    PropertiesImagePushButton button(nullptr, "root/props");
    // The skin has no node for this button, so it gets its size here.
    button.set_dimensions({30, 30});
    EXPECT_FALSE(button.images_missing());
    EXPECT_EQ(drawn(button), "StretchBlt normal_image_path.png (0,0,30,30) (0,0,4,4) 0");
    // A property changed after construction still reaches the button, and a file that fails to
    // load leaves that state without an image.
    SkinWorld::put(world.common_manager, "root/props", "normal_image_path", "missing.png");
    EXPECT_TRUE(button.images_missing());
    EXPECT_EQ(drawn(button), "");
}

TEST_F(PushButtons, PlainButtonClicksOnlyOnAPressReleasedInside)
{
    for (const char* state : {"normal", "active", "downed", "disabled"})
        world.resources.add_image(std::string("root/ok/") + state, 40, 20);
    auto button = std::make_unique<Button>(nullptr, "root/ok");
    int first = 0;
    int second = 0;
    button->add_click_listener([&] { ++first; });
    button->add_click_listener([&] { ++second; });
    // The button is 40 wide, so the release at x = 50 is outside: no click, and the normal image
    // returns.
    button->on_select_press(5, 5);
    button->on_select_release(50, 5);
    EXPECT_EQ(button->current_image()->mFilePath, "root/ok/normal");
    EXPECT_EQ(second, 0);
    button->on_select_press(5, 5);
    // Leaving and coming back does not end the press, so the pressed image is still shown and the
    // release below still clicks.
    button->on_mouse_leave();
    button->on_mouse_enter();
    EXPECT_EQ(button->current_image()->mFilePath, "root/ok/downed");
    button->on_select_release(40, 20); // the far edges count as inside
    EXPECT_EQ(button->current_image()->mFilePath, "root/ok/active");
    // A button keeps one click listener: adding the second replaced the first, which therefore
    // stays at 0.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A click that destroys the button.
    button->add_click_listener([&] { button.reset(); });
    button->on_select_press(5, 5);
    // The listener frees the button in the middle of this call, so nothing of the button may be
    // used after it.
    button->on_select_release(5, 5);
    EXPECT_EQ(button, nullptr);
    // A missing image leaves the button empty.
    Button empty(nullptr, "root/none");
    EXPECT_EQ(empty.current_image(), nullptr);
}

} // namespace
} // namespace tavok::lumo
