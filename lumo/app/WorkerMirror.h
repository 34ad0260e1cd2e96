#pragma once

#include <functional>

namespace Zest
{
class ZestAppBase;
} // namespace Zest

namespace tavok::lumo
{

// What a screen sees of its worker thread in one step.
struct WorkerState
{
    float progress = 0;
    bool ended = false;
    bool failed = false;
};

// A screen's view of its worker thread, kept in step by a demo as the framework's loading thread
// is: a recording stores what the screen saw at each step, a replay hands the stored view back
// and, once that says the work ended, waits for the live worker to end too, so the screen goes
// on at the same update with the work done. Outside a demo the live view is answered.
class WorkerMirror
{
public:
    using Probe = std::function<WorkerState()>;

    WorkerMirror(Zest::ZestAppBase& app, Probe live);

    // The view of this step; call once a step.
    WorkerState observe() const;

private:
    WorkerState replay() const;

    Zest::ZestAppBase& app_;
    Probe live_;
};

} // namespace tavok::lumo
