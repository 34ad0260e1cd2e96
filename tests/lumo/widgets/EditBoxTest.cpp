/*
 * Checks a text input box placed in a widget manager: what it reads from the skin, how typed keys
 * become text, how its limits and listeners act, and what happens when it or its parent goes away.
 * Keys are sent to the manager, which passes them to the focused box, so the typing tests call
 * set_focus first. Changes are reported on the manager's next update, not while typing. Boxes
 * share one framework listener, and a registry finds the box for the id in each of its calls; a
 * box that is gone is no longer found.
 */
#include "lumo/widgets/EditBox.h"

#include "../text/SkinWorld.h"
#include "lumo/controls/Control.h"
#include "lumo/controls/Control_Impl_.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"

#include <cwctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

// A colour with a fourth number takes it as alpha, and one with three is opaque. The last entry
// gives nothing but a place, which shows the colours a box has without a skin's help.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <name position="10,20" dimensions="200,30">
    <background color="1,2,3"/>
    <border color="4,5,6,7"/>
    <text color="8,9,10"/>
    <hilite color="11,12,13"/>
    <hilite_text color="14,15,16"/>
  </name>
  <framed position="0,5" dimensions="100,20">
    <background color="1,2,3"/>
    <border color="4,5,6"/>
    <text color="8,9,10"/>
  </framed>
  <bare position="5,5" dimensions="50,10"/>
</root>
)";

// The global skin and a widget manager driven as the application drives it.
class EditBoxes : public control_test::ManagerFixture
{
protected:
    EditBoxes() : world(skin_xml, "<texts/>") {}
    ~EditBoxes() override { Detach(); }

    // Sends one character event for each wchar_t to the manager rather than to a box, so a box
    // must have the focus to receive them.
    void type(const std::wstring& text)
    {
        for (const wchar_t ch : text)
            manager.KeyChar(ch);
    }
    // Sends the key events without a character event, which suits keys such as Backspace and Enter
    // that add no text.
    void press(int key)
    {
        manager.KeyDown(key);
        manager.KeyUp(key);
    }

    test::SkinWorld world;
};

// Writes a colour as "red,green,blue,alpha", so that whole lists compare at once and a failure
// prints readable numbers.
std::string rgba(const Zest::Color& c)
{
    return std::to_string(c.mRed) + "," + std::to_string(c.mGreen) + "," + std::to_string(c.mBlue) + "," +
           std::to_string(c.mAlpha);
}

TEST_F(EditBoxes, ReadsItsPlaceFontBackgroundAndColoursFromTheSkin)
{
    // Resources must be added before the boxes below are built, as a box looks them up by its
    // path. Only the first path gets a font and only the second an image.
    world.resources.add_font("root/name/font");
    world.resources.add_image("root/framed", 100, 20);
    struct Case
    {
        const char* path;
        Zest::Rect rect;
        bool font;
        bool background;
        std::vector<std::string> colors; // entries 0 to 4
    };
    const Case cases[] = {
        {"root/name",
         Zest::Rect(10, 20, 200, 30),
         true,
         false,
         {"1,2,3,255", "4,5,6,7", "8,9,10,255", "11,12,13,255", "14,15,16,255"}},
        // A background image wins over the background and border colours, which stay clear.
        {"root/framed",
         Zest::Rect(0, 5, 100, 20),
         false,
         true,
         {"0,0,0,0", "0,0,0,0", "8,9,10,255", "0,0,0,255", "255,255,255,255"}},
        // Without colours only the text entries keep the framework's defaults.
        {"root/bare",
         Zest::Rect(5, 5, 50, 10),
         false,
         false,
         {"0,0,0,0", "0,0,0,0", "0,0,0,255", "0,0,0,255", "255,255,255,255"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EditBox box(&manager, c.path);
        EXPECT_TRUE(manager.HasWidget(&box));
        EXPECT_EQ(RecordingImage::R(box.GetRect()), RecordingImage::R(c.rect));
        // This has to come before set_font below, which would hide whether the skin supplied a
        // font.
        EXPECT_EQ(box.mFont != nullptr, c.font);
        std::vector<std::string> colors;
        for (int i = 0; i < 5; ++i)
            colors.push_back(rgba(box.GetColor(i)));
        EXPECT_EQ(colors, c.colors);
        BoxFont font; // the framework's default font needs the desktop's fonts
        box.set_font(&font);
        RecordingImage target(300, 100);
        Zest::Graphics graphics(&target);
        box.Draw(&graphics);
        // Searching backwards from position 0 can match only at the start of the string, so this
        // asks whether the first call draws the image at the origin. The empty check comes first
        // because front() needs an element.
        const bool background_first =
            !target.calls.empty() && target.calls.front().rfind("Blt root/framed 0 0", 0) == 0;
        EXPECT_EQ(background_first, c.background);
    }
    EXPECT_TRUE(manager.mWidgets.empty()) << "each box left the container with its end";
}

TEST_F(EditBoxes, TakesTypedWideTextAndReportsEachChangeOnceOnTheNextUpdate)
{
    EditBox box(&manager, "root/bare");
    BoxFont font;
    box.set_font(&font);
    int changes = 0;
    box.set_change_listener([&] { ++changes; });
    box.set_focus();
    EXPECT_EQ(manager.mFocusWidget, &box);

    type(L"Zo\u00eb \u0416\u044f");
    EXPECT_EQ(box.text(), L"Zo\u00eb \u0416\u044f");
    EXPECT_EQ(changes, 0) << "not before the update";
    Updates(1);
    // Six typed characters before one update make a single report.
    EXPECT_EQ(changes, 1);
    Updates(2);
    EXPECT_EQ(changes, 1) << "an unchanged text is not reported again";
    // Backspace removes one whole character, here the last Cyrillic letter, and counts as a
    // change.
    press(8); // Backspace
    Updates(1);
    EXPECT_EQ(box.text(), L"Zo\u00eb \u0416");
    EXPECT_EQ(changes, 2);
    box.set_text(L"Mia");
    Updates(1);
    EXPECT_EQ(changes, 3) << "set_text is a change too";
    // A later listener replaces the first.
    int second = 0;
    box.set_change_listener([&] { ++second; });
    type(L"!");
    Updates(1);
    // The replaced listener's count stays where it was, so the new text was told to the second
    // listener alone.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(second, 1);
}

TEST_F(EditBoxes, LimitsTheTextInCharactersAndInPixelsOfItsFont)
{
    BoxFont font; // 10 pixels a character
    struct Case
    {
        int max_chars;
        int max_width;
        const wchar_t* typed;
        const wchar_t* kept;
    };
    // A limit of -1 is off, and 0 characters admits nothing. 25 pixels hold two characters of 10,
    // and 30 hold exactly three, so a text as wide as the limit still fits. With both limits the
    // tighter one decides: 5 characters but 30 pixels keep three.
    const Case cases[] = {
        {-1, -1, L"abcdefgh", L"abcdefgh"}, {3, -1, L"abcd", L"abc"},  {0, -1, L"ab", L""},
        {-1, 25, L"abcd", L"ab"},           {-1, 30, L"abcd", L"abc"}, {5, 30, L"abcdefg", L"abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.max_chars << " chars, " << c.max_width << " px");
        EditBox box(&manager);
        // The pixel limit is measured with this font, so it is set before anything is typed. The
        // font is declared outside the loop and so outlives each box.
        box.set_font(&font);
        box.set_max_chars(c.max_chars);
        box.set_max_text_width(c.max_width);
        box.set_focus();
        type(c.typed);
        EXPECT_EQ(box.text(), c.kept);
    }
}

// An edit box that takes letters only.
class LettersBox : public EditBox
{
public:
    using EditBox::EditBox;
    // Asked for each typed character; a false answer keeps it out of the text. iswalpha may return
    // any nonzero value for a letter, hence the comparison.
    bool allow_char(wchar_t ch) override { return std::iswalpha(ch) != 0; }
};

TEST_F(EditBoxes, AsksItsOwnChecksAndTellsEnterThroughTheSharedListener)
{
    LettersBox box(&manager);
    BoxFont font;
    box.set_font(&font);
    std::vector<std::wstring> entered;
    box.set_enter_listener([&](const std::wstring& text) { entered.push_back(text); });
    box.set_focus();
    type(L"a1b2");
    press(13); // Enter
    EXPECT_EQ(box.text(), L"ab");
    // Enter delivers the text once, already without the refused digits.
    EXPECT_EQ(entered, std::vector<std::wstring>{L"ab"});
}

TEST_F(EditBoxes, IdsCountUpAndAGoneIdIsNeverAnswered)
{
    auto first = std::make_unique<EditBox>(&manager);
    auto second = std::make_unique<EditBox>(&manager);
    // The id is copied because the box is destroyed before its id is used again.
    const int gone = first->mId;
    EXPECT_EQ(second->mId, gone + 1);
    // Both boxes point to this one listener, so the id passed to its methods is what tells them
    // apart.
    impl::EBListener& listener = edit_box_registry().listener();
    EXPECT_EQ(second->mEditListener, &listener);
    EXPECT_EQ(edit_box_registry().find(gone), first.get());

    bool entered = false;
    first->set_enter_listener([&](const std::wstring&) { entered = true; });
    first.reset();
    EXPECT_EQ(edit_box_registry().find(gone), nullptr);
    // With a gone id the questions are answered with false, and the text report after them is
    // dropped, so the enter listener does not run.
    EXPECT_FALSE(listener.AllowKey(gone, 8));
    EXPECT_FALSE(listener.AllowChar(gone, L'a'));
    EXPECT_FALSE(listener.AllowText(gone, L"a"));
    listener.OnEditText(gone, L"a");
    EXPECT_FALSE(entered);
    // The same key is allowed for the living box, so the refusal above came from the id and not
    // from the key.
    EXPECT_TRUE(listener.AllowKey(second->mId, 8));

    EditBox third(&manager);
    EXPECT_EQ(third.mId, gone + 2) << "ids are never reused";
}

TEST_F(EditBoxes, OutlivesTheControlWhoseWidgetHoldsIt)
{
    auto parent = std::make_unique<Control>();
    manager.AddWidget(parent->impl());
    // The box sits in the control's own widget here, not directly in the manager.
    auto box = std::make_unique<EditBox>(parent->impl(), "root/bare");
    EXPECT_EQ(box->mParent, parent->impl());
    // The container goes first and has to clear the box's parent pointer. If it did not, the box's
    // own end would try to leave a container that no longer exists.
    parent.reset();
    EXPECT_EQ(box->mParent, nullptr);
    box.reset(); // must not reach the container that is gone
}

} // namespace
} // namespace tavok::lumo
