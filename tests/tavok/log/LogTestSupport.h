#pragma once

#include "platform/ScratchFolder.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogChannelFlags.h"
#include "tavok/log/LogStream.h"

#include <gtest/gtest.h>
#include <string>

// Everything the process log wrote so far.
inline std::string global_log_text()
{
    tavok::LogStream* log = tavok::global_log();
    log->flush();
    return ScratchFolder::read(log->buffer().opened_path());
}

// Puts the thresholds back to their initial values after a test changed them process-wide.
class LogThresholdsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        tavok::log_global_filter() = tavok::LogChannelFlags();
        tavok::log_default_flags() = tavok::LogChannelFlags();
        tavok::copy_log_defaults_to_table();
    }
};
