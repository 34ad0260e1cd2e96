/*
 * Checks a one-line edit widget by typing and clicking through the manager. A script is turned
 * into key and character calls, the manager passes them to the focused widget, and the tests then
 * read the widget's text, cursor and selection, the host's clipboard or the recorded listener
 * calls. A font whose characters are all 10 pixels wide makes pixel limits, mouse positions and
 * scrolling easy to work out by hand. The fixture starts with a focused widget, and a test that
 * needs several fresh ones calls Reset between its cases.
 */
#include "zest/widget/EditWidget.h"

#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using control_test::Events;

// A box font in which the zero-width space has no width.
class GapFont : public BoxFont
{
public:
    // Every character but U+200B counts as one box, so "on", U+200B, "e" measures three boxes, not
    // four.
    int StringWidth(const std::wstring& text) override
    {
        return static_cast<int>(
                   std::count_if(text.begin(), text.end(), [](wchar_t c) { return c != 0x200B; })) *
               kWidth;
    }
    // The clone has to be a GapFont too: the widget works with its own copy of the font, and a
    // copy of another type could give U+200B a width.
    Zest::Font* Clone() const override { return new GapFont(*this); }
};

// An edit widget of id 2 at (0, 0), 300 x 20, with the focus, in a 10-pixel box font.
class EditTest : public control_test::ManagerFixture
{
protected:
    EditTest() { Reset(); }
    ~EditTest() override { Detach(); }

    // A new widget in place of the old one, with the focus.
    void Reset()
    {
        // The old widget must leave the manager before the assignment below destroys it, or the
        // manager would keep a dangling pointer. On the first call, from the constructor, there is
        // none yet.
        if (owned)
            manager.RemoveWidget(owned.get());
        owned = std::make_unique<Zest::EditWidget>(2, &recorder);
        owned->SetFont(&font);
        Place(*owned, 0, 0, 300, 20);
        // Keys carry no position, so the focus is what leads the typed script to this widget.
        manager.SetFocus(owned.get());
        edit = owned.get();
    }

    // Types a script as the desktop sends it: plain characters as they stand; "{Name}" presses a
    // key, with "S+" holding Shift and "C+" holding Control; "{^X}" is Control with a letter,
    // which comes as the letter's key and its control character.
    void Type(const std::wstring& script)
    {
        for (size_t i = 0; i < script.size(); ++i)
        {
            if (script[i] != L'{')
            {
                manager.KeyChar(script[i]);
                continue;
            }
            // Each opening brace in a script needs its closing one. Without it find gives npos, i
            // takes that value, ++i wraps it to 0 and the script starts over without end.
            const size_t end = script.find(L'}', i);
            std::wstring name = script.substr(i + 1, end - i - 1);
            // Leaves i on the closing brace, so the loop's ++i goes on with the character after
            // it.
            i = end;
            if (name[0] == L'^')
            {
                // For "{^Z}" the key is 'Z' and the character is 'Z' - 'A' + 1 = 26. Key 17 is
                // Control and stays down around both.
                Hold(17, [&] { Press(name[1], static_cast<wchar_t>(name[1] - L'A' + 1)); });
                continue;
            }
            int modifier = 0;
            // One prefix at most is read, so a script can hold Shift or Control with a named key
            // but not both.
            if (name.rfind(L"S+", 0) == 0 || name.rfind(L"C+", 0) == 0)
            {
                modifier = name[0] == L'S' ? 16 : 17;
                name = name.substr(2);
            }
            const int key = KeyCode(name);
            if (modifier)
                Hold(modifier, [&] { Press(key, 0); });
            else
                Press(key, 0);
        }
    }

    // An unknown name marks the test as failed and gives key 0, but the script runs on, so later
    // expectations may fail as a consequence.
    static int KeyCode(const std::wstring& name)
    {
        static const std::pair<const wchar_t*, int> kKeys[] = {
            {L"Back", 8},  {L"Enter", 13}, {L"End", 35},    {L"Home", 36},
            {L"Left", 37}, {L"Right", 39}, {L"Delete", 46},
        };
        for (const auto& [keyName, code] : kKeys)
            if (name == keyName)
                return code;
        ADD_FAILURE() << "no key " << std::string(name.begin(), name.end());
        return 0;
    }

    // The body runs between the press and the release, so the keys it presses arrive while the
    // modifier is down.
    template <typename Body> void Hold(int key, Body body)
    {
        manager.KeyDown(key);
        body();
        manager.KeyUp(key);
    }

    // A key press with the character the desktop gives with it (Backspace and Enter give theirs).
    void Press(int key, wchar_t ch)
    {
        manager.KeyDown(key);
        // Their characters have the same codes as their keys, 8 and 13, so the value passed in is
        // replaced. Keys such as Left and Home pass 0 and send no character.
        if (key == 8 || key == 13)
            ch = static_cast<wchar_t>(key);
        if (ch)
            manager.KeyChar(ch);
        manager.KeyUp(key);
    }

    BoxFont font;
    std::unique_ptr<Zest::EditWidget> owned;
    // The widget that owned holds at the moment. Reset replaces it, so a copy of this pointer
    // taken earlier dangles afterwards.
    Zest::EditWidget* edit = nullptr;
};

// Runs each script on a fresh widget and compares text, cursor and selection. A second {^Z} brings
// back what the first took away. A plain arrow ends a selection at its edge: in "abc",
// {End}{S+Left}{S+Left} puts the cursor at 1 with the other end at 3, and {Right} then gives 3,
// not 2. Control with an arrow goes to the start of a word, which is 6 in "hello world".
TEST_F(EditTest, KeySequences)
{
    struct Case
    {
        const wchar_t* start; // set with SetText, so all selected; the script may move first
        const wchar_t* script;
        const wchar_t* text;
        // The cursor is the moving end of a selection and hilite the fixed one, or -1 when nothing
        // is selected. {End}{S+Left} in "abc" gives 2 and 3.
        int cursor;
        int hilite;
    };
    const Case cases[] = {
        {L"", L"abc", L"abc", 3, -1},
        {L"", L"abc{^Z}", L"", 0, -1},
        {L"", L"abc{^Z}{^Z}", L"abc", 3, -1},
        {L"", L"ab{Back}{Back}c{^Z}", L"", 0, -1},
        {L"xy", L"{Home}{Back}", L"xy", 0, -1},
        {L"abc", L"{End}{S+Left}", L"abc", 2, 3},
        {L"abc", L"{End}{S+Left}{Left}", L"abc", 2, -1},
        {L"abc", L"{End}{S+Left}{S+Left}{Right}", L"abc", 3, -1},
        {L"abc", L"{Home}{S+Right}{S+Right}{Delete}", L"c", 0, -1},
        {L"abc", L"{Home}{Delete}{Delete}", L"c", 0, -1},
        {L"hello world", L"{End}{C+Left}", L"hello world", 6, -1},
        {L"hello world", L"{End}{C+Left}{C+Left}", L"hello world", 0, -1},
        {L"hello world", L"{Home}{C+Right}", L"hello world", 6, -1},
        {L"hello world", L"{Home}{C+Right}{S+End}x", L"hello x", 7, -1},
        {L"hello", L"x", L"x", 1, -1},
        {L"hello", L"{Home}{S+Right}{^X}", L"ello", 0, -1},
        {L"hello", L"{End}{S+Left}{S+Left}{^C}{End}{^V}", L"hellolo", 7, -1},
        {L"ab", L"{End}{Enter}", L"ab", 2, -1},
    };
    for (const Case& c : cases)
    {
        // A new widget keeps the undo state and selection of one case out of the next.
        Reset();
        edit->SetText(c.start);
        // The host outlives Reset, so the clipboard has to be emptied separately.
        host.clipboard.clear();
        Type(c.script);
        const std::string trace = std::string(c.script, c.script + wcslen(c.script));
        EXPECT_EQ(edit->mString, c.text) << trace;
        EXPECT_EQ(edit->mCursorPos, c.cursor) << trace;
        EXPECT_EQ(edit->mHilitePos, c.hilite) << trace;
    }
    // The recorder is not emptied between cases, so this also shows that no script but the last,
    // the one with {Enter}, reported a text.
    EXPECT_EQ(recorder.Take(), (Events{"enter text 2 ab"}));
}

// Text goes out to the clipboard as UTF-8 and has to come back unchanged, including the surrogate
// pair, which becomes a single four-byte sequence.
TEST_F(EditTest, NonAsciiTextSurvivesCopyAndPaste)
{
    // German, Cyrillic, Japanese, and a sunflower above U+FFFF as the UTF-16 pair it is typed as.
    const std::wstring text =
        L"Gr\u00FC\u00DFe \u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C \xD83C\xDF3B";
    edit->SetText(text);
    // SetText has selected the whole text, so no selection is needed before copying.
    Type(L"{^C}");
    // The literal is split after \x9F because a hex escape swallows every hex digit that follows,
    // and the "e" of the text is one.
    EXPECT_EQ(host.clipboard, "Gr\xC3\xBC\xC3\x9F"
                              "e \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\x97\xA5\xE6\x9C\xAC "
                              "\xF0\x9F\x8C\xBB");
    Type(L"{^X}");
    EXPECT_EQ(edit->mString, L"");
    Type(L"{^V}");
    EXPECT_EQ(edit->mString, text);
    // The first paste left the cursor behind its text with nothing selected, so the second adds to
    // it instead of replacing it.
    Type(L"{^V}");
    EXPECT_EQ(edit->mString, text + text);

    // Text that another program put on the clipboard arrives the same way.
    host.clipboard = "\xD0\x96\xC3\xA9";
    // With the cursor moved to the start, the four pasted bytes have to show up as the first two
    // characters.
    Type(L"{Home}{^V}");
    EXPECT_EQ(edit->mString.substr(0, 2), L"\u0416\u00E9");
}

TEST_F(EditTest, LongTextsAreCopiedWhole)
{
    // More than a fixed 16 KiB buffer would hold once encoded.
    const std::wstring text(9000, L'\u00E9');
    edit->SetText(text);
    Type(L"{^C}");
    // U+00E9 takes two bytes in UTF-8, so 9000 characters become 18000 bytes.
    EXPECT_EQ(host.clipboard.size(), 18000u);
    // {Home} also drops the selection, so the paste adds 9000 characters to the 9000 already
    // there. The total matches the byte count above, but here it counts characters.
    Type(L"{Home}{^V}");
    EXPECT_EQ(edit->mString.size(), 18000u);
}

TEST_F(EditTest, PasteStopsAtALineBreakAndDropsWhatHasNoWidth)
{
    GapFont gaps;
    edit->SetFont(&gaps);
    // U+200B and the tab are both left out, and "three" lies behind the line break, so "onetwo"
    // remains. The literal is split so that the "e" does not become part of the hex escape.
    host.clipboard = "on\xE2\x80\x8B"
                     "e\ttwo\r\nthree";
    Type(L"{^V}");
    EXPECT_EQ(edit->mString, L"onetwo");
    host.clipboard.clear();
    Type(L"{^V}");
    EXPECT_EQ(edit->mString, L"onetwo") << "an empty clipboard changes nothing";
}

// Three limits are tried in turn: a number of characters, a width in the widget's font and a width
// in a second font. Text over a limit is shortened from its end.
TEST_F(EditTest, LimitsInCharactersAndPixels)
{
    edit->mMaxChars = 5;
    host.clipboard = "123456789";
    Type(L"{^V}");
    EXPECT_EQ(edit->mString, L"12345");
    Type(L"x");
    EXPECT_EQ(edit->mString, L"12345");

    // With -1 the character limit is off, so only the pixel limit acts on the next text.
    edit->mMaxChars = -1;
    edit->SetText(L"");
    // Three boxes take 30 pixels and fit, four take 40 and do not, so "d", "e" and "f" are each
    // cut off again as they are typed.
    edit->mMaxPixels = 35;
    Type(L"abcdef");
    EXPECT_EQ(edit->mString, L"abc") << "cut from the end until it fits";

    BoxFont other;
    edit->SetFont(&font, &other);
    // The second font given to SetFont has its own entry in the list, with the limit in second. At
    // 20 pixels two boxes fit, so typing "z" shortens "abcz" to "ab", less than was there before.
    edit->mWidthCheckList[0].second = 20;
    Type(L"{End}z");
    EXPECT_EQ(edit->mString, L"ab") << "the width-check font's own limit";
}

TEST_F(EditTest, PasswordFieldShowsAndCopiesItsCharacter)
{
    edit->mPasswordChar = L'*';
    Type(L"abc");
    EXPECT_EQ(edit->GetDisplayString(), L"***");
    // Typing leaves nothing selected, so the script selects the whole field before it copies.
    Type(L"{Home}{S+End}{^C}");
    EXPECT_EQ(host.clipboard, "***");
    EXPECT_EQ(edit->mString, L"abc");
}

// The listener is asked about keys and about texts separately. Key 37 is Left, and a refused key
// or text must change neither the string nor the cursor.
TEST_F(EditTest, ListenerMayRefuseKeysAndTexts)
{
    recorder.refusedKey = 37;
    Type(L"ab{Left}");
    EXPECT_EQ(edit->mCursorPos, 2) << "Left refused";
    recorder.refusedChar = L'x';
    Type(L"{Home}x");
    EXPECT_EQ(edit->mString, L"ab");
    EXPECT_EQ(edit->mCursorPos, 0) << "the refused text leaves everything as it was";
    // Undo still takes back the typed "ab" in one step, although a key and a text were refused
    // after it.
    Type(L"{^Z}");
    EXPECT_EQ(edit->mString, L"") << "the refused key left the undo state alone";
}

TEST_F(EditTest, MouseSelectsByDragAndWordsByDoubleClick)
{
    edit->SetText(L"hello world");
    // Gap i + 1 lies from x = 10 i + 10 on: the text starts 4 pixels in and each box is 10 wide.
    manager.MouseMove(15, 10);
    // x = 15 falls in gap 1 (10 to 19) and x = 45 in gap 4 (40 to 49). The press sets the fixed
    // end and the drag moves the cursor.
    manager.MouseDown(15, 10, 1);
    manager.MouseDrag(45, 10);
    manager.MouseUp(45, 10, 1);
    EXPECT_EQ(edit->mHilitePos, 1);
    EXPECT_EQ(edit->mCursorPos, 4);
    Click(25, 10);
    EXPECT_EQ(edit->mHilitePos, -1) << "a click without a drag selects nothing";

    // Click code 2 is a double click. x = 25 lies in "hello", so the selection runs from 0 to 5.
    manager.MouseDown(25, 10, 2);
    EXPECT_EQ(edit->mHilitePos, 0);
    EXPECT_EQ(edit->mCursorPos, 5);
    manager.MouseUp(25, 10, 2);
    EXPECT_EQ(edit->mHilitePos, 0) << "released on the same word";
    EXPECT_EQ(edit->mCursorPos, 5);

    manager.MouseDown(25, 10, 2);
    // x = 85 falls in gap 8, inside "world" (6 to 11). The selection moves to that word and does
    // not stretch from the first one to it.
    manager.MouseDrag(85, 10);
    manager.MouseUp(85, 10, 2);
    EXPECT_EQ(edit->mHilitePos, 6) << "the word at the release point";
    EXPECT_EQ(edit->mCursorPos, 11);
    EXPECT_EQ(host.LastCursor(), Zest::WidgetCursor_Text);
}

TEST_F(EditTest, ScrollingKeepsTheCaretInside)
{
    edit->Resize(0, 0, 8, 20);
    Type(L"abcde");
    EXPECT_EQ(edit->mLeftPos, 0) << "narrower than 9 pixels: never scrolls";
    edit->SetText(L"");
    // Two boxes need 20 pixels, which is the whole width, and the text starts 4 pixels in, so the
    // view has to shift to show the caret.
    edit->Resize(0, 0, 20, 20);
    Type(L"ab");
    EXPECT_EQ(edit->mLeftPos, 1) << "at most the last character";
    edit->Resize(0, 0, 108, 20);
    edit->SetText(L"");
    // Twelve boxes take 120 pixels in a widget of 108. A shift by a few characters would be
    // enough, but the view moves by ten at once.
    edit->SetText(L"abcdefghijkl", false);
    EXPECT_EQ(edit->mLeftPos, 10) << "a big jump of ten";
    Type(L"{Home}");
    EXPECT_EQ(edit->mLeftPos, 0);
}

TEST_F(EditTest, FocusPlacesTheTextCaretAndTheCaretBlinks)
{
    edit->Move(300, 2);
    // The widget already has the focus, so it is taken away first; giving it back then places the
    // caret at the new position.
    manager.SetFocus(nullptr);
    EXPECT_TRUE(host.caret.empty());
    manager.SetFocus(edit);
    // y = 2 is raised to 10, while x = 300 is well inside the 800-pixel screen and stays.
    EXPECT_EQ(host.caret, (std::vector<int>{300, 10, 20})) << "kept 10 pixels inside the screen";
    EXPECT_TRUE(edit->mShowingCursor);
    Updates(40);
    EXPECT_TRUE(edit->mShowingCursor);
    Updates(1);
    EXPECT_FALSE(edit->mShowingCursor) << "toggles every 41 updates";
    // The caret is hidden at this point, and typing shows it at once instead of at the next
    // toggle.
    Type(L"a");
    EXPECT_TRUE(edit->mShowingCursor) << "a caret that moved shows";
    manager.SetFocus(nullptr);
    EXPECT_TRUE(host.caret.empty());
    EXPECT_FALSE(edit->mShowingCursor);
}

TEST_F(EditTest, CaretAndSelectionAreInvertedBands)
{
    edit->SetText(L"abcd");
    // Leaves the cursor at 2 and the fixed end at 4, so two boxes are selected and the band is 20
    // wide. It starts at y = (20 - 12) / 2 = 4.
    Type(L"{End}{S+Left}{S+Left}");
    RecordingImage screen(800, 600);
    Zest::Graphics g(&screen);
    edit->Draw(&g);
    // The selection covers characters 2 and 3: x from 4 + 20 to 4 + 40, the font's height
    // centred.
    EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "FillRect (24,4,20,12) #ff000000 0"),
              screen.calls.end());
    ASSERT_EQ(font.draws.size(), 0u) << "the widget draws with its own copy";
    auto* used = static_cast<BoxFont*>(edit->mFont.get());
    // The text is drawn twice: first in its normal colour, then inverted for the selected part.
    ASSERT_EQ(used->draws.size(), 2u);
    EXPECT_EQ(used->draws[1].color, Zest::Color(255, 255, 255)) << "inverted text";
    EXPECT_EQ(used->draws[0].y, 8 + 4);
}

} // namespace
