/*
 * Checks the text helpers: number parsing and formatting, XML entities, letter case, trimming and
 * conversion between UTF-8 and wide text. Most tests run a table of inputs with their expected
 * results, with rejected input listed beside accepted input. Integer parsing and formatting are
 * exercised in narrow and wide form with the same values, so the two forms must agree.
 */
#include "zest/util/StringUtil.h"

#include <gtest/gtest.h>

namespace
{

TEST(StringToInt, ParsesDecimalAndHexAndRejectsTheRest)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // A lone \"-\" counts as 0. A sign may stand only before a decimal number: \"0x-1\" and
    // \"-0x1F\" are both refused, and so is a leading plus.
    const Case cases[] = {
        {"42", true, 42},  {"-42", true, -42}, {"0x10", true, 16}, {"0x1F", true, 31}, {"0X1f", true, 31},
        {"-", true, 0},    {"4 2", false, 0},  {"", false, 0},     {"0x-1", false, 0}, {"-0x1F", false, 0},
        {"x1F", false, 0}, {"5x", false, 0},   {"12a", false, 0},  {"0xG", false, 0},  {"+1", false, 0},
    };
    for (const Case& c : cases)
    {
        // Starting from 99 shows that a rejected text still sets the output, to 0.
        int value = 99;
        EXPECT_EQ(Zest::StringToInt(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        int wide = 99;
        // Copying char by char is enough to widen these texts, since they are all ASCII.
        const std::string narrow(c.text);
        EXPECT_EQ(Zest::WStringToInt(std::wstring(narrow.begin(), narrow.end()), &wide), c.ok) << c.text;
        EXPECT_EQ(wide, c.value) << c.text;
    }
}

TEST(WStringToDouble, ParsesPlainDecimals)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        double value;
    };
    // Digits may be missing on one side of the point, but an exponent, a second point or a leading
    // plus is refused.
    const Case cases[] = {
        {L"3.25", true, 3.25}, {L"-.5", true, -0.5}, {L"7", true, 7.0},    {L"10.", true, 10.0},
        {L"1e3", false, 0},    {L"", false, 0},      {L"1.2.3", false, 0}, {L"+1", false, 0},
    };
    for (const Case& c : cases)
    {
        double value = 99;
        EXPECT_EQ(Zest::WStringToDouble(c.text, &value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(IntToWString, GroupsThousandsWithCommas)
{
    EXPECT_EQ(Zest::IntToWString(0), L"0");
    EXPECT_EQ(Zest::IntToWString(999), L"999");
    EXPECT_EQ(Zest::IntToWString(1000), L"1,000");
    EXPECT_EQ(Zest::IntToWString(1234567), L"1,234,567");
    EXPECT_EQ(Zest::IntToWString(2147483647), L"2,147,483,647");
    // A negative number gives an empty text, not a grouped one with a sign.
    EXPECT_EQ(Zest::IntToWString(-5), L"");
}

TEST(DecodeXmlEntities, ReplacesKnownNamesAndDropsUnknownOnes)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* decoded;
    };
    // An unknown name is dropped together with its semicolon while the ampersand stays, so \"x
    // &foo; y\" becomes \"x & y\". Without any later semicolon, as in \"R&D\", the text is left
    // alone.
    const Case cases[] = {
        {L"a &amp;&lt; b", L"a &< b"},
        {L"x &foo; y", L"x & y"},
        {L"R&D", L"R&D"},
        {L"&quot;&apos;&gt;", L"\"'>"},
        {L"a&nbsp;b&cr;", L"a b\n"},
        {L"& a & b;", L"&"}, // the name runs to the next ";" whatever it holds
        {L"&#65;", L"&"},    // no numeric references
        {L"end &", L"end &"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zest::DecodeXmlEntities(c.text), c.decoded) << c.text;
}

TEST(CaseAndTrim, WorkOnAsciiOnly)
{
    // The last two bytes are one UTF-8 letter. Changing either of them would corrupt it, so bytes
    // from 0x80 up stay as they are.
    EXPECT_EQ(Zest::StringToUpper("data/Images/a.png\xc3\xa9"), "DATA/IMAGES/A.PNG\xc3\xa9");
    EXPECT_EQ(Zest::StringToLower("ABC-xyz"), "abc-xyz");
    EXPECT_EQ(Zest::WStringToUpper(L"abc1"), L"ABC1");
    EXPECT_EQ(Zest::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Zest::Trim(" \n "), "");
}

TEST(TextConversion, RoundTripsUtf8AndWidensOtherBytes)
{
    const std::wstring text = L"caf\u00e9 \u20ac \U0001F600";
    const std::string utf8 = Zest::WStringToString(text);
    // The three non-ASCII characters take two, three and four bytes, which covers each multi-byte
    // length of UTF-8.
    EXPECT_EQ(utf8, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    EXPECT_EQ(Zest::StringToWString(utf8), text);
    // Bytes that are not UTF-8 keep their values, one character each.
    EXPECT_EQ(Zest::StringToWString("caf\xe9"), L"caf\u00e9");
    // A surrogate pair in two elements joins; a lone surrogate becomes U+FFFD.
    EXPECT_EQ(Zest::WStringToString(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}), "\xf0\x9f\x98\x80");
    // The literal is split because a hex escape would otherwise take the \"b\" as another digit.
    EXPECT_EQ(Zest::WStringToString(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a\xEF\xBF\xBD"
                                                                                "b")
        << "one character without a UTF-8 form does not cost the rest";
    std::string out = "old";
    // This form replaces the old content of the given string and returns a reference to that same
    // string.
    EXPECT_EQ(&Zest::WStringToString(L"new", out), &out);
    EXPECT_EQ(out, "new");
}

TEST(FormatString, FormatsTextsOfAnyLength)
{
    EXPECT_EQ(Zest::FormatString("%s: %d", "x", 5), "x: 5");
    EXPECT_EQ(Zest::FormatString("%.2f", 0.5), "0.50") << "numbers use the C locale";
    for (int length : {159, 160, 161, 320, 5000})
    {
        // The star takes the width from the argument, so the 7 is padded on the left to exactly
        // that many characters. Finding it at the end shows that nothing was cut off.
        const std::string narrow = Zest::FormatString("%*d", length, 7);
        EXPECT_EQ(narrow.size(), static_cast<size_t>(length));
        EXPECT_EQ(narrow.back(), '7');
        const std::wstring wide = Zest::FormatWString(L"%*d", length, 7);
        EXPECT_EQ(wide.size(), static_cast<size_t>(length));
        EXPECT_EQ(wide.back(), L'7');
    }
    // %ls means a wide string on all platforms, whereas the meaning of %s in a wide format varies.
    EXPECT_EQ(Zest::FormatWString(L"%ls=%d", L"n", 3), L"n=3");
    EXPECT_EQ(Zest::FormatString("%s", ""), "");
}

} // namespace
