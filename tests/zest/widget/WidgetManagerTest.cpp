/*
 * Checks how a widget manager turns raw mouse, key, focus and modal events into calls on its
 * widgets. The fixture tests feed the manager directly, and the widgets write what they receive
 * into one shared log. Take() hands that log out and empties it, so an expectation also fixes the
 * order of calls between widgets; state that causes no call is read from the manager's fields.
 * Widgets on a test's own stack have to leave the manager before the test ends, because the
 * fixture's manager outlives them.
 */
#include "WidgetTestSupport.h"
#include "zest/widget/WidgetHost.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using widget_test::LogWidget;
using Strings = std::vector<std::string>;

// Members are destroyed in reverse order: the widgets go before the manager, and the log goes last
// because the widgets hold a reference to it.
class WidgetManagerTest : public testing::Test
{
protected:
    WidgetManagerTest()
    {
        // a and b side by side, a popup-sized widget over b, c nested in a.
        manager.Resize(Zest::Rect(0, 0, 200, 100), Zest::Rect(0, 0, 200, 100));
        manager.AddWidget(&a);
        manager.AddWidget(&b);
        a.AddWidget(&c);
        // Whatever the setup logged is dropped, so expectations start with the test's own events.
        log.clear();
    }
    // The body runs while a, b and c still exist, so the manager lets go of live widgets.
    ~WidgetManagerTest() override { manager.RemoveAllWidgets(false, true); }

    Strings Take()
    {
        Strings out;
        out.swap(log);
        return out;
    }

    Strings log;
    Zest::WidgetManager manager{nullptr};
    LogWidget a{log, "a", 0, 0, 50, 50};
    LogWidget b{log, "b", 100, 0, 50, 50};
    LogWidget c{log, "c", 40, 40, 30, 30}; // reaches beyond a
};

// Positions arrive relative to the widget hit: (60,60) misses a, which ends at 49, but lies in c
// at 40,40 and is logged as 20,20. The old widget is left before the new one is entered.
TEST_F(WidgetManagerTest, MouseOverEntersAndLeaves)
{
    manager.MouseMove(10, 10);
    manager.MouseMove(11, 10);
    // An unchanged position yields no second move.
    manager.MouseMove(11, 10);
    manager.MouseMove(60, 60);
    manager.MouseMove(120, 5);
    manager.MouseExit(0, 0);
    EXPECT_EQ(Take(), (Strings{"a:enter", "a:move 10,10", "a:move 11,10", "a:leave", "c:enter",
                               "c:move 20,20", "c:leave", "b:enter", "b:move 20,5", "b:leave"}));
    EXPECT_EQ(manager.mOverWidget, nullptr);
}

TEST_F(WidgetManagerTest, PressedWidgetKeepsTheMouseUntilItsLastButton)
{
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, 1);
    // While a holds a button, moves reach it as drags in its own coordinates, even outside its
    // area: 110,10 lies over b yet is logged as a:drag 110,10.
    manager.MouseMove(30, 10);
    manager.MouseMove(110, 10); // over b while held
    // The second button goes to a, not to b under the pointer, since a still holds the first.
    manager.MouseDown(110, 10, -1);
    manager.MouseMove(20, 20); // back onto a
    manager.MouseUp(20, 20, 1);
    EXPECT_EQ(manager.mLastDownWidget, &a) << "the right button still holds a";
    manager.MouseMove(110, 10);
    // Releasing the last button frees the mouse, so b is entered at once and gets a move at 110 -
    // 100 = 10 without another MouseMove.
    manager.MouseUp(110, 10, -1);
    // The second press sets the mouse position first, which enters b until the next drag.
    EXPECT_EQ(Take(), (Strings{"a:enter", "a:move 10,10", "a:down 1 10,10", "a:drag 30,10", "a:drag 110,10",
                               "a:leave", "b:enter", "b:move 10,10", "a:down -1 110,10", "b:leave",
                               "a:drag 20,20", "a:enter", "a:up 1 20,20", "a:drag 110,10", "a:leave",
                               "a:up -1 110,10", "b:enter", "b:move 10,10"}));
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mDownButtons, 0u);
}

TEST_F(WidgetManagerTest, PressOnEmptySpaceOnlyUpdatesTheButtons)
{
    manager.MouseDown(180, 90, 1);
    EXPECT_TRUE(manager.IsLeftButtonDown());
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    manager.MouseUp(180, 90, 1);
    EXPECT_FALSE(manager.IsLeftButtonDown());
    EXPECT_TRUE(Take().empty());
}

TEST_F(WidgetManagerTest, HitSearchRules)
{
    struct Case
    {
        const char* what;
        std::function<void()> setup;
        int x, y;
        Zest::Widget* expected;
        int localX, localY;
    };
    // Has the rectangle of b and is added later, so it is asked first at 110,10.
    LogWidget cover(log, "cover", 100, 0, 50, 50);
    // The setups change shared widgets and build on each other, so the cases must keep their
    // order: the inset set in the third lasts until the last one resets it.
    const Case cases[] = {
        {"child beyond its parent", [] {}, 60, 60, &c, 20, 20},
        {"child before parent", [] {}, 45, 45, &c, 5, 5},
        {"insets shrink the hit area", [&] { a.mInsets.mLeft = 20; }, 10, 10, nullptr, 0, 0},
        {"a refused point falls through",
         [&]
         {
             manager.AddWidget(&cover);
             cover.refuseHits = true;
         },
         110, 10, &b, 10, 10},
        {"a disabled widget on top swallows the click",
         [&]
         {
             cover.refuseHits = false;
             cover.mDisabled = true;
         },
         110, 10, nullptr, 0, 0},
        {"invisible to the mouse, children still hit",
         [&]
         {
             // The cover is a local and must leave before it is destroyed. The inset goes back to
             // 0 so that the miss at 10,10 comes from mMouseVisible alone.
             manager.RemoveWidget(&cover);
             a.mInsets.mLeft = 0;
             a.mMouseVisible = false;
         },
         10, 10, nullptr, 0, 0},
    };
    for (const Case& k : cases)
    {
        k.setup();
        int lx = 0, ly = 0;
        EXPECT_EQ(manager.GetWidgetAt(k.x, k.y, &lx, &ly), k.expected) << k.what;
        if (k.expected)
        {
            EXPECT_EQ(lx, k.localX) << k.what;
            EXPECT_EQ(ly, k.localY) << k.what;
        }
    }
    // Completes the last case: a is still invisible to the mouse, but its child is found. The
    // local position may be null.
    EXPECT_EQ(manager.GetWidgetAt(45, 45, nullptr, nullptr), &c);
}

TEST_F(WidgetManagerTest, FocusAndKeys)
{
    a.mWantsFocus = true;
    manager.MouseDown(10, 10, 1);
    manager.MouseUp(10, 10, 1);
    EXPECT_EQ(manager.mFocusWidget, &a);
    a.mTabNext = &b;
    b.mTabPrev = &a;
    Take();

    // The key is logged by a before it loses the focus, while the matching key up already goes to
    // b.
    manager.KeyDown(9); // Tab moves the focus on
    EXPECT_EQ(manager.mFocusWidget, &b);
    manager.KeyUp(9);
    // Key 17 stays down, so the next Tab leaves the focus on b.
    manager.KeyDown(17);
    manager.KeyChar(9); // Ctrl+Tab goes to the default tab widget, here none
    manager.KeyDown(9);
    manager.KeyUp(9);
    manager.KeyDown(300);
    manager.MouseWheel(-2);
    EXPECT_EQ(Take(), (Strings{"a:keydown 9", "a:lostfocus", "b:gotfocus", "b:keyup 9", "b:keydown 17",
                               "b:keydown 9", "b:keydown 300", "b:wheel -2"}));
    EXPECT_FALSE(manager.mKeyDown[9]);
    EXPECT_TRUE(manager.mKeyDown[17]);

    // Set by hand to show that LostFocus clears it.
    manager.mActualDownButtons = 1;
    manager.LostFocus();
    EXPECT_EQ(Take(), (Strings{"b:keyup 17", "b:lostfocus"}))
        << "held keys are released, 300 was never recorded";
    EXPECT_EQ(manager.mActualDownButtons, 0u);
    EXPECT_EQ(manager.mFocusWidget, &b);
    // Repeated calls tell the widget nothing new. The manager still remembers b, which is how
    // GotFocus knows whom to notify.
    manager.LostFocus();
    manager.GotFocus();
    manager.GotFocus();
    EXPECT_EQ(Take(), (Strings{"b:gotfocus"}));
}

TEST_F(WidgetManagerTest, ModalStackShutsOutWidgetsBelow)
{
    LogWidget dialog(log, "dialog", 0, 50, 50, 50);
    // Z order 5 keeps it above the dialog at 0, so it stays reachable while the dialog is modal.
    LogWidget tooltip(log, "tooltip", 150, 50, 50, 50, 5);
    manager.AddWidget(&dialog);
    manager.AddWidget(&tooltip);
    manager.SetFocus(&b);
    manager.MouseMove(110, 10);
    Take();

    manager.PushModalRoot(&dialog);
    EXPECT_EQ(Take(), (Strings{"b:leave", "b:lostfocus"}));
    EXPECT_EQ(manager.GetWidgetAt(110, 10, nullptr, nullptr), nullptr) << "below the modal widget";
    EXPECT_EQ(manager.GetWidgetAt(10, 60, nullptr, nullptr), &dialog);
    EXPECT_EQ(manager.GetWidgetAt(160, 60, nullptr, nullptr), &tooltip) << "above the modal widget";

    LogWidget second(log, "second", 0, 0, 10, 10, 9);
    manager.AddWidget(&second);
    manager.PushModalRoot(&second);
    // The dialog is not the top modal widget, so this pop changes nothing.
    manager.PopModalRoot(&dialog);
    EXPECT_EQ(manager.mModalWidget, &second) << "only the last pushed widget pops";
    manager.PopModalRoot(&second);
    manager.PopModalRoot(&dialog);
    EXPECT_EQ(manager.mModalWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, &b) << "the saved focus comes back";
    EXPECT_EQ(manager.GetWidgetAt(110, 10, nullptr, nullptr), &b);
    manager.RemoveWidget(&second);
    manager.RemoveWidget(&dialog);
    manager.RemoveWidget(&tooltip);
}

TEST_F(WidgetManagerTest, RemovedModalWidgetIsForgottenInTheSavedRecords)
{
    LogWidget first(log, "first", 0, 0, 10, 10);
    LogWidget second(log, "second", 0, 0, 10, 10);
    manager.AddWidget(&first);
    manager.AddWidget(&second);
    manager.SetFocus(&a);
    manager.PushModalRoot(&first);
    manager.PushModalRoot(&second);
    // From here first must not come back. Popping second goes past its record to the one below and
    // restores a, the focus from before both pushes.
    manager.RemoveWidget(&first);
    manager.PopModalRoot(&second);
    EXPECT_EQ(manager.mModalWidget, nullptr);
    EXPECT_TRUE(manager.mModalRecords.empty()) << "records of gone modal widgets are cleared in the same pop";
    EXPECT_EQ(manager.mFocusWidget, &a);
    manager.RemoveWidget(&second);
}

TEST_F(WidgetManagerTest, PopupGoesOnAPressOutsideIt)
{
    LogWidget popup(log, "popup", 60, 60, 20, 20);
    manager.SetPopupWidget(&popup);
    manager.MouseDown(65, 65, 1);
    manager.MouseUp(65, 65, 1);
    EXPECT_TRUE(manager.HasWidget(&popup));
    // This press lies outside the popup, so the manager drops it by itself and the test needs no
    // RemoveWidget.
    manager.MouseDown(110, 10, 1);
    EXPECT_FALSE(manager.HasWidget(&popup));
    EXPECT_EQ(manager.mPopupWidget, nullptr);
    EXPECT_EQ(manager.mLastDownWidget, &b) << "the click itself still goes through";
}

TEST_F(WidgetManagerTest, APopupRemovedAsAnyWidgetIsForgotten)
{
    LogWidget popup(log, "popup", 60, 60, 20, 20);
    manager.SetPopupWidget(&popup);
    manager.RemoveWidget(&b);
    EXPECT_EQ(manager.mPopupWidget, &popup) << "another widget leaving keeps it";
    manager.RemoveWidget(&popup);
    EXPECT_EQ(manager.mPopupWidget, nullptr);
}

TEST_F(WidgetManagerTest, DetachingAWidgetDropsEveryRole)
{
    // The child takes the pointer, the press and the focus, and then its parent is removed. The
    // roles end as leave, button up, lost focus, with the release at 45 - 40 = 5.
    manager.MouseMove(45, 45);
    manager.MouseDown(45, 45, 1);
    manager.SetFocus(&c);
    Take();
    manager.RemoveWidget(&a);
    EXPECT_EQ(Take(), (Strings{"c:leave", "c:up 1 5,5", "c:lostfocus"}));
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_EQ(c.mWidgetManager, nullptr);
}

TEST(WidgetManager, RemapMouseScalesWindowToApplication)
{
    struct Case
    {
        Zest::Rect dest, source;
        int x, y, ex, ey;
    };
    // The second case halves: 801 * 800 / 1600 = 400.5, cut to 400. The third only shifts: 150 -
    // 100 + 10 = 60.
    const Case cases[] = {
        {{0, 0, 800, 600}, {0, 0, 800, 600}, 123, 456, 123, 456},
        {{0, 0, 800, 600}, {0, 0, 1600, 1200}, 801, 401, 400, 200},
        {{10, 20, 800, 600}, {100, 0, 800, 600}, 150, 30, 60, 50},
    };
    for (const Case& k : cases)
    {
        Zest::WidgetManager manager(nullptr);
        manager.Resize(k.dest, k.source);
        int x = k.x, y = k.y;
        manager.RemapMouse(&x, &y);
        EXPECT_EQ(x, k.ex);
        EXPECT_EQ(y, k.ey);
        // The offset counts on both sides: 800 + 2 * 10 = 820 in the third case.
        EXPECT_EQ(manager.mWidth, k.dest.mWidth + 2 * k.dest.mX);
    }
}

} // namespace

namespace
{

// A host that records the cursors it is asked for.
struct CursorHost : Zest::WidgetHost
{
    void SetWidgetCursor(int id) override { cursors.push_back(id); }
    bool DrawsWith3D() const override { return false; }
    std::vector<int> cursors;
};

TEST(WidgetHost, AFingerWidgetAsksItsHostForTheHand)
{
    CursorHost host;
    // Declared after the host, so it is destroyed before the host it points to.
    Zest::WidgetManager manager{&host};
    std::vector<std::string> log;
    widget_test::LogWidget link{log, "link", 0, 0, 20, 20};
    link.mDoFinger = true;
    manager.AddWidget(&link);
    manager.MouseMove(5, 5);
    manager.MouseMove(50, 50);
    EXPECT_EQ(host.cursors, (std::vector<int>{1, 0}));
    manager.RemoveWidget(&link);
}

} // namespace
