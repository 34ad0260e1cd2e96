/*
 * Checks how the main loop turns elapsed time into updates and presented frames, on a clock the
 * tests move by hand. The fixture's Run advances that clock a millisecond at a time and hands over
 * to Steps, which calls MainLoopStep and records the running update count whenever a frame is
 * presented; MostUpdatesInOneFrame later reads that record. Some tests skip the loop and call
 * TimingStep or ProcessSafeDeletes directly, after setting the state by hand. The last two build
 * their own TestApp to check the statistics text and the loading progress.
 */
#include "AppTestSupport.h"

#include <cmath>

namespace
{

using app_test::AppFixture;
using app_test::TestApp;

// A widget that counts its updates and smooth updates and marks itself dirty on request.
class CountingWidget : public Zest::Widget
{
public:
    void Update() override
    {
        Widget::Update();
        ++updates;
        if (dirtyEachUpdate)
            MarkDirty();
    }
    void SmoothUpdate(float fraction) override { fractions.push_back(fraction); }

    int updates = 0;
    bool dirtyEachUpdate = false;
    std::vector<float> fractions;
};

class FrameTimingTest : public AppFixture
{
protected:
    FrameTimingTest() : app(app_test::FreshFolder("timing"))
    {
        widget.mWidth = widget.mHeight = 10;
        app.widgetManager->AddWidget(&widget);
        app.loadingHandled = true; // no loading thread: the per-frame cap applies
        app.frame.phase = Zest::LoopPhase::AwaitUpdate;
    }
    // The widget is declared after the app and so destroyed before it: it must leave the manager
    // here, while both still exist.
    ~FrameTimingTest() override { app.widgetManager->RemoveWidget(&widget); }

    // Runs the loop for `ms` milliseconds of the clock, several loop steps per millisecond,
    // noting the update count at every presented frame.
    void Run(int ms)
    {
        for (int t = 0; t < ms; ++t)
        {
            clock.advance_ms(1);
            Steps(8);
        }
    }

    // Loop steps without time passing: a whole catch-up burst runs.
    void Steps(int count)
    {
        for (int step = 0; step < count; ++step)
        {
            // A present shows only as a change of drawCount across the step. What is stored is the
            // total so far, not the updates of that frame.
            const int draws = app.frame.drawCount;
            bool updated = false;
            app.MainLoopStep(&updated);
            if (app.frame.drawCount != draws)
                updatesAtDraw.push_back(app.frame.updateCount);
        }
    }

    // `last` is the update count before the first recorded frame and then follows the record: from
    // 120, the totals 130, 140, 145 give 10, 10, 5, so 10. Updates not yet presented are left out,
    // and an empty record gives 0.
    int MostUpdatesInOneFrame(int last) const
    {
        int most = 0;
        for (int count : updatesAtDraw)
        {
            most = std::max(most, count - last);
            last = count;
        }
        return most;
    }

    TestApp app;
    CountingWidget widget;
    std::vector<int> updatesAtDraw;
};

TEST_F(FrameTimingTest, FixedStepsFollowTheUpdateMultiplier)
{
    struct Case
    {
        double multiplier;
        int updatesPerSecond;
    };
    // An update stands for 10 ms of game time, so a second brings 100 times the multiplier.
    const Case cases[] = {{1.0, 100}, {2.0, 200}, {0.5, 50}, {0.0, 0}};
    for (const Case& c : cases)
    {
        app.frame.updateMultiplier = c.multiplier;
        Run(20); // settle
        const int before = app.frame.updateCount;
        Run(1000);
        EXPECT_NEAR(app.frame.updateCount - before, c.updatesPerSecond, 1) << "multiplier " << c.multiplier;
        EXPECT_EQ(widget.updates, app.frame.updateCount) << "every update reaches the widget tree";
    }
}

TEST_F(FrameTimingTest, BacklogIsCappedAndCaughtUpTenUpdatesPerFrame)
{
    struct Case
    {
        const char* what;
        uint32_t stallMs;
        bool suppress;
        int catchUp; // updates due at once after the stall
    };
    // 50 ms owe five updates. Five seconds would owe 500, but the backlog is capped at 200 ms,
    // which leaves 20, caught up in at least two frames.
    const Case cases[] = {
        {"short stall", 50, false, 5},
        {"a dragged window: five seconds", 5000, false, 20},
        {"after ResetTiming(true) nothing is caught up", 500, true, 0},
    };
    widget.dirtyEachUpdate = true; // every frame presents, so frames can be counted
    for (const Case& c : cases)
    {
        Run(30);
        // The reset comes before the clock moves: it is the stall after it that must not count.
        if (c.suppress)
            app.ResetTiming(true);
        clock.advance_ms(c.stallMs);
        // Drops the frames of the run-up, so that the first difference is taken from `before`.
        updatesAtDraw.clear();
        const int before = app.frame.updateCount;
        // The clock stands still here, so these updates come from the backlog alone.
        Steps(500);
        EXPECT_NEAR(app.frame.updateCount - before, c.catchUp, 1) << c.what;
        EXPECT_LE(MostUpdatesInOneFrame(before), 10) << c.what;
    }
    app.frame.updateMultiplier = 2.0;
    Run(30);
    clock.advance_ms(5000);
    updatesAtDraw.clear();
    const int before = app.frame.updateCount;
    Steps(500);
    const int most = MostUpdatesInOneFrame(before);
    EXPECT_LE(most, 20) << "with multiplier 2, up to 20 updates per frame";
    EXPECT_GT(most, 10) << "the cap grows with the multiplier";
}

TEST_F(FrameTimingTest, SmoothUpdatesCarryTheRefreshFraction)
{
    app.frame.vsyncUpdates = true;
    app.frame.refreshRate = 60; // windowed without waiting for vsync: not paced
    Run(1000);
    ASSERT_FALSE(widget.fractions.empty());
    // One refresh measured in updates: 1000 / 60 is 16.67 ms, or 1.667 updates of 10 ms. Sixty
    // such steps make up the hundred updates expected below.
    const float fraction = static_cast<float>(1000.0 / (10 * 60));
    for (float f : widget.fractions)
        EXPECT_FLOAT_EQ(f, fraction);
    EXPECT_NEAR(static_cast<double>(widget.fractions.size()), 60, 2)
        << "one smooth step per step of 1000/60 ms";
    EXPECT_NEAR(app.frame.updateCount, 100, 3) << "the carry adds the missing updates";
}

TEST_F(FrameTimingTest, PresentsOnlyWhenSomethingWasDrawnOrOncePerSecond)
{
    Run(5);
    const int afterFirst = app.frame.drawCount; // the new widget is dirty once
    EXPECT_EQ(afterFirst, 1);
    Run(990);
    EXPECT_EQ(app.frame.drawCount, afterFirst) << "nothing dirty: nothing presented";
    // The clock now stands 1015 ms after the start, past a full second since the first present;
    // the 995 ms before were not enough.
    Run(20);
    EXPECT_EQ(app.frame.drawCount, afterFirst + 1) << "a second without a present forces one";

    widget.dirtyEachUpdate = true;
    const int before = app.frame.drawCount;
    Run(100);
    EXPECT_NEAR(app.frame.drawCount - before, 10, 1) << "one present per update burst";
    EXPECT_EQ(app.frame.sleepCount, 0) << "the loop never sleeps inside TimingStep";
}

TEST_F(FrameTimingTest, ZeroMultiplierStopsUpdatesAndRedrawsButRunsDeletions)
{
    struct Deleted : Zest::Widget
    {
        explicit Deleted(bool& flag) : flag_(flag) {}
        ~Deleted() override { flag_ = true; }
        bool& flag_;
    };
    app.frame.updateMultiplier = 0;
    bool deleted = false;
    app.SafeDeleteWidget(new Deleted(deleted));
    const int updates = app.frame.updateCount, draws = app.frame.drawCount;
    // At multiplier 1 this would make ten updates due.
    clock.advance_ms(100);
    EXPECT_TRUE(app.TimingStep(false));
    EXPECT_EQ(app.frame.updateCount, updates);
    EXPECT_EQ(app.frame.drawCount, draws);
    EXPECT_TRUE(deleted);
}

TEST_F(FrameTimingTest, DeferredDeletionWaitsForItsLoopDepth)
{
    struct Deleted : Zest::Widget
    {
        explicit Deleted(std::vector<int>& log, int id) : log_(log), id_(id) {}
        ~Deleted() override { log_.push_back(id_); }
        std::vector<int>& log_;
        int id_;
    };
    std::vector<int> deleted;
    app.loopDepth = 1;
    app.SafeDeleteWidget(new Deleted(deleted, 1));
    app.loopDepth = 2;
    app.SafeDeleteWidget(new Deleted(deleted, 2));
    // At depth 2 only the second widget goes. The first was released at depth 1, so it outlasts
    // the repeated pass too and goes once the depth is back at 1.
    app.ProcessSafeDeletes();
    EXPECT_EQ(deleted, (std::vector<int>{2})) << "released in a nested loop: gone at that depth";
    app.ProcessSafeDeletes();
    EXPECT_EQ(deleted, (std::vector<int>{2}));
    app.loopDepth = 1;
    app.ProcessSafeDeletes();
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
}

TEST_F(FrameTimingTest, RefreshPacingIsSwitchedOffAfterThreeFastSeconds)
{
    struct Case
    {
        int64_t usPerUpdate;
        bool broken;
    };
    // 100 updates make one check: 7 ms each is 700 ms (too fast), 8.01 ms each is 801 ms.
    const Case cases[] = {{7000, true}, {8010, false}};
    for (const Case& c : cases)
    {
        // Clears what the previous case left, its broken flag above all, and starts the first
        // check's time span at the present clock.
        app.frame.vsyncBroken = false;
        app.frame.vsyncLateCount = 0;
        app.frame.vsyncUpdateCounter = 0;
        app.frame.vsyncLastCheck = clock.milliseconds();
        // Three checks of 100 updates each, as one fast check is not enough to switch the pacing
        // off.
        for (int i = 0; i < 300; ++i)
        {
            clock.advance_us(c.usPerUpdate);
            // Puts the loop back before an update with plenty of time pending and none counted
            // towards the frame's cap, so that the clock's pace alone differs between the cases.
            app.frame.phase = Zest::LoopPhase::AwaitUpdate;
            app.frame.pendingMs = 100;
            app.frame.updatesSinceDraw = 0;
            app.TimingStep(false);
        }
        EXPECT_EQ(app.frame.vsyncBroken, c.broken) << c.usPerUpdate << " us per update";
    }
}

TEST(TimingStats, RunStatisticsText)
{
    platform::FakeClock clock(1000);
    // The clock is a local that the platform only points to: the inner block destroys the app
    // while it is still set, and it is unset before it goes out of scope.
    platform::set_clock(&clock);
    {
        TestApp app(app_test::FreshFolder("stats"));
        app.frame.sleepCount = 3;
        app.frame.updateCount = 250;
        app.frame.drawCount = 50;
        app.frame.totalDrawTime = 400;
        app.frame.lastPresentDuration = 100;
        // The rate counts drawing and presenting together: 50 frames in 400 + 100 ms make 100 a
        // second.
        EXPECT_EQ(app.TimingStatsText(2.5),
                  "Seconds       = 2.5\r\nSleep Count   = 3\r\nUpdate Count  = 250\r\n"
                  "Draw Count    = 50\r\nDraw Time     = 400\r\nScreen Blt    = 100\r\n"
                  "Avg FPS       = 100\r\n");
        // With both times zero there is nothing to divide by, so the line is left out.
        app.frame.totalDrawTime = 0;
        app.frame.lastPresentDuration = 0;
        EXPECT_EQ(app.TimingStatsText(0).find("Avg FPS"), std::string::npos) << "no rate without draw time";
    }
    platform::set_clock(nullptr);
}

TEST(LoadingProgress, FromTheCounters)
{
    TestApp app(app_test::FreshFolder("progress"));
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.loadingStarted = true;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0) << "no total yet";
    // 3 of 4 gives 0.75; 5 of 4 would be 1.25 and is held at 1.
    app.loadingTotal = 4;
    app.loadingDone = 3;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.75);
    app.loadingDone = 5;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
    // Loading already taken over reads as complete, even with loadingStarted cleared.
    app.loadingStarted = false;
    app.loadingHandled = true;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
}

} // namespace
