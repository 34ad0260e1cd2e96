/*
 * Runs format_number over one table of values and separators and compares the whole returned text,
 * so grouping, sign and separator are checked together.
 */
#include "sunvale/shell/NumberFormat.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

using tavok::sunvale::format_number;

TEST(FormatNumber, GroupsThousandsWithTheSeparatorsFirstCharacter)
{
    struct Case
    {
        int value;
        const wchar_t* separator;
        const wchar_t* expected;
    };
    // INT_MIN is listed because its magnitude, 2147483648, does not fit an int; the L"" rows show
    // that an empty separator leaves the digits ungrouped.
    const Case cases[] = {
        {0, L",", L"0"},
        {999, L",", L"999"},
        {1000, L",", L"1,000"},
        {100000, L",", L"100,000"},
        {1234567, L",", L"1,234,567"},
        {1000000000, L",", L"1,000,000,000"},
        {INT_MAX, L",", L"2,147,483,647"},
        {-1000, L",", L"-1,000"},
        {-999, L",", L"-999"},
        {INT_MIN, L",", L"-2,147,483,648"},
        {1234567, L". ", L"1.234.567"},
        {1234567, L"", L"1234567"},
        {-42, L"", L"-42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_number(c.value, c.separator), c.expected) << c.value;
}

} // namespace
