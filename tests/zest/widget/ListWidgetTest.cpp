/*
 * Checks a list whose columns are separate widgets linked into one table. Changes made on the
 * first list, such as adding, removing, sorting, hiliting, selecting and scrolling, have to reach
 * the linked column so that the rows stay side by side. Scrolling takes a detour: the wheel moves
 * the bar, the bar reports its value to the list as its listener, and the list sets its own
 * position and the column's. The listener hears of hover, clicks and removal under the first
 * list's id.
 */
#include "zest/widget/ListWidget.h"

#include "zest/font/BoxFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"
#include "zest/widget/ScrollbarWidget.h"

#include <gtest/gtest.h>

namespace
{

using control_test::Events;
using Lines = std::vector<std::wstring>;

// A list of id 3 at (100, 100), 200 x 80 with 12-pixel rows (six fit), linked to a second column
// of id 4, with a scroll bar of id 5 beside them.
class ListTest : public control_test::ManagerFixture
{
protected:
    ListTest()
    {
        // The columns are linked both ways, and the list also knows its bar, which in turn reports
        // to the list.
        list.mChildList = &column;
        column.mParentList = &list;
        list.mScrollbar = &bar;
        Place(list, 100, 100, 200, 80);
        Place(column, 300, 100, 100, 80);
        bar.ResizeScrollbar(400, 100, 16, 80);
        manager.AddWidget(&bar);
    }
    ~ListTest() override { Detach(); }

    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            list.AddLine(L"row" + std::to_wstring(i), false);
        // Drops whatever was recorded while filling, so a test sees only its own events.
        recorder.Take();
    }

    // Shared by both lists, which draw with this very object, so its recorded draws can be read
    // here.
    BoxFont font;
    Zest::ListWidget list{3, &font, &recorder};
    // Has no listener, so a hover that hilites both columns is recorded once, under id 3.
    Zest::ListWidget column{4, &font, nullptr};
    Zest::ScrollbarWidget bar{5, &list};
};

// AddLine returns the row it used. With false the line goes to the end; with true it goes before
// the first line that is greater, so "0" lands at row 0 ahead of "b". Each added line also gives
// the column a "-" as a placeholder.
TEST_F(ListTest, AlphabeticalInsertionGoesThroughTheChain)
{
    EXPECT_EQ(list.mPageSize, 6);
    EXPECT_EQ(list.AddLine(L"b", false), 0);
    EXPECT_EQ(list.AddLine(L"a", false), 1);
    // Written beside "a" in row 1. Inserting "0" at the top then pushes it to row 2, together with
    // "a".
    column.SetLine(1, L"second");
    EXPECT_EQ(list.AddLine(L"0", true), 0);
    EXPECT_EQ(list.AddLine(L"c", true), 3) << "nothing greater: appended";
    EXPECT_EQ(list.mLines, (Lines{L"0", L"b", L"a", L"c"}));
    EXPECT_EQ(column.mLines, (Lines{L"-", L"-", L"second", L"-"}));
    EXPECT_EQ(column.mLineColors.size(), 4u);
    EXPECT_EQ(bar.mMaxValue, 4);
    // The row is looked up by its text in the list, and the colour is set in the same row of the
    // column.
    list.SetLineColorByText(L"a", Zest::Color(1, 2, 3));
    EXPECT_EQ(column.mLineColors[2], Zest::Color(1, 2, 3));
    EXPECT_EQ(list.mLineColors[0], list.GetColor(2));
    list.RemoveLine(0);
    EXPECT_EQ(column.mLines, (Lines{L"-", L"second", L"-"}));
    EXPECT_EQ(bar.mMaxValue, 3);
    // Rows outside the list are ignored when removed and read as an empty string, so the count
    // stays at 3.
    list.RemoveLine(-1);
    list.RemoveLine(17);
    EXPECT_EQ(list.GetLineCount(), 3);
    EXPECT_EQ(list.GetStringAt(17), L"");
    list.RemoveAll();
    EXPECT_TRUE(column.mLines.empty());
    EXPECT_EQ(bar.mMaxValue, 0);
}

// With three numeric places "9" is padded and sorts before "10" and "100". With none the rows
// compare as plain text, where "10" and "100" come before "9".
TEST_F(ListTest, SortingPadsNumbersAndMovesEveryColumn)
{
    struct Case
    {
        Lines rows;
        int numericPlaces;
        bool ascending;
        Lines sorted;
    };
    const Case cases[] = {
        {{L"10", L"9", L"100"}, 3, true, {L"9", L"10", L"100"}},
        {{L"10", L"9", L"100"}, 0, true, {L"10", L"100", L"9"}},
        {{L"b", L"c", L"a"}, 0, false, {L"c", L"b", L"a"}},
    };
    for (const Case& c : cases)
    {
        list.RemoveAll();
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            list.AddLine(c.rows[i], false);
            // A space sorts before every digit and letter: the column's key does not reorder rows.
            column.SetLine(static_cast<int>(i), L" " + c.rows[i]);
        }
        list.mNumericPlaces = c.numericPlaces;
        list.Sort(c.ascending);
        EXPECT_EQ(list.mLines, c.sorted);
        for (size_t i = 0; i < c.sorted.size(); ++i)
            EXPECT_EQ(column.mLines[i], L" " + c.sorted[i]) << "the other column follows";
    }
    // Equal keys keep their order; a child's key breaks the tie.
    list.RemoveAll();
    list.mNumericPlaces = 0;
    for (const wchar_t* row : {L"x", L"x", L"a"})
        list.AddLine(row, false);
    column.SetLine(0, L"2");
    column.SetLine(1, L"1");
    column.SetLine(2, L"3");
    // Both "x" rows tie in the list, so the column's "2" and "1" decide between them. "a" with its
    // "3" comes first, which gives 3, 1, 2.
    list.Sort(true);
    EXPECT_EQ(column.mLines, (Lines{L"3", L"1", L"2"}));
    // Now the column's text is the leading key, so the rows follow 1, 2, 3 and the list reads x,
    // x, a.
    list.mSortFromChild = true;
    list.Sort(true);
    EXPECT_EQ(column.mLines, (Lines{L"1", L"2", L"3"}));
}

TEST_F(ListTest, HoverHilitesEveryColumnAndAClickLeavesTheSelectionToTheListener)
{
    Fill(3);
    // Local y is 17. Rows start 4 pixels down and are 12 high, so row 1 covers 16 to 27.
    manager.MouseMove(150, 105 + 12); // row 1
    EXPECT_EQ(list.mHiliteIdx, 1);
    EXPECT_EQ(column.mHiliteIdx, 1);
    EXPECT_EQ(host.LastCursor(), Zest::WidgetCursor_Hand);
    manager.MouseMove(160, 120); // still row 1: nothing new
    // Code 2 is a double click and arrives as the click count, the last number in "list click 3 1
    // 2". The click is reported once for press and release together, and the selection stays at
    // -1.
    manager.MouseDown(160, 120, 2);
    manager.MouseUp(160, 120, 2);
    EXPECT_EQ(list.mSelectIdx, -1);
    manager.MouseMove(150, 170); // below the last row
    EXPECT_EQ(list.mHiliteIdx, -1);
    EXPECT_EQ(host.LastCursor(), Zest::WidgetCursor_Arrow);
    manager.MouseMove(150, 106);
    // Leaving the widget clears the hilite and reports it, like moving below the last row.
    manager.MouseMove(600, 500);
    EXPECT_EQ(recorder.Take(), (Events{"hilite 3 -1>1", "list click 3 1 2", "hilite 3 1>-1", "hilite 3 -1>0",
                                       "hilite 3 0>-1"}));
    list.SetSelect(2);
    EXPECT_EQ(column.mSelectIdx, 2);
}

TEST_F(ListTest, WheelAndScrollBarMoveEveryColumn)
{
    Fill(20);
    EXPECT_FALSE(bar.mDisabled);
    // The wheel goes to the focused widget, so the pointer need not be over the list.
    manager.SetFocus(&list);
    manager.MouseWheel(-1);
    EXPECT_EQ(bar.mValue, 5);
    EXPECT_EQ(list.mPosition, 5);
    EXPECT_EQ(column.mPosition, 5) << "the other column scrolls along";
    manager.MouseWheel(-3);
    EXPECT_EQ(list.mPosition, 10) << "five rows whatever the delta";
    manager.MouseWheel(2);
    EXPECT_EQ(list.mPosition, 5);
    // Local y 5 is in the first visible row, and the position of 5 is added to get the row index.
    manager.MouseMove(150, 105); // the first visible row is row 5
    EXPECT_EQ(list.mHiliteIdx, 5);

    // The list moves only through its bar, so without the link there is nothing for the wheel to
    // act on.
    list.mScrollbar = nullptr;
    manager.MouseWheel(-1);
    EXPECT_EQ(list.mPosition, 5) << "without a scroll bar the wheel does nothing";
}

TEST_F(ListTest, DrawsVisibleRowsWithHiliteAndSelectionColours)
{
    Fill(10);
    list.SetSelect(1);
    list.SetHilite(2, false);
    // Calls the listener method directly, as the bar would, so row 1 becomes the top row.
    list.OnScroll(5, 1);
    RecordingImage screen(800, 600);
    Zest::Graphics g(&screen);
    list.Draw(&g);
    // One row more than the page is drawn on either count: six fit whole, and the rows cut off by
    // the bottom edge are drawn too.
    ASSERT_EQ(font.draws.size(), 8u) << "rows 1 to 1 + 6 + 1";
    EXPECT_EQ(font.draws[0].text, L"row1");
    EXPECT_EQ(font.draws[0].y, 4 + 8);
    EXPECT_EQ(font.draws[0].color, Zest::Color(255, 255, 255)) << "selected";
    EXPECT_EQ(font.draws[1].color, Zest::Color(0, 192, 0)) << "hilited";
    EXPECT_EQ(font.draws[2].color, Zest::Color(0, 0, 0));
    // Row 3 lies two rows below the top one, hence the 24.
    EXPECT_EQ(font.draws[2].y, 4 + 24 + 8);
    EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "FillRect (0,4,200,12) #ff000080 0"),
              screen.calls.end())
        << "the selection band";
}

TEST_F(ListTest, LeavingTheManagerTellsTheListener)
{
    // The other widgets stay in the manager until the fixture detaches them, and the column has no
    // listener, so one line is expected.
    manager.RemoveWidget(&list);
    EXPECT_EQ(recorder.Take(), (Events{"list closed 3"}));
}

} // namespace
