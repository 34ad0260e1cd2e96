/*
 * Checks a list of text lines: its skin, the shortening of wide lines, the scroll bar that comes
 * and goes with the overflow, the selection, and the click callbacks. The box keeps each line
 * twice, shortened for display and in full for line_text. Adding, removing and clearing lines
 * decide whether a bar exists, and the bar and the list share one scroll position. As with other
 * widgets here, framework events carry an id, and a registry turns it into the living box or into
 * nothing.
 */
#include "lumo/widgets/ListBox.h"

#include "../text/SkinWorld.h"
#include "lumo/widgets/ListBoxRegistry.h"
#include "lumo/widgets/ScrollBar.h"
#include "zest/widget/WidgetManager.h"

#include <gtest/gtest.h>
#include <map>

namespace tavok::lumo
{
namespace
{

using test::SkinWorld;

// Rows of the 12-pixel box font in a 56-pixel box: four fit, the fifth overflows.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <list position="10,20" dimensions="100,56">
    <background color="9,9,9"/>
    <text color="1,2,3"/>
    <select color="4,5,6,128"/>
    <scrollbar dimensions="16,56"/>
  </list>
  <pictured position="0,0" dimensions="100,56">
    <background color="9,9,9"/>
  </pictured>
  <narrow position="0,0" dimensions="30,56"/>
  <slim position="0,0" dimensions="20,56"/>
</root>
)";

class ListBoxes : public testing::Test
{
protected:
    ListBoxes() : world(skin_xml, "<root/>")
    {
        // A list box refuses to be built without a font, so each path used by the tests needs one
        // before make() runs.
        for (const char* path : {"root/list", "root/pictured", "root/narrow", "root/slim"})
            world.resources.add_font(std::string(path) + "/font");
    }

    // Returns a reference that stays valid when more boxes are made, because the vector holds
    // pointers and growing it does not move the boxes.
    ListBox& make(const std::string& path = "root/list")
    {
        boxes.push_back(std::make_unique<ListBox>(&manager, path));
        return *boxes.back();
    }

    // Members are destroyed in reverse order: the boxes go first, while the manager that contains
    // them and the skin still exist.
    SkinWorld world;
    Zest::WidgetManager manager{nullptr};
    std::vector<std::unique_ptr<ListBox>> boxes;
};

TEST_F(ListBoxes, TakesPlacementFontAndColoursFromTheSkin)
{
    ListBox& box = make();
    EXPECT_TRUE(manager.HasWidget(&box));
    EXPECT_EQ(box.GetRect(), Zest::Rect(10, 20, 100, 56));
    EXPECT_EQ(box.RowHeight(), 12);
    // 56 pixels less 8 leave 48, which is four rows of 12.
    EXPECT_EQ(box.mPageSize, 4.0);
    EXPECT_EQ(box.mColors[0], Zest::Color(9, 9, 9));
    EXPECT_EQ(box.mColors[1], Zest::Color(0, 0, 0, 0)) << "no border colour: transparent";
    EXPECT_EQ(box.mColors[2], Zest::Color(1, 2, 3));
    EXPECT_EQ(box.mColors[3], Zest::Color(0, 192, 0)) << "framework default";
    EXPECT_EQ(box.mColors[4], Zest::Color(4, 5, 6, 128));

    // The image must be there before the box is made, since the choice between image and colour
    // shows right after construction.
    world.resources.add_image("root/pictured/background", 100, 56);
    ListBox& pictured = make("root/pictured");
    EXPECT_EQ(pictured.mColors[0], Zest::Color(0, 0, 0, 0)) << "the image stands for the background colour";
}

TEST_F(ListBoxes, AMissingFontIsRefusedAndLeavesNothingInTheParent)
{
    try
    {
        // The constructor is expected to throw, so the next line is reached only if it did not.
        ListBox box(&manager, "root/unknown");
        FAIL() << "built without a font";
    }
    catch (const std::exception& error)
    {
        EXPECT_NE(std::string(error.what()).find("Font resource not found: root/unknown/font"),
                  std::string::npos)
            << error.what();
    }
    // A failed construction must not leave a widget behind that the manager would go on using.
    EXPECT_TRUE(manager.mWidgets.empty());
}

TEST_F(ListBoxes, CutsWideLinesAndKeepsTheirFullText)
{
    // The box font is 10 pixels a character; text may use the width less 30.
    struct Case
    {
        const char* path;
        std::wstring text;
        std::wstring shown;
    };
    // The first list has 100 - 30 = 70 pixels of room. Eight characters need 80, so four are kept
    // and three dots added, which makes 70 again. The narrow list has 30 - 30 = 0 pixels, so that
    // only the dots remain, even though they do not fit either.
    const Case cases[] = {
        {"root/list", L"", L""},
        {"root/list", L"abcdefg", L"abcdefg"}, // 70 pixels: exactly the room
        {"root/list", L"abcdefgh", L"abcd..."},
        {"root/list", L"a very long player name", L"a ve..."},
        {"root/narrow", L"a", L"..."},
        {"root/narrow", L"", L""},
        // Narrower than the margin: no room at all, yet an empty line has nothing to cut.
        {"root/slim", L"a", L"..."},
        {"root/slim", L"", L""},
    };
    // Cases with the same path share one box, so a line's index is not known beforehand and is
    // taken from add_line.
    std::map<std::string, ListBox*> boxes_by_path;
    for (const Case& c : cases)
        if (!boxes_by_path.count(c.path))
            boxes_by_path[c.path] = &make(c.path);
    ListBox& wide = *boxes_by_path.at("root/list");
    for (const Case& c : cases)
    {
        ListBox& box = *boxes_by_path.at(c.path);
        const int index = box.add_line(c.text);
        EXPECT_EQ(box.GetStringAt(index), c.shown) << c.path;
        EXPECT_EQ(box.line_text(index), c.text) << c.path;
    }
    EXPECT_EQ(wide.line_text(99), L"") << "no line there";
}

// Counts the characters it measures, the work that eliding a line costs.
class MeasuredFont : public BoxFont
{
public:
    // Adds up the characters of each measured text, then leaves the width to the normal box font.
    int StringWidth(const std::wstring& text) override
    {
        measured += text.size();
        return BoxFont::StringWidth(text);
    }
    // Keeps the counting type in copies; a copy starts from the count so far and goes on
    // separately.
    Zest::Font* Clone() const override { return new MeasuredFont(*this); }

    size_t measured = 0;
};

TEST_F(ListBoxes, AVeryLongLineIsCutWithAFewMeasures)
{
    MeasuredFont* font = world.resources.add_font<MeasuredFont>("root/list/font");
    ListBox& box = make();
    const std::wstring text(3000, L'w');
    // Clears what building the box may have measured, so that only add_line is counted.
    font->measured = 0;
    box.add_line(text);
    EXPECT_EQ(box.GetStringAt(0), L"wwww...");
    EXPECT_EQ(box.line_text(0), text);
    // The bound is 40 * 3000 = 120000 characters. Dropping one character at a time and measuring
    // again would take about 3000 * 3000 / 2, or 4.5 million.
    EXPECT_LT(font->measured, 40 * text.size()) << "not one measure per character cut";
}

TEST_F(ListBoxes, HasAScrollBarOnlyWhileTheLinesOverflow)
{
    ListBox& box = make();
    for (int i = 0; i < 4; ++i)
        box.add_line(L"line");
    EXPECT_EQ(box.scroll_bar(), nullptr) << "4 x 12 + 8 is the box height";
    EXPECT_EQ(box.mScrollbar, nullptr);

    box.add_line(L"fifth");
    ScrollBar* bar = box.scroll_bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(box.mScrollbar, bar);
    EXPECT_EQ(bar->list(), &box);
    EXPECT_TRUE(box.HasWidget(bar));
    EXPECT_EQ(bar->GetRect(), Zest::Rect(84, 0, 16, 56)) << "against the right edge inside the list";
    // The bar's range is the number of lines, and its page the number of rows that fit.
    EXPECT_EQ(bar->mMaxValue, 5.0);
    EXPECT_EQ(bar->mPageSize, 4.0);

    bar->SetValue(1);
    EXPECT_EQ(box.mPosition, 1.0) << "the list follows the bar";

    // Four lines are left and fit again, so the list drops its bar. The pointer taken above is not
    // used past this point.
    box.remove_line(0);
    EXPECT_EQ(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.mScrollbar, nullptr);
    EXPECT_TRUE(box.mWidgets.empty()) << "the bar left the list";
    EXPECT_EQ(box.mPosition, 0.0) << "back at the top once everything fits";

    // Six more lines make ten, which brings a bar back; clear() then has to remove it along with
    // the lines.
    for (int i = 0; i < 6; ++i)
        box.add_line(L"more");
    ASSERT_NE(box.scroll_bar(), nullptr);
    box.clear();
    EXPECT_EQ(box.scroll_bar(), nullptr);
    EXPECT_EQ(box.line_count(), 0);
}

TEST_F(ListBoxes, RemovingLinesKeepsTheSelectionOnALine)
{
    struct Case
    {
        int lines;
        int selected;
        int removed;
        int expected;
    };
    const Case cases[] = {
        {3, 2, 2, 1},  // the selected last line: the new last line
        {3, 1, 0, 1},  // a line above: same index, now the next line
        {3, 0, 2, 0},  // a line below: unchanged
        {1, 0, 0, -1}, // the only line
        {3, 1, 5, 1},  // no such line: nothing happens
        {3, 1, -1, 1},
    };
    for (const Case& c : cases)
    {
        ListBox& box = make();
        for (int i = 0; i < c.lines; ++i)
            box.add_line(std::to_wstring(i));
        box.set_selection(c.selected);
        box.remove_line(c.removed);
        EXPECT_EQ(box.selection(), c.expected) << c.lines << " lines, removed " << c.removed;
    }
}

TEST_F(ListBoxes, ASelectionPastTheEndIsNoSelection)
{
    ListBox& box = make();
    box.add_line(L"one");
    box.set_selection(0);
    EXPECT_EQ(box.selection(), 0);
    box.set_selection(3);
    // An index out of range clears the earlier selection of 0 instead of keeping it.
    EXPECT_EQ(box.selection(), -1);
    box.clear();
    box.set_selection(0);
    EXPECT_EQ(box.selection(), -1) << "an empty list has nothing to select";
}

TEST_F(ListBoxes, ClicksReachTheCallbacksWithTheLine)
{
    ListBox& box = make();
    for (int i = 0; i < 3; ++i)
        box.add_line(std::to_wstring(i));
    std::vector<std::string> events;
    box.set_click_listener([&](int line) { events.push_back("click " + std::to_string(line)); });
    box.set_double_click_listener([&](int line) { events.push_back("double " + std::to_string(line)); });

    // Line 1 lies 4 + 12 pixels below the box's top at y 20.
    const int x = 30;
    const int y = 20 + 4 + 12 + 6;
    manager.MouseMove(x, y);
    // A double click arrives as a press with count 1 and another with count 2. The first must
    // reach only the click listener and the second only the double click listener.
    for (int clicks = 1; clicks <= 2; ++clicks)
    {
        manager.MouseDown(x, y, clicks);
        manager.MouseUp(x, y, clicks);
    }
    // This call goes straight to the box, so the manager's coordinates are turned into the box's
    // own by taking off its position 10, 20.
    box.MouseDownButton(x - 10, y - 20, 0, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "double 1"})) << "a third click delivers nothing";
    EXPECT_EQ(box.selection(), 1);
}

TEST_F(ListBoxes, EventsOfAGoneBoxAreIgnored)
{
    // Declared outside the block, so that the id is still known after the box is gone.
    int id = 0;
    {
        ListBox box(&manager, "root/list");
        id = box.mId;
        EXPECT_EQ(impl::list_box_registry().find(id), &box);
    }
    EXPECT_EQ(impl::list_box_registry().find(id), nullptr);
    EXPECT_TRUE(manager.mWidgets.empty());
    // Late events for the gone id must find no box and do nothing. There is no value to check; the
    // test passes if the calls return.
    impl::list_box_registry().listener.OnListClick(id, 0, 1);
    impl::list_box_registry().listener.OnListHiliteChanged(id, -1, 0);
    ListBox& next = make();
    EXPECT_GT(next.mId, id) << "ids are not reused";
}

} // namespace
} // namespace tavok::lumo
