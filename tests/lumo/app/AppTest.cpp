/*
 * Runs the engine application on fake services and a fake clock, and checks what its screens
 * receive and when. Window messages enter through send or the fake window system, wait in the
 * application and reach RecordingStack at the first step of a tick, except hover, which goes
 * through at once. EngineAppTest gives each test its own folder, from which the configuration
 * paths follow, and tick_after turns clock time into steps. EngineDemoTest adds whole runs of the
 * main loop that record a demo and play it back. An application must be started before it is
 * ticked or sent messages.
 */
#include "lumo/app/App.h"

#include "../text/SkinWorld.h"
#include "lumo/app/App_Impl_.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/editor/PropertyWindow.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "platform/system/FakeModules.h"
#include "platform/system/Process.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"
#include "tavok/screens/Screen.h"
#include "zest/app/AppTestSupport.h"

#include <cfenv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using namespace platform::msg;
using platform::Message;

// One message as a screen received it. The step takes part in the comparison, so two lists are
// equal only if the messages also arrived at the same steps.
struct Input
{
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
    int step; // steps calculated before it arrived

    friend bool operator==(const Input&, const Input&) = default;
};

// Stands in for the game's screens: it notes the input and counts the steps. Input handed over
// ahead of the first step is stamped 0, because the count goes up only in on_calculate.
class RecordingStack : public tavok::lumo::ScreenSystem
{
public:
    using ScreenSystem::ScreenSystem;

    void input(uint32_t message, uint32_t wparam, int32_t lparam) override
    {
        inputs.push_back(Input{message, wparam, lparam, steps});
    }
    void on_calculate() override
    {
        ++steps;
        // Noted before the mode is changed below, so each entry shows the state the step was
        // started with.
        rounding.push_back(std::fegetround());
        if (change_rounding)
            std::fesetround(FE_UPWARD);
    }

    std::vector<Input> inputs;
    std::vector<int> rounding;
    int steps = 0;
    bool change_rounding = false;
};

// The application under test, with its hooks answered from plain fields that a test can set.
// Fields read during Init, such as command_line, have to be set between construction and Init.
class EngineApp : public tavok::lumo::App
{
public:
    explicit EngineApp(const std::string& lock_folder) : App(app_test::FakeServices(lock_folder)) {}

    // Reports success without moving, so the test process keeps its working directory.
    bool ChangeDirectoryHook(const std::string&) override { return true; }
    // The switches arrive where the process's command line would.
    void ParseProcessCommandLine() override
    {
        ParseCommandLine(command_line);
        commandLineParsed = true;
    }
    bool screen_system_ready() override
    {
        // False by default, so that tests which never push a screen are not ended by their empty
        // stack. With ends_when_empty set, an empty stack with no commands waiting ends the
        // application in its tick.
        return stack.is_empty() && stack.no_pending_commands() && ends_when_empty;
    }
    tavok::lumo::ScreenSystem* provide_screen_system() override { return &stack; }
    bool can_close() override { return closable; }

    platform::FakeWindowSystem& fake_windows() { return static_cast<platform::FakeWindowSystem&>(Windows()); }
    // Hands the message straight to the dispatcher, bypassing the fake window system's queue that
    // EngineDemoTest posts to.
    int32_t send(uint32_t message, uint32_t wparam = 0, int32_t lparam = 0)
    {
        return DispatchWindowMessage(Message{mainWindow, message, wparam, lparam});
    }

    // Must stay declared before stack: members are built in order of declaration, and stack is
    // given this reference.
    tavok::lumo::ResourceManager& resources{tavok::lumo::install_resource_manager(*this)};
    RecordingStack stack{*widgetManager, resources};
    bool ends_when_empty = false;
    bool closable = true;
    std::string command_line;
};

// A file that cannot be opened reads as an empty string, so a search in it finds nothing and the
// expectation fails.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine application on fake services, its executable in a folder of the test's own.
class EngineAppTest : public app_test::AppFixture
{
protected:
    // The process is made known before any application exists, because the configuration folder is
    // found from the executable's path: folder/bin/config.
    EngineAppTest() : folder(app_test::FreshFolder("engine"))
    {
        process.executable = folder + "/bin/sunvale";
        platform::set_process(&process);
    }
    // The global pointer is cleared before the process member it points to is destroyed.
    ~EngineAppTest() override { platform::set_process(nullptr); }

    // The attributes are pasted in unescaped, which lets a test put broken markup into the file.
    void write_app_config(const std::string& app_attributes)
    {
        std::filesystem::create_directories(folder + "/bin/config");
        std::ofstream(folder + "/bin/config/config.cfg.xml")
            << "<root><app " << app_attributes << "/></root>";
    }

    // The new application is built before the assignment destroys an old one. Tests that start
    // several in a row therefore reset app first, so that two never overlap.
    EngineApp& start()
    {
        app = std::make_unique<EngineApp>(folder);
        app->Init();
        return *app;
    }

    // Moves the fake clock and runs one tick; the steps it ran.
    int tick_after(uint32_t ms)
    {
        clock.advance_ms(ms);
        const int before = app->stack.steps;
        app->impl().tick();
        return app->stack.steps - before;
    }

    std::string folder;
    platform::FakeProcess process;
    std::unique_ptr<EngineApp> app;
};

TEST_F(EngineAppTest, TicksRunWholeStepsAndKeepTheRest)
{
    start();
    ASSERT_EQ(app->calculation_period(), 32u);
    std::vector<int> steps;
    for (int i = 0; i < 4; ++i)
        steps.push_back(tick_after(20));
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 0, 1})) << "20, 40, 8 + 20, 8 + 40 ms";
    // The last tick had 8 + 40 = 48 ms to spend; one step of 32 leaves 16.
    EXPECT_EQ(app->impl().accumulator, 16u);

    // 16 + 1000 ms would be 31 steps of 32 ms without the limit.
    EXPECT_EQ(tick_after(1000), 5) << "a stall is taken five steps at most";
    EXPECT_EQ(tick_after(32), 1) << "the rest of the stall is forgotten, 16 ms kept";
    EXPECT_EQ(tick_after(0), 0);
}

TEST_F(EngineAppTest, StepLengthComesFromTheFileInWholeMillisecondsOneAtTheLeast)
{
    // Seconds are rounded to the nearest millisecond: 0.0156 gives 15.6 and then 16, while 0.0004
    // gives 0.4, which would be 0 and is raised to 1. Zero, negative and NaN lengths also end at
    // 1, since a step of no length would never use up the clock.
    const struct
    {
        const char* dt;
        uint64_t ms;
    } cases[] = {{"0.0156", 16}, {"0.002", 2}, {"0.25", 250}, {"0", 1},    {"0.0004", 1},
                 {"-1", 1},      {"nan", 1},   {"1", 1000},   {"0.3", 300}};
    for (const auto& c : cases)
    {
        write_app_config(std::string("dt=\"") + c.dt + "\"");
        start();
        EXPECT_EQ(app->calculation_period(), c.ms) << c.dt;
        app.reset();
    }
}

TEST_F(EngineAppTest, InputBetweenTicksReachesTheFirstStepOfTheNextInArrivalOrder)
{
    start();
    app->send(WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(10, 20));
    app->send(WM_KEYDOWN, 'A', 1);
    app->send(WM_MOVE, 0, 0); // not input
    app->send(0x8001, 7, 8);  // the application's own
    EXPECT_TRUE(app->stack.inputs.empty()) << "queued until the next step";

    EXPECT_EQ(tick_after(64), 2);
    // All three carry step 0 although the tick ran two steps: none is spread over to the second.
    // The move message is missing because it is not input.
    EXPECT_EQ(app->stack.inputs, (std::vector<Input>{{WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(10, 20), 0},
                                                     {WM_KEYDOWN, 'A', 1, 0},
                                                     {0x8001, 7, 8, 0}}));
}

TEST_F(EngineAppTest, HoverReachesTheScreensAtOnceAndMotionAsksForTheNextOne)
{
    write_app_config("mouse_hover_time=\"250\"");
    start();
    ASSERT_FALSE(app->fake_windows().tracks.empty()) << "the window asks for hover and leave when made";
    // This first request comes before any motion and uses the system default; the configured 250
    // ms shows up in the request made on motion.
    EXPECT_EQ(app->fake_windows().tracks.back().hover_ms, HOVER_DEFAULT);

    app->send(WM_MOUSEHOVER, 0, make_lparam(3, 4));
    // No tick has run yet, so the hover cannot have waited in the queue.
    EXPECT_EQ(app->stack.inputs, (std::vector<Input>{{WM_MOUSEHOVER, 0, make_lparam(3, 4), 0}}));

    app->fake_windows().tracks.clear();
    app->send(WM_MOUSEMOVE, 0, make_lparam(5, 5));
    app->send(WM_MOUSELEAVE);
    ASSERT_EQ(app->fake_windows().tracks.size(), 2u);
    EXPECT_EQ(app->fake_windows().tracks[0].flags, TME_HOVER | TME_LEAVE);
    EXPECT_EQ(app->fake_windows().tracks[0].hover_ms, 250u);
}

TEST_F(EngineAppTest, WhileTheEditorIsActiveNoInputReachesTheGame)
{
    write_app_config("use_visual_property_holders=\"true\"");
    start();
    auto* editor = tavok::lumo::LumoVisualHoldersManager::instance();
    ASSERT_NE(editor, nullptr);
    // This press comes before the editor is active, so the game still gets it. The H that opens
    // the editor, and the click and hover sent during editing, are missing from the list expected
    // below.
    app->send(WM_KEYDOWN, VK_CONTROL, 1);
    app->send(WM_KEYDOWN, 'H', 1);
    EXPECT_TRUE(editor->is_active()) << "Ctrl+H";
    app->send(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    app->send(WM_MOUSEHOVER, 0, 0);
    app->send(WM_KEYDOWN, 'H', 1);
    EXPECT_FALSE(editor->is_active()) << "Ctrl+H still works while editing";
    app->send(WM_KEYUP, VK_CONTROL, 1);
    tick_after(32);
    EXPECT_EQ(app->stack.inputs, (std::vector<Input>{{WM_KEYDOWN, VK_CONTROL, 1, 0},
                                                     {WM_KEYDOWN, 'H', 1, 0}, // the press that ended editing
                                                     {WM_KEYUP, VK_CONTROL, 1, 0}}));
}

// With the developer tools on, a text on screen is edited in place through the window's own
// messages, without the property window: a right click on it starts the edit, typed keys change
// the language text, and a click on nothing or switching the overlay off ends it.
TEST_F(EngineAppTest, ARightClickOnATextEditsItInPlace)
{
    platform::FakeModuleLoader no_property_window;
    platform::set_modules(&no_property_window);
    tavok::lumo::test::SkinWorld world("<root/>", "<texts><label>Hi</label></texts>");
    write_app_config("use_visual_property_holders=\"true\"");
    start();
    // Bound to the language text "texts/label" and placed over x 100 to 300 and y 40 to 70. The
    // clicks below at (150, 50) and (101, 41) fall inside it, the one at (500, 400) outside.
    auto label = std::make_unique<tavok::lumo::TextSpotProp>(nullptr, "ui/label", "texts/label",
                                                             tavok::lumo::lang_property_manager_id);
    label->spot_holder().set_position({100, 40});
    label->spot_holder().set_dimensions({200, 30});
    const auto text = [] { return tavok::lumo::skin()->text("texts/label"); };
    // As the window system delivers them, then as the main loop hands them to the widgets.
    const auto deliver = [&](std::vector<Message> messages)
    {
        for (const Message& m : messages)
            app->send(m.message, m.wparam, m.lparam);
        app->ProcessDeferredMessages(false);
    };
    // Sends a press, the character if there is one, and the release. Keys such as Left produce no
    // character, which is what the default 0 stands for.
    const auto key = [&](int vk, uint32_t ch = 0)
    {
        std::vector<Message> messages{{app->mainWindow, WM_KEYDOWN, uint32_t(vk), 1}};
        if (ch)
            messages.push_back({app->mainWindow, WM_CHAR, ch, 1});
        messages.push_back({app->mainWindow, WM_KEYUP, uint32_t(vk), int32_t(0xC0000001u)});
        deliver(messages);
    };
    const auto right_click = [&](int x, int y)
    {
        // The pointer moves to the place first, so the press finds it already over the target.
        deliver({{app->mainWindow, WM_MOUSEMOVE, 0, make_lparam(x, y)},
                 {app->mainWindow, WM_RBUTTONDOWN, MK_RBUTTON, make_lparam(x, y)},
                 {app->mainWindow, WM_RBUTTONUP, 0, make_lparam(x, y)}});
    };
    const auto ctrl_key = [&](int vk)
    {
        deliver({{app->mainWindow, WM_KEYDOWN, VK_CONTROL, 1}});
        // With Ctrl held a letter arrives as a control character, counted from 1 for A: H gives 8
        // and Z gives 26. Backspace sends 8 as well, so the character alone does not tell the two
        // apart.
        key(vk, uint32_t(vk - 'A' + 1));
        deliver({{app->mainWindow, WM_KEYUP, VK_CONTROL, int32_t(0xC0000001u)}});
    };

    ctrl_key('H');
    ASSERT_TRUE(tavok::lumo::visual_holders_active());
    EXPECT_EQ(text(), L"Hi") << "Ctrl+H alone selects nothing";
    right_click(150, 50);
    // The underscore marks the editing place and is part of the language text while the edit
    // lasts.
    EXPECT_EQ(text(), L"Hi_");
    EXPECT_EQ(label->spot().text(), L"Hi_") << "shown at once";
    key('A', 'a');
    key('B', 'b');
    key(VK_LEFT);
    key(VK_BACK, 8);
    // Typing gives "Hiab_", Left moves the mark before the b, and Backspace removes the a in front
    // of the mark.
    EXPECT_EQ(text(), L"Hi_b");
    key(VK_RETURN, 13);
    EXPECT_EQ(text(), L"Hi\n_b") << "Return's character adds nothing to its line break";
    ctrl_key('Z');
    // One undo takes back the line break alone; the removed a does not return.
    EXPECT_EQ(text(), L"Hib_") << "undone, the mark at the end";

    right_click(500, 400);
    EXPECT_EQ(text(), L"Hib") << "the click on nothing ends the edit and keeps the text";
    EXPECT_FALSE(label->is_editing());
    // With the edit ended, typed keys no longer change the text.
    key('X', 'x');
    EXPECT_EQ(text(), L"Hib");

    right_click(101, 41);
    EXPECT_EQ(text(), L"Hib_");
    ctrl_key('H');
    EXPECT_FALSE(tavok::lumo::visual_holders_active());
    EXPECT_EQ(text(), L"Hib") << "switching the overlay off ends the edit";

    // The label goes before the application it was created under. The module loader is a local
    // object, so the global pointer to it is cleared last, after everything that might ask it for
    // a library.
    label.reset();
    app.reset();
    tavok::lumo::PropertyWindow::release();
    platform::set_modules(nullptr);
}

TEST_F(EngineAppTest, WithoutTheSettingThereIsNoEditor)
{
    start();
    EXPECT_EQ(tavok::lumo::LumoVisualHoldersManager::instance(), nullptr);
    app->send(WM_KEYDOWN, VK_CONTROL, 1);
    app->send(WM_KEYDOWN, 'H', 1);
    EXPECT_FALSE(tavok::lumo::visual_holders_active());
}

TEST_F(EngineAppTest, APlayersDefaultSettingsReachNoDeveloperTool)
{
    platform::FakeModuleLoader modules;
    platform::set_modules(&modules);
    for (const bool developer : {false, true})
    {
        // The property window and the loader's list outlive one application, so both are emptied
        // for each pass; otherwise the second pass could see what the first left behind.
        tavok::lumo::PropertyWindow::release();
        modules.asked.clear();
        write_app_config(developer ? "use_visual_property_holders=\"true\"" : "");
        start();
        app->send(WM_KEYDOWN, VK_F9, 1);
        app->send(WM_KEYUP, VK_F9, 1);
        app->send(WM_KEYDOWN, VK_CONTROL, 1);
        app->send(WM_KEYDOWN, 'H', 1);
        // The same keys are sent in both passes, so the setting alone decides whether Ctrl+H
        // switches the overlay on.
        EXPECT_EQ(tavok::lumo::visual_holders_active(), developer);
        // The property window library is looked for (and, here, not found) only by a developer.
        EXPECT_EQ(modules.asked,
                  developer ? std::vector<std::string>{"property_wnd"} : std::vector<std::string>{});
        EXPECT_FALSE(tavok::lumo::PropertyWindow::instance().is_shown());
        app.reset();
    }
    tavok::lumo::PropertyWindow::release();
    platform::set_modules(nullptr);
}

TEST_F(EngineAppTest, ACloseRequestIsHeldBackOnlyWithoutParameterWhenTheGameSaysNo)
{
    start();
    app->closable = false;
    // Counts the close messages waiting in the router. One that is held back never gets there,
    // which is how the test tells the two cases apart.
    const auto closes = [&]
    {
        const auto& queue = app->router.Queue();
        return std::count_if(queue.begin(), queue.end(), [](const auto& m) { return m.message == WM_CLOSE; });
    };
    app->send(WM_CLOSE, 0, 0);
    EXPECT_EQ(closes(), 0);
    app->send(WM_CLOSE, 1, 0);
    EXPECT_EQ(closes(), 1) << "a close with a parameter always reaches the framework";
}

TEST_F(EngineAppTest, AnEmptiedStackEndsTheApplicationInThatTick)
{
    start();
    // From here an empty stack means the end, so a screen is pushed before the first tick. The
    // tick after the pop finds the stack empty with nothing pending and shuts down.
    app->ends_when_empty = true;
    tavok::screens::Screen screen(app->stack);
    app->stack.push_screen(&screen);
    tick_after(32);
    EXPECT_FALSE(app->shuttingDown);
    app->stack.pop_screen();
    tick_after(32);
    EXPECT_TRUE(app->shuttingDown);
}

TEST_F(EngineAppTest, EveryStepStartsFromTheDefaultFloatingPointStateAndLeavesNoChange)
{
    start();
    // Each step leaves the rounding upward. The second must still start at the nearest mode, so
    // the state is set anew for each step and not just once per tick.
    app->stack.change_rounding = true;
    EXPECT_EQ(tick_after(64), 2);
    EXPECT_EQ(app->stack.rounding, (std::vector<int>{FE_TONEAREST, FE_TONEAREST}));
    EXPECT_EQ(std::fegetround(), FE_TONEAREST) << "the drawing after the tick sees its own state";
}

TEST_F(EngineAppTest, AbsentConfigurationFilesAreLoggedAndWrittenWithDefaults)
{
    tavok::global_log()->flush();
    // The log is shared by the whole process. Its size is taken after a flush, so that only what
    // this start writes is searched.
    const std::size_t before = read_file(tavok::global_log()->buffer().opened_path()).size();
    start();
    tavok::global_log()->flush();
    const std::string log = read_file(tavok::global_log()->buffer().opened_path()).substr(before);
    EXPECT_NE(log.find("Cannot load application configuration file"), std::string::npos) << log;
    EXPECT_NE(log.find("Cannot load user configuration file"), std::string::npos) << log;
    // Kept as a copy, because the user file is read again after the application is gone.
    const tavok::lumo::ConfigPaths paths = app->config_paths();
    EXPECT_EQ(paths.app_file, folder + "/bin/config/config.cfg.xml");
    // The default of 0.032 is held as a float, and these are the digits it is written with.
    EXPECT_NE(read_file(paths.app_file).find("dt=\"0.0320000015\""), std::string::npos);
    EXPECT_NE(read_file(paths.user_file).find("music_volume=\"50\""), std::string::npos);

    tavok::lumo::set_music_volume(20);
    // Destroying the application writes the options, so the new volume must be in the file
    // afterwards.
    app.reset();
    EXPECT_NE(read_file(paths.user_file).find("music_volume=\"20\""), std::string::npos)
        << "saved at the end";
}

TEST_F(EngineAppTest, OptionsThatCannotBeSavedAreLoggedAndToldToThePlayerOnce)
{
    // A file where the user file's folder would be: no save can succeed.
    std::ofstream(folder + "/blocked") << "a file";
    const std::string user_file = folder + "/blocked/config/config_user.cfg.xml";
    // Built by hand instead of with start, because the paths have to be replaced before Init makes
    // its first attempt to write.
    app = std::make_unique<EngineApp>(folder);
    app->impl().config_paths = {folder + "/bin/config/config.cfg.xml", user_file,
                                folder + "/bin/config/config_user.cfg.xml"};
    app->Init();
    ASSERT_EQ(boxes.shown.size(), 1u) << "the first write at start";
    EXPECT_NE(boxes.shown[0].text.find(user_file), std::string::npos) << boxes.shown[0].text;

    // This save and the one made when the application is destroyed both fail, yet neither may
    // bring up a second box.
    EXPECT_FALSE(app->save_options());
    app.reset();
    EXPECT_EQ(boxes.shown.size(), 1u) << "told once a run";
    tavok::global_log()->flush();
    EXPECT_NE(read_file(tavok::global_log()->buffer().opened_path())
                  .find("Cannot save user configuration file \"" + user_file + "\""),
              std::string::npos);
}

TEST_F(EngineAppTest, ADamagedApplicationFileIsSetAsideAndRewrittenWithDefaults)
{
    // The text closes the app tag early and opens another, and the line below appends one more
    // unclosed tag. The readable dt of 0.05 would give 50 ms, so a period of 32 proves that it was
    // ignored.
    write_app_config("dt=\"0.05\"><debug");
    std::ofstream(folder + "/bin/config/config.cfg.xml", std::ios::app) << "<unclosed";
    start();
    EXPECT_EQ(app->calculation_period(), 32u) << "nothing of a damaged file is used";
    tavok::global_log()->flush();
    EXPECT_NE(read_file(tavok::global_log()->buffer().opened_path())
                  .find("Cannot load application configuration file"),
              std::string::npos);
    // The damaged file is kept beside the new one under the added ending .bad, so its contents are
    // not lost.
    EXPECT_TRUE(std::filesystem::exists(folder + "/bin/config/config.cfg.xml.bad"));
    EXPECT_NE(read_file(folder + "/bin/config/config.cfg.xml").find("dt=\"0.0320000015\""),
              std::string::npos);
}

TEST_F(EngineAppTest, AWindowedMainWindowIsCentredOnTheDesktop)
{
    app = std::make_unique<EngineApp>(folder);
    // The size must be set before Init, which creates the window.
    app->width = 800;
    app->height = 600;
    app->Init();
    const auto& window = app->fake_windows().windows.at(app->mainWindow);
    // The fake desktop is 1024 x 768; the frame adds 6 x 29.
    EXPECT_EQ(window.x, (1024 - 806) / 2);
    // An 800 x 600 client area makes a frame of 806 x 629, so the window sits at (109, 69).
    EXPECT_EQ(window.y, (768 - 629) / 2);
}

} // namespace

namespace
{

// A message for the fake window system, posted once the application's update count has reached
// update.
struct Posted
{
    int32_t update;
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
};

class EngineDemoTest : public EngineAppTest
{
protected:
    // One run over the script, recording or playing the demo; what the screens received. The
    // clock runs unevenly, so that the recording's steps fall at other times than the replay's.
    std::vector<Input> run(bool record, const std::vector<Posted>& script)
    {
        app = std::make_unique<EngineApp>(folder);
        app->width = 800;
        app->height = 600;
        app->want3D = false;
        // Both runs name the same demo file in the test's folder, so the recording has to be
        // finished before the replay starts.
        app->command_line = (record ? "-record -demofile=" : "-play -demofile=") + folder + "/engine.dmo";
        app->Init();
        // The loop is driven by hand here, so what must precede it is done by hand as well: the
        // application is marked as running and its loading thread is awaited.
        app->running = true;
        app->StartLoadingThread();
        app->WaitForLoadingThread();
        size_t next = 0;
        // Sixty updates end a run. A replay stops updating at its last command and may never reach
        // that number, so the number of passes is limited too.
        for (int step = 0; step < 3000 && app->frame.updateCount < 60; ++step)
        {
            // Posts everything due before the pass. The index only moves forward, so the script
            // must be sorted by update; an entry out of order would hold back those after it.
            while (next < script.size() && script[next].update <= app->frame.updateCount)
            {
                const Posted& p = script[next++];
                app->fake_windows().post_message(Message{app->mainWindow, p.message, p.wparam, p.lparam});
            }
            // Recording advances 25, 1 and 1 ms, 27 ms in three passes, while the replay advances
            // an even 4 ms.
            clock.advance_ms(record ? (step % 3 == 0 ? 25u : 1u) : 4u);
            bool updated = false;
            app->MainLoopStep(&updated);
            app->impl().tick();
        }
        // Copied out first, since the stack holding the list is destroyed with the application.
        std::vector<Input> inputs = app->stack.inputs;
        app.reset();
        return inputs;
    }
};

// The screens of a replay receive what the screens of its recording did, at the same steps: the
// recorded input (without what a demo does not keep, such as key repeat counts), never the live
// input of the replay.
TEST_F(EngineDemoTest, TheReplayGivesTheScreensTheRecordingsInputAtTheSameSteps)
{
    const std::vector<Posted> script = {
        {3, WM_MOUSEMOVE, 0, make_lparam(100, 200)},
        {3, WM_LBUTTONDOWN, MK_LBUTTON, make_lparam(100, 200)},
        {4, WM_LBUTTONUP, 0, make_lparam(100, 200)},
        {9, WM_KEYDOWN, 'A', 0x40000001},
        {9, WM_CHAR, 'a', 0x40000001},
        {10, WM_KEYUP, 'A', 0},
        {20, WM_MOUSEHOVER, 0, make_lparam(1, 1)},
        {21, WM_NCMOUSEMOVE, 0, make_lparam(1, 1)},
        {30, WM_MOUSEWHEEL, 0xFF880000u, 0},
        {31, 0x8001, 7, 8},
        // The last command: a replay stops updating at it, so what it carries is not compared.
        {50, WM_MOUSEMOVE, 0, make_lparam(101, 200)},
    };
    const std::vector<Input> recorded = run(true, script);
    ASSERT_FALSE(recorded.empty());
    // The step is taken from the entry itself, so only the message is checked here; the steps are
    // compared with the replay's at the end.
    EXPECT_EQ(recorded.front(), (Input{WM_MOUSEMOVE, 0, make_lparam(100, 200), recorded.front().step}));
    const auto key = std::find_if(recorded.begin(), recorded.end(),
                                  [](const Input& i) { return i.message == WM_KEYDOWN; });
    ASSERT_NE(key, recorded.end());
    // The script posted this key with a parameter that was not zero. Already during the recording
    // the screens get the reduced form, otherwise the replay could not match it.
    EXPECT_EQ(key->lparam, 0) << "the screens of the recording get what the demo keeps";
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const Input& i)
                            { return i.message == WM_MOUSEHOVER || i.message == WM_NCMOUSEMOVE; }),
              0);

    // The replay's own input: the same script, which must change nothing, and a stray key.
    std::vector<Posted> live = script;
    live.push_back({15, WM_KEYDOWN, 'Z', 0});
    // Moves the stray key to its place by update. The sort must be stable, because messages with
    // the same update, such as the move and the press at 3, have to keep their order.
    std::stable_sort(live.begin(), live.end(),
                     [](const Posted& a, const Posted& b) { return a.update < b.update; });
    std::vector<Input> replayed = run(false, live);
    std::vector<Input> compared = recorded;
    // The closing move is recognised by its position (101, 200), which no other entry of the
    // script uses, and is dropped from both lists.
    const auto last_command = [](const Input& i) { return i.lparam == make_lparam(101, 200); };
    std::erase_if(compared, last_command);
    std::erase_if(replayed, last_command);
    EXPECT_EQ(replayed, compared);
}

} // namespace
