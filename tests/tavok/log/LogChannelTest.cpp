/*
 * Follows a log line from its channel through the filters to the process log. A line must pass
 * both the record of its name and the global filter; one that fails has a null stream and swallows
 * what is written to it. Thresholds are shared by the whole process, so tests that change the
 * global filter or the defaults use the resetting fixture. The last cases cover the text that
 * reaches the log and how the log files get their names.
 */
#include "tavok/log/LogChannel.h"

#include "tavok/log/CoreChannels.h"
#include "tavok/log/LogFileNames.h"
#include "tavok/log/LogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using tavok::LogChannel;

TEST_F(LogThresholdsTest, AChannelFiltersByItsOwnRecordAndTheGlobalFilter)
{
    LogChannel channel("channel.filter", tavok::log_info_bit);
    tavok::get_log_channel_flags("channel.filter").lower(tavok::log_info_bit, 1);
    EXPECT_NE(channel.line_at(0).stream(), nullptr);
    EXPECT_EQ(channel.line_at(5).stream(), nullptr) << "the file layer's level-5 lines stay out";

    // Lowering to 0 leaves -1, so even level 0 infos are stopped while errors still pass.
    tavok::log_global_filter().lower(tavok::log_info_bit, 0);
    EXPECT_EQ(channel.line_at(0).stream(), nullptr);
    EXPECT_FALSE(tavok::is_log_enabled(tavok::log_info, 0));
    EXPECT_TRUE(tavok::is_log_enabled(tavok::log_error, 0));
}

TEST_F(LogThresholdsTest, DisablingTheLogStopsEveryChannelUntilTheGlobalFilterIsRaised)
{
    LogChannel before("channel.before", tavok::log_warning_bit);
    // Lowers the global filter and the defaults, but not records that already exist. That is why
    // the two channels differ once the filter is raised again.
    tavok::set_log_thresholds(7, -2147483647);
    LogChannel after("channel.after", tavok::log_warning_bit);
    EXPECT_EQ(before.line().stream(), nullptr);
    EXPECT_EQ(after.line().stream(), nullptr);
    EXPECT_EQ(tavok::default_warning_log.line().stream(), nullptr);

    tavok::log_global_filter().raise(7, 2147483647);
    EXPECT_NE(before.line().stream(), nullptr) << "its record kept the thresholds it had";
    EXPECT_EQ(after.line().stream(), nullptr) << "it started from the lowered defaults";
    EXPECT_TRUE(tavok::is_log_channel_enabled("channel.before", tavok::log_warning, 0));
    EXPECT_FALSE(tavok::is_log_channel_enabled("channel.never.seen", tavok::log_warning, 0));
}

TEST_F(LogThresholdsTest, TheLevelFileCanRaiseTheLogAgainAfterTheSwitchTurnedItOff)
{
    // Gets the reading of the level file at the first line out of the way, so that the cases below
    // depend only on what switch_log_off reads.
    ASSERT_NE(tavok::default_info_log.line().stream(), nullptr)
        << "the level file was read at the first line";
    // In the last case [*] overwrites the defaults and the existing records with -1, so the named
    // channel has to be raised after it; the global filter must be raised as well, or neither line
    // would pass.
    const struct
    {
        const char* level_file; // null: none
        bool unnamed_passes;
        bool named_passes;
    } cases[] = {
        {nullptr, false, false},
        {"[!] =* [*] =*", true, true},
        {"[!] =*\n[*] -*\n[channel.raised] =*", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level_file ? c.level_file : "no level file");
        ScratchFolder folder;
        const std::string name = folder.path("game.log.ini");
        if (c.level_file)
            folder.write("game.log.ini", c.level_file);
        LogChannel named("channel.raised", tavok::log_warning_bit);
        tavok::switch_log_off(name);
        EXPECT_EQ(tavok::default_error_log.line().stream() != nullptr, c.unnamed_passes);
        EXPECT_EQ(named.line().stream() != nullptr, c.named_passes);
        // Called by hand because each case needs the initial thresholds again; the fixture still
        // runs it once more at the end.
        TearDown();
    }
}

TEST_F(LogThresholdsTest, ANamedLineIsFilteredByItsName)
{
    LogChannel channel("channel.own", tavok::log_info_bit);
    // Leaves -1 under this name only, so the same channel drops a line with this name and passes
    // one with another.
    tavok::get_log_channel_flags("animationA3d").lower(7, 0);
    EXPECT_EQ(channel.line_named("animationA3d").stream(), nullptr);
    EXPECT_NE(channel.line_named("channel.other").stream(), nullptr);
}

// No fixture resets the thresholds here, so the test lowers a channel name that is its own.
TEST(LogChannel, AFilteredLineDiscardsEverything)
{
    LogChannel channel("channel.quiet", tavok::log_info_bit);
    tavok::get_log_channel_flags("channel.quiet").lower(7, 0);
    const tavok::LogLine line = channel.line();
    // Numbers, manipulators and std::endl must all be accepted without a stream behind the line.
    line << "ignored " << 42 << std::hex << 1.5 << std::endl;
    EXPECT_EQ(line.stream(), nullptr);
}

TEST(LogChannel, LinesReachTheProcessLogBesideTheExecutable)
{
    LogChannel channel("channel.process", tavok::log_warning_bit);
    tavok::log_line(channel, "written") << " and " << 7 << std::endl;
    // Both names come from the executable path that the test environment installs, which ends in
    // test_tavok.
    EXPECT_EQ(tavok::log_file_name(), "test_tavok.log");
    EXPECT_EQ(tavok::log_ini_file_name(), "test_tavok.log.ini");
    EXPECT_NE(global_log_text().find("[channel.process] warning: written and 7\n"), std::string::npos);
}

TEST(LogChannel, TheUnfiledChannelWritesNowhere)
{
    const tavok::LogLine line = tavok::unfiled_info_log.line();
    line << "unfiled text" << std::endl;
    ASSERT_NE(line.stream(), nullptr) << "it passes the filter and is refused by its stream";
    EXPECT_TRUE(line.stream()->fail());
    EXPECT_EQ(global_log_text().find("unfiled text"), std::string::npos);
}

// Folders are cut at either kind of slash and .exe is dropped in either case, while the stem keeps
// its own case. An empty path falls back to _tavok.
TEST(LogFileNames, TheStemOfTheExecutableNamesTheFiles)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/sunvale/game.exe", "game"},
        {"/opt/sunvale/sunvale", "sunvale"},
        {"C:\\Games\\Sunvale\\GAME.EXE", "GAME"},
        {"", "_tavok"},
    };
    for (const auto& [path, stem] : cases)
        EXPECT_EQ(tavok::log_stem(path), stem) << path;
}

} // namespace
