/*
 * Pins down how property text turns into numbers and back, with tables of input and expected
 * result for integers, floats, float output and number lists.
 */
#include "tavok/properties/TextValue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::properties
{
namespace
{

// Leading blanks are skipped and reading stops at the first character that does not fit, so "- 5"
// gives 0 because the sign must touch its digit. Values beyond the int range are clamped to its
// limits.
TEST(TextValue, ReadsIntegersAsAtoi)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -7px", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_int(c.text), c.expected) << c.text;
}

TEST(TextValue, ReadsFloatsAsAtofInTheCLocale)
{
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"0.25", 0.25}, {" -1.5e2x", -150.0}, {"+.5", 0.5}, {"abc", 0.0}, {"", 0.0}, {"1e-999", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(text_to_double(c.text), c.expected) << c.text;
}

// Exponents have at least three digits. 1234567 is rounded to six digits as 1.23457e+006, and the
// switch to an exponent falls between 0.0001 and 0.00001.
TEST(TextValue, WritesFloatsWithSixSignificantDigits)
{
    const struct
    {
        float value;
        const char* expected;
    } cases[] = {
        {0.25f, "0.25"},     {0.1f, "0.1"},        {5.0f, "5"},
        {-2.5f, "-2.5"},     {1e6f, "1e+006"},     {1234567.0f, "1.23457e+006"},
        {0.0001f, "0.0001"}, {0.00001f, "1e-005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(float_to_text(c.value), c.expected) << c.value;
}

// After a number, blanks are skipped and one character is consumed as the separator, whatever it
// is. In "10 -20" that is the minus, which leaves 20; in "10,,20" the second comma is no number,
// so the list ends at {10}.
TEST(TextValue, ReadsNumberLists)
{
    const struct
    {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"10,20", {10, 20}},
        {"10, 20", {10, 20}},
        {"10;20", {10, 20}},
        {"10 20", {10, 0}}, // blanks separate nothing: the "2" is the separator
        {"10 123", {10, 23}},
        {"10 ;20", {10, 20}},
        {"10 ; -20", {10, -20}},
        {"10 -20", {10, 20}},
        {"10\t,\t20", {10, 20}},
        {"12; -3", {12, -3}},
        {"10,,20", {10}},
        {"", {}},
        {"x", {}},
        {"1,2,3,4,5", {1, 2, 3, 4, 5}},
        {"7,", {7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_number_list(c.text), c.expected) << c.text;
}

} // namespace
} // namespace tavok::properties
