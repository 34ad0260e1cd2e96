#include "platform/XvfbServer.h"
#include "sunvale/GameProcess.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// The start tests: each game is a copy of the built one in a folder of its own, whose log and
// application configuration no other test's game writes, and a start test that fails prints what
// its games said (the text of any box they showed) and their log.
class SunvaleExecutable : public testing::Test
{
protected:
    void TearDown() override
    {
        if (HasFailure())
            for (const auto& copy : copies_)
                std::printf("%s\n", copy->report().c_str());
    }

    const GameCopy& Copy(const std::string& name)
    {
        copies_.push_back(std::make_unique<GameCopy>(name));
        return *copies_.back();
    }

private:
    std::vector<std::unique_ptr<GameCopy>> copies_;
};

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

TEST_F(SunvaleExecutable, RunsHeadlessAndEndsCleanlyWhenClosed)
{
    const GameCopy& game = Copy("headless");
    const std::string home = game.home();
    const pid_t pid = game.start(); // SDL's dummy driver comes from the test environment
    ASSERT_TRUE(WaitUntilRunning(home));
    ASSERT_EQ(kill(pid, SIGTERM), 0) << "the game ended on its own";
    EXPECT_EQ(WaitForExit(pid, 60), 0);
    EXPECT_TRUE(std::filesystem::exists(home + "/config/tavolabs07/sunvaletide/settings.reg"))
        << "the settings are written at exit";
    EXPECT_TRUE(
        std::filesystem::exists(home + "/data/tavolabs07/sunvaletide/sunvale/config/config_user.cfg.xml"))
        << "the user's configuration file is written below the product folder";
}

TEST_F(SunvaleExecutable, ShowsItsWindowUnderXvfbAndExitsWhenClosed)
{
    const XvfbServer server;
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    const GameCopy& game = Copy("x11");
    const pid_t pid = game.start(server.display());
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

TEST_F(SunvaleExecutable, SecondInstanceHandsOverAndExits)
{
    const GameCopy& game = Copy("second");
    const std::string home = game.home();
    const pid_t first = game.start();
    ASSERT_TRUE(WaitUntilRunning(home));
    const pid_t second = game.start();
    EXPECT_EQ(WaitForExit(second, 60), 0) << "the second instance exits at once";
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(home + "/sunvaletidemutex.notify"); }))
        << "the first took the hand-over";
    kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 60), 0);
}

TEST_F(SunvaleExecutable, UnknownSwitchIsAFatalError)
{
    const GameCopy& game = Copy("switch");
    const std::string home = game.home();
    const std::string out = Capture("XDG_CONFIG_HOME=" + home + " XDG_RUNTIME_DIR=" + home + " " +
                                    game.program() + " -bogus 2>&1; echo status=$?");
    EXPECT_NE(out.find("Invalid command line parameter: -bogus"), std::string::npos) << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

TEST_F(SunvaleExecutable, AnUncaughtErrorIsReportedUnderItsTypeAndEndsTheRun)
{
    const GameCopy& game = Copy("crash");
    const std::string home = game.home();
    const std::string out =
        Capture("SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME=" + home + " XDG_RUNTIME_DIR=" + home + " " +
                game.program() + " -crash 2>&1; echo status=$?");
    EXPECT_NE(out.find("std::runtime_error\nfailure requested by the -crash switch\n\n"), std::string::npos)
        << "the fault's type is the box's caption\n"
        << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

TEST_F(SunvaleExecutable, ALevelFileWithASignBeforeAnEqualsSignEndsTheStartNamingTheFile)
{
    const GameCopy& game = Copy("level_file");
    const std::string home = game.home();
    std::ofstream(game.folder() / "sunvale.log.ini") << "[!] =* [*] =*\n[game] += 3\n";
    const std::string out =
        Capture("SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME=" + home + " XDG_DATA_HOME=" + home +
                " XDG_RUNTIME_DIR=" + home + " timeout 120 " + game.program() + " 2>&1; echo status=$?");
    EXPECT_NE(
        out.find("tavok::Exception\n'sunvale.log.ini': a sign directly followed by \"=\": NOT IMPLEMENTED"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("status=1\n"), std::string::npos) << out;
}

TEST_F(SunvaleExecutable, RunsWithoutTheLockWhenItCannotBeTaken)
{
    const GameCopy& game = Copy("nolock");
    const std::string home = game.home();
    {
        std::ofstream(home + "/file") << "x";
    }
    // A file where the runtime folder should be: the game says why and runs all the same.
    const std::string out = Capture("SDL_VIDEODRIVER=dummy XDG_CONFIG_HOME=" + home +
                                    "/config XDG_DATA_HOME=" + home + "/data XDG_RUNTIME_DIR=" + home +
                                    "/file timeout 15 " + game.program() + " 2>&1; echo status=$?");
    EXPECT_NE(out.find("Running without the single-instance lock"), std::string::npos) << out;
    EXPECT_NE(out.find(home + "/file"), std::string::npos) << "the path is named\n" << out;
    EXPECT_NE(out.find("status=124"), std::string::npos) << "it ran until stopped\n" << out;
}

} // namespace
