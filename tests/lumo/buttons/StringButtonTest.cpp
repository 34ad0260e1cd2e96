/*
 * Checks a button that renders its label with a font and takes its look from a style set: what it
 * draws, how big it becomes and how an editor changes its text. Tests write properties into the
 * language manager, the shared style through style_value() and the button's own through
 * own_value(), and mostly do so before they build the button. The size follows from the label, the
 * alignment, a size of its own and the back image. Without a font there is no label, no size and
 * no drawing. The last test edits the skin text itself through the listener that the button
 * registers with the editor.
 */
#include "lumo/buttons/StringButton.h"

#include "../../zest/graphics/RecordingImage.h"
#include "../text/SkinWorld.h"
#include "ButtonEvents.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/RectanglePropertyHolder.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// A button built from its skin path and a text path finds its style through this attribute; the
// other tests pass the style path themselves.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <play button_style="root/button_styles/menu"/>
</root>
)";

const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<texts>
  <play>Play</play>
</texts>
)";

// Must match button_style in the skin above, or style_value() would write where the button does
// not look.
const std::string style = "root/button_styles/menu";

class StringButtons : public testing::Test
{
protected:
    StringButtons() : world(skin_xml, texts_xml) {}

    void style_value(const std::string& key, const std::string& value)
    {
        SkinWorld::put(world.lang_manager, style, key, value);
    }
    void own_value(const std::string& key, const std::string& value)
    {
        SkinWorld::put(world.lang_manager, "root/play", key, value);
    }
    // Returns each recorded call and not just the last, because a button with a back image draws
    // twice.
    std::vector<std::string> drawn(Control& control)
    {
        // Large enough for the 900-pixel back image used below.
        RecordingImage target(1000, 1000);
        Zest::Graphics graphics(&target);
        control.on_draw(&graphics);
        return target.calls;
    }

    SkinWorld world;
    Pointer pointer;
};

TEST_F(StringButtons, TheStyleSetGivesFontsColoursAndSound)
{
    world.resources.add_font("menu_font");
    style_value("normal_font", "menu_font");
    style_value("active_color", "1; 2; 3");
    own_value("align", "center");
    StringButton button(nullptr, "root/play", "texts/play");
    EXPECT_EQ(button.text(), L"Play");
    // "Play" is four cells of 10 pixels, 12 high. The next check shows that this computed size is
    // also stored as the button's property.
    EXPECT_EQ(button.dimensions(), math::Dimensions2<int>(40, 12));
    EXPECT_EQ(SkinWorld::stored(world.lang_manager, "root/play", "dimensions"), "40; 12");
    // No sound path was set, so this is the default; its placeholder is filled with the state name
    // when a sound plays.
    EXPECT_EQ(button.sound_path(), "data/sounds/buttons/simple_button_%state%");
    std::vector<std::string> sounds;
    button.set_sound_player([&](const std::string& path) { sounds.push_back(path); });
    pointer.move(button, 5, 5);
    EXPECT_EQ(sounds, (std::vector<std::string>{"data/sounds/buttons/simple_button_activated"}));
    const std::vector<std::string> calls = drawn(button);
    ASSERT_EQ(calls.size(), 1u);
    // Searching from position 0 only makes this a prefix test, so the colour and flags that follow
    // are left open. The two spaces stand around the empty path of the rendered label.
    EXPECT_EQ(calls[0].rfind("Blt  0 0 (0,0,40,12)", 0), 0u) << calls[0];
    // A later style edit reaches the button.
    style_value("sound_path", "click_%state%");
    EXPECT_EQ(button.sound_path(), "click_%state%");
}

TEST_F(StringButtons, WithoutAFontNothingIsDrawnNotEvenTheBackImage)
{
    skin()->set_image_loader(
        [](const std::string&)
        {
            auto image = std::make_shared<Zest::MemoryImage>();
            image->Create(100, 30);
            return image;
        });
    // The back image loads at 100 x 30, yet without a font it neither shows nor gives the button a
    // size.
    own_value("back_image", "back.png");
    StringButton button(nullptr, "root/play", style, nullptr);
    button.set_text(L"Play");
    EXPECT_TRUE(drawn(button).empty());
    EXPECT_EQ(button.dimensions(), math::Dimensions2<int>(0, 0));
}

TEST_F(StringButtons, ACentredLongLabelWrapsAt800AndTheBackImageRaisesTheSize)
{
    world.resources.add_font("menu_font");
    style_value("normal_font", "menu_font");
    own_value("align", "center");
    skin()->set_image_loader(
        [](const std::string&)
        {
            auto image = std::make_shared<Zest::MemoryImage>();
            image->Create(900, 20);
            return image;
        });
    own_value("back_image", "back.png");
    own_value("back_offset", "3; 4");
    StringButton button(nullptr, "root/play", style, nullptr);
    // The text is 101 cells or 1010 pixels wide, over the limit of 800, so it breaks at its only
    // space.
    button.set_text(std::wstring(50, L'a') + L" " + std::wstring(50, L'b'));
    // Two lines of 500 pixels: 12 + 2 + 12 high; the back image is wider.
    EXPECT_EQ(button.dimensions(), math::Dimensions2<int>(900, 26));
    const std::vector<std::string> calls = drawn(button);
    ASSERT_EQ(calls.size(), 2u);
    // The 500 x 26 source marks the second call as the label, so it lies over the back image, and
    // back_offset sets its position.
    EXPECT_EQ(calls[1], "Blt  3 4 (0,0,500,26) #ffffffff 0");
}

// Left aligned, the label takes the button's own size; a button without one takes the label's.
TEST_F(StringButtons, ALeftAlignedLabelFillsTheButtonOrSizesAButtonWithoutASize)
{
    world.resources.add_font("menu_font");
    style_value("normal_font", "menu_font");
    // The case without a size has to run first: a written value stays in the manager for the rest
    // of the test.
    const struct
    {
        const char* dimensions; // the button's own, or null
        math::Dimensions2<int> size;
    } cases[] = {
        {nullptr, {40, 12}},
        {"100; 30", {100, 30}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dimensions ? c.dimensions : "none");
        if (c.dimensions)
            own_value("dimensions", c.dimensions);
        // Built anew for each case, after its size has been written.
        StringButton button(nullptr, "root/play", style, nullptr);
        button.set_text(L"Play");
        EXPECT_EQ(button.dimensions(), c.size);
        const std::vector<std::string> calls = drawn(button);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rfind("Blt  0 0 (0,0," + std::to_string(c.size.width()) + "," +
                                     std::to_string(c.size.height()) + ")",
                                 0),
                  0u)
            << calls[0];
    }
}

TEST_F(StringButtons, ANewLabelMarksTheButtonForDrawing)
{
    world.resources.add_font("menu_font");
    style_value("normal_font", "menu_font");
    StringButton button(nullptr, "root/play", style, nullptr);
    button.set_text(L"q");
    Zest::Widget& widget = *button.impl();
    // Construction and the first label may have set the flag already; cleared here, it can only
    // come from the next set_text().
    widget.mDirty = false;
    button.set_text(L"w");
    EXPECT_TRUE(widget.mDirty) << "a label of the same size is a change too";
}

TEST_F(StringButtons, ADisabledButtonDrawsItsDisabledImage)
{
    world.resources.add_font("menu_font");
    style_value("normal_font", "menu_font");
    style_value("disabled_color", "9; 9; 9");
    own_value("align", "center");
    StringButton button(nullptr, "root/play", style, nullptr);
    button.set_text(L"x");
    // The red of a pixel inside the glyph's box.
    const auto red = [&button]
    {
        Zest::MemoryImage target;
        target.Create(20, 20);
        Zest::Graphics graphics(&target);
        button.on_draw(&graphics);
        // Row 2, column 4 lies inside the glyph, which fills columns 1 to 8 of the first 8 rows;
        // bits 16 to 23 hold the red.
        return (target.GetBits()[2 * 20 + 4] >> 16) & 0xFF;
    };
    EXPECT_GT(red(), 200u);
    // The button is hovered before it is disabled, so the disabled colour, with its red of 9, has
    // to win over the active one.
    pointer.move(button, 1, 1);
    button.disable();
    EXPECT_LT(red(), 20u);
}

TEST_F(StringButtons, LiveEditingPutsACaretIntoTheSkinText)
{
    world.resources.add_font("menu_font");
    style_value("normal_font", "menu_font");
    LumoVisualHoldersManager editor;
    // Set before the button is built, so that the button can register its listener with this
    // editor.
    LumoVisualHoldersManager::set_instance(&editor);
    {
        StringButton button(nullptr, "root/play", "texts/play");
        const auto listeners = editor.listeners(&button.holder());
        ASSERT_EQ(listeners.size(), 1u);
        LumoVisualHoldersEventListener& listener = *listeners[0];
        // Selecting puts the caret, an underscore, into the skin text itself, so anything that
        // reads this text sees it until the button is deselected or destroyed.
        listener.on_selected(nullptr);
        EXPECT_EQ(skin()->text("texts/play"), L"Play_");
        listener.on_char(nullptr, L'!');
        // The carriage return adds nothing; only the "!" before it goes in, ahead of the caret.
        listener.on_char(nullptr, L'\r');
        EXPECT_EQ(skin()->text("texts/play"), L"Play!_");
        // Key 37 moves the caret one character to the left, and key 8 below deletes the character
        // before it, turning "Play_!" into "Pla_!".
        listener.on_key_down(nullptr, 37);
        EXPECT_EQ(skin()->text("texts/play"), L"Play_!");
        listener.on_key_down(nullptr, 8);
        EXPECT_EQ(button.text(), L"Pla_!");
        listener.on_deselected(nullptr);
        EXPECT_EQ(skin()->text("texts/play"), L"Pla!");
        // Deselected: typing does nothing until the next selection.
        listener.on_char(nullptr, L'?');
        EXPECT_EQ(skin()->text("texts/play"), L"Pla!");
        // Selected again so that the button is destroyed with the caret in place, which is the
        // case checked after the scope.
        listener.on_selected(nullptr);
    }
    EXPECT_EQ(skin()->text("texts/play"), L"Pla!") << "the caret goes with the button";
    // The editor is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    LumoVisualHoldersManager::set_instance(nullptr);
}

} // namespace
} // namespace tavok::lumo
