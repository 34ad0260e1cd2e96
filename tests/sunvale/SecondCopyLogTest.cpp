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

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SunvaleSecondCopy, LeavesTheLogsOfTheRunningCopyAndOfTheRunBeforeAlone)
{
    // The log lies beside the executable: this test's game gets a folder of its own (a hard link
    // of the built game beside links to its data), so that no other test's run shares its log.
    const fs::path build(SUNVALE_BINARY_DIR);
    const fs::path folder = build / "second_copy_logs";
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    fs::create_hard_link(build / "sunvale", folder / "sunvale");
    for (const char* name : {"data", "xml", "main.pak", "xml.pak"})
        fs::create_symlink(build / name, folder / name);
    const std::string home = (folder / "home").string();

    // The running copy holds the lock, has opened its log and written what it had to say.
    const pid_t first = StartGameProgram(folder / "sunvale", home);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string running;
    for (std::string last = "-"; std::chrono::steady_clock::now() < deadline; last = running)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        running = Read(folder / "sunvale.log");
        if (fs::exists(home + "/sunvaletidemutex.lock") && fs::exists(folder / "sunvale.log") &&
            running == last)
            break;
    }
    EXPECT_TRUE(fs::exists(folder / "sunvale.log")) << "the running copy writes its log";
    std::ofstream(folder / "sunvale.prev.log") << "crash stack of the run before\n";

    // A third copy would have deleted the file the running one writes to.
    for (int copy = 2; copy <= 3; ++copy)
        EXPECT_EQ(WaitForExit(StartGameProgram(folder / "sunvale", home), 60), 0) << "copy " << copy;
    EXPECT_EQ(Read(folder / "sunvale.prev.log"), "crash stack of the run before\n");
    EXPECT_EQ(Read(folder / "sunvale.log"), running);

    kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 60), 0);
    fs::remove_all(folder);
}

} // namespace
