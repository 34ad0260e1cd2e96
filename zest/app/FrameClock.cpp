#include "zest/app/FrameClock.h"

#include "platform/system/Clock.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cmath>

namespace Zest
{

namespace
{

uint32_t NowMs()
{
    return platform::clock().milliseconds();
}

// The backlog never grows beyond this: a long stall is not caught up.
constexpr double kMaxBacklogMs = 200.0;
constexpr int32_t kCatchUpSuppressMs = 1000;
// Three one-second checks in a row that took this long or less switch refresh pacing off.
constexpr uint32_t kFastCheckMs = 800;
constexpr int32_t kFastChecksToBreak = 3;
// Without a change on screen, one frame is presented every second all the same.
constexpr uint32_t kForcedPresentMs = 1000;
// A screen that drew nothing for this long is still, and the loop rests long between updates.
// Longer than a caret's blink, so that what changes now and then keeps its rhythm.
constexpr uint32_t kStillAfterMs = 1000;

} // namespace

FrameClock::FrameClock()
{
    lastPresentTime = NowMs();
    lastDrawnTime = lastPresentTime;
    nextDrawTime = lastPresentTime;
}

void FrameClock::Reset(bool suppressCatchUp)
{
    lastTimingTick = NowMs();
    pendingMs = 0;
    if (suppressCatchUp)
        catchUpSuppressMs = kCatchUpSuppressMs;
}

void FrameClock::Accumulate()
{
    const uint32_t now = NowMs();
    if (lastTimingTick != 0)
    {
        const uint32_t elapsed = now - lastTimingTick;
        pendingMs = std::min(pendingMs + elapsed, kMaxBacklogMs);
        if (catchUpSuppressMs > 0)
            catchUpSuppressMs =
                static_cast<int32_t>(std::max<int64_t>(int64_t{catchUpSuppressMs} - elapsed, 0));
    }
    lastTimingTick = now;
}

bool FrameClock::Paced(const FrameConditions& c) const
{
    return !c.playing && vsyncUpdates && !lastRedrawSkipped && !vsyncBroken && c.refreshPacingPossible;
}

double FrameClock::StepMs() const
{
    return vsyncUpdates ? 1000.0 / refreshRate / updateMultiplier : frameTimeMs / updateMultiplier;
}

float FrameClock::Fraction() const
{
    return vsyncUpdates ? static_cast<float>(1000.0 / (frameTimeMs * refreshRate)) : 1.0f;
}

void FrameClock::CheckRefreshPacing(uint32_t now, bool playing)
{
    if (playing || updateMultiplier != 1.0)
        return;
    if (++vsyncUpdateCounter < (frameTimeMs + 999) / frameTimeMs)
        return;
    if (now - vsyncLastCheck <= kFastCheckMs)
    {
        if (++vsyncLateCount >= kFastChecksToBreak)
            vsyncBroken = true;
    }
    else
        vsyncLateCount = 0;
    vsyncLastCheck = now;
    vsyncUpdateCounter = 0;
}

void FrameClock::SmoothCarry(FrameDriver& driver, float fraction)
{
    smoothCarry += fraction - 1;
    driver.ProcessSafeDeletes();
    while (smoothCarry >= 1)
    {
        driver.ProcessDemo();
        ++updatesSinceDraw;
        if (!driver.TryUpdate())
            break;
        driver.ProcessSafeDeletes();
        smoothCarry -= 1;
    }
    driver.SmoothUpdateStep(fraction);
    driver.ProcessSafeDeletes();
}

void FrameClock::RunBurst(FrameDriver& driver, bool paced)
{
    phase = LoopPhase::FrameDone;
    SmoothCarry(driver, Fraction());
    const double stepMs = StepMs();
    if (paced)
        pendingMs = std::max(pendingMs - stepMs - static_cast<double>(0.2f), 0.0);
    else
        pendingMs -= stepMs;
    if (catchUpSuppressMs > 0)
        pendingMs = 0;
}

bool FrameClock::SeekDemo(FrameDriver& driver)
{
    if (demoSeek.Active(updateCount) && !demoSeek.muted && !demoSeek.stepOne)
    {
        demoSeek.muted = true;
        driver.DemoSeekSound(true);
    }
    const uint32_t now = platform::clock().tick_count();
    if (!seekStarted_)
    {
        seekStarted_ = true;
        lastSeekRedraw_ = now;
    }
    while (demoSeek.Active(updateCount))
    {
        // The due commands first: they are what lets the next update run.
        driver.ProcessDemo();
        Reset(false);
        const int32_t before = updateCount;
        if (driver.TryUpdate())
            SmoothCarry(driver, Fraction());
        if (updateCount == before)
            return true;
        const uint32_t tick = platform::clock().tick_count();
        if (tick - lastSeekRedraw_ >= kForcedPresentMs || demoSeek.stepOne)
        {
            demoSeek.stepOne = false;
            lastSeekRedraw_ = tick;
            driver.Redraw();
            return true;
        }
    }
    if (demoSeek.muted)
    {
        demoSeek.muted = false;
        driver.DemoSeekSound(false);
    }
    return false;
}

bool FrameClock::Step(FrameDriver& driver, bool allowSleep)
{
    const FrameConditions c = driver.Conditions();
    // A seek that ended on its redraw still has the sound to give back.
    if (c.playing && (demoSeek.Active(updateCount) || demoSeek.muted) && SeekDemo(driver))
        return true;
    if (demoPaused || updateMultiplier <= 0)
    {
        // The frame ends here, so the loop goes back to the messages: the key that resumes
        // must get through.
        phase = LoopPhase::FrameDone;
        driver.ProcessSafeDeletes();
        return true;
    }
    const bool paced = Paced(c);
    const double stepMs = StepMs();
    const uint32_t t0 = NowMs();
    uint32_t slept = 0;
    if (!paced)
        Accumulate();
    bool work = false;
    if (phase == LoopPhase::AwaitUpdate)
    {
        ++updatesSinceDraw;
        const bool considered =
            c.demo ? updatesSinceDraw <= 1
                   : updatesSinceDraw < static_cast<int32_t>(std::ceil(updateMultiplier * 10)) ||
                         !c.loadingHandled;
        const bool due =
            paced ? (!updatedSinceDraw || std::trunc(stepMs * 0.75) <= pendingMs) : stepMs <= pendingMs;
        if (considered && due)
        {
            CheckRefreshPacing(t0, c.playing);
            const bool updated = driver.TryUpdate();
            if (updated)
                phase = LoopPhase::UpdateBurst;
            // A demo update that waits for its commands ends the frame, so that the next pass
            // of the loop carries them out instead of asking again forever.
            if (updated || !c.playing)
            {
                updatedSinceDraw = true;
                work = true;
            }
        }
    }
    else if (phase == LoopPhase::UpdateBurst)
    {
        RunBurst(driver, paced);
        work = true;
    }
    if (!work)
    {
        phase = LoopPhase::FrameDone;
        updatesSinceDraw = 0;
        if (updatedSinceDraw)
            driver.Redraw();
        else
        {
            const auto ms = static_cast<int32_t>(stepMs - pendingMs);
            if (ms > 0)
            {
                if (!allowSleep)
                    return false;
                ++sleepCount;
                driver.Sleep(static_cast<uint32_t>(ms));
                slept += static_cast<uint32_t>(ms);
            }
        }
    }
    if (driver.Conditions().loadingBoost)
    {
        const int64_t spent = static_cast<int64_t>(NowMs() - t0) - slept;
        const int64_t extra = std::min<int64_t>(spent * 2 - slept, 250);
        if (extra >= 0)
        {
            if (!allowSleep)
                return false;
            driver.Sleep(static_cast<uint32_t>(extra));
        }
    }
    driver.ProcessSafeDeletes();
    return true;
}

uint32_t FrameClock::RestMs(const FrameConditions& c) const
{
    // Only a finished frame with nothing new to draw may rest; paced frames wait on the display.
    if (phase != LoopPhase::FrameDone || updatedSinceDraw || Paced(c))
        return 0;
    if (demoPaused || updateMultiplier <= 0)
        return static_cast<uint32_t>(frameTimeMs);
    const uint32_t now = NowMs();
    const double sinceTick = lastTimingTick != 0 ? static_cast<double>(now - lastTimingTick) : 0.0;
    const double backlog = std::min(pendingMs + sinceTick, kMaxBacklogMs);
    const double step = StepMs();
    double due = step - backlog;
    // Held-back updates run first. A demo counts its frames and a loading thread waits to be
    // taken over: neither rests long; nor does a loop whose last redraw drew, so that what draws
    // at every update keeps its rate.
    if (due >= 1 && !c.demo && !c.loadingBoost && !lastRedrawDrew)
    {
        const double longest = kMaxBacklogMs - step;
        if (c.updatesUntilChange >= 0)
            due = std::clamp(c.updatesUntilChange * step, step, longest) - backlog;
        else if (now - lastDrawnTime >= kStillAfterMs)
            due = longest - backlog;
    }
    return due >= 1 ? static_cast<uint32_t>(due) : 0;
}

void FrameClock::FrameSkipped()
{
    updatedSinceDraw = false;
    lastRedrawSkipped = true;
}

bool FrameClock::MayPresent(bool wanted, uint32_t drawStart) const
{
    const bool present = wanted || NowMs() - lastPresentTime >= kForcedPresentMs;
    return present && static_cast<int32_t>(drawStart - nextDrawTime) >= 0;
}

void FrameClock::BeginPresent(uint32_t drawStart)
{
    lastRedrawSkipped = false;
    ++drawCount;
    totalDrawTime += static_cast<int32_t>(NowMs() - drawStart);
    lastPresentTime = NowMs();
}

void FrameClock::EndPresent(uint32_t drawStart, bool loading)
{
    Accumulate();
    lastPresentDuration = static_cast<int32_t>(NowMs() - lastPresentTime);
    if (loading)
    {
        // At least 50 ms between presents while loading, so the loading thread gets the time.
        const uint32_t spent = NowMs() - drawStart;
        const uint32_t next = nextDrawTime + std::max<uint32_t>(spent, 15) + 35;
        nextDrawTime = static_cast<int32_t>(next - drawStart) <= 0 ? drawStart : next;
    }
    else
        nextDrawTime = drawStart;
    updatedSinceDraw = false;
}

std::string FrameClock::StatsText(double seconds) const
{
    std::string text = FormatString("Seconds       = %g\r\n", seconds);
    text += FormatString("Sleep Count   = %d\r\n", sleepCount);
    text += FormatString("Update Count  = %d\r\n", updateCount);
    text += FormatString("Draw Count    = %d\r\n", drawCount.load());
    text += FormatString("Draw Time     = %d\r\n", totalDrawTime);
    text += FormatString("Screen Blt    = %d\r\n", lastPresentDuration);
    if (totalDrawTime + lastPresentDuration > 0)
        text +=
            FormatString("Avg FPS       = %d\r\n", drawCount * 1000 / (totalDrawTime + lastPresentDuration));
    return text;
}

} // namespace Zest
