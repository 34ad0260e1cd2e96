/*
 * Checks the thresholds a log record keeps for errors, warnings and infos: lowering to n leaves n
 * - 1, and a message passes when its level is not above what is left. Later cases look records up
 * by name, where a new name starts as a copy of the defaults. Those lookups touch process-wide
 * records, so they run on the fixture that puts the thresholds back.
 */
#include "tavok/log/LogChannelFlags.h"

#include "tavok/log/LogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using tavok::LogChannelFlags;

// In the mask, 3 covers errors and warnings, 4 covers infos and 7 covers the three kinds.
struct ThresholdCase
{
    const char* what;
    bool raising;
    unsigned mask;
    int32_t n;
    int32_t error, warning, info;
};

TEST(LogChannelFlags, RaiseAndLowerTouchOnlyTheMaskedKinds)
{
    // The n of -2147483647 is the lowest that works, since n - 1 is then exactly INT32_MIN.
    const ThresholdCase cases[] = {
        {"lower info to 3 leaves 2", false, 4, 3, 2147483647, 2147483647, 2},
        {"lower errors and warnings", false, 3, 0, -1, -1, 2147483647},
        {"lowest possible n", false, 7, -2147483647, INT32_MIN, INT32_MIN, INT32_MIN},
        {"raising never lowers", true, 7, 5, 2147483647, 2147483647, 2147483647},
    };
    for (const auto& c : cases)
    {
        LogChannelFlags flags;
        if (c.raising)
            flags.raise(c.mask, c.n);
        else
            flags.lower(c.mask, c.n);
        EXPECT_EQ(flags.threshold_of(tavok::log_error), c.error) << c.what;
        EXPECT_EQ(flags.threshold_of(tavok::log_warning), c.warning) << c.what;
        EXPECT_EQ(flags.threshold_of(tavok::log_info), c.info) << c.what;
        // Raising to 5 from the initial maximum changes nothing, so that record still counts as
        // default.
        EXPECT_EQ(flags.is_default(), c.raising) << c.what << ": only a change clears is-default";
    }
}

TEST(LogChannelFlags, PassesUpToTheThresholdUnlessSuspended)
{
    LogChannelFlags flags;
    // Leaves 0 for infos: level 0 passes, level 5 does not, and errors keep the maximum.
    flags.lower(tavok::log_info_bit, 1);
    EXPECT_TRUE(flags.passes(tavok::log_info, 0));
    EXPECT_FALSE(flags.passes(tavok::log_info, 5));
    EXPECT_TRUE(flags.passes(tavok::log_error, 5));
    flags.suspend_count = 1;
    EXPECT_FALSE(flags.passes(tavok::log_error, 0));
}

TEST(LogChannelFlags, ACopyIsMarkedDefaultAgain)
{
    LogChannelFlags changed;
    changed.lower(7, 0);
    // The copy takes the thresholds, here -1, but not the mark that they were changed.
    const LogChannelFlags copy = changed;
    EXPECT_TRUE(copy.is_default());
    EXPECT_EQ(copy.threshold_of(tavok::log_info), -1);
}

TEST_F(LogThresholdsTest, SpecialNamesAreOneCharacterOnlyAndNewNamesCopyTheDefaults)
{
    EXPECT_EQ(tavok::find_log_channel_flags("!"), &tavok::log_global_filter());
    EXPECT_EQ(tavok::find_log_channel_flags("*"), &tavok::log_default_flags());
    EXPECT_EQ(tavok::find_log_channel_flags("!!"), nullptr);
    EXPECT_EQ(tavok::find_log_channel_flags("flags.unknown"), nullptr);

    tavok::log_default_flags().lower(4, 3);
    LogChannelFlags& created = tavok::get_log_channel_flags("flags.new");
    EXPECT_EQ(created.threshold_of(tavok::log_info), 2);
    EXPECT_TRUE(created.is_default());
    EXPECT_EQ(&tavok::get_log_channel_flags("flags.new"), &created) << "one record per name";
}

} // namespace
