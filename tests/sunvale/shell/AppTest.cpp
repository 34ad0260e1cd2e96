/*
 * Runs the game's application object on fake services and checks its names, shutdown callbacks,
 * pause request, archive faults and cursor control. Most tests share a fixture that builds the app
 * in a fresh folder before the test body; the archive test builds its own, since the files must
 * lie in place first. Screen changes are only queued by a push or pop and take effect in
 * calculate(), so the tests call it before looking at the result.
 */
#include "sunvale/shell/App.h"

#include "lumo/controls/Control_Impl_.h"
#include "platform/window/MessageIds.h"
#include "sunvale/shell/CursorCtrl.h"
#include "tavok/screens/Screen.h"
#include "zest/app/AppTestSupport.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakTestSupport.h"
#include "zest/widget/WidgetManager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using tavok::sunvale::App;

class GameAppTest : public app_test::AppFixture
{
protected:
    GameAppTest() : app(app_test::FakeServices(app_test::FreshFolder("game_app"))) {}

    App app;
};

TEST_F(GameAppTest, NamesTheProduct)
{
    EXPECT_EQ(app.companyName, "Tavolabs07");
    EXPECT_EQ(app.productName, "Sunvaletide");
    EXPECT_EQ(app.productVersion, "1.76");
    EXPECT_EQ(app.appSettings.key, "Tavolabs07\\Sunvaletide");
    EXPECT_TRUE(app.want3D);
}

TEST_F(GameAppTest, ShutdownCallbacksRunInIdOrderOnACopy)
{
    std::vector<std::string> calls;
    // Captured by reference, so the first callback sees the id given below and not this -1.
    int second = -1;
    const int first = app.add_shutdown_callback(
        [&]
        {
            calls.push_back("first");
            app.remove_shutdown_callback(second); // runs all the same: the copy holds it
            app.add_shutdown_callback([&] { calls.push_back("added"); });
        });
    second = app.add_shutdown_callback([&] { calls.push_back("second"); });
    const int removed = app.add_shutdown_callback([&] { calls.push_back("removed"); });
    app.remove_shutdown_callback(removed);
    // An id that was never given out is ignored.
    app.remove_shutdown_callback(99);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    app.ShutdownHook();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    app.ShutdownHook();
    // "second" is gone by now. This run adds another "added" callback, which again has to wait for
    // the next run, so the name appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(GameAppTest, LosingTheFocusRequestsAPauseAndAnEmptyStackIsReady)
{
    EXPECT_FALSE(app.pause_requested());
    app.LostFocus();
    EXPECT_TRUE(app.pause_requested());

    EXPECT_TRUE(app.screen_system_ready());
    tavok::screens::Screen screen(app.screen_system());
    app.screen_system().push_screen(&screen);
    EXPECT_FALSE(app.screen_system_ready()) << "a queued push";
    app.screen_system().calculate();
    EXPECT_FALSE(app.screen_system_ready());
    // The screen is a local that goes before the app does, so it has to leave the stack before the
    // test ends.
    app.screen_system().pop_screen();
    app.screen_system().calculate();
    EXPECT_TRUE(app.screen_system_ready());
}

class GameAppArchives : public app_test::AppFixture
{
};

TEST_F(GameAppArchives, AnXmlArchiveThatCannotBeReadIsKeptWithItsFault)
{
    // The folder stands in only for an archive that is absent: a damaged one is reported even with
    // the folder beside it.
    const struct
    {
        const char* what;
        const char* archive; // null: no xml.pak
        bool looseFolder;
        std::string fault;
    } cases[] = {
        {"damaged", "not an archive at all", false, "xml.pak: not a pak archive (wrong magic number)"},
        {"damaged beside the folder", "not an archive at all", true,
         "xml.pak: not a pak archive (wrong magic number)"},
        {"missing", nullptr, false, "xml.pak: the archive is missing and so is the folder xml"},
        {"missing beside the folder", nullptr, true, ""},
    };
    const std::filesystem::path previous = std::filesystem::current_path();
    for (const auto& c : cases)
    {
        paktest::FreshProcessPak pak;
        const std::string folder = app_test::FreshFolder("xml_pak");
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the app looks for them.
        if (c.archive)
            std::ofstream(folder + "/xml.pak") << c.archive;
        if (c.looseFolder)
            std::filesystem::create_directories(folder + "/xml");
        // The archive and the folder are looked for by relative path, so the working folder has to
        // change before the app is built. The inner block ends the app before the change back.
        std::filesystem::current_path(folder);
        {
            App app(app_test::FakeServices(folder));
            EXPECT_EQ(Zest::PakArchiveFaults(), c.fault) << c.what;
        }
        std::filesystem::current_path(previous);
    }
}

TEST_F(GameAppTest, TheCursorControlLiesAboveEveryPushedScreenAndFollowsThePointer)
{
    tavok::sunvale::FarmScreenSystem& screens = app.screen_system();
    tavok::sunvale::CursorCtrl& control = screens.cursor_control();
    Zest::WidgetManager& root = screens.widget_root();
    // The control is attached during a push only while the drawn cursor is enabled, so this comes
    // before the first one.
    app.cursor_manager().set_enabled(true);
    tavok::screens::Screen first(screens);
    tavok::screens::Screen second(screens);
    tavok::screens::Screen third(screens);
    screens.push_screen(&first);
    screens.calculate();
    EXPECT_TRUE(control.attached);
    ASSERT_FALSE(root.mWidgets.empty());
    // The last widget in the list is the topmost one.
    EXPECT_EQ(root.mWidgets.back(), control.impl());
    EXPECT_EQ(control.dimensions(), tavok::math::Dimensions2<int>(app.width, app.height));

    Zest::Widget later; // a screen's control, added after the cursor's
    root.AddWidget(&later);
    screens.push_modal_screen(&second);
    screens.calculate();
    EXPECT_EQ(root.mWidgets.back(), control.impl()) << "a modal push puts it back on top";
    // The message packs y into the upper 16 bits and x into the lower, so this is the point (30,
    // 40).
    screens.input(platform::msg::WM_MOUSEMOVE, 0, (40 << 16) | 30);
    EXPECT_EQ(app.cursor_manager().position(), tavok::math::Point2<int>(30, 40));

    app.cursor_manager().set_enabled(false);
    screens.push_screen(&third);
    screens.calculate();
    EXPECT_FALSE(control.attached);
    EXPECT_FALSE(root.HasWidget(control.impl())) << "no drawn cursor, no cursor control";

    // The widget and the three screens are locals, so the root and the stack must let go of them
    // before they are destroyed.
    root.RemoveWidget(&later);
    for (int i = 0; i < 3; ++i)
        screens.pop_screen();
    screens.calculate();
}

} // namespace
