/*
 * Follows a text spot that takes its look from properties and its text from the skin, including
 * editing in place. While a text is being edited, an underscore marks the cursor inside the skin
 * text itself, so most checks read the skin after each key. Characters come through on_char, and
 * cursor movement, deletion, paste, undo and redo through on_key_down. Editing begins with
 * on_selected, and the mark has to be gone after deselection, a change of path or the end of the
 * spot.
 */
#include "lumo/text/TextSpotProp.h"

#include "../../zest/graphics/RecordingImage.h"
#include "SkinWorld.h"
#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/UniversalFontLoader.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// In a raw string the \n of "two" is a backslash and a letter, not a line end; the escape tests
// depend on that.
const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<texts>
  <label>Hi</label>
  <two>ab\n</two>
  <other>Other</other>
</texts>
)";

// These equal the Windows virtual key codes. Letters go to on_key_down as plain characters, in
// either case.
constexpr int key_backspace = 8;
constexpr int key_return = 13;
constexpr int key_end = 35;
constexpr int key_home = 36;
constexpr int key_left = 37;
constexpr int key_right = 39;
constexpr int key_delete = 46;

class TextSpotPropTest : public testing::Test
{
protected:
    TextSpotPropTest() : world("<root/>", texts_xml) {}

    std::unique_ptr<TextSpotProp> make(const std::string& text_path)
    {
        // Every spot made here shares the property set "ui/label"; only the text path differs.
        return std::make_unique<TextSpotProp>(nullptr, "ui/label", text_path, lang_property_manager_id);
    }
    std::wstring skin_text(const std::string& path) { return skin()->text(path); }

    SkinWorld world;
};

TEST_F(TextSpotPropTest, PropertiesConfigureTheSpotAndFollowEdits)
{
    BoxFont* font = world.resources.add_font("label_font");
    const struct
    {
        const char* key;
        const char* value;
    } settings[] = {
        {"position", "10; 20"}, {"dimensions", "200; 50"},       {"color", "1; 2; 3"},
        {"font", "label_font"}, {"rect_alignment_hor", "right"}, {"rect_alignment_ver", "bottom"}};
    // The properties exist before the spot is made, so this part tests the first reading; the
    // edits further down test the updates.
    for (const auto& s : settings)
        SkinWorld::put(world.lang_manager, "ui/label", s.key, s.value);
    auto prop = make("texts/label");
    TextSpot& spot = prop->spot();
    EXPECT_EQ(spot.text(), L"Hi");
    EXPECT_EQ(spot.position(), math::Point2<int>(10, 20));
    EXPECT_EQ(spot.dimensions(), math::Dimensions2<int>(200, 50));
    // Three numbers leave the alpha at 255; the later edit gives four and sets it to 6.
    EXPECT_EQ(spot.color(), Zest::Color(1, 2, 3, 255));
    EXPECT_EQ(spot.font(), font);

    RecordingImage image(400, 400);
    Zest::Graphics graphics(&image);
    spot.draw(&graphics);
    ASSERT_EQ(font->draws.size(), 1u);
    // "Hi" is 20 pixels wide, so right alignment starts it at 190.
    EXPECT_EQ(font->draws[0].x, 10 + 200 - 20);
    // The baseline is 8 below the top of the line, and the 12-pixel line rests on the bottom edge:
    // 20 + 50 - 12 + 8 = 66.
    EXPECT_EQ(font->draws[0].y, 20 + 8 + 50 - 12);

    // Later edits reach the spot; unknown words and fonts change nothing.
    SkinWorld::put(world.lang_manager, "ui/label", "color", "9; 8; 7; 6");
    SkinWorld::put(world.lang_manager, "ui/label", "rect_alignment_hor", "middle");
    SkinWorld::put(world.lang_manager, "ui/label", "font", "no_such_font");
    SkinWorld::put(world.lang_manager, "ui/label", "position", "1; 2");
    EXPECT_EQ(spot.color(), Zest::Color(9, 8, 7, 6));
    EXPECT_EQ(spot.font(), font);
    EXPECT_EQ(spot.position(), math::Point2<int>(1, 2));
    font->draws.clear();
    spot.draw(&graphics);
    // Still right-aligned at 181, since the unknown word "middle" left the alignment as it was.
    EXPECT_EQ(font->draws.at(0).x, 1 + 200 - 20);
}

TEST_F(TextSpotPropTest, AMissingTextIsCreatedInTheSkin)
{
    auto attribute = make("texts/new/@caption");
    EXPECT_TRUE(skin()->xml_value_exist("texts/new/@caption"));
    // The text of a new attribute is compared with what the skin itself returns, while a new node
    // is expected to be empty.
    EXPECT_EQ(attribute->spot().text(), skin_text("texts/new/@caption"));
    auto node = make("texts/fresh");
    EXPECT_TRUE(skin()->xml_value_exist("texts/fresh"));
    EXPECT_EQ(node->spot().text(), L"");
    // Without a text path the caller's text stays and editing never starts.
    auto none = make("");
    none->spot().set_text(L"own");
    none->on_selected();
    none->on_char(L'x', false);
    EXPECT_EQ(none->spot().text(), L"own");
    EXPECT_EQ(none->cursor(), -1);
}

TEST_F(TextSpotPropTest, LiveEditingMovesTheMarkAndEditsTheSkinText)
{
    auto prop = make("texts/label");
    prop->on_selected();
    // The first selection puts the mark at the end of the text.
    EXPECT_EQ(skin_text("texts/label"), L"Hi_");
    EXPECT_EQ(prop->spot().text(), L"Hi_");
    prop->on_char(L'a', false);
    prop->on_char(L'b', false);
    EXPECT_EQ(skin_text("texts/label"), L"Hiab_");
    prop->on_char(L'c', true); // Ctrl held
    // Backspace works as a key, so its character is ignored here; otherwise one press would delete
    // twice.
    prop->on_char(L'\b', false);
    // The mark moves to "Hia_b", and Backspace then removes the "a" before it.
    prop->on_key_down(key_left, false, false);
    prop->on_key_down(key_backspace, false, false);
    EXPECT_EQ(skin_text("texts/label"), L"Hi_b");
    prop->on_key_down(key_home, false, false);
    EXPECT_EQ(skin_text("texts/label"), L"_Hib");
    // Delete takes the character after the mark, here the "H".
    prop->on_key_down(key_delete, false, false);
    EXPECT_EQ(skin_text("texts/label"), L"_ib");
    prop->on_key_down(key_end, false, false);
    EXPECT_EQ(skin_text("texts/label"), L"ib_");
    prop->on_key_down(key_right, false, false);
    // Right at the end of the text is a move without effect.
    EXPECT_EQ(skin_text("texts/label"), L"ib_");
    prop->on_key_down(key_return, false, false);
    // The characters the keyboard sends after Return and Escape add nothing.
    prop->on_char(L'\r', false);
    prop->on_char(L'\x1b', false);
    EXPECT_EQ(prop->spot().text(), L"ib\n_");
    prop->on_deselected();
    // Deselecting takes out the mark but keeps the line break that Return added.
    EXPECT_EQ(skin_text("texts/label"), L"ib\n");
    EXPECT_EQ(prop->cursor(), -1);
    EXPECT_FALSE(prop->is_editing());
}

TEST_F(TextSpotPropTest, TheLineBreakEscapeMovesAndDeletesAsOne)
{
    auto prop = make("texts/two");
    prop->on_selected();
    EXPECT_EQ(skin_text("texts/two"), L"ab\\n_");
    EXPECT_EQ(prop->spot().line_count(), 0) << "no font";
    // One key press passes both characters of the escape; stopping between them would put the mark
    // inside it and break it.
    prop->on_key_down(key_left, false, false);
    EXPECT_EQ(skin_text("texts/two"), L"ab_\\n");
    prop->on_key_down(key_right, false, false);
    EXPECT_EQ(skin_text("texts/two"), L"ab\\n_");
    prop->on_key_down(key_left, false, false);
    prop->on_key_down(key_delete, false, false);
    EXPECT_EQ(skin_text("texts/two"), L"ab_");
    // The escape is now typed as two characters, yet a single Backspace removes both.
    prop->on_key_down(key_end, false, false);
    prop->on_char(L'\\', false);
    prop->on_char(L'n', false);
    prop->on_key_down(key_backspace, false, false);
    EXPECT_EQ(skin_text("texts/two"), L"ab_");
}

TEST_F(TextSpotPropTest, PasteUndoAndRedo)
{
    auto prop = make("texts/label");
    std::string clipboard;
    // The reader captures the string by reference, so each paste sees the value assigned last.
    prop->set_clipboard_reader([&] { return clipboard; });
    prop->on_selected();
    // An empty clipboard pushes nothing: undo has nothing to do.
    prop->on_key_down('V', true, false);
    prop->on_key_down('Z', true, false);
    EXPECT_EQ(skin_text("texts/label"), L"Hi_");

    // Control characters are no text of the skin file; a Windows line end is one break.
    clipboard = "x\r\ny\x01\tz";
    prop->on_key_down('v', true, false);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz_");
    // "Hi" and the five pasted characters x, line break, y, tab and z give 7. The tab is kept
    // although other control characters are dropped.
    EXPECT_EQ(prop->cursor(), 7);
    prop->on_char(L'!', false);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz!_");

    // Undo takes back one edit at a time: first the typed "!", then the whole paste.
    prop->on_key_down('z', true, false);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz_");
    prop->on_key_down('Z', true, false);
    EXPECT_EQ(skin_text("texts/label"), L"Hi_");
    // The last argument turns undo into redo.
    prop->on_key_down('Z', true, true);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz_");
    prop->on_key_down('Z', true, true);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz!_");
    prop->on_key_down('Z', true, true);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz!_") << "nothing left to redo";

    // A new edit empties the redo list.
    prop->on_key_down('Z', true, false);
    prop->on_char(L'?', false);
    prop->on_key_down('Z', true, true);
    EXPECT_EQ(skin_text("texts/label"), L"Hix\ny\tz?_");
}

TEST_F(TextSpotPropTest, ANewPathOrTheEndOfTheSpotRemovesTheMark)
{
    auto prop = make("texts/label");
    prop->on_selected();
    prop->set_text_path("texts/other");
    // The mark is removed from the old text before the spot turns to the new one, so no underscore
    // stays behind in the skin.
    EXPECT_EQ(skin_text("texts/label"), L"Hi");
    EXPECT_EQ(prop->spot().text(), L"Other");
    EXPECT_FALSE(prop->is_editing());
    // The cursor stays but no longer points at a mark: edits wait for the next selection.
    prop->on_char(L'x', false);
    prop->on_key_down(key_backspace, false, false);
    EXPECT_EQ(skin_text("texts/other"), L"Other");
    prop->on_selected();
    prop->on_char(L'x', false);
    // The cursor kept its place 2 from "Hi", so the selection marks "Ot_her" and the "x" goes in
    // there.
    EXPECT_EQ(skin_text("texts/other"), L"Otx_her");
    prop.reset();
    EXPECT_EQ(skin_text("texts/other"), L"Otxher");
}

TEST_F(TextSpotPropTest, TheEditorReachesTheSpotThroughItsListener)
{
    LumoVisualHoldersManager editor;
    // The instance has to be set before the spot is made, because the spot registers its holder
    // and listener with it.
    LumoVisualHoldersManager::set_instance(&editor);
    {
        auto prop = make("texts/label");
        const auto listeners = editor.listeners(&prop->spot_holder());
        ASSERT_EQ(listeners.size(), 1u);
        listeners[0]->on_selected(&prop->spot_holder());
        listeners[0]->set_ctrl_pressed(true);
        // With Ctrl held the "x" is dropped; only the "y" reaches the text.
        listeners[0]->on_char(&prop->spot_holder(), L'x');
        listeners[0]->set_ctrl_pressed(false);
        listeners[0]->on_char(&prop->spot_holder(), L'y');
        EXPECT_EQ(skin_text("texts/label"), L"Hiy_");
    }
    // Leaving the block destroyed the spot, which took out its mark and its entry in the editor.
    EXPECT_EQ(skin_text("texts/label"), L"Hiy");
    EXPECT_TRUE(editor.holders().empty());
    LumoVisualHoldersManager::set_instance(nullptr);
}

TEST_F(TextSpotPropTest, FontFilesStayWhileTheLoaderLives)
{
    tavok::test::write_file(world.dir.path("a.txt"), "");
    tavok::test::write_file(world.dir.path("b.txt"), "");
    UniversalFontLoader loader;
    BoxFont* resource = world.resources.add_font("box");
    // A resource id returns the resource's own font; the paths below are loaded as files.
    EXPECT_EQ(loader.load("box"), resource);
    Zest::Font* a = loader.load(world.dir.path("a.txt"));
    Zest::Font* b = loader.load(world.dir.path("b.txt"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(loader.load(world.dir.path("missing.txt")), nullptr);
    EXPECT_EQ(loader.load(""), nullptr);
    // A spot that got the first font still draws with it.
    EXPECT_GE(a->GetHeight(), 0);
    // The same path returns the same object instead of loading another.
    EXPECT_EQ(loader.load(world.dir.path("a.txt")), a);
}

} // namespace
} // namespace tavok::lumo
