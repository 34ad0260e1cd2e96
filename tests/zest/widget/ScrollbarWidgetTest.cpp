/*
 * Checks a vertical scroll bar: the range of its value, the size and place of its thumb, and what
 * a press on the track, an arrow or the thumb does. The value runs from 0 to the maximum less the
 * page, and the thumb is worked out from the same figures. Repeats while the button is held are
 * counted in manager updates, not in time, so the tests step frames one by one. The bar's top is
 * at y = 100, so local positions are the mouse's y less 100.
 */
#include "zest/widget/ScrollbarWidget.h"

#include "zest/widget/ControlTestSupport.h"
#include "zest/widget/ScrollbuttonWidget.h"

#include <gtest/gtest.h>

namespace
{

using control_test::Events;

// A vertical bar of id 9 at (100, 100), 16 x 100, with 16-pixel arrows: the track is 68 long.
class ScrollbarTest : public control_test::ManagerFixture
{
protected:
    ScrollbarTest()
    {
        bar.ResizeScrollbar(100, 100, 16, 100);
        manager.AddWidget(&bar);
    }
    ~ScrollbarTest() override { Detach(); }

    // Drops whatever the two setters reported, so a test starts with an empty log.
    void Range(double maximum, double page)
    {
        bar.SetMaxValue(maximum);
        bar.SetPageSize(page);
        recorder.Take();
    }

    Zest::ScrollbarWidget bar{9, &recorder};
};

TEST_F(ScrollbarTest, ValueStaysWithinTheScrollableRange)
{
    Range(100, 10);
    // The highest value is 100 - 10 = 90, because the page shown last must still be full.
    bar.SetValue(95);
    EXPECT_EQ(bar.mValue, 90);
    EXPECT_EQ(recorder.Take(), (Events{"scroll 9 90", "scroll 9 90"}))
        << "once from the clamp, once from SetValue";
    bar.SetValue(-5);
    EXPECT_EQ(bar.mValue, 0);
    // Leaves 100 - 95 = 5 to scroll, so the 50 set next is cut to 5.
    bar.SetPageSize(95);
    bar.SetValue(50);
    EXPECT_EQ(bar.mValue, 5);
    bar.SetMaxValue(200);
    // The end follows the new maximum: 200 - 95 = 105.
    bar.ScrollToEnd();
    EXPECT_EQ(bar.mValue, 105);
    EXPECT_TRUE(bar.AtBottom());
}

TEST_F(ScrollbarTest, NothingToScrollDisablesAndOptionallyHidesTheBar)
{
    EXPECT_TRUE(bar.mDisabled) << "a new bar has nothing to scroll";
    Range(10, 10);
    EXPECT_TRUE(bar.mDisabled);
    EXPECT_TRUE(bar.mUpButton->mDisabled);
    EXPECT_TRUE(bar.mDownButton->mDisabled);
    EXPECT_EQ(bar.GetThumbSize(), bar.GetTrackSize()) << "the thumb fills the track";
    EXPECT_EQ(bar.GetThumbPosition(), 16);
    bar.SetInvisIfNoScroll(true);
    EXPECT_FALSE(bar.mVisible);
    EXPECT_FALSE(bar.mUpButton->mVisible);
    EXPECT_FALSE(bar.mDownButton->mVisible);
    // One unit more than the page is enough to enable the bar and show it again together with its
    // arrows.
    bar.SetMaxValue(11);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_FALSE(bar.mDownButton->mDisabled);
    EXPECT_TRUE(bar.mVisible);
    EXPECT_TRUE(bar.mUpButton->mVisible);
}

TEST_F(ScrollbarTest, ThumbGeometry)
{
    struct Case
    {
        double maximum, page, value;
        int size, position;
    };
    // For 100/50/25 the thumb is half of 68, so 34, and sits at (68 - 34) * 25 / (100 - 50) + 16 =
    // 33. With a maximum of 0 it keeps the least size of 8. A page larger than the maximum gives
    // no thumb at all, size 0.
    const Case cases[] = {
        {100, 10, 90, 8, 76}, // (int)(68 * 0.1 + 0.5) = 7, raised to 8; (68 - 8) + 16
        {100, 10, 0, 8, 16},  {100, 50, 25, 34, 33}, {0, 0, 0, 8, 16}, {5, 10, 0, 0, 16},
    };
    for (const Case& c : cases)
    {
        Range(c.maximum, c.page);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetTrackSize(), 68);
        EXPECT_EQ(bar.GetThumbSize(), c.size) << c.maximum << "/" << c.page;
        EXPECT_EQ(bar.GetThumbPosition(), c.position) << c.maximum << "/" << c.page << " at " << c.value;
    }
}

TEST_F(ScrollbarTest, HeldTrackPagesAtThePressAtThe25thUpdateThenEvery5thUntilTheThumbPassesTheMouse)
{
    // The range is this long so that the thumb stays away from the mouse: a page moves it by 60 *
    // 10 / 990, about 0.6 pixels, and the press plus eight repeats bring it nowhere near local 70.
    Range(1000, 10);
    manager.MouseMove(108, 170); // on the track, far below the thumb
    manager.MouseDown(108, 170, 1);
    EXPECT_EQ(bar.mValue, 10);
    std::vector<int> pagedAt;
    for (int update = 1; update <= 60; ++update)
    {
        // The value is compared around each update, so the list holds the exact updates at which a
        // page was made.
        const double before = bar.mValue;
        manager.UpdateFrame();
        if (bar.mValue != before)
            pagedAt.push_back(update);
    }
    EXPECT_EQ(pagedAt, (std::vector<int>{25, 30, 35, 40, 45, 50, 55, 60}));
    manager.MouseUp(108, 170, 1);
    EXPECT_EQ(bar.mUpdateMode, 0);

    // Near the thumb: paging stops once the thumb's end has passed the mouse.
    Range(100, 10);
    // The value is left over from the first half, so it is put back to move the thumb to the top.
    bar.SetValue(0);
    manager.MouseMove(108, 130); // local 30: just below the 8-pixel thumb at 16
    manager.MouseDown(108, 130, 1);
    EXPECT_EQ(bar.mValue, 10);
    // A page moves the thumb by 60 * 10 / 90, about 6.7 pixels, so few pages bring its end past
    // local 30. The remaining updates show that it stops there.
    Updates(60);
    EXPECT_EQ(bar.mUpdateMode, 0) << "the thumb reached the mouse";
    const int position = bar.GetThumbPosition();
    // Together these two say that the thumb covers the mouse and has not run past it.
    EXPECT_LE(position, 30);
    EXPECT_GT(position + bar.GetThumbSize(), 30);
    manager.MouseUp(108, 130, 1);
}

TEST_F(ScrollbarTest, ArrowStepsOnceAtThePressAndRepeatsFromThe25thHeldUpdate)
{
    Range(100, 10);
    manager.MouseMove(108, 190); // the down arrow
    manager.MouseDown(108, 190, 1);
    EXPECT_EQ(bar.mValue, 1);
    // After the step at the press nothing happens until update 25. From then on each update steps
    // by 1, unlike the track, which waits five updates between pages.
    Updates(24);
    EXPECT_EQ(bar.mValue, 1);
    Updates(1);
    EXPECT_EQ(bar.mValue, 2);
    Updates(3);
    EXPECT_EQ(bar.mValue, 5);
    manager.MouseUp(108, 190, 1);
    // Frames go on after the release, and the value has to stay where it is.
    Updates(3);
    EXPECT_EQ(bar.mValue, 5);
    Click(108, 105); // the up arrow
    EXPECT_EQ(bar.mValue, 4);
}

TEST_F(ScrollbarTest, DraggingTheThumbFollowsTheMouse)
{
    Range(100, 10); // thumb 8 long, 60 pixels of travel for 90 of value
    // Local 18 is on the thumb, which covers 16 to 23.
    manager.MouseMove(108, 118);
    manager.MouseDown(108, 118, 1);
    EXPECT_TRUE(bar.mPressedOnThumb);
    EXPECT_EQ(bar.mValue, 0) << "a press on the thumb does not page";
    // Half of the 60 pixels of travel gives half of 90.
    manager.MouseDrag(108, 148); // 30 pixels down
    EXPECT_DOUBLE_EQ(bar.mValue, 45);
    // Far below the track the value stops at the end of its range.
    manager.MouseDrag(108, 400);
    EXPECT_DOUBLE_EQ(bar.mValue, 90);
    manager.MouseUp(108, 400, 1);
    EXPECT_FALSE(bar.mPressedOnThumb);
    manager.MouseDrag(108, 118);
    EXPECT_DOUBLE_EQ(bar.mValue, 90) << "no drag after the release";
}

} // namespace
