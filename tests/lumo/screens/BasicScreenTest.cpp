/*
 * Drives BasicScreen through the screen system and checks its background, its dim overlay and its
 * show and hide effects. Pushes and pops are queued and carried out by the system's calculate, so
 * the tests advance one step at a time and look at the state in between. The fake background, the
 * effect and the logging screen append to one Log held by reference, which gives the exact order
 * of calls across them. Screens and effects belong to the tests, and the last cases destroy one
 * while the other is still in use.
 */
#include "lumo/screens/BasicScreen.h"

#include "ScreenFixture.h"
#include "lumo/screens/PushScreenEffect.h"
#include "lumo/screens/ScreenControl.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo::screen_test
{
namespace
{

using Log = std::vector<std::string>;

// An effect that runs for a number of steps and tells what the screen saw.
class StepEffect : public PushScreenEffect
{
public:
    StepEffect(BasicScreen& screen, Log& log, int steps) : PushScreenEffect(screen), log_(log), steps_(steps)
    {
    }

    // Resets the steps left, so the same effect could run again. The logged visibility shows
    // whether the screen was already hidden when the effect began.
    void start() override
    {
        left_ = steps_;
        log_.push_back(std::string("start, screen ") +
                       (screen()->control().is_visible() ? "shown" : "hidden"));
    }
    // Returns true while the effect should go on. With 2 steps the first call leaves 1 and returns
    // true, the second leaves 0 and returns false, so an undisturbed run logs as many updates as
    // it has steps.
    bool update() override
    {
        log_.push_back("update");
        return --left_ > 0;
    }
    void end() override { log_.push_back("end"); }

private:
    Log& log_;
    int steps_;
    int left_ = 0;
};

// Reports the finish and removal callbacks in the log and offers whatever effects a test has set.
// The effects come through setters because an effect needs its screen to be built first.
class LoggingScreen : public BasicScreen
{
public:
    LoggingScreen(ScreenSystem& system, const std::string& path, Log& log)
        : BasicScreen(system, path), log_(log)
    {
    }

    void use_show_effect(ScreenEffect* effect) { show_ = effect; }
    void use_hide_effect(ScreenEffect* effect) { hide_ = effect; }

    ScreenEffect* show_effect() override { return show_; }
    ScreenEffect* hide_effect() override { return hide_; }
    void on_show_effect_finished() override { log_.push_back("show finished"); }
    void on_hide_effect_finished() override { log_.push_back("hide finished"); }
    void on_removed() override { log_.push_back("removed"); }

private:
    Log& log_;
    // Not owned; null means no effect, so a test that destroys its effect first has to clear this
    // pointer.
    ScreenEffect* show_ = nullptr;
    ScreenEffect* hide_ = nullptr;
};

TEST_F(ScreenFixture, TheSkinNamesTheBackgroundAndItsSize)
{
    struct Case
    {
        const char* path;
        math::Dimensions2<int> size;
        bool has_background;
        // The last pixel inside the size, such as (199, 99) for 200 by 100, so a background that
        // falls short of the edge is noticed. The screen without a background is expected to leave
        // its probe at 0.
        math::Point2<int> probe;
        uint32_t colour;
    };
    const std::vector<Case> cases = {
        {"root/menu", {800, 600}, true, {799, 599}, argb(255, 30, 90, 150)},
        {"root/picture", {320, 240}, true, {319, 239}, argb(255, 10, 20, 31)}, // sized by its picture
        {"root/dialog", {200, 100}, true, {199, 99}, argb(255, 240, 200, 40)}, // stretched to the size
        {"root/plain", {800, 600}, false, {10, 10}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        BasicScreen screen(system, c.path);
        EXPECT_EQ(screen.control_size(), c.size);
        EXPECT_EQ(screen.control().background() != nullptr, c.has_background);
        EXPECT_TRUE(near_colour(drawn_at(screen, c.probe.x(), c.probe.y()), c.colour));
    }
}

// A 3D background from the 3D animation code, recording what the screen asks of it.
class FakeBackground : public Background3D
{
public:
    explicit FakeBackground(Log& log) : log_(log) {}

    bool has_animation() const override { return true; }
    void advance_time(float seconds) override
    {
        // Whole milliseconds keep the log comparable as text: 0.25 seconds become "advance 250".
        log_.push_back("advance " + std::to_string(int(seconds * 1000)));
    }
    void draw(Zest::Graphics* graphics) override
    {
        log_.push_back("draw");
        // A colour of its own, which the test looks for to tell this background from the skin's
        // picture.
        graphics->SetColor(Zest::Color(1, 2, 3));
        graphics->FillRect(0, 0, 800, 600);
    }
    std::shared_ptr<Zest::Image> image() const override { return {}; }

private:
    Log& log_;
};

TEST_F(ScreenFixture, A3DBackgroundTheSkinNamesTakesThePicturesPlace)
{
    Log log;
    std::vector<std::string> asked;
    // Has to be set before the screens are built, because each asks for its background while it is
    // constructed. A null answer makes the screen fall back to the picture the skin names.
    system.set_background_3d_source(
        [&](const std::string& node) -> std::unique_ptr<Background3D>
        {
            asked.push_back(node);
            if (node != "root/menu/backgroundA3D-image")
                return nullptr;
            return std::make_unique<FakeBackground>(log);
        });
    BasicScreen menu(system, "root/menu");
    BasicScreen dialog(system, "root/dialog");
    EXPECT_EQ(asked,
              (std::vector<std::string>{"root/menu/backgroundA3D-image", "root/dialog/backgroundA3D-image"}));
    EXPECT_EQ(menu.control().background(), nullptr);
    EXPECT_NE(dialog.control().background(), nullptr) << "named no 3D background: its own picture";

    menu.control().on_calculate(0.25f);
    EXPECT_TRUE(near_colour(drawn_at(menu, 10, 10), argb(255, 1, 2, 3)));
    // One on_calculate and one drawing of the screen give exactly one entry each.
    EXPECT_EQ(log, (Log{"advance 250", "draw"}));
}

TEST_F(ScreenFixture, AMovingBackgroundIsANewPictureAtEveryUpdate)
{
    Log log;
    system.set_background_3d_source([&](const std::string&)
                                    { return std::make_unique<FakeBackground>(log); });
    BasicScreen menu(system, "root/menu");
    system.push_screen(&menu);
    system.calculate();
    Zest::MemoryImage frame;
    frame.Create(800, 600);
    // Lets the widget root draw into a local image, so that DrawScreen can run in the test. The
    // first draw is done before the log is cleared, which keeps the set-up out of the comparison.
    widgets.mImage = &frame;
    widgets.DrawScreen();

    // Each update of the widget root moves the animation on and the next draw shows it.
    Log expected;
    log.clear();
    for (int update = 0; update < 12; ++update)
    {
        // One update moves the background on by 10 milliseconds, and the draw after it must report
        // that something was drawn. Twelve rounds therefore give twelve pairs of "advance 10" and
        // "draw".
        widgets.UpdateFrame();
        EXPECT_TRUE(widgets.DrawScreen()) << "update " << update;
        expected.insert(expected.end(), {"advance 10", "draw"});
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(widgets.UpdatesUntilExpectedChange(), -1) << "nothing waits for a later update";
    // The frame is local to this test, so the widget root must let go of it before it is
    // destroyed.
    widgets.mImage = nullptr;
    system.pop_screen();
    system.calculate();
}

TEST_F(ScreenFixture, TheDimSharesOutOverTheModalScreensInTheStack)
{
    BasicScreen base(system, "root/plain");
    BasicScreen first(system, "root/dialog");
    BasicScreen second(system, "root/dialog");
    system.push_screen(&base);
    system.calculate();

    std::vector<int> alphas;
    // The null entry adds a last round that measures the dim with both modal screens in the stack
    // but pushes nothing more.
    for (BasicScreen* modal : {&first, &second, static_cast<BasicScreen*>(nullptr)})
    {
        // A fresh screen is built for each measurement, since the dim depends on how many modal
        // screens are in the stack by then.
        BasicScreen probe(system, "root/plain");
        alphas.push_back(static_cast<int>(probe.dim_alpha() * 255.0f + 0.5f));
        if (modal)
        {
            system.push_modal_screen(modal);
            system.calculate();
        }
    }
    // A full dim of 128 is shared out: 128 with no modal screen, 128 / 2 = 64 with one, and 128 /
    // 3 = 42 with two, the fraction dropped.
    EXPECT_EQ(alphas, (std::vector<int>{128, 64, 42}));
    EXPECT_EQ(system.modal_count(), 2);

    system.pop_screen();
    system.calculate();
    EXPECT_EQ(system.modal_count(), 1);
    BasicScreen after_pop(system, "root/plain");
    EXPECT_FLOAT_EQ(after_pop.dim_alpha(), 64.0f / 255.0f);

    // 0.5 of 255 is 127.5, which becomes 128, so the value read back is slightly above the one
    // set.
    after_pop.set_dim_alpha(0.5f);
    EXPECT_FLOAT_EQ(after_pop.dim_alpha(), 128.0f / 255.0f) << "rounded to a whole alpha";
}

TEST_F(ScreenFixture, APushedScreenIsFrontMostWithItsOverlayBehind)
{
    BasicScreen menu(system, "root/menu");
    BasicScreen dialog(system, "root/dialog");
    system.push_screen(&menu);
    system.calculate();
    std::vector<Zest::Widget*> children = root_children();
    // A pushed screen brings two widgets, its overlay and then its control. Later children lie in
    // front, so the control comes last.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1], widget_of(menu.control()));
    EXPECT_FALSE(children[0]->mVisible) << "a normal push never shows the overlay";

    system.push_modal_screen(&dialog);
    system.calculate();
    children = root_children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[3], widget_of(dialog.control()));
    EXPECT_TRUE(children[2]->mVisible) << "the modal screen's overlay";
    // Half of what the 200 by 100 dialog leaves free on the 800 by 600 screen: (800 - 200) / 2 =
    // 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(dialog.control().position(), math::Point2<int>(300, 250)) << "centred";
    EXPECT_TRUE(menu.is_active()) << "under a modal screen";

    system.pop_screen();
    system.calculate();
    // The pop takes the dialog's overlay away together with its control.
    EXPECT_EQ(root_children().size(), 2u);
    EXPECT_EQ(system.modal_count(), 0);
}

TEST_F(ScreenFixture, AShowEffectHidesTheScreenUntilItEnds)
{
    Log log;
    LoggingScreen screen(system, "root/menu", log);
    StepEffect effect(screen, log, 2);
    screen.use_show_effect(&effect);

    system.push_screen(&screen);
    system.calculate();
    // The step that pushes the screen also starts the effect and updates it once, leaving one of
    // its two steps.
    EXPECT_EQ(log, (Log{"start, screen hidden", "update"}));
    EXPECT_TRUE(effect.is_running());
    EXPECT_FALSE(screen.control().is_visible());
    EXPECT_EQ(root_children().back(), widget_of(*effect.control())) << "in front of the screen";

    system.calculate();
    // The second update returns false, so the end, the finish callback and the showing of the
    // screen all follow in this same step.
    EXPECT_EQ(log, (Log{"start, screen hidden", "update", "update", "end", "show finished"}));
    EXPECT_FALSE(effect.is_running());
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_EQ(root_children().back(), widget_of(screen.control()));
}

TEST_F(ScreenFixture, AnEffectWithoutOverridesEndsInThePushingStep)
{
    Log log;
    LoggingScreen screen(system, "root/menu", log);
    PushScreenEffect effect(screen);
    screen.use_show_effect(&effect);
    system.push_screen(&screen);
    system.calculate();
    // The plain effect logs nothing itself, so the screen's finish callback is the only entry, and
    // one calculate is enough to reach it.
    EXPECT_EQ(log, (Log{"show finished"}));
    EXPECT_TRUE(screen.control().is_visible());
}

TEST_F(ScreenFixture, ADeactivatedScreenIsShownAtOnceWithoutFinishing)
{
    Log log;
    LoggingScreen screen(system, "root/menu", log);
    BasicScreen cover(system, "root/plain");
    StepEffect effect(screen, log, 5);
    screen.use_show_effect(&effect);
    system.push_screen(&screen);
    system.calculate();
    system.push_screen(&cover);
    system.calculate();
    // The effect had four steps left. Covering the screen ends it without another update, and
    // "show finished" is missing because the effect did not run to its end.
    EXPECT_EQ(log, (Log{"start, screen hidden", "update", "end"}));
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_FALSE(effect.is_running());
}

TEST_F(ScreenFixture, AFinishedHideEffectClosesTheScreenAtTheNextStep)
{
    Log log;
    BasicScreen below(system, "root/plain");
    LoggingScreen screen(system, "root/menu", log);
    StepEffect effect(screen, log, 1);
    screen.use_hide_effect(&effect);
    system.push_screen(&below);
    system.push_screen(&screen);
    // One step carries out both queued pushes. The screen has no show effect and logs nothing
    // here, so the log below begins with the hide effect.
    system.calculate();

    screen.start_hide_effect();
    system.calculate();
    // The screen is already hidden when its hide effect starts. With a single step, the effect
    // ends at its first update.
    EXPECT_EQ(log, (Log{"start, screen hidden", "update", "end", "hide finished"}));
    EXPECT_FALSE(screen.control().is_visible());
    EXPECT_EQ(system.top_screen(), &screen) << "the pop waits for the next step";
    system.calculate();
    EXPECT_EQ(system.top_screen(), &below);
    EXPECT_EQ(log.back(), "removed");
}

TEST_F(ScreenFixture, AnEffectThatOutlivesItsScreenForgetsIt)
{
    Log log;
    // Held by pointer so that the screen can be destroyed before the effect that refers to it.
    auto screen = std::make_unique<LoggingScreen>(system, "root/menu", log);
    StepEffect effect(*screen, log, 5);
    screen->use_show_effect(&effect);
    system.push_screen(screen.get());
    system.calculate();
    ASSERT_TRUE(effect.is_running());

    // Destroying the screen ends the running effect, clears its links and takes the widgets out of
    // the root at once, while the stack entry goes only with the next calculate.
    screen.reset();
    EXPECT_EQ(effect.screen(), nullptr);
    EXPECT_EQ(effect.control(), nullptr);
    EXPECT_FALSE(effect.is_running());
    EXPECT_EQ(log.back(), "end") << "ended with its screen";
    EXPECT_TRUE(root_children().empty());
    system.calculate(); // the queued pop of the destroyed top
    EXPECT_TRUE(system.is_empty());
}

TEST_F(ScreenFixture, AnEffectDestroyedWhileRunningLeavesItsScreenShown)
{
    Log log;
    LoggingScreen screen(system, "root/menu", log);
    auto effect = std::make_unique<StepEffect>(screen, log, 5);
    screen.use_show_effect(effect.get());
    system.push_screen(&screen);
    system.calculate();

    // The screen does not own the effect, so its pointer is cleared first; otherwise show_effect
    // would hand out a destroyed object.
    screen.use_show_effect(nullptr);
    effect.reset();
    EXPECT_TRUE(screen.control().is_visible());
    EXPECT_EQ(root_children().back(), widget_of(screen.control()));
    // One more step shows that the system no longer calls the destroyed effect, which still had
    // four steps to go.
    system.calculate();
    EXPECT_EQ(log, (Log{"start, screen hidden", "update"})) << "neither updated nor ended afterwards";
}

} // namespace
} // namespace tavok::lumo::screen_test
