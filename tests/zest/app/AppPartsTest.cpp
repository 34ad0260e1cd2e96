/*
 * Checks the building blocks of the application one at a time, with no application running.
 * Messages are sorted and decoded, failed displays get a fallback, shared images are counted and
 * purged, settings writes are held back, message box flags are translated and main windows are
 * placed. Many tests walk a table of inputs and expected results, so a new case is usually one
 * more row. In-memory stores and a fake window system stand in for the platform. One test uses two
 * threads, with promises fixing the order in which they meet.
 */
#include "platform/settings/MemorySettingsStore.h"
#include "platform/system/Clock.h"
#include "platform/window/FakeWindowSystem.h"
#include "platform/window/MessageIds.h"
#include "zest/app/AppSettings.h"
#include "zest/app/DisplayController.h"
#include "zest/app/MainWindowFactory.h"
#include "zest/app/MessageBoxCodes.h"
#include "zest/app/MessageRouter.h"
#include "zest/app/Registry.h"
#include "zest/app/SharedImageTable.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/util/CriticalSection.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{

using namespace platform::msg;
using Zest::DDInterface;
using Zest::DisplayController;
using Zest::DisplayFallback;
using Zest::MessageRoute;
using Zest::MessageRouter;

TEST(MessageRouter, WhatWaitsForTheLoop)
{
    struct Case
    {
        uint32_t message;
        MessageRoute route;
    };
    // Input, timer and close messages wait for the loop, while painting, activation, cursor and
    // system commands are answered at once. The last row is a number the router does not know,
    // which must come out as Default.
    const Case cases[] = {
        {WM_KEYDOWN, MessageRoute::Defer},       {WM_CHAR, MessageRoute::Defer},
        {WM_MOUSEMOVE, MessageRoute::Defer},     {WM_MBUTTONUP, MessageRoute::Defer},
        {WM_TIMER, MessageRoute::Defer},         {WM_CLOSE, MessageRoute::Defer},
        {WM_PAINT, MessageRoute::Immediate},     {WM_ACTIVATEAPP, MessageRoute::Immediate},
        {WM_SETCURSOR, MessageRoute::Immediate}, {WM_SYSCOMMAND, MessageRoute::Immediate},
        {0x7FFF, MessageRoute::Default},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageRouter::RouteOf(c.message), c.route) << std::hex << c.message;
}

TEST(MessageRouter, ModifiersAndMouseButtons)
{
    MessageRouter router;
    // The result tells a press from a release or another message, while the modifier state stays
    // in the router between calls.
    EXPECT_TRUE(router.NoteKey({1, WM_KEYDOWN, VK_CONTROL, 0}));
    EXPECT_TRUE(router.NoteKey({1, WM_SYSKEYDOWN, VK_MENU, 0}));
    EXPECT_TRUE(router.ctrlDown && router.altDown);
    EXPECT_FALSE(router.NoteKey({1, WM_KEYUP, VK_CONTROL, 0}));
    EXPECT_FALSE(router.ctrlDown);
    EXPECT_FALSE(router.NoteKey({1, WM_CHAR, 'a', 0})) << "not a key message";

    struct Case
    {
        uint32_t message;
        int press;
        int release;
        uint32_t bit;
    };
    // The sign and size of a code carry the button: left is 1, right is -1, middle is 3, and a
    // double click of left or right doubles the number. Releases give the single-click code and a
    // bit of their own (1, 2 or 4), so held buttons can share one mask.
    const Case cases[] = {
        {WM_LBUTTONDOWN, 1, 0, 0},    {WM_LBUTTONDBLCLK, 2, 0, 0}, {WM_RBUTTONDOWN, -1, 0, 0},
        {WM_RBUTTONDBLCLK, -2, 0, 0}, {WM_MBUTTONDOWN, 3, 0, 0},   {WM_LBUTTONUP, 0, 1, 1},
        {WM_RBUTTONUP, 0, -1, 2},     {WM_MBUTTONUP, 0, 3, 4},     {WM_MOUSEMOVE, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MessageRouter::PressCode(c.message), c.press) << std::hex << c.message;
        // Reset for each row, because Release returns false for presses and moves, and the rows
        // then expect both values to be 0.
        int code = 0;
        uint32_t bit = 0;
        EXPECT_EQ(MessageRouter::Release(c.message, code, bit), c.release != 0) << std::hex << c.message;
        EXPECT_EQ(code, c.release);
        EXPECT_EQ(bit, c.bit);
    }
    int x = 0, y = 0;
    // Both positions share one parameter, 16 bits each. -5 is held as 0xFFFB, so reading it back
    // without its sign would give 65531.
    MessageRouter::MousePosition(make_lparam(-5, 300), x, y);
    EXPECT_EQ(x, -5) << "positions left of the window are negative";
    EXPECT_EQ(y, 300);
}

TEST(DisplayController, FallbackAfterAFailedStart)
{
    struct Case
    {
        int result;
        bool windowed, is3D;
        DisplayFallback fallback;
    };
    // The same result can lead to different answers. A failed exclusive mode in full screen falls
    // back to a window, but is fatal when already windowed. A failed surface falls back to
    // software drawing with 3D on and is fatal without it, whereas RESULT_UNKNOWN gives software
    // even with 3D off.
    const Case cases[] = {
        {DDInterface::RESULT_OK, true, true, DisplayFallback::None},
        {DDInterface::RESULT_INVALID_COLORDEPTH, true, false, DisplayFallback::FullScreen},
        {DDInterface::RESULT_EXCLUSIVE_FAIL, false, false, DisplayFallback::Windowed},
        {DDInterface::RESULT_DISPCHANGE_FAIL, false, true, DisplayFallback::Windowed},
        {DDInterface::RESULT_UNKNOWN, true, false, DisplayFallback::Software},
        {DDInterface::RESULT_SURFACE_FAIL, true, true, DisplayFallback::Software},
        {DDInterface::RESULT_SURFACE_FAIL, true, false, DisplayFallback::Fatal},
        {DDInterface::RESULT_EXCLUSIVE_FAIL, true, false, DisplayFallback::Fatal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayController::FallbackFor(c.result, c.windowed, c.is3D), c.fallback)
            << c.result << " windowed " << c.windowed << " 3D " << c.is3D;
}

TEST(DisplayController, ADisplayReportLineIsNewOnce)
{
    DisplayController display;
    EXPECT_TRUE(display.IsNewReportLine(L"Window is 800 x 600\n"));
    EXPECT_FALSE(display.IsNewReportLine(L"Window is 800 x 600\n")) << "the same display made again";
    EXPECT_TRUE(display.IsNewReportLine(L"Window is 1024 x 768\n")) << "a new mode";
}

TEST(DisplayController, RecoveryIsPacedWhileInactive)
{
    DisplayController display;
    EXPECT_FALSE(display.Lost());
    display.MarkLost();
    // The attempt at 5000 sets the start of the pause. An inactive window must wait more than 1000
    // ms, so 6000 is still refused and 6001 is allowed.
    display.NoteRecoveryAttempt(5000);
    EXPECT_TRUE(display.MayRecover(true, false, 5001)) << "active: every frame";
    EXPECT_FALSE(display.MayRecover(false, true, 6000)) << "inactive: not within a second";
    EXPECT_TRUE(display.MayRecover(false, true, 6001));
    EXPECT_FALSE(display.MayRecover(false, false, 9000)) << "inactive full screen: never";
    display.MarkPresented();
    EXPECT_FALSE(display.Lost());
    // 1001 is earlier than the attempt at 5000, yet it is allowed: with that attempt forgotten,
    // the pause counts from zero and 1001 is just past it.
    EXPECT_TRUE(display.MayRecover(false, true, 1001)) << "a good present forgets the last attempt";
}

TEST(SharedImageTable, EntriesByCaseFreeNameAndVariantUntilPurged)
{
    Zest::CriticalSection lock;
    // The table asks for its lock through this function, so the lock is declared first and
    // outlives the table.
    Zest::SharedImageTable table([&]() -> Zest::CriticalSection& { return lock; });
    int loads = 0;
    const auto load = [&](const std::string& path)
    {
        ++loads;
        EXPECT_EQ(path, "Pics/Cow.png") << "loaded under the name as written";
        // A null image is enough here: the entry is still made, counted and found again, so the
        // test needs no picture file.
        return static_cast<Zest::DDImage*>(nullptr);
    };
    bool isNew = false;
    // Held by pointer so that the test can end this handle's life at a chosen point.
    auto first = std::make_unique<Zest::SharedImageHandle>(table.Get("Pics/Cow.png", "", &isNew, load));
    EXPECT_TRUE(isNew);
    Zest::SharedImageHandle again = table.Get("PICS/cow.PNG", "", &isNew, load);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(again.mSharedImage, first->mSharedImage);
    // The count follows handles, not loads: two handles on one entry came from a single load.
    EXPECT_EQ(first->mSharedImage->mRefCount, 2);
    Zest::SharedImageHandle mirrored = table.Get("Pics/Cow.png", "mirror", &isNew, load);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(loads, 2);

    // A handle gives up its reference either when destroyed or by Release. With both gone the
    // count is 0, but the entry stays in the table until Purge.
    first.reset();
    again.Release();
    EXPECT_TRUE(table.NeedsPurge());
    table.Purge();
    EXPECT_FALSE(table.NeedsPurge());
    // The mirrored handle still holds its entry, so of the two entries only the plain one was
    // removed.
    EXPECT_EQ(table.Size(), 1u) << "only the held variant stays";
    // The returned handle is a temporary and lets go of its reference at the end of this
    // statement; isNew still shows that the entry had to be made afresh.
    table.Get("Pics/Cow.png", "", &isNew, load);
    EXPECT_TRUE(isNew) << "purged entries load again";
}

TEST(SharedImageTable, ASecondAskerWaitsForTheImageBeingLoaded)
{
    Zest::CriticalSection lock;
    Zest::SharedImageTable table([&]() -> Zest::CriticalSection& { return lock; });
    // The first promise tells the test that loading has begun, and the second keeps the loader
    // inside its callback until the test lets it go on.
    std::promise<void> started;
    std::promise<void> go;
    Zest::DDImage* loaded = nullptr;
    std::thread first(
        [&]
        {
            // This handle ends with its thread, but nothing purges the table in this test, so the
            // image stays for the comparisons at the end.
            const Zest::SharedImageHandle handle = table.Get("pics/cow.png", "", nullptr,
                                                             [&](const std::string&)
                                                             {
                                                                 started.set_value();
                                                                 go.get_future().wait();
                                                                 loaded = new Zest::DDImage();
                                                                 return loaded;
                                                             });
            EXPECT_EQ(handle.GetDDImage(), loaded);
        });
    // Starting the asker before this point could let it reach the table first and run its own
    // loader, which reports a failure.
    started.get_future().wait();
    // Atomic because the test reads it while the asker may be writing. The handle and isNew are
    // plain, so they are read only after the join.
    std::atomic<bool> secondDone{false};
    Zest::SharedImageHandle second;
    // Starts as true so that the false expected later must have been written by Get.
    bool isNew = true;
    std::thread asker(
        [&]
        {
            second = table.Get("PICS/COW.PNG", "", &isNew,
                               [](const std::string&) -> Zest::DDImage*
                               {
                                   ADD_FAILURE() << "loaded twice";
                                   return nullptr;
                               });
            secondDone = true;
        });
    // Long enough for the asker to reach the entry; it must still be waiting then.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An EXPECT and not an ASSERT: returning here would destroy two threads that are still
    // joinable, which ends the process.
    EXPECT_FALSE(secondDone) << "answered before the image was loaded";
    // Must come before the joins. The loader waits for this promise and the asker waits for the
    // loader, so joining first would never end.
    go.set_value();
    first.join();
    asker.join();
    EXPECT_FALSE(isNew);
    ASSERT_NE(second.GetDDImage(), nullptr) << "no image for a file that loads";
    EXPECT_EQ(second.GetDDImage(), loaded);
}

TEST(AppSettings, HeldWritesWaitUntilReleased)
{
    platform::MemorySettingsStore store;
    Zest::AppSettings settings(store);
    // The key is given without its root: values land under SOFTWARE\Co\Game, the name used for the
    // lookups in the store below.
    settings.key = "Co\\Game";
    // Written before the hold so that it is really in the store; otherwise a held erasure would
    // have nothing to leave in place.
    settings.WriteInteger("Old", 1);
    settings.HoldWrites();
    EXPECT_TRUE(settings.WritesHeld());
    settings.WriteInteger("InProgress", 1);
    settings.WriteString("Name", "farm");
    settings.EraseValue("Old");
    int32_t value = 0;
    EXPECT_TRUE(settings.ReadInteger("InProgress", &value)) << "reads see held writes";
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(settings.ReadInteger("Old", &value)) << "and held erasures";
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Game", "InProgress"}), 0u) << "nothing stored yet";
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Game", "Old"}), 1u);

    // Releasing carries out what was held, erasures as well as writes: two values appear and Old
    // goes.
    settings.ReleaseWrites();
    EXPECT_FALSE(settings.WritesHeld());
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Game", "InProgress"}), 1u);
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Game", "Name"}), 1u);
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Game", "Old"}), 0u);
    settings.WriteInteger("After", 2);
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Game", "After"}), 1u) << "written at once again";
}

TEST(MessageBoxCodes, FlagsChooseButtonsIconAndDefault)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    using platform::MessageIcon;
    using C = Zest::MessageBoxCodes;
    struct Case
    {
        int flags;
        MessageButtons buttons;
        MessageIcon icon;
        MessageAnswer defaultAnswer;
    };
    // The default button counts along the buttons shown, so the second of yes and no is no. The
    // last row asks for a third button where there are only two, and the first one, retry, becomes
    // the default.
    const Case cases[] = {
        {C::MB_OK, MessageButtons::ok, MessageIcon::none, MessageAnswer::ok},
        {C::MB_OKCANCEL | C::MB_ICONWARNING, MessageButtons::ok_cancel, MessageIcon::warning,
         MessageAnswer::ok},
        {C::MB_YESNO | C::MB_ICONQUESTION | C::MB_DEFBUTTON2, MessageButtons::yes_no, MessageIcon::question,
         MessageAnswer::no},
        {C::MB_YESNOCANCEL | C::MB_ICONINFORMATION | C::MB_DEFBUTTON3, MessageButtons::yes_no_cancel,
         MessageIcon::information, MessageAnswer::cancel},
        {C::MB_ABORTRETRYIGNORE | C::MB_ICONERROR, MessageButtons::abort_retry_ignore, MessageIcon::error,
         MessageAnswer::abort},
        {C::MB_RETRYCANCEL | C::MB_DEFBUTTON3, MessageButtons::retry_cancel, MessageIcon::none,
         MessageAnswer::retry},
    };
    for (const Case& c : cases)
    {
        const platform::MessageBoxRequest request = C::Request("text", "caption", c.flags);
        EXPECT_EQ(request.buttons, c.buttons) << std::hex << c.flags;
        EXPECT_EQ(request.icon, c.icon) << std::hex << c.flags;
        // Request only translates the flags; which answer the default button stands for is worked
        // out from the finished request.
        EXPECT_EQ(platform::default_answer(request), c.defaultAnswer) << std::hex << c.flags;
    }
}

} // namespace

TEST(MainWindowFactory, PlacesAWindowedWindowAndMakesAFullScreenOne)
{
    platform::FakeWindowSystem windows;
    const Zest::MainWindowFactory factory(windows);
    // A preferred position of -1, -1 means none was chosen, so the window is centred.
    Zest::MainWindowRequest request{"Title", 800, 600, false, true, -1, -1};
    const platform::WindowHandle centred = factory.Create(request);
    ASSERT_NE(centred, 0u);
    // (1024 - 806) / 2 across, 0.382 of the free height (768 - 629) down.
    EXPECT_EQ(windows.windows.at(centred).x, 109);
    // The frame adds 6 to the width and 29 to the height, so 800 x 600 takes 806 x 629. The free
    // height is 139, and 0.382 of it is 53.1, cut to 53.
    EXPECT_EQ(windows.windows.at(centred).y, 53);
    EXPECT_EQ(windows.windows.at(centred).desc.title, "Title");

    request.preferredX = 5000;
    request.preferredY = -50;
    const platform::WindowHandle kept = factory.Create(request);
    // A margin of 4 stays free at the edges: 1024 - 806 - 4 is 214, the furthest right the window
    // may start, and -50 is raised to 4.
    EXPECT_EQ(windows.windows.at(kept).x, 1024 - 806 - 4) << "kept inside the work area";
    EXPECT_EQ(windows.windows.at(kept).y, 4);

    request.windowed = false;
    const platform::WindowHandle full = factory.Create(request);
    EXPECT_TRUE(windows.windows.at(full).desc.full_screen);
    EXPECT_TRUE(windows.windows.at(full).desc.visible);

    // Set last because it makes window creation fail from here on. The factory passes the failure
    // on as handle 0.
    windows.fail_create = true;
    EXPECT_EQ(factory.Create(request), 0u);
}
