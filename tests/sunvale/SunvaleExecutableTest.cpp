#include "platform/XvfbServer.h"
#include "sunvale/GameProcess.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

const std::string kBinary = std::string(SUNVALE_BINARY_DIR) + "/sunvale";

// Runs the game with its own folders, so that no real settings or lock are touched.
pid_t StartGame(const std::string& home, const std::string& display = {})
{
    return StartGameProgram(kBinary, home, display);
}

// Waits until the condition holds, for up to two minutes: a sanitized game starts slowly on a busy
// machine.
template <class Condition> bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Waits until the game holds its instance lock: from then on it answers a termination signal
// with a close request.
bool WaitUntilRunning(const std::string& home)
{
    if (!WaitFor([&] { return std::filesystem::exists(home + "/sunvaletidemutex.lock"); }))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return true;
}

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string FreshHome(const char* name)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(SunvaleExecutable, RunsHeadlessAndEndsCleanlyWhenClosed)
{
    ASSERT_TRUE(std::filesystem::exists(kBinary)) << kBinary;
    const std::string home = FreshHome("sunvale_headless");
    const pid_t pid = StartGame(home); // SDL's dummy driver comes from the test environment
    ASSERT_TRUE(WaitUntilRunning(home));
    ASSERT_EQ(kill(pid, SIGTERM), 0) << "the game ended on its own";
    EXPECT_EQ(WaitForExit(pid, 60), 0);
    EXPECT_TRUE(std::filesystem::exists(home + "/config/tavolabs07/sunvaletide/settings.reg"))
        << "the settings are written at exit";
    EXPECT_TRUE(
        std::filesystem::exists(home + "/data/tavolabs07/sunvaletide/sunvale/config/config_user.cfg.xml"))
        << "the user's configuration file is written below the product folder";
}

TEST(SunvaleExecutable, ShowsItsWindowUnderXvfbAndExitsWhenClosed)
{
    const XvfbServer server;
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    const std::string home = FreshHome("sunvale_x11");
    const pid_t pid = StartGame(home, server.display());
    std::string info;
    WaitFor(
        [&]
        {
            info =
                Capture("DISPLAY=" + server.display() + " timeout 5 xwininfo -name Sunvaletide 2>/dev/null");
            // The first window is windowed; the player's option then makes it full screen.
            return info.find("Map State: IsViewable") != std::string::npos &&
                   info.find("Width: 1024") != std::string::npos;
        });
    EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos)
        << "no window titled Sunvaletide is shown\n"
        << info;
    // Full screen covers the desktop (1024 x 768), window manager or not.
    EXPECT_NE(info.find("Width: 1024"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 768"), std::string::npos) << info;
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(pid, 60), 0);
}

TEST(SunvaleExecutable, SecondInstanceHandsOverAndExits)
{
    const std::string home = FreshHome("sunvale_second");
    const pid_t first = StartGame(home);
    ASSERT_TRUE(WaitUntilRunning(home));
    const pid_t second = StartGame(home);
    EXPECT_EQ(WaitForExit(second, 60), 0) << "the second instance exits at once";
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(home + "/sunvaletidemutex.notify"); }))
        << "the first took the hand-over";
    kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 60), 0);
}

TEST(SunvaleExecutable, UnknownSwitchIsAFatalError)
{
    const std::string home = FreshHome("sunvale_switch");
    const std::string out = Capture("XDG_CONFIG_HOME=" + home + " XDG_RUNTIME_DIR=" + home + " " + kBinary +
                                    " -bogus 2>&1; echo status=$?");
    EXPECT_NE(out.find("Invalid command line parameter: -bogus"), std::string::npos) << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

TEST(SunvaleExecutable, AnUncaughtErrorIsReportedUnderTheGamesNameAndEndsTheRun)
{
    const std::string home = FreshHome("sunvale_crash");
    const std::string out =
        Capture("SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME=" + home + " XDG_RUNTIME_DIR=" + home + " " + kBinary +
                " -crash 2>&1; echo status=$?");
    EXPECT_NE(out.find("Sunvaletide\nfailure requested by the -crash switch"), std::string::npos)
        << "the game's name is the box's caption\n"
        << out;
    EXPECT_EQ(out.find("runtime_error"), std::string::npos) << "not the fault's type\n" << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

TEST(SunvaleExecutable, RunsWithoutTheLockWhenItCannotBeTaken)
{
    const std::string home = FreshHome("sunvale_nolock");
    {
        std::ofstream(home + "/file") << "x";
    }
    // A file where the runtime folder should be: the game says why and runs all the same.
    const std::string out =
        Capture("SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME=" + home + "/config XDG_DATA_HOME=" + home +
                "/data XDG_RUNTIME_DIR=" + home + "/file timeout 15 " + kBinary + " 2>&1; echo status=$?");
    EXPECT_NE(out.find("Running without the single-instance lock"), std::string::npos) << out;
    EXPECT_NE(out.find(home + "/file"), std::string::npos) << "the path is named\n" << out;
    EXPECT_NE(out.find("status=124"), std::string::npos) << "it ran until stopped\n" << out;
}

} // namespace
