// A copy of the game that ends because another one runs leaves the logs alone: the running copy's
// and the previous run's, which may hold a crash stack.
#include "sunvale/GameProcess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <signal.h>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;

TEST(SunvaleSecondCopy, LeavesTheLogsOfTheRunningCopyAndOfTheRunBeforeAlone)
{
    // The log lies beside the executable: this test's game is a copy in a folder of its own, so
    // that no other test's run shares its log. Its log stays off (the default), so that the
    // running copy's log stops growing once it has started.
    const GameCopy game("second_copy_logs", false);
    const fs::path folder = game.folder();
    const std::string home = game.home();

    // The running copy holds the lock, has opened its log and written what it had to say.
    const pid_t first = game.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string running;
    for (std::string last = "-"; std::chrono::steady_clock::now() < deadline; last = running)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        running = ReadGameFile(folder / "sunvale.log");
        if (fs::exists(home + "/sunvaletidemutex.lock") && fs::exists(folder / "sunvale.log") &&
            running == last)
            break;
    }
    EXPECT_TRUE(fs::exists(folder / "sunvale.log")) << "the running copy writes its log";
    std::ofstream(folder / "sunvale.prev.log") << "crash stack of the run before\n";

    // A third copy would have deleted the file the running one writes to.
    for (int copy = 2; copy <= 3; ++copy)
        EXPECT_EQ(WaitForExit(game.start(), 60), 0) << "copy " << copy;
    EXPECT_EQ(ReadGameFile(folder / "sunvale.prev.log"), "crash stack of the run before\n");
    EXPECT_EQ(ReadGameFile(folder / "sunvale.log"), running);

    kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 60), 0);
}

} // namespace
