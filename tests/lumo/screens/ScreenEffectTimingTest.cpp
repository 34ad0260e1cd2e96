#include "lumo/app/App.h"
#include "lumo/app/App_Impl_.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/PushScreenEffect.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "platform/system/Process.h"
#include "platform/window/FakeWindowSystem.h"
#include "zest/app/AppTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

class ScreensApp : public App
{
public:
    explicit ScreensApp(const std::string& lock_folder) : App(app_test::FakeServices(lock_folder)) {}

    bool ChangeDirectoryHook(const std::string&) override { return true; }
    bool screen_system_ready() override { return false; }
    ScreenSystem* provide_screen_system() override { return &screens; }

    ResourceManager& resources{install_resource_manager(*this)};
    ScreenSystem screens{*widgetManager, resources};
};

// A fade of a given length, counted in the application's step length.
class TimedEffect : public PushScreenEffect
{
public:
    TimedEffect(BasicScreen& screen, const App& app, uint64_t length_ms)
        : PushScreenEffect(screen), app_(app), length_ms_(length_ms)
    {
    }

    void start() override { elapsed_ms_ = 0; }
    bool update() override
    {
        elapsed_ms_ += app_.calculation_period();
        return elapsed_ms_ < length_ms_;
    }

private:
    const App& app_;
    uint64_t length_ms_;
    uint64_t elapsed_ms_ = 0;
};

// Advances only across drawn frames, as the game's fader does.
class DrawnFramesEffect : public PushScreenEffect
{
public:
    using PushScreenEffect::PushScreenEffect;

    void start() override
    {
        steps = 0;
        drawn_ = false;
    }
    bool update() override
    {
        if (drawn_)
            ++steps;
        drawn_ = false;
        return steps < 3;
    }
    void draw(Zest::Graphics*) override
    {
        drawn_ = true;
        ++draws;
    }

    int steps = 0;
    int draws = 0;

private:
    bool drawn_ = false;
};

class DrawnFadeScreen : public BasicScreen
{
public:
    explicit DrawnFadeScreen(ScreenSystem& system) : BasicScreen(system, ""), fade(*this) {}

    ScreenEffect* show_effect() override { return &fade; }

    DrawnFramesEffect fade;
};

class FadingScreen : public BasicScreen
{
public:
    FadingScreen(ScreenSystem& system, const App& app) : BasicScreen(system, ""), fade(*this, app, 100) {}

    ScreenEffect* show_effect() override { return &fade; }
    void on_show_effect_finished() override { ++finished; }

    TimedEffect fade;
    int finished = 0;
};

// Fades what it draws itself from 0 to 255 over ten steps, once started; each drawn frame is kept.
class SelfFadingScreen : public BasicScreen
{
public:
    explicit SelfFadingScreen(ScreenSystem& system) : BasicScreen(system, "") {}

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (fading)
            level = std::min(level + 26, 255);
        fading = fading && level < 255;
    }
    bool in_motion() const override { return fading; }
    void on_draw(Zest::Graphics*) override { drawn.push_back(level); }

    bool fading = false;
    int level = 0;
    std::vector<int> drawn;
};

class EffectTiming : public app_test::AppFixture
{
protected:
    EffectTiming() : folder(app_test::FreshFolder("screens"))
    {
        process.executable = folder + "/bin/sunvale";
        platform::set_process(&process);
        app = std::make_unique<ScreensApp>(folder);
        app->Init();
    }
    ~EffectTiming() override
    {
        app.reset();
        platform::set_process(nullptr);
    }

    // The game's loop without input: an engine step after each update, a rest whenever a step
    // brought none. The clock moves by each rest, or by a millisecond when the step could not rest.
    void run_for(uint32_t ms)
    {
        auto& windows = static_cast<platform::FakeWindowSystem&>(app->Windows());
        const uint32_t end = clock.milliseconds() + ms;
        while (static_cast<int32_t>(clock.milliseconds() - end) < 0)
        {
            bool updated = false;
            app->MainLoopStep(&updated);
            if (updated)
            {
                app->impl().tick();
                continue;
            }
            const size_t waits = windows.waits.size();
            app->RestUntilDue();
            clock.advance_ms(windows.waits.size() > waits ? windows.waits.back() : 1);
        }
    }

    std::string folder;
    platform::FakeProcess process;
    std::unique_ptr<ScreensApp> app;
};

// Ticks every 20 ms of the fake clock run 32 ms steps at 40, 80, 100 and 140 ms: the fourth step
// brings the fade past its 100 ms.
TEST_F(EffectTiming, AFadeOfAHundredMillisecondsEndsInTheFourthStep)
{
    ASSERT_EQ(app->calculation_period(), 32u);
    FadingScreen screen(app->screens, *app);
    app->screens.push_screen(&screen);

    std::vector<bool> shown;
    for (int tick = 1; tick <= 8; ++tick)
    {
        clock.advance_ms(20);
        app->impl().tick();
        shown.push_back(app->screens.contains_screen(&screen) && screen.control().is_visible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, false, false, true, true}));
    EXPECT_EQ(screen.finished, 1);
    EXPECT_FALSE(screen.fade.is_running());
}

// A still screen costs no drawing: its controls are drawn when they change, not at every update.
TEST_F(EffectTiming, AnActiveScreenThatChangesNothingIsNotDrawnAgain)
{
    BasicScreen screen(app->screens, "");
    app->screens.push_screen(&screen);
    clock.advance_ms(32);
    app->impl().tick();
    EXPECT_TRUE(app->widgetManager->DrawScreen()) << "the first frame";
    for (int update = 0; update < 5; ++update)
    {
        app->widgetManager->UpdateFrame();
        EXPECT_FALSE(app->widgetManager->DrawScreen()) << "update " << update;
    }
    screen.control().mark_dirty();
    EXPECT_TRUE(app->widgetManager->DrawScreen()) << "a change is drawn";
    app->screens.pop_screen();
    clock.advance_ms(32);
    app->impl().tick();
}

// A normally pushed screen (nothing under it changes) whose effect waits for drawn frames: the
// effect's own control is drawn anew after each step, so the fade ends and the screen shows.
TEST_F(EffectTiming, AnEffectOverAPushedScreenIsDrawnAfterEveryStepUntilItEnds)
{
    DrawnFadeScreen screen(app->screens);
    app->screens.push_screen(&screen);
    for (int frame = 0; frame < 20; ++frame)
    {
        clock.advance_ms(32);
        app->impl().tick();
        app->Redraw(nullptr);
    }
    EXPECT_FALSE(screen.fade.is_running())
        << screen.fade.steps << " steps, " << screen.fade.draws << " draws";
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_EQ(screen.fade.draws, 3);
}

// A fade a click started runs to its end on the screen with no further input, and once it stands
// still the loop rests again instead of drawing it over and over.
TEST_F(EffectTiming, AScreensOwnFadeReachesTheScreenWithoutInputAndThenRests)
{
    SelfFadingScreen screen(app->screens);
    app->screens.push_screen(&screen);
    app->running = true;
    app->loadingHandled = true;
    run_for(2000);
    ASSERT_FALSE(screen.drawn.empty());
    EXPECT_EQ(screen.drawn.back(), 0) << "nothing moves yet";
    const size_t still = screen.drawn.size();

    screen.fading = true;
    run_for(2000);
    ASSERT_GT(screen.drawn.size(), still);
    EXPECT_EQ(screen.drawn.back(), 255) << "the fade's last step reached the screen";
    EXPECT_TRUE(std::any_of(screen.drawn.begin() + static_cast<std::ptrdiff_t>(still), screen.drawn.end(),
                            [](int level) { return level > 0 && level < 255; }))
        << "the fade was seen on its way, not only at its end";

    const size_t ended = screen.drawn.size();
    const int32_t draws = app->frame.drawCount;
    run_for(3000);
    EXPECT_EQ(screen.drawn.size(), ended) << "a still screen is not drawn again";
    EXPECT_LE(app->frame.drawCount - draws, 3) << "at most the once-a-second presents";
    app->screens.pop_screen();
    clock.advance_ms(32);
    app->impl().tick();
}

} // namespace
} // namespace tavok::lumo
