/*
 * Times a block from construction to destruction and books it on a node of the thread's tree. Open
 * scopes form a chain through outer_, with the thread's innermost at its head, so they must end in
 * reverse order of their beginning.
 */
#include "tavok/diag/ProfileScope.h"

#include "tavok/diag/ProfileNode.h"
#include "tavok/diag/Profiler.h"

namespace tavok
{

ProfileScope::ProfileScope(const char* label, bool always_show, bool top_level)
    : ProfileScope(Profiler::process(), label, always_show, top_level)
{
}

ProfileScope::ProfileScope(Profiler& profiler, const char* label, bool always_show, bool top_level)
    : label_(label)
{
    begin(profiler, always_show, top_level);
}

void ProfileScope::begin(Profiler& profiler, bool always_show, bool top_level)
{
    thread_ = &profiler.thread_record();

    // Four clock readings per scope: the beginning's cost and the ending's cost are measured
    // apart from the body, and the reading that ends one interval starts the next.
    const uint64_t cost_start = clock_now();

    outer_ = thread_->innermost;
    thread_->innermost = this;

    // A top-level scope hangs its node from the root, yet outer_ still names the enclosing scope,
    // which the destructor needs to restore innermost.
    ProfileNode& parent = (outer_ == nullptr || top_level) ? thread_->root : *outer_->node_;
    node_ = &parent.child(label_);
    node_->active_scope = this;

    profiler.calibrate_once(*node_);

    if (always_show && !node_->always_show)
    {
        node_->always_show = true;
        for (ProfileScope* scope = outer_; scope != nullptr && !scope->node_->always_descend;
             scope = scope->outer_)
            scope->node_->always_descend = true;
    }

    ++node_->count;
    begun_ = true;

    const uint64_t body_start = clock_now();
    // With readings 100, 110, 500 and 504, total grows by 390 and overhead by 10 + 4, besides the
    // profiler's per-scope figure.
    node_->overhead += body_start - cost_start + profiler.per_scope_overhead();
    stopwatch_.start_at(body_start);
}

uint64_t ProfileScope::take_elapsed()
{
    const uint64_t elapsed = stopwatch_.elapsed();
    stopwatch_.start();
    return elapsed;
}

ProfileScope::~ProfileScope()
{
    const uint64_t cost_start = clock_now();
    if (begun_)
    {
        node_->total += stopwatch_.elapsed_at(cost_start);
        node_->active_scope = nullptr;
        thread_->innermost = outer_;
        begun_ = false;
    }
    node_->overhead += clock_now() - cost_start;
}

} // namespace tavok
