#include "platform/XvfbServer.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/InstanceLock.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

namespace
{

// The game's window library answers a termination signal by queueing a quit, which no one reads
// while a box runs its own loop; the child stands in for that with a handler that does nothing.
void queue_quit(int) {}

// A box on an X server of the test's own, shown by a forked child that stands for the game.
class SdlMessageBoxOnX : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.available())
        {
            if (xvfb_required())
                FAIL() << server.failure();
            GTEST_SKIP() << server.failure();
        }
    }

    // Signals sent before the box opens are only queued; the first after it ends the child.
    // False, the child killed, when ten seconds of signals do not end it.
    static bool terminate(pid_t child, int& status)
    {
        pid_t ended = 0;
        for (int attempt = 0; attempt < 100 && ended == 0; ++attempt)
        {
            kill(child, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ended = waitpid(child, &status, WNOHANG);
        }
        if (ended == child)
            return true;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }

    const X11LeakPause pause;
    XvfbServer server{"800x600x24"};
};

TEST_F(SdlMessageBoxOnX, ATerminationSignalEndsTheProgramWhileABoxIsOpen)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::signal(SIGTERM, queue_quit);
        platform::SdlMessageBox box;
        box.show({"The disk is full.", "Saved game", platform::MessageButtons::ok});
        _exit(0);
    }
    int status = 0;
    ASSERT_TRUE(terminate(child, status)) << "the box kept the program alive through ten seconds of signals";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// The processes whose parent is `parent`, read from /proc.
std::vector<pid_t> children_of(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent)
            children.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    }
    return children;
}

// Alive and not a zombie waiting to be reaped.
bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return false;
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    return fields >> state && state != 'Z' && state != 'X';
}

TEST_F(SdlMessageBoxOnX, TheBoxOfAGameEndedByASignalHoldsNoLockAndEndsWithIt)
{
    const std::string folder = testing::TempDir() + "sdl_box_lock_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0)
    {
        std::signal(SIGTERM, queue_quit);
        const platform::InstanceLock lock("Sunvale", folder);
        if (!lock.acquired())
            _exit(3);
        platform::SdlMessageBox box;
        box.show({"The disk is full.", "Saved game", platform::MessageButtons::ok});
        _exit(0);
    }
    // The box is up once SDL forked its child for it.
    std::vector<pid_t> box_children;
    for (int attempt = 0; attempt < 100 && box_children.empty(); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        box_children = children_of(game);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    ASSERT_TRUE(terminate(game, status)) << "the box kept the game alive";
    {
        const platform::InstanceLock next("Sunvale", folder);
        EXPECT_TRUE(next.acquired()) << "the next start finds the lock free at once";
    }
    for (const pid_t child : box_children)
    {
        bool gone = false;
        for (int attempt = 0; attempt < 50 && !gone; ++attempt)
        {
            gone = !running(child);
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(gone) << "the box's process " << child << " outlived its game";
        if (!gone)
            kill(child, SIGKILL);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
