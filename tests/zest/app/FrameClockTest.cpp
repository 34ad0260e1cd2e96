#include "zest/app/FrameClock.h"

#include "AppTestSupport.h"

#include <algorithm>

namespace
{

using app_test::AppFixture;
using app_test::TestApp;
using Zest::FrameClock;
using Zest::FrameConditions;
using Zest::LoopPhase;

TEST(FrameClockRest, OnlyAFinishedFrameRestsAndOnlyUntilTheNextUpdate)
{
    platform::FakeClock clock(1000);
    platform::set_clock(&clock);
    struct Case
    {
        const char* what;
        LoopPhase phase;
        double pendingMs;
        uint32_t msSinceTick;
        bool updatedSinceDraw;
        bool paced;
        uint32_t rest;
    };
    const Case cases[] = {
        {"frame done, 3 of 10 ms pending, 2 more passed", LoopPhase::FrameDone, 3, 2, false, false, 5},
        {"an update is due already", LoopPhase::FrameDone, 9, 4, false, false, 0},
        {"less than a millisecond left", LoopPhase::FrameDone, 9.5, 0, false, false, 0},
        {"messages still to pump", LoopPhase::Messages, 0, 0, false, false, 0},
        {"waiting for an update", LoopPhase::AwaitUpdate, 0, 0, false, false, 0},
        {"burst under way", LoopPhase::UpdateBurst, 0, 0, false, false, 0},
        {"an update not yet drawn", LoopPhase::FrameDone, 0, 0, true, false, 0},
        {"paced by the display", LoopPhase::FrameDone, 0, 0, false, true, 0},
    };
    for (const Case& c : cases)
    {
        FrameClock frame;
        frame.phase = c.phase;
        frame.pendingMs = c.pendingMs;
        frame.lastTimingTick = clock.milliseconds();
        frame.updatedSinceDraw = c.updatedSinceDraw;
        frame.vsyncUpdates = c.paced;
        frame.refreshRate = 100;
        clock.advance_ms(c.msSinceTick);
        FrameConditions conditions;
        conditions.refreshPacingPossible = c.paced;
        EXPECT_EQ(frame.RestMs(conditions), c.rest) << c.what;
    }
    FrameClock paused;
    paused.phase = LoopPhase::FrameDone;
    paused.updatedSinceDraw = false;
    paused.updateMultiplier = 0;
    EXPECT_EQ(paused.RestMs(FrameConditions{}), 10u) << "stopped time rests a frame at a time";
    platform::set_clock(nullptr);
}

// A widget that marks itself dirty at every update when asked to: something that animates.
class AnimatedWidget : public Zest::Widget
{
public:
    void Update() override
    {
        Widget::Update();
        if (animates && partOnly)
            MarkRectDirty(Zest::Rect(0, 0, 2, 2));
        else if (animates || (pace > 0 && mUpdateCnt % pace == 0))
        {
            MarkDirty();
            if (pace > 0)
                mWidgetManager->ExpectChangeAfter(pace);
        }
        else if (pace > 0)
            mWidgetManager->ExpectChangeAfter(pace - mUpdateCnt % pace);
    }
    bool animates = false;
    // Animates by marking only a part of itself.
    bool partOnly = false;
    // Changes at every pace-th update and says when the next comes, with the picture, as a slow
    // animation does; 0 never.
    int pace = 0;
};

// The loop as the game runs it: a step, and a rest whenever a step brought no update. Time passes
// only while resting, plus a millisecond for a pass that found nothing to do and could not rest.
class IdleLoopTest : public AppFixture
{
protected:
    IdleLoopTest() : app(app_test::FreshFolder("idle"))
    {
        widget.mWidth = widget.mHeight = 10;
        app.widgetManager->AddWidget(&widget);
        app.loadingHandled = true;
        app.frame.phase = LoopPhase::AwaitUpdate;
    }
    ~IdleLoopTest() override { app.widgetManager->RemoveWidget(&widget); }

    void RunFor(uint32_t ms)
    {
        const uint32_t end = clock.milliseconds() + ms;
        while (static_cast<int32_t>(clock.milliseconds() - end) < 0)
        {
            bool updated = false;
            app.MainLoopStep(&updated);
            if (updated)
                continue;
            const size_t waits = app.FakeWindows().waits.size();
            app.RestUntilDue();
            if (app.FakeWindows().waits.size() > waits)
            {
                ++rests;
                longestRest = std::max(longestRest, app.FakeWindows().waits.back());
                clock.advance_ms(app.FakeWindows().waits.back());
            }
            else if (app.frame.phase == LoopPhase::FrameDone)
                clock.advance_ms(1);
        }
    }

    TestApp app;
    AnimatedWidget widget;
    int rests = 0;
    uint32_t longestRest = 0;
};

TEST_F(IdleLoopTest, AStillScreenRestsLongAndCatchesItsUpdatesUpWhileAnAnimatedOneKeepsTheRate)
{
    struct Case
    {
        const char* what;
        bool animates;
        int mostRests;
        uint32_t longestRest;
    };
    const Case cases[] = {
        // Each rest fills the backlog to just below its cap, which loses no time.
        {"still: nothing drawn for a second", false, 6, 190},
        {"animated: drawn at every update", true, 200, 10},
    };
    for (const Case& c : cases)
    {
        widget.animates = c.animates;
        RunFor(1500); // settle; a still screen is still after a second without drawing
        const int updates = app.frame.updateCount;
        rests = 0;
        longestRest = 0;
        RunFor(2000);
        // A rest's held-back updates run when it ends: at most one rest's worth is missing.
        EXPECT_NEAR(app.frame.updateCount - updates, 200, 20) << c.what << ": the steps keep their timing";
        EXPECT_LE(rests, 2 * c.mostRests) << c.what << ": wake-ups in two seconds";
        EXPECT_GE(rests, 2 * 4) << c.what << ": the loop does rest";
        EXPECT_LE(longestRest, c.longestRest) << c.what;
        EXPECT_GE(longestRest, c.longestRest - 10) << c.what;
    }
}

TEST_F(IdleLoopTest, AnAnimationAtItsOwnPaceLetsTheLoopRestUntilItsNextPicture)
{
    widget.pace = 10;
    RunFor(500);
    rests = 0;
    longestRest = 0;
    const int updates = app.frame.updateCount;
    const int drawn = app.frame.drawCount;
    RunFor(2000);
    EXPECT_NEAR(app.frame.updateCount - updates, 200, 20) << "the steps keep their timing";
    EXPECT_NEAR(app.frame.drawCount - drawn, 20, 2) << "a picture every tenth update";
    // One wake a picture: after drawing it the rest lasts until the next.
    EXPECT_LE(rests, 20 + 2);
    EXPECT_GE(longestRest, 90u);
    EXPECT_LE(longestRest, 100u);

    // Something else moves at every update, whole or in a part: the rate comes back.
    for (const bool partOnly : {false, true})
    {
        AnimatedWidget other;
        other.mWidth = other.mHeight = 10;
        other.animates = true;
        other.partOnly = partOnly;
        app.widgetManager->AddWidget(&other);
        RunFor(300);
        longestRest = 0;
        RunFor(200);
        app.widgetManager->RemoveWidget(&other);
        EXPECT_LE(longestRest, 10u) << (partOnly ? "a part" : "whole");
    }
}

TEST_F(IdleLoopTest, AScreenThatDrawsAgainEndsTheLongRest)
{
    RunFor(1500);
    ASSERT_GT(app.FakeWindows().waits.back(), 100u) << "still";
    widget.animates = true;
    RunFor(300); // the rest under way ends, its updates catch up and draw
    longestRest = 0;
    RunFor(200);
    EXPECT_LE(longestRest, 10u) << "back to resting until the next update only";
}

} // namespace

namespace
{

// A demo must see as many drawn frames in its replay as in its recording: it runs one update per
// drawn frame where the loop otherwise catches up several updates before a draw.
TEST(FrameClockDemo, ADemoRunsOneUpdatePerDrawnFrame)
{
    platform::FakeClock clock(1000);
    platform::set_clock(&clock);
    struct Driver : Zest::FrameDriver
    {
        FrameConditions conditions;
        std::string log;
        FrameConditions Conditions() const override { return conditions; }
        bool TryUpdate() override
        {
            log += 'u';
            return true;
        }
        void SmoothUpdateStep(float) override {}
        void Redraw() override { log += 'd'; }
        void ProcessSafeDeletes() override {}
        void Sleep(uint32_t) override {}
    };
    for (const bool demo : {false, true})
    {
        FrameClock frame;
        Driver driver;
        driver.conditions.loadingHandled = true;
        driver.conditions.demo = demo;
        frame.Reset(false);
        clock.advance_ms(50);
        for (int i = 0; i < 16; ++i)
        {
            // What the main loop does between steps: the messages, then the next update.
            if (frame.phase == LoopPhase::FrameDone || frame.phase == LoopPhase::Messages)
                frame.phase = LoopPhase::AwaitUpdate;
            frame.Step(driver, true);
        }
        EXPECT_EQ(driver.log.find("uu") == std::string::npos, demo) << driver.log;
        EXPECT_NE(driver.log.find("ud"), std::string::npos) << driver.log;
    }
    platform::set_clock(nullptr);
}

} // namespace
