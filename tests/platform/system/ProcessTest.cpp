/*
 * Checks what the real process reports about itself, how a tracer is read from status text, and
 * how a fake process replaces the real one.
 */
#include "platform/system/Process.h"

#include <gtest/gtest.h>

namespace
{

TEST(SystemProcess, KnowsItsExecutableAndPageSize)
{
    const platform::SystemProcess process;
    const std::string path = process.executable_path();
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("test_platform"), std::string::npos);
    EXPECT_GT(process.page_size(), 0u);
}

TEST(SystemProcess, ADebuggerIsSeenAsATracer)
{
    // A tracer shows as a nonzero TracerPid: 4711 counts, 0 does not, and a status without that
    // line means untraced.
    const std::pair<const char*, bool> cases[] = {
        {"Name:\tgame\nTracerPid:\t0\nUid:\t1000\n", false},
        {"Name:\tgame\nTracerPid:\t4711\n", true},
        {"Name:\tgame\n", false},
    };
    for (const auto& [status, traced] : cases)
        EXPECT_EQ(platform::status_shows_tracer(status), traced) << status;
}

TEST(Process, AnInstalledProcessAnswersUntilRemoved)
{
    platform::FakeProcess fake;
    fake.executable = "/x/game";
    platform::set_process(&fake);
    EXPECT_EQ(platform::process().executable_path(), "/x/game");
    // The fake is a local, so it must be uninstalled before the test returns.
    platform::set_process(nullptr);
    EXPECT_NE(platform::process().executable_path(), "/x/game");
}

} // namespace
