#pragma once

#include "zest/demo/DemoSeek.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Zest
{

// The phases of one pass of the main loop, in the order they run.
enum class LoopPhase : int32_t
{
    Messages,    // pump and replay window messages
    AwaitUpdate, // run one update when it is due
    UpdateBurst, // catch up the backlog, then the smooth step
    FrameDone,   // redraw, or wait for the next due update
};

// The application's state while a step runs.
struct FrameConditions
{
    bool playing = false;
    // The loading thread's completion was taken over: the per-frame update cap applies.
    bool loadingHandled = false;
    // Loading runs: the main thread yields time to it.
    bool loadingBoost = false;
    // Full screen or waiting for the vertical blank: refresh pacing may apply.
    bool refreshPacingPossible = false;
    // A demo is recorded or played: one update per drawn frame, so that whatever counts drawn
    // frames sees as many in the replay as in the recording.
    bool demo = false;
    // Updates until a widget that animates at a pace of its own changes next; -1 when none does.
    int32_t updatesUntilChange = -1;
};

// What a frame step asks of the application.
class FrameDriver
{
public:
    virtual ~FrameDriver() = default;
    // Read afresh where it matters: an update may take the loading over.
    virtual FrameConditions Conditions() const = 0;
    // One logic update; false when none may run (idle, or a demo waits).
    virtual bool TryUpdate() = 0;
    virtual void SmoothUpdateStep(float fraction) = 0;
    // Draws and presents the frame.
    virtual void Redraw() = 0;
    virtual void ProcessSafeDeletes() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Carries out the playing demo's commands that are due.
    virtual void ProcessDemo() {}
    // A demo fast-forward starts (mute) or ends (stop the sounds, unmute).
    virtual void DemoSeekSound(bool mute) { (void)mute; }
};

// Fixed-step timing of the main loop: the backlog of real time, the update and smooth steps
// with their caps, refresh pacing and its misbehaviour check, the present schedule and the
// run's statistics. Reads the platform clock in milliseconds.
class FrameClock
{
public:
    FrameClock();

    // Drops the backlog; with suppressCatchUp, none accumulates for a second either.
    void Reset(bool suppressCatchUp);
    // Adds the real time since the last call to the backlog (at most 200 ms).
    void Accumulate();
    // One step of the current phase. False only when it would have slept but may not.
    bool Step(FrameDriver& driver, bool allowSleep);

    // Milliseconds the loop may rest before the next update is due; 0 when work waits. Once
    // nothing was drawn for a while (a still screen: what animates marks itself dirty) the rest
    // lasts until the backlog is nearly full instead, and the updates it held back catch up in
    // one burst when it ends, so that the game's time loses nothing. After a redraw that drew
    // nothing, a change expected some updates ahead lets the loop rest until it is due.
    uint32_t RestMs(const FrameConditions& conditions) const;
    // What a redraw at `now` drew: a screen that draws is not still. A picture that showed only
    // an expected change lets the loop rest until the next one, as if nothing was drawn.
    void NoteRedraw(bool drew, uint32_t now, bool onlyExpected = false)
    {
        lastRedrawDrew = drew && !onlyExpected;
        if (drew)
            lastDrawnTime = now;
    }

    // A redraw that presented nothing.
    void FrameSkipped();
    // Whether a drawn (or forced) frame may be presented now: something changed or a second
    // passed, and not before the earliest next present.
    bool MayPresent(bool wanted, uint32_t drawStart) const;
    // Bookkeeping around the present: call before presenting and after it.
    void BeginPresent(uint32_t drawStart);
    void EndPresent(uint32_t drawStart, bool loading);

    // The statistics written when the run ends.
    std::string StatsText(double seconds) const;

    int32_t frameTimeMs = 10;
    double updateMultiplier = 1.0;
    double pendingMs = 0;
    uint32_t lastTimingTick = 0;
    int32_t catchUpSuppressMs = 0;
    LoopPhase phase = LoopPhase::Messages;
    int32_t updatesSinceDraw = 0;
    bool updatedSinceDraw = true;
    bool lastRedrawSkipped = false;
    double smoothCarry = 0;
    bool demoPaused = false;
    DemoSeek demoSeek;

    // Refresh pacing.
    bool vsyncUpdates = false;
    int32_t refreshRate = 100;
    bool vsyncBroken = false;
    int32_t vsyncLateCount = 0;
    uint32_t vsyncLastCheck = 0;
    int32_t vsyncUpdateCounter = 0;

    // Presents.
    uint32_t lastPresentTime = 0;
    uint32_t lastDrawnTime = 0;
    bool lastRedrawDrew = true;
    std::atomic<uint32_t> nextDrawTime{0};

    // Totals of the run.
    int32_t updateCount = 0;
    std::atomic<int32_t> drawCount{0};
    int32_t sleepCount = 0;
    int32_t totalDrawTime = 0;
    int32_t lastPresentDuration = 0;

private:
    bool Paced(const FrameConditions& conditions) const;
    double StepMs() const;
    float Fraction() const;
    void CheckRefreshPacing(uint32_t now, bool playing);
    void RunBurst(FrameDriver& driver, bool paced);
    // Runs a playing demo's fast-forward; true when the step ends there.
    bool SeekDemo(FrameDriver& driver);
    // Catch-up updates of refresh pacing after one update.
    void SmoothCarry(FrameDriver& driver, float fraction);

    bool seekStarted_ = false;
    uint32_t lastSeekRedraw_ = 0;
};

} // namespace Zest
