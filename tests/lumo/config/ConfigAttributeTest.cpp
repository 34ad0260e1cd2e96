/*
 * Checks how a configuration text converts to int, unsigned, float and bool, which texts are
 * refused, and how values are written so that they read back unchanged.
 */
#include "lumo/config/ConfigAttribute.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tavok::lumo
{
namespace
{

// Returns the error message, or an empty string if the conversion worked. Only std::domain_error
// is caught, so another exception type fails the test.
template <class T> std::string failure_of(const char* text)
{
    try
    {
        static_cast<void>(static_cast<T>(ConfigAttribute(text)));
    }
    catch (const std::domain_error& error)
    {
        return error.what();
    }
    return "";
}

TEST(ConfigAttribute, ConvertsWholeTextsOnly)
{
    EXPECT_EQ(static_cast<int>(ConfigAttribute("12")), 12);
    EXPECT_EQ(static_cast<int>(ConfigAttribute("-3")), -3);
    EXPECT_EQ(static_cast<unsigned>(ConfigAttribute("7")), 7u);
    EXPECT_EQ(static_cast<float>(ConfigAttribute("0.5")), 0.5f);
    EXPECT_TRUE(static_cast<bool>(ConfigAttribute("1")));
    EXPECT_TRUE(static_cast<bool>(ConfigAttribute("true")));
    EXPECT_FALSE(static_cast<bool>(ConfigAttribute("0")));
    EXPECT_FALSE(static_cast<bool>(ConfigAttribute("false")));

    // A space or letter on either side spoils the whole text, and the last value does not fit an
    // int.
    for (const char* bad : {"12 ", " 12", "12px", "", "abc", "99999999999"})
        EXPECT_EQ(failure_of<int>(bad), "Cannot convert value to Int") << bad;
    // One sign at most, directly before the digits, and the digits themselves must fit 32 bits
    // even after a minus.
    for (const char* bad : {"--1", "-", "+-1", "- 1", "-4294967296", "4294967296"})
        EXPECT_EQ(failure_of<unsigned>(bad), "Cannot convert value to UInt") << bad;
    EXPECT_EQ(failure_of<float>("0,5"), "Cannot convert value to float");
    for (const char* bad : {"TRUE", "yes", ""})
        EXPECT_EQ(failure_of<bool>(bad), "Cannot convert value to bool") << bad;
}

// A minus before an unsigned number wraps it round, as the C conversions do.
TEST(ConfigAttribute, AnUnsignedValueTakesAMinusModuloTwoToThe32)
{
    const struct
    {
        const char* text;
        unsigned value;
    } cases[] = {
        {"-0", 0u}, {"-1", 4294967295u}, {"-4294967295", 1u}, {"+7", 7u}, {"4294967295", 4294967295u}};
    // The result is 2^32 minus the digits: 4294967296 - 4294967295 = 1.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned>(ConfigAttribute(c.text)), c.value) << c.text;
}

TEST(ConfigAttribute, WritesNumbersSoTheyReadBack)
{
    ConfigAttribute a;
    a = 0.032f;
    // Nine significant digits are enough to restore any float exactly; 0.5 needs fewer and gets no
    // trailing zeros.
    EXPECT_EQ(a.text(), "0.0320000015");
    EXPECT_EQ(static_cast<float>(a), 0.032f);
    a = 0.5f;
    EXPECT_EQ(a.text(), "0.5");
    a = 0.1f;
    EXPECT_EQ(a.text(), "0.100000001");
    a = true;
    EXPECT_EQ(a.text(), "true");
    a = 50;
    EXPECT_EQ(a.text(), "50");
    // A string literal converts to bool more readily than to std::string, so without an overload
    // of its own this would store "true".
    a = "word";
    EXPECT_EQ(a.text(), "word");
}

} // namespace
} // namespace tavok::lumo
