#include "platform/shell/TerminationClosesBox.h"

#include "platform/system/ForkedChildren.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace platform
{
namespace
{

// What the handler may touch: the signal caught, and the descriptor that wakes the watcher.
volatile std::sig_atomic_t g_caught = 0;
volatile std::sig_atomic_t g_wake_fd = -1;
std::atomic<bool> g_requested{false};

void on_termination(int signal)
{
    g_caught = signal;
    g_requested = true;
    const int fd = g_wake_fd;
    if (fd >= 0)
    {
        const char byte = 1;
        const int saved = errno;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
        errno = saved;
    }
}

} // namespace

TerminationClosesBox::TerminationClosesBox() : earlier_children_(child_processes(::getpid()))
{
    g_caught = 0;
    if (::pipe(wake_) != 0)
        wake_[0] = wake_[1] = -1;
    g_wake_fd = wake_[1];
    watcher_ = std::thread([this] { watch(); });
    struct sigaction handler
    {
    };
    handler.sa_handler = on_termination;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < count_; ++i)
        sigaction(signals_[i], &handler, &replaced_[i]);
}

TerminationClosesBox::~TerminationClosesBox()
{
    for (std::size_t i = 0; i < count_; ++i)
        sigaction(signals_[i], &replaced_[i], nullptr);
    g_wake_fd = -1;
    stopping_ = true;
    if (wake_[1] >= 0)
    {
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
    }
    if (watcher_.joinable())
        watcher_.join();
    for (const int fd : wake_)
        if (fd >= 0)
            ::close(fd);
    // The signal goes on to the handler the program had.
    if (const int signal = g_caught; signal != 0)
    {
        g_caught = 0;
        ::raise(signal);
    }
}

bool TerminationClosesBox::requested()
{
    return g_requested;
}

void TerminationClosesBox::watch()
{
    if (wake_[0] < 0)
        return;
    for (;;)
    {
        pollfd wait{wake_[0], POLLIN, 0};
        if (::poll(&wait, 1, -1) < 0 && errno == EINTR)
            continue;
        char byte = 0;
        if (::read(wake_[0], &byte, 1) != 1 || byte == 0)
            return;
        // Once the box's process is ended, later signals only repeat the request.
        if (box_ended_)
            continue;
        // The box's process may be on its way: a signal can come just before it is started.
        for (int attempt = 0; attempt < 100 && !box_ended_ && !stopping_; ++attempt)
        {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            for (const int child : child_processes(::getpid()))
                if (!earlier_children_.count(child) && ::kill(child, SIGKILL) == 0)
                    box_ended_ = true;
        }
        if (!box_ended_ && !stopping_)
        {
            // No box process of ours: the signal ends the program, as it did without a box.
            struct sigaction plain
            {
            };
            plain.sa_handler = SIG_DFL;
            sigemptyset(&plain.sa_mask);
            sigaction(g_caught, &plain, nullptr);
            ::raise(g_caught);
        }
    }
}

} // namespace platform
