/*
 * Feeds the mouse tracker invented times and cursor positions, then checks when hover and leave
 * messages come out. The caller passes each time in milliseconds, so nothing here waits. A request
 * is used up by the message it yields and must be made again.
 */
#include "platform/window/MouseTracker.h"

#include "platform/window/MessageIds.h"

#include <gtest/gtest.h>

namespace
{

using namespace platform::msg;
using platform::Message;
using platform::MouseTracker;

constexpr platform::WindowHandle window = 7;

TEST(MouseTracker, HoverComesOnceAfterTheCursorRestedForTheHoverTime)
{
    MouseTracker mouse;
    mouse.track(window, TME_HOVER, 100, 0);
    mouse.moved(window, MK_LBUTTON, make_lparam(5, 6), 10);
    EXPECT_FALSE(mouse.due(60));
    mouse.moved(window, 0, make_lparam(8, 9), 60);
    // The last motion at 60 plus a hover time of 100 makes the hover due at 160, so one
    // millisecond is left at 159.
    EXPECT_FALSE(mouse.due(159)) << "motion starts the rest again";
    EXPECT_EQ(mouse.next_due(159), 1u);
    EXPECT_EQ(mouse.due(160), (Message{window, WM_MOUSEHOVER, 0, make_lparam(8, 9)}));
    EXPECT_FALSE(mouse.due(1000)) << "one hover per request";
    EXPECT_FALSE(mouse.next_due(1000));

    // The cursor has rested since 60, yet the new wait counts from the request at 1000.
    mouse.track(window, TME_HOVER, HOVER_DEFAULT, 1000);
    EXPECT_FALSE(mouse.due(1000 + MouseTracker::default_hover_ms - 1));
    EXPECT_TRUE(mouse.due(1000 + MouseTracker::default_hover_ms));
}

TEST(MouseTracker, LeavingSendsLeaveWhenAskedAndEndsAWaitingHover)
{
    MouseTracker mouse;
    EXPECT_FALSE(mouse.left(window)) << "a window never entered";
    mouse.track(window, TME_HOVER | TME_LEAVE, 50, 0);
    mouse.moved(window, 0, 0, 0);
    EXPECT_EQ(mouse.left(window), (Message{window, WM_MOUSELEAVE, 0, 0}));
    EXPECT_FALSE(mouse.due(100)) << "no hover outside the window";
    mouse.moved(window, 0, 0, 200);
    EXPECT_FALSE(mouse.left(window)) << "leave was not asked for again";

    // The cursor left at the last step and has not moved in since, so this hover request has
    // nothing to time.
    mouse.track(window, TME_HOVER, 50, 300);
    EXPECT_FALSE(mouse.due(400)) << "the cursor is not over the window";
}

} // namespace
