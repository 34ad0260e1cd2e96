#pragma once

#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/UrlOpener.h"
#include "platform/system/Clock.h"
#include "platform/window/FakeScreenSaver.h"
#include "platform/window/FakeWindowSystem.h"
#include "platform/window/MessageIds.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace app_test
{

// A folder of the running test's own: ctest runs tests in parallel processes, so fixtures
// that shared one folder would wipe each other's lock files.
inline std::string FreshFolder(const std::string& name)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    const auto dir = std::filesystem::path(testing::TempDir()) / ("sunvale_app_" + name + "_" + owner);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Fake windows, settings, URLs and screen saver; the lock file in the folder.
inline Zest::AppServices FakeServices(const std::string& lockFolder)
{
    Zest::AppServices s;
    s.windows = std::make_unique<platform::FakeWindowSystem>();
    s.settings = std::make_unique<platform::MemorySettingsStore>();
    s.urls = std::make_unique<platform::FakeUrlOpener>();
    s.screenSaver = std::make_unique<platform::FakeScreenSaver>();
    s.lockFolder = lockFolder;
    return s;
}

// An application on fake services that stays in the test's working folder.
class TestApp : public Zest::ZestAppBase
{
public:
    explicit TestApp(const std::string& lockFolder) : ZestAppBase(FakeServices(lockFolder)) {}

    bool ChangeDirectoryHook(const std::string&) override { return true; }
    void OnButtonDownId(int id) override { buttonEvents.push_back("down " + std::to_string(id)); }
    void OnButtonClick(int id) override { buttonEvents.push_back("click " + std::to_string(id)); }
    void GotFocus() override { focusEvents.push_back("got"); }
    void LostFocus() override { focusEvents.push_back("lost"); }

    platform::FakeWindowSystem& FakeWindows() { return static_cast<platform::FakeWindowSystem&>(Windows()); }
    platform::MemorySettingsStore& Store()
    {
        return static_cast<platform::MemorySettingsStore&>(*services.settings);
    }
    platform::FakeUrlOpener& Urls() { return static_cast<platform::FakeUrlOpener&>(*services.urls); }
    platform::FakeScreenSaver& Saver()
    {
        return static_cast<platform::FakeScreenSaver&>(*services.screenSaver);
    }

    std::vector<std::string> buttonEvents;
    std::vector<std::string> focusEvents;
};

// A fake clock and message box installed for the life of a test.
class AppFixture : public testing::Test
{
protected:
    AppFixture() : clock(1000)
    {
        platform::set_clock(&clock);
        platform::set_message_box(&boxes);
        device.core().exclusive_allowed = true;
        platform::ddraw::set_library(&device.library());
    }
    ~AppFixture() override
    {
        platform::ddraw::set_library(nullptr);
        platform::set_message_box(nullptr);
        platform::set_clock(nullptr);
    }

    platform::FakeClock clock;
    platform::FakeMessageBox boxes;
    platform::ddraw::FakeDirectDraw device;
};

// An application started on the fakes, 800 x 600, its window active; messages are posted to
// its main window and run through the loop as the desktop would deliver them.
class StartedAppFixture : public AppFixture
{
protected:
    explicit StartedAppFixture(const std::string& name) : lockFolder(FreshFolder(name)), app(lockFolder)
    {
        app.width = 800;
        app.height = 600;
        app.Init();
        main = app.mainWindow;
        app.running = true;
        app.FakeWindows().active = main;
        Post(platform::msg::WM_ACTIVATEAPP, 1);
        Drain();
    }

    void Post(uint32_t message, uint32_t wparam = 0, int32_t lparam = 0)
    {
        app.FakeWindows().post_message(platform::Message{main, message, wparam, lparam});
    }
    // Runs loop steps until every posted message is pumped and replayed.
    void Drain()
    {
        for (int i = 0; i < 500 && (!app.FakeWindows().queue.empty() || !app.router.Empty()); ++i)
        {
            app.frame.phase = Zest::LoopPhase::Messages;
            bool updated = false;
            app.MainLoopStep(&updated);
        }
    }

    std::string lockFolder;
    TestApp app;
    platform::WindowHandle main = 0;
};

} // namespace app_test
