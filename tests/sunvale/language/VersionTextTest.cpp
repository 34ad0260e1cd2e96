/*
 * Checks version_within, which tells whether a version text is no higher than a given version.
 */
#include "sunvale/language/VersionText.h"

#include <clocale>
#include <gtest/gtest.h>

namespace
{

using tavok::sunvale::version_within;

TEST(VersionText, ComparesAsVersionsInAnyLocale)
{
    // A locale with a decimal comma must not change how "1.75" reads.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case
    {
        const char* version;
        bool taken;
    };
    // 1.76.0 counts as equal to 1.76 and 1.76.1 as higher. Blank text is taken, malformed text
    // refused.
    const Case cases[] = {
        {"1.75", true},  {"1.76", true},    {" 1.76 ", true}, {"1.76.0", true}, {"1", true}, {"0", true},
        {"1.77", false}, {"1.76.1", false}, {"2", false},     {"99999", false}, {"", true},  {" ", true},
        {"abc", false},  {"1,75", false},   {"1.", false},    {"-1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(version_within(c.version, "1.76"), c.taken) << '"' << c.version << '"';
    // A null result means the locale is not installed and nothing was changed.
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}

} // namespace
