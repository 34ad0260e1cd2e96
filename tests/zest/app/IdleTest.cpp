#include "AppTestSupport.h"

#include <optional>

namespace
{

using namespace platform::msg;
using platform::ScreenSaverSettings;

// A widget that counts its updates and drawings.
class IdleProbeWidget : public Zest::Widget
{
public:
    IdleProbeWidget() { mWidth = mHeight = 50; }
    void Update() override
    {
        Widget::Update();
        ++updates;
    }
    void Draw(Zest::Graphics*) override { ++draws; }

    int updates = 0;
    int draws = 0;
};

// A windowed application run through its main loop on the fake clock, the desktop's messages
// (its timer among them) posted as they would come.
class IdleLoopFixture : public app_test::StartedAppFixture
{
protected:
    IdleLoopFixture() : StartedAppFixture("idle") { app.widgetManager->AddWidget(&widget); }
    ~IdleLoopFixture() override { app.widgetManager->RemoveWidget(&widget); }

    // `ms` milliseconds of the clock, in steps of 2 ms.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 2)
        {
            clock.advance_ms(2);
            if (clock.milliseconds() % 10 < 2)
                Post(WM_TIMER, 100);
            for (int step = 0; step < 4; ++step)
            {
                bool updated = false;
                app.MainLoopStep(&updated);
            }
        }
    }

    // The loop asks once a second, at the end of a frame: a check falls within this time.
    static constexpr int kCheckMs = 1020;
    // The desktop's setting is read again after ten seconds, at a check.
    static constexpr int kReadMs = 10000 + kCheckMs;

    // Runs until the application goes idle or leaves it; false when it did not within `ms`.
    bool RunUntilIdleIs(bool idle, int ms)
    {
        for (int t = 0; t < ms && app.idle != idle; t += 2)
            Run(2);
        return app.idle == idle;
    }
    // Runs until a check reads the desktop's setting.
    bool RunUntilTheSettingIsRead()
    {
        const int reads = saver().settings_reads;
        for (int t = 0; t < kReadMs && saver().settings_reads == reads; t += 2)
            Run(2);
        return saver().settings_reads != reads;
    }

    struct Counts
    {
        int updates, draws, presents, widgetUpdates;
        bool operator==(const Counts&) const = default;
    };
    Counts Now() const { return {app.frame.updateCount, widget.draws, app.frame.drawCount, widget.updates}; }

    platform::FakeScreenSaver& saver() { return app.Saver(); }

    IdleProbeWidget widget;
};

// The same, its loading done and taken over.
class IdleTest : public IdleLoopFixture
{
protected:
    IdleTest()
    {
        app.StartLoadingThread();
        app.WaitForLoadingThread();
        Run(100);
        EXPECT_TRUE(app.loadingHandled);
    }
};

TEST_F(IdleTest, IdleStopsUpdatesDrawingAndPresentingUntilTheDesktopSeesInput)
{
    saver().desktop = ScreenSaverSettings{60, true};
    saver().idle = 0;
    ASSERT_TRUE(RunUntilTheSettingIsRead());
    Run(3000);
    EXPECT_FALSE(app.idle);
    ASSERT_FALSE(saver().permissions.empty());
    EXPECT_TRUE(saver().permissions.back()) << "windowed and loaded: the screen saver may start";

    saver().idle = 58001; // the timeout less two seconds, and a millisecond
    ASSERT_TRUE(RunUntilIdleIs(true, kCheckMs));
    const Counts idleAt = Now();
    Run(5000);
    EXPECT_EQ(Now(), idleAt) << "nothing updates, draws or presents while idle";
    widget.MarkDirty();
    Post(WM_PAINT);
    Run(100);
    EXPECT_EQ(Now(), idleAt) << "not even a dirty widget or a paint request";

    // The desktop's input ends it, but not while the screen saver is showing.
    saver().showing = true;
    saver().idle = 0;
    Run(3000);
    EXPECT_TRUE(app.idle);
    EXPECT_EQ(Now(), idleAt);

    saver().showing = false;
    widget.mDirty = false;
    app.widgetManager->mDirty = false;
    ASSERT_TRUE(RunUntilIdleIs(false, kCheckMs));
    EXPECT_GT(widget.draws, idleAt.draws) << "everything is drawn again";
    Run(100);
    EXPECT_GT(app.frame.drawCount, idleAt.presents);
    EXPECT_GT(widget.updates, idleAt.widgetUpdates);
}

TEST_F(IdleTest, WithoutTheDesktopsIdleTimeTheGamesOwnInputCounts)
{
    saver().desktop = ScreenSaverSettings{60, true};
    Run(30000);
    Post(WM_KEYDOWN, 'A');
    Run(57000);
    EXPECT_FALSE(app.idle) << "57 seconds after a key";
    ASSERT_TRUE(RunUntilIdleIs(true, 2 * kCheckMs)) << "58 seconds after it";

    Post(WM_MOUSEMOVE, 0, make_lparam(10, 10));
    Run(990);
    EXPECT_TRUE(app.idle) << "the next check comes a second after the last";
    ASSERT_TRUE(RunUntilIdleIs(false, kCheckMs - 990)) << "a mouse move ends it at the next check";
    Run(50000);
    EXPECT_FALSE(app.idle);
}

TEST_F(IdleTest, TheTimeoutIsTheDesktopsLessTwoSecondsReadEveryTenSeconds)
{
    struct Case
    {
        int timeoutSeconds;
        uint32_t idleMs;
        bool idle;
    };
    const Case cases[] = {
        {60, 58000, false}, {60, 58001, true}, {1, 999, false}, {1, 1001, true}, {2, 1001, true},
    };
    for (const Case& c : cases)
    {
        saver().desktop = ScreenSaverSettings{c.timeoutSeconds, true};
        saver().idle = c.idleMs;
        ASSERT_TRUE(RunUntilTheSettingIsRead());
        EXPECT_EQ(app.idle, c.idle) << c.timeoutSeconds << " s, quiet " << c.idleMs << " ms";
        saver().idle = 0;
        ASSERT_TRUE(RunUntilIdleIs(false, kCheckMs));
    }

    // A changed setting counts from its next read on; the idle time is asked at every check.
    saver().desktop = ScreenSaverSettings{600, true};
    ASSERT_TRUE(RunUntilTheSettingIsRead());
    saver().idle = 100000;
    saver().desktop = ScreenSaverSettings{60, true};
    const int reads = saver().settings_reads;
    for (int t = 0; t < kReadMs && saver().settings_reads == reads; t += 2)
    {
        Run(2);
        ASSERT_EQ(app.idle, saver().settings_reads != reads) << "the old timeout of 600 seconds holds";
    }
    EXPECT_TRUE(app.idle) << "the new timeout counts at the check that read it";
}

TEST_F(IdleTest, NoScreenSaverNoIdle)
{
    const std::optional<ScreenSaverSettings> desktops[] = {
        std::nullopt,                   // the desktop cannot tell (headless)
        ScreenSaverSettings{60, false}, // switched off
        ScreenSaverSettings{0, false},
    };
    for (const auto& desktop : desktops)
    {
        saver().desktop = desktop;
        saver().idle = 1000000;
        const Counts before = Now();
        Run(12000);
        EXPECT_FALSE(app.idle);
        EXPECT_GE(app.frame.updateCount, before.updates + 1100);
    }
}

TEST_F(IdleTest, FullScreenHoldsTheScreenSaverOffAndNeverIdles)
{
    saver().desktop = ScreenSaverSettings{60, true};
    saver().idle = 100000;
    ASSERT_TRUE(RunUntilTheSettingIsRead());
    EXPECT_TRUE(app.idle);
    const std::vector<bool> before = saver().permissions;
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before.back());

    // Alt+Enter as the first key back: full screen ends the idle spell.
    Post(WM_SYSKEYDOWN, VK_RETURN);
    ASSERT_TRUE(RunUntilIdleIs(false, kCheckMs));
    EXPECT_FALSE(app.windowIsWindowed);
    EXPECT_EQ(saver().permissions.size(), before.size() + 1);
    EXPECT_FALSE(saver().permissions.back()) << "held off in full screen";
    const int updates = app.frame.updateCount;
    Run(12000);
    EXPECT_FALSE(app.idle);
    EXPECT_GE(app.frame.updateCount, updates + 1100);

    Post(WM_SYSKEYDOWN, VK_RETURN);
    ASSERT_TRUE(RunUntilIdleIs(true, kCheckMs)) << "windowed again";
    EXPECT_EQ(saver().permissions.size(), before.size() + 2);
    EXPECT_TRUE(saver().permissions.back());
}

// The loop as the game runs it: a step, and a rest when the step did not update. Nothing comes to
// end a rest early, so each one runs out on the clock.
TEST_F(IdleTest, AnIdleLoopRestsBetweenItsChecks)
{
    saver().desktop = ScreenSaverSettings{60, true};
    saver().idle = 100000;
    ASSERT_TRUE(RunUntilTheSettingIsRead());
    ASSERT_TRUE(app.idle);
    const std::vector<uint32_t>& waits = app.FakeWindows().waits;
    int steps = 0;
    // Steps for `ms` of the clock, or until the application is no longer idle.
    const auto loop = [&](uint32_t ms)
    {
        const uint32_t start = clock.milliseconds();
        while (clock.milliseconds() - start < ms && app.idle)
        {
            bool updated = false;
            app.MainLoopStep(&updated);
            ++steps;
            const size_t before = waits.size();
            if (!updated)
                app.RestUntilDue();
            clock.advance_ms(waits.size() > before ? waits.back() : 1);
        }
    };
    loop(5000);
    EXPECT_TRUE(app.idle);
    EXPECT_LT(steps, 1000) << "not a step every millisecond";

    saver().idle = 0;
    loop(kCheckMs);
    EXPECT_FALSE(app.idle) << "the rests end in time for the next check";
}

// While the loading runs, the loop asks for an update at every step that finds one due; an idle
// spell begun then would hold the backlog, so that the loop never redraws to check it again.
TEST_F(IdleLoopFixture, AGameStillLoadingNeitherIdlesNorLetsTheScreenSaverStart)
{
    saver().desktop = ScreenSaverSettings{60, true};
    saver().idle = 100000;
    Run(15000);
    EXPECT_FALSE(app.loadingHandled);
    EXPECT_FALSE(app.idle);
    EXPECT_EQ(saver().permissions, (std::vector<bool>{false}));
    const Counts before = Now();
    Run(1000);
    EXPECT_GT(app.frame.updateCount, before.updates + 50) << "the loading screen goes on";
    EXPECT_GT(app.frame.drawCount, before.presents);
}

} // namespace
