#include "platform/XvfbServer.h"
#include "platform/shell/MessageBox.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// The game's window library answers a termination signal by queueing a quit, which no one reads
// while a box runs its own loop; the child stands in for that with a handler that does nothing.
void queue_quit(int) {}

TEST(SdlMessageBox, ATerminationSignalEndsTheProgramWhileABoxIsOpen)
{
    const X11LeakPause pause;
    XvfbServer server("800x600x24");
    if (!server.available())
    {
        if (xvfb_required())
            FAIL() << server.failure();
        GTEST_SKIP() << server.failure();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::signal(SIGTERM, queue_quit);
        platform::SdlMessageBox box;
        box.show({"The disk is full.", "Saved game", platform::MessageButtons::ok});
        _exit(0);
    }
    // Signals sent before the box opens are only queued; the first after it ends the child.
    int status = 0;
    pid_t ended = 0;
    for (int attempt = 0; attempt < 100 && ended == 0; ++attempt)
    {
        kill(child, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the box kept the program alive through ten seconds of termination signals";
    }
    ASSERT_EQ(ended, child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

} // namespace
