/*
 * Drives the screen saver's message filter with scripted messages and times, and checks what it
 * returns and whether it posts a close to the main window. Each table case starts a fresh filter,
 * sends WM_CREATE first and then feeds its steps in order, so a step can depend on the moves and
 * ticks before it. The fake window system supplies the pointer position and collects posted
 * messages in a queue. A separate test covers messages that arrive once closing has begun.
 */
#include "zest/app/ScreenSaverFilter.h"

#include "platform/window/FakeWindowSystem.h"
#include "platform/window/MessageIds.h"

#include <gtest/gtest.h>
#include <vector>

namespace Zest
{
namespace
{
using namespace platform;
using namespace platform::msg;

constexpr WindowHandle kMain = 7;
constexpr WindowHandle kOther = 9;

Message Move(int x, int y, WindowHandle window = kMain)
{
    // Packs the point as a mouse message's lparam does, x in the low 16 bits and y above them:
    // (11, 10) gives 0x000A000B. Coordinates must not be negative, since a negative x would set
    // all the y bits.
    return Message{window, WM_MOUSEMOVE, 0, static_cast<int32_t>((y << 16) | x)};
}

struct Step
{
    Message message;
    uint32_t now;
    // -1: not handled; else the result returned.
    int32_t handled;
};

struct FilterCase
{
    // GoogleTest builds the test name from this, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::vector<Step> steps;
    bool closes;
};

class ScreenSaverFilterTest : public testing::TestWithParam<FilterCase>
{
};

TEST_P(ScreenSaverFilterTest, ClosesOnActivityOnly)
{
    FakeWindowSystem windows;
    // Set before the filter sees its first message. The StillPointer case repeats exactly this
    // point, while the other move cases step away from it.
    windows.cursor_x = 10;
    windows.cursor_y = 10;
    ScreenSaverFilter filter;
    filter.Filter(Message{kMain, WM_CREATE, 0, 0}, nullptr, kMain, windows, 0);
    for (size_t i = 0; i < GetParam().steps.size(); ++i)
    {
        const Step& step = GetParam().steps[i];
        // The system uses the low four bits of a WM_SYSCOMMAND wparam itself, so they are masked
        // off before comparing. The tick and the flag are set from outside, ahead of the Filter
        // call, so that later deactivations can be timed against them.
        if (step.message.message == WM_SYSCOMMAND && (step.message.wparam & 0xFFF0) == SC_MONITORPOWER)
        {
            filter.monitorPowerTick = step.now;
            filter.monitorPowerSeen = true;
        }
        int32_t result = -1;
        const bool handled = filter.Filter(step.message, &result, kMain, windows, step.now);
        // A handled message with result -1 would look like an unhandled one here; the cases expect
        // 0 wherever a message is handled.
        EXPECT_EQ(handled ? result : -1, step.handled) << "step " << i;
    }
    const bool closed = !windows.queue.empty();
    EXPECT_EQ(closed, GetParam().closes);
    if (closed)
    {
        EXPECT_EQ(windows.queue.size(), 1u);
        EXPECT_EQ(windows.queue.front(), (Message{kMain, WM_CLOSE, 0, 0}));
        EXPECT_TRUE(filter.closing);
    }
}

// The display cases hinge on a limit of 1000 ticks. With the power message at 100, deactivation at
// 1099 comes 999 later and is let through without closing, while at 1100 it comes exactly 1000
// later and closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenSaverFilterTest,
    testing::Values(
        FilterCase{"ThreeMovesAreIgnored",
                   {{Move(11, 10), 5, 0}, {Move(12, 10), 6, 0}, {Move(13, 10), 7, 0}},
                   false},
        FilterCase{"TheFourthMoveCloses",
                   {{Move(11, 10), 5, 0}, {Move(12, 10), 6, 0}, {Move(13, 10), 7, 0}, {Move(14, 10), 8, -1}},
                   true},
        // Moves that stay where the pointer was do not count.
        FilterCase{"StillPointer",
                   {{Move(10, 10), 5, 0},
                    {Move(10, 10), 6, 0},
                    {Move(10, 10), 7, 0},
                    {Move(10, 10), 8, 0},
                    {Move(10, 10), 9, 0}},
                   false},
        FilterCase{"AKeyCloses", {{Message{kMain, WM_KEYDOWN, 'A', 0}, 5, -1}}, true},
        FilterCase{"AButtonCloses", {{Message{kMain, WM_RBUTTONDOWN, 0, 0}, 5, -1}}, true},
        FilterCase{"AnotherWindowsKeyDoesNot", {{Message{kOther, WM_KEYDOWN, 'A', 0}, 5, -1}}, false},
        FilterCase{"ActivationDoesNot", {{Message{kMain, WM_ACTIVATEAPP, 1, 0}, 5, -1}}, false},
        FilterCase{"DeactivationCloses", {{Message{kMain, WM_ACTIVATEAPP, 0, 0}, 5, -1}}, true},
        FilterCase{"SwitchingAwayIsSwallowed",
                   {{Message{kMain, WM_SYSCOMMAND, SC_SCREENSAVE, 0}, 5, 0},
                    {Message{kMain, WM_SYSCOMMAND, SC_CLOSE, 0}, 5, 0},
                    {Message{kMain, WM_SYSCOMMAND, SC_NEXTWINDOW, 0}, 5, 0},
                    {Message{kMain, WM_SYSCOMMAND, SC_PREVWINDOW, 0}, 5, 0},
                    {Message{kMain, WM_SYSCOMMAND, SC_MONITORPOWER, 2}, 5, -1}},
                   false},
        // The waking display's deactivation within a second does not close; a key does.
        FilterCase{"WakingDisplay",
                   {{Message{kMain, WM_SYSCOMMAND, SC_MONITORPOWER, 2}, 100, -1},
                    {Message{kMain, WM_ACTIVATE, 0, 0}, 1099, -1},
                    {Message{kMain, WM_NCACTIVATE, 0, 0}, 1099, -1}},
                   false},
        FilterCase{"DeactivationAfterTheWake",
                   {{Message{kMain, WM_SYSCOMMAND, SC_MONITORPOWER, 2}, 100, -1},
                    {Message{kMain, WM_ACTIVATE, 0, 0}, 1100, -1}},
                   true},
        FilterCase{"KeyWhileWaking",
                   {{Message{kMain, WM_SYSCOMMAND, SC_MONITORPOWER, 2}, 100, -1},
                    {Message{kMain, WM_KEYDOWN, 'A', 0}, 200, -1}},
                   true}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ScreenSaverFilterOnceTest, OnceClosingEverythingPasses)
{
    FakeWindowSystem windows;
    ScreenSaverFilter filter;
    int32_t result = -1;
    EXPECT_FALSE(filter.Filter(Message{kMain, WM_KEYDOWN, 'A', 0}, &result, kMain, windows, 0));
    // The table cases swallow this command with result 0; here it passes, because the key before
    // it has already started the close.
    EXPECT_FALSE(filter.Filter(Message{kMain, WM_SYSCOMMAND, SC_CLOSE, 0}, &result, kMain, windows, 0));
    EXPECT_FALSE(filter.Filter(Move(50, 50), &result, kMain, windows, 0));
    EXPECT_EQ(windows.queue.size(), 1u);
}

} // namespace
} // namespace Zest
