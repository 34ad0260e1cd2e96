#pragma once

#include "tavok/diag/Stopwatch.h"

namespace tavok
{
class Profiler;
struct ProfileNode;
struct ProfileThread;

// Times the code between its construction and destruction under a literal label. Scopes nest
// per thread and must end in the reverse order of their beginning. The label must outlive the
// profiler's report (a string literal).
class ProfileScope
{
public:
    // top_level places the node directly under the thread's root whatever encloses it;
    // always_show prints it (and the way to it) below the report's threshold.
    explicit ProfileScope(const char* label, bool always_show = false, bool top_level = false);
    ProfileScope(Profiler& profiler, const char* label, bool always_show = false, bool top_level = false);
    ~ProfileScope();

    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

    // The body's time so far, measuring again from now: a report counts open scopes this way.
    uint64_t take_elapsed();

private:
    void begin(Profiler& profiler, bool always_show, bool top_level);

    ProfileNode* node_ = nullptr;
    ProfileScope* outer_ = nullptr;
    Stopwatch stopwatch_;
    const char* label_;
    bool begun_ = false;
    ProfileThread* thread_ = nullptr;
};

} // namespace tavok
