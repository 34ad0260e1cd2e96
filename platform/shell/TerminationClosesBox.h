#pragma once

#include <atomic>
#include <csignal>
#include <set>
#include <thread>

namespace platform
{

// While one lives (around a box that SDL shows from a child process of its own, in a loop of its
// own), a termination signal closes the box instead of ending the program at once: the box's
// process is ended, and once the box has returned the signal goes on to the handler that was
// there before (SDL's, which queues a quit), so that the game ends as when its window is closed,
// saving what it would save then. Without a box process to end, the signal ends the program as it
// would have without a handler.
class TerminationClosesBox
{
public:
    TerminationClosesBox();
    ~TerminationClosesBox();
    TerminationClosesBox(const TerminationClosesBox&) = delete;
    TerminationClosesBox& operator=(const TerminationClosesBox&) = delete;

    // A termination signal came while a box was open, in this run: no later box is shown, as
    // the program is on its way out.
    static bool requested();

private:
    void watch();

    static constexpr int signals_[] = {SIGTERM, SIGINT};
    static constexpr std::size_t count_ = sizeof signals_ / sizeof signals_[0];
    struct sigaction replaced_[count_];
    // The processes that were children of this one before the box opened: not the box's.
    std::set<int> earlier_children_;
    int wake_[2] = {-1, -1};
    std::atomic<bool> box_ended_{false};
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};

} // namespace platform
