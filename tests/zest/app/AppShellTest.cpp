/*
 * Runs a full application on a fake window system and checks its windows, message handling, focus,
 * display switches, cursors and shutdown. A posted message goes from the fake system queue through
 * the window procedure; deferred ones then wait in the router and are replayed one per loop step
 * to the widgets. AppShellTest starts the application, adds a widget that logs its input and
 * brings the window to the front before each test. Tests that need conditions set before Init use
 * AppStartTest, which starts nothing itself. Some tests call WindowProc directly to see the effect
 * of one message without the loop.
 */
#include "AppTestSupport.h"
#include "platform/system/InstanceLock.h"
#include "zest/app/MessageBoxCodes.h"
#include "zest/display/BaseCursorDrawer.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"

#include <fstream>
#include <thread>

namespace
{

using namespace platform::msg;
using app_test::AppFixture;
using app_test::TestApp;
using platform::Message;
using Strings = std::vector<std::string>;

// A widget that records the input it receives.
class InputWidget : public Zest::Widget
{
public:
    // The log is kept by reference, so it must outlive the widget.
    explicit InputWidget(Strings& log) : log_(log)
    {
        // Large enough for the points clicked in the tests, such as 10,20, to fall on the widget.
        mWidth = mHeight = 100;
        mWantsFocus = true;
    }
    void KeyDown(int key) override { log_.push_back("keydown " + std::to_string(key)); }
    void KeyChar(wchar_t ch) override { log_.push_back("char " + std::to_string(static_cast<int>(ch))); }
    void MouseDown(int x, int y, int code) override
    {
        log_.push_back("down " + std::to_string(code) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(int, int, int code) override { log_.push_back("up " + std::to_string(code)); }
    void LostFocus() override
    {
        // The base class still has to do its own work; the override only adds a log entry.
        Widget::LostFocus();
        log_.push_back("lostfocus");
    }

private:
    Strings& log_;
};

class AppShellTest : public AppFixture
{
protected:
    // Members are initialised in the order they are declared, so the folder is ready when it is
    // passed to the application.
    AppShellTest() : lockFolder(app_test::FreshFolder("shell")), app(lockFolder)
    {
        app.width = 800;
        app.height = 600;
        app.Init();
        main = app.mainWindow;
        app.widgetManager->AddWidget(&widget);
        app.running = true;
        // The window comes to the front, as ReportTimingStats shows it.
        app.FakeWindows().active = main;
        Post(WM_ACTIVATEAPP, 1);
        Drain();
        // Drops the event from the activation above, so tests see only the focus changes they
        // cause.
        app.focusEvents.clear();
    }
    // The widget is declared after the application and so is destroyed first. It has to leave the
    // manager before that, or the manager would keep a pointer to a dead widget.
    ~AppShellTest() override { app.widgetManager->RemoveWidget(&widget); }

    // Only queues the message. Nothing happens until a loop step pumps it, unlike a direct call to
    // WindowProc.
    void Post(uint32_t message, uint32_t wparam = 0, int32_t lparam = 0)
    {
        app.FakeWindows().post_message(Message{main, message, wparam, lparam});
    }

    // Runs loop steps until every message is pumped and replayed.
    void Drain()
    {
        // Both queues must be empty, since a pumped message may still be waiting in the router.
        // The limit of 100 steps keeps a message that is never consumed from hanging the test.
        for (int i = 0; i < 100 && (!app.FakeWindows().queue.empty() || !app.router.Empty()); ++i)
        {
            // The phase is set back before each step so that the step handles messages and not a
            // later part of the loop.
            app.frame.phase = Zest::LoopPhase::Messages;
            bool updated = false;
            app.MainLoopStep(&updated);
        }
    }

    std::string lockFolder;
    TestApp app;
    // Must stay above the widget, which takes a reference to it.
    Strings log;
    InputWidget widget{log};
    platform::WindowHandle main = 0;
};

TEST_F(AppShellTest, StartUpOpensTheWindowsAndTheDisplay)
{
    const auto& windows = app.FakeWindows().windows;
    ASSERT_TRUE(app.FakeWindows().exists(main));
    EXPECT_TRUE(windows.at(app.invisibleWindow).message_only);
    EXPECT_FALSE(windows.at(main).desc.full_screen);
    EXPECT_EQ(windows.at(main).desc.width, 800);
    // Centred: (1024 - 806) / 2 across, 0.382 of the free height down.
    EXPECT_EQ(windows.at(main).x, 109);
    EXPECT_EQ(windows.at(main).y, 53);
    ASSERT_NE(app.Display(), nullptr);
    EXPECT_EQ(app.Display()->mInitCount, 1);
    EXPECT_FALSE(app.Is3DAccelerated()) << "no Direct3D here: software drawing";
    EXPECT_TRUE(app.changed3DThisRun);
    // Widgets have to draw on the very image that the display shows, so the pointers are compared,
    // not the contents.
    EXPECT_EQ(app.widgetManager->mImage, static_cast<Zest::MemoryImage*>(app.Display()->GetScreenImage()));
    EXPECT_EQ(app.notifyMessage, app.FakeWindows().register_message("NotifyProduct"));
    ASSERT_EQ(app.FakeWindows().timers.size(), 1u);
    EXPECT_EQ(app.FakeWindows().timers[0].period_ms, 10u);
}

TEST_F(AppShellTest, PreferredPositionStaysInsideTheWorkArea)
{
    struct Case
    {
        int preferredX, preferredY, x, y;
    };
    // With a frame the window is 806 x 629 on a 1024 x 768 area with a margin of 4. The furthest
    // start is therefore 1024 - 806 - 4 = 214 across and 768 - 629 - 4 = 135 down, which is why
    // 200 becomes 135 while 100 is kept.
    const Case cases[] = {{5000, 10, 214, 10}, {-50, -50, 4, 4}, {100, 200, 100, 135}};
    for (const Case& c : cases)
    {
        app.preferredX = c.preferredX;
        app.preferredY = c.preferredY;
        app.CreateMainWindow();
        // Looked up through the application, since each call makes another window and the
        // fixture's handle still names the first.
        const auto& w = app.FakeWindows().windows.at(app.mainWindow);
        EXPECT_EQ(w.x, c.x) << c.preferredX;
        EXPECT_EQ(w.y, c.y) << c.preferredY;
    }
}

TEST_F(AppShellTest, MessagesAreDeferredAndReplayedOnePerStepInOrder)
{
    Post(WM_LBUTTONDOWN, MK_LBUTTON, platform::msg::make_lparam(10, 20));
    Post(WM_LBUTTONUP, 0, platform::msg::make_lparam(10, 20));
    Post(WM_KEYDOWN, 'A');
    Post(WM_CHAR, 'a');
    bool updated = false;
    app.frame.phase = Zest::LoopPhase::Messages;
    // This one step pumps all four messages into the router and replays the first, the button
    // press, which leaves three.
    app.MainLoopStep(&updated);
    EXPECT_EQ(app.router.Queue().size(), 3u) << "one message replayed per step";
    EXPECT_EQ(app.FakeWindows().captured, main) << "a press captures the mouse";
    Drain();
    EXPECT_EQ(log, (Strings{"down 1 10,20", "up 1", "keydown 65", "char 97"}));
    EXPECT_EQ(app.FakeWindows().captured, 0u) << "released with the last button";
}

TEST_F(AppShellTest, QueueDropsRepeatsAndEverythingAfterAClose)
{
    struct Case
    {
        std::vector<uint32_t> posted;
        std::vector<uint32_t> queued;
    };
    // A timer is dropped only when it directly follows another: the one after the key press is
    // kept. Display and colour changes count as the same request and are dropped even with a key
    // press between them. Once a close is queued, nothing more is added.
    const Case cases[] = {
        {{WM_TIMER, WM_TIMER, WM_KEYDOWN, WM_TIMER}, {WM_TIMER, WM_KEYDOWN, WM_TIMER}},
        {{WM_DISPLAYCHANGE, WM_KEYDOWN, WM_SYSCOLORCHANGE, WM_DISPLAYCHANGE}, {WM_DISPLAYCHANGE, WM_KEYDOWN}},
        {{WM_KEYDOWN, WM_CLOSE, WM_CLOSE, WM_KEYDOWN}, {WM_KEYDOWN, WM_CLOSE}},
    };
    for (const Case& c : cases)
    {
        // Each row needs an empty queue, because what is already waiting decides what gets
        // dropped.
        app.router.Clear();
        for (uint32_t m : c.posted)
            app.WindowProc(Message{main, m, 0, 0});
        std::vector<uint32_t> queued;
        for (const auto& d : app.router.Queue())
            queued.push_back(d.message);
        EXPECT_EQ(queued, c.queued);
    }
    // The close from the last row must not be left for a later step to replay.
    app.router.Clear();
}

TEST_F(AppShellTest, AltF4ClosesAndOtherAltKeysAreSwallowed)
{
    // A result of 0 says the message was dealt with, so the system does nothing more with it.
    EXPECT_EQ(app.WindowProc(Message{main, WM_SYSCHAR, 'R', 0}), 0);
    EXPECT_EQ(app.WindowProc(Message{main, WM_SYSCHAR, '\r', 0}), 0);
    app.WindowProc(Message{main, WM_SYSKEYDOWN, 'X', 0});
    EXPECT_TRUE(app.FakeWindows().queue.empty()) << "no default processing for other Alt keys";
    // Posted and drained, not sent directly, because the close is only carried out when the loop
    // replays it.
    Post(WM_SYSKEYDOWN, VK_F4);
    Drain();
    EXPECT_TRUE(app.closeRequested);
    EXPECT_TRUE(app.shuttingDown);
    bool updated = false;
    EXPECT_FALSE(app.MainLoopStep(&updated)) << "the loop ends";
}

TEST_F(AppShellTest, ActivationAndMinimizingMuteAndUnmute)
{
    struct Step
    {
        uint32_t message, wparam;
        int muteCount, autoMuteCount;
        bool focus;
    };
    // Counts are those left after each step. Minimizing raises both by two, once for the size and
    // once for the lost focus, and restoring takes both away again.
    const Step steps[] = {
        {WM_ACTIVATEAPP, 0, 1, 1, false},
        {WM_ACTIVATEAPP, 1, 0, 0, true},
        {WM_SIZE, SIZE_MINIMIZED, 2, 2, false}, // minimized: muted twice (size and focus)
        {WM_SIZE, SIZE_RESTORED, 0, 0, true},
    };
    app.Mute(false); // a user mute stays through all of it
    for (const Step& s : steps)
    {
        Post(s.message, s.wparam);
        Drain();
        // The user's own mute is taken off first: when minimized the count is 3, so 2 are
        // automatic.
        EXPECT_EQ(app.muteCount - 1, s.muteCount) << std::hex << s.message << " " << s.wparam;
        EXPECT_EQ(app.autoMuteCount, s.autoMuteCount) << std::hex << s.message << " " << s.wparam;
        EXPECT_EQ(app.hasFocus, s.focus);
        EXPECT_EQ(app.widgetManager->mHasFocus, s.focus);
    }
    EXPECT_EQ(app.focusEvents, (Strings{"lost", "got", "lost", "got"}));
    EXPECT_TRUE(app.IsMuted());
}

TEST_F(AppShellTest, FocusLossReleasesHeldButtons)
{
    Post(WM_LBUTTONDOWN, MK_LBUTTON, platform::msg::make_lparam(5, 5));
    // No button release is posted. The application has to make one up, or the widget would think
    // the button is still down; it comes after the widget has lost focus.
    Post(WM_ACTIVATEAPP, 0);
    Drain();
    EXPECT_EQ(log, (Strings{"down 1 5,5", "lostfocus", "up 1"}));
    EXPECT_EQ(app.FakeWindows().captured, 0u);
}

TEST_F(AppShellTest, NotifyMessageRestoresTheWindow)
{
    app.FakeWindows().windows.at(main).minimized = true;
    // With no window in front, the later check shows that the message really brought this one
    // forward.
    app.FakeWindows().active = 0;
    app.WindowProc(Message{main, app.notifyMessage, 1, 0});
    EXPECT_TRUE(app.FakeWindows().windows.at(main).minimized) << "wParam not 0: ignored";
    app.WindowProc(Message{main, app.notifyMessage, 0, 0});
    EXPECT_FALSE(app.FakeWindows().windows.at(main).minimized);
    EXPECT_EQ(app.FakeWindows().active, main);
}

TEST_F(AppShellTest, SecondInstanceHandsOverAndExits)
{
    // The second application runs in a child process, so its exit does not end the test. It uses
    // the same lock folder as the running one, and that makes it a second copy.
    EXPECT_EXIT(
        {
            TestApp second(lockFolder);
            second.Init();
        },
        testing::ExitedWithCode(0), "");
    // The notice crosses from the child process to this one, so it is found on the first
    // instance's lock.
    EXPECT_TRUE(app.instanceMutex->take_notification()) << "the running instance was woken";
}

TEST_F(AppShellTest, MessageBoxesAskWhatTheFlagsSayAndAnswerTheButtonPressed)
{
    using C = Zest::MessageBoxCodes;
    struct Case
    {
        int flags;
        std::vector<platform::MessageAnswer> script;
        int answer;
    };
    // An empty script stands for a box closed on its default button: the second of yes and no
    // gives IDNO, and a lone OK gives IDOK.
    const Case cases[] = {
        {C::MB_YESNO | C::MB_ICONINFORMATION, {platform::MessageAnswer::no}, C::IDNO},
        {C::MB_YESNO | C::MB_DEFBUTTON2, {}, C::IDNO},
        {C::MB_OKCANCEL, {platform::MessageAnswer::cancel}, C::IDCANCEL},
        {C::MB_OK, {}, C::IDOK},
    };
    for (const Case& c : cases)
    {
        boxes.answers = c.script;
        EXPECT_EQ(app.MsgBoxW(L"Save the farm?", L"Farm", c.flags), c.answer) << std::hex << c.flags;
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().text, "Save the farm?");
    }
    // Shown boxes are collected over the whole loop, so index 0 is the first row.
    EXPECT_EQ(boxes.shown[0].icon, platform::MessageIcon::information);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MessageButtons::yes_no);
}

class AppStartTest : public AppFixture
{
};

TEST_F(AppStartTest, ASecondCopyStoresNoSettingBeforeTheLockDecides)
{
    const std::string lockFolder = app_test::FreshFolder("second");
    // Takes the lock before the application starts, playing the part of a copy that is already
    // running.
    platform::InstanceLock running("ProductMutex", lockFolder);
    ASSERT_TRUE(running.acquired());
    struct Second : TestApp
    {
        using TestApp::TestApp;
        void OnSecondInstance() override
        {
            // Noted at the moment of the decision, because Init goes on after this override
            // returns and may then store settings. The override does not exit, so the test can
            // look at the result.
            writesAtDecision = Store().writes;
            heldAtDecision = appSettings.WritesHeld();
        }
        // The start value of -1 shows up as a failure if the decision is never reached.
        int writesAtDecision = -1;
        bool heldAtDecision = false;
    };
    Second second(lockFolder);
    // A key is needed for the check to mean something: without one no setting is written in any
    // case.
    second.appSettings.key = "Tavolabs07\\Sunvaletide";
    second.Init();
    EXPECT_EQ(second.writesAtDecision, 0) << "InProgress waits for the lock";
    EXPECT_TRUE(second.heldAtDecision);
    // Init must end the hold itself, or later settings would never reach the store.
    EXPECT_FALSE(second.appSettings.WritesHeld());
}

TEST_F(AppStartTest, ALockThatCannotBeTakenIsNotAnotherCopy)
{
    // A file where the lock's folder should be.
    const std::string blocked = app_test::FreshFolder("blocked") + "/file";
    {
        // The stream is a temporary, so the file is written and closed by the end of the
        // statement, before the application looks at the path.
        std::ofstream(blocked) << "x";
    }
    struct Lockless : TestApp
    {
        using TestApp::TestApp;
        void OnSecondInstance() override { secondInstance = true; }
        bool secondInstance = false;
    };
    // A folder cannot be made below a plain file, so taking the lock fails here for a reason other
    // than another copy.
    Lockless app(blocked + "/run");
    // Capturing has to begin before Init, which is where the warning is printed.
    testing::internal::CaptureStderr();
    app.Init();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app.secondInstance) << "it runs";
    EXPECT_TRUE(app.initialised);
    // The lock is still not held: the application runs on without it and does not claim to have
    // it.
    EXPECT_FALSE(app.instanceMutex->acquired());
    EXPECT_NE(said.find("single-instance lock"), std::string::npos) << said;
    EXPECT_NE(said.find(blocked), std::string::npos) << "the path is named: " << said;
}

TEST_F(AppShellTest, DisplayModeSwitchReinitialisesTheDisplay)
{
    Zest::WidgetManager& widgets = *app.widgetManager;
    // The count so far is the base for the checks below, so they do not depend on how often
    // start-up made the display.
    const int inits = app.Display()->mInitCount;
    // Cleared so that the redraw flag found later can only come from the switch.
    widgets.mDirty = false;
    widget.mDirty = false;
    app.SwitchDisplayModeWindowed(false);
    EXPECT_FALSE(app.windowedSetting);
    EXPECT_FALSE(app.windowIsWindowed);
    EXPECT_TRUE(app.FakeWindows().windows.at(app.mainWindow).desc.full_screen);
    EXPECT_EQ(app.Display()->mInitCount, inits + 1);
    EXPECT_EQ(widgets.mImage, static_cast<Zest::MemoryImage*>(app.Display()->GetScreenImage()));
    EXPECT_TRUE(widget.mDirty) << "everything is redrawn after a mode change";

    Post(WM_SYSKEYDOWN, VK_RETURN); // Alt+Enter goes back
    // Alt+Enter is deferred like other keys, so the switch back happens during the drain.
    Drain();
    EXPECT_TRUE(app.windowIsWindowed);
    EXPECT_EQ(app.Display()->mInitCount, inits + 2);

    // Once full screen is forced, a request for a window must not change the setting.
    app.forcedFullScreen = true;
    app.SwitchDisplayMode(true, false, false);
    EXPECT_FALSE(app.windowedSetting) << "a forced full screen stays";
}

TEST_F(AppShellTest, RefusedFullScreenFallsBackToWindowed)
{
    // Makes the drawing device refuse exclusive mode, which full screen needs. The switch then
    // ends in a window, and forcedWindowed records that this was not a choice.
    device.fail("SetCooperativeLevel", platform::ddraw::DDERR_NOEXCLUSIVEMODE);
    app.SwitchDisplayModeWindowed(false);
    EXPECT_TRUE(app.forcedWindowed);
    EXPECT_TRUE(app.windowIsWindowed);
    EXPECT_TRUE(app.windowedSetting);
}

TEST_F(AppShellTest, CursorIdsChooseTheSystemCursor)
{
    using platform::SystemCursor;
    // The position in the list is the cursor id. Ids 11 and 12 show no system cursor, and 13 falls
    // back to the arrow.
    const SystemCursor expected[] = {
        SystemCursor::Arrow,    SystemCursor::Hand,    SystemCursor::Dragging, SystemCursor::IBeam,
        SystemCursor::No,       SystemCursor::SizeAll, SystemCursor::SizeNESW, SystemCursor::SizeNS,
        SystemCursor::SizeNWSE, SystemCursor::SizeWE,  SystemCursor::Wait,     SystemCursor::None,
        SystemCursor::None,     SystemCursor::Arrow,
    };
    app.mouseInWindow = true;
    for (int id = 0; id < 14; ++id)
    {
        app.SetCursor(id);
        EXPECT_EQ(app.FakeWindows().cursor, expected[id]) << "cursor " << id;
        EXPECT_EQ(app.GetCursor(), id);
    }
    app.mouseInWindow = false;
    // The pointer's place outweighs the id: 1 would be the hand if the mouse were in the window.
    app.SetCursor(1);
    EXPECT_EQ(app.FakeWindows().cursor, SystemCursor::Arrow) << "outside the window: the arrow";

    struct Drawer : Zest::BaseCursorDrawer
    {
        void Draw(Zest::Graphics*, int, int) override {}
    };
    app.mouseInWindow = true;
    app.cursorDrawers[12] = std::make_shared<Drawer>();
    app.cursorDrawers[1] = std::make_shared<Drawer>();
    // The checks below would mean nothing on a display that cannot draw cursors, so the test stops
    // here in that case.
    ASSERT_TRUE(app.displayController.DrawsCursors());
    // A drawn cursor hides the system one only while the display draws it.
    app.SetCursor(1);
    EXPECT_TRUE(app.systemCursorShown) << "custom cursors are off";
    EXPECT_EQ(app.FakeWindows().cursor, SystemCursor::Hand);
    app.EnableCustomCursors(true);
    EXPECT_FALSE(app.systemCursorShown);
    EXPECT_EQ(app.FakeWindows().cursor, SystemCursor::None);
    // The display gets the drawer for the current id, 1, and loses it again when custom cursors
    // are turned off.
    EXPECT_EQ(app.displayController.Get()->mCursorDrawer, app.cursorDrawers[1]);
    app.EnableCustomCursors(false);
    EXPECT_TRUE(app.systemCursorShown);
    EXPECT_EQ(app.FakeWindows().cursor, SystemCursor::Hand);
    EXPECT_EQ(app.displayController.Get()->mCursorDrawer, nullptr);
    app.playing = true;
    // The game area is 800 x 600 and starts at 0,0. Its last point is 799,599; 800 across, 600
    // down and -1 are already outside and give the arrow.
    const struct
    {
        int x, y;
        SystemCursor expected;
    } pointers[] = {{10, 10, SystemCursor::No},
                    {799, 599, SystemCursor::No},
                    {800, 10, SystemCursor::Arrow},
                    {10, 600, SystemCursor::Arrow},
                    {-1, 10, SystemCursor::Arrow}};
    for (const auto& p : pointers)
    {
        app.FakeWindows().cursor_x = p.x;
        app.FakeWindows().cursor_y = p.y;
        // The id is the same each time, but the call has to be repeated because the pointer's new
        // position is looked at when the cursor is set.
        app.SetCursor(1);
        EXPECT_FALSE(app.systemCursorShown) << "playback draws the game's cursor";
        EXPECT_EQ(app.FakeWindows().cursor, p.expected)
            << "over the game area: not allowed; " << p.x << "," << p.y;
    }
    app.playing = false;
}

TEST_F(AppShellTest, ShutdownFromAnotherThreadHappensAtTheNextTimingStep)
{
    // Joined at once, so the request is complete before the checks and the outcome does not depend
    // on timing.
    std::thread([this] { app.Shutdown(); }).join();
    EXPECT_TRUE(app.shutdownRequested);
    EXPECT_FALSE(app.shuttingDown);
    // The step runs on the main thread, where the request is finally turned into a shutdown.
    app.TimingStep(false);
    EXPECT_TRUE(app.shuttingDown);
}

TEST_F(AppShellTest, UrlsOpenOnceAndOnlyOverTheWeb)
{
    EXPECT_TRUE(app.OpenURL("https://example.org/more", false));
    // Still answers true, since the address is already on its way, but the opener does not receive
    // it again.
    EXPECT_TRUE(app.OpenURL("https://example.org/more", false));
    EXPECT_EQ(app.Urls().opened.size(), 1u) << "a pending address is not handed over twice";
    // Reports the pending address as opened, so the next request is judged by itself and not by
    // one still waiting.
    app.OnUrlOpened("https://example.org/more");
    // A file address is refused outright: the answer is false and nothing is left pending.
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd", false));
    EXPECT_FALSE(app.openingUrl);
}

TEST_F(AppShellTest, ClipboardGoesThroughTheWindowSystem)
{
    app.CopyToClipboard("seeds");
    EXPECT_EQ(app.GetClipboard(), "seeds");
}

} // namespace
