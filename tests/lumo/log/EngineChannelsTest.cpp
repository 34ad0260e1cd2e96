/*
 * Looks up each engine log channel by name, writes a probe line through it and expects that line
 * in the global log text, led by the channel name in square brackets.
 */
#include "lumo/log/EngineChannels.h"

#include "tavok/log/LogTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(EngineChannels, EachWritesInfoLinesUnderItsName)
{
    const std::pair<tavok::LogChannel*, std::string> channels[] = {
        {&tavok::lumo::screen_system_log, "ScreenSystem"},
        {&tavok::lumo::message_entry_log, "LumoWrapper.MessageEntry"},
    };
    for (const auto& [channel, name] : channels)
    {
        EXPECT_NE(tavok::find_log_channel_flags(name), nullptr) << name;
        channel->line() << "probe of " << name << std::endl;
        EXPECT_NE(global_log_text().find("[" + name + "] probe of " + name + "\n"), std::string::npos)
            << name;
    }
}

} // namespace
