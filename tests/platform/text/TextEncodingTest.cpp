/*
 * Checks conversions between UTF-8, UTF-16 and wide text against hand-written bytes. The
 * single-sequence decoder judges only the shape of a sequence, so it passes surrogates and values
 * above U+10FFFF. The string conversions are stricter, and each treats bad input its own way:
 * refusing it, leaving it out or putting U+FFFD in its place.
 */
#include "platform/text/TextEncoding.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Decodes the first sequence of the bytes; also tells how many bytes it took.
int32_t DecodeFirst(const std::string& bytes, size_t* used = nullptr)
{
    // The first byte goes in as an argument, so the reader starts at index 1. Returning false at
    // the end of the bytes is how the decoder learns that a sequence was cut short.
    size_t pos = 1;
    const int32_t c = platform::decode_utf8(static_cast<uint8_t>(bytes[0]),
                                            [&](uint8_t& byte)
                                            {
                                                if (pos >= bytes.size())
                                                    return false;
                                                byte = static_cast<uint8_t>(bytes[pos++]);
                                                return true;
                                            });
    if (used)
        *used = pos;
    return c;
}

TEST(TextEncoding, DecodesEachSequenceLengthAndRefusesMalformedOnes)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int32_t value;
    };
    constexpr int32_t bad = platform::kMalformedUtf8;
    // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9. C1 BF would give 0x7F, which fits in one byte,
    // so it is overlong and refused.
    const Case cases[] = {
        {"ASCII", "A", 'A'},
        {"two bytes", "\xC3\xA9", 0xE9},
        {"three bytes", "\xE2\x82\xAC", 0x20AC},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600},
        {"largest character", "\xF4\x8F\xBF\xBF", 0x10FFFF},
        {"four bytes above U+10FFFF", "\xF4\x90\x80\x80", 0x110000},
        {"five bytes", "\xF8\x88\x80\x80\x80", 0x200000},
        {"encoded surrogate", "\xED\xA0\x80", 0xD800},
        {"continuation byte first", "\x80", bad},
        {"no such lead byte", "\xFC\x80\x80\x80\x80\x80", bad},
        {"overlong two bytes", "\xC1\xBF", bad},
        {"overlong three bytes", "\xE0\x9F\xBF", bad},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", bad},
        {"overlong five bytes", "\xF8\x87\xBF\xBF\xBF", bad},
        {"wrong following byte", "\xE2\x28\xA1", bad},
        {"cut short", "\xE2\x82", bad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeFirst(c.bytes), c.value) << c.what;

    size_t used = 0;
    DecodeFirst("\xF0\x9F\x98\x80z", &used);
    EXPECT_EQ(used, 4u) << "a sequence takes its own bytes only";
}

TEST(TextEncoding, Utf8ToWideTakesOnlyWellFormedCharacters)
{
    std::wstring out;
    ASSERT_TRUE(platform::utf8_to_wide("a\xC3\xA9\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, L"a\u00e9\U0001F600");
    // The output still holds the earlier text here, so an empty input has to clear it.
    ASSERT_TRUE(platform::utf8_to_wide("", out));
    EXPECT_EQ(out, L"");
    for (const char* bytes : {"caf\xE9", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\xC3"})
        EXPECT_FALSE(platform::utf8_to_wide(bytes, out)) << bytes;

    // FF and the unfinished C3 at the end vanish, while U+1F600 becomes a pair: 0xF600 is left
    // after taking off 0x10000, giving D800 + 0x3D and DC00 + 0x200.
    EXPECT_EQ(platform::utf8_to_utf16("a\xFF\xC3\xA9\xF0\x9F\x98\x80\xC3"),
              (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}))
        << "typed text leaves out what is not UTF-8";
}

TEST(TextEncoding, WideToUtf8ReplacesOnlyWhatIsNoCharacter)
{
    struct Case
    {
        const char* what;
        std::wstring text;
        std::string utf8;
    };
    // These cases need a 32-bit wchar_t, as 0x110000 would not fit in 16 bits. The expected bytes
    // are split before "b" because a hex escape would take the b as one more digit.
    const Case cases[] = {
        {"every length", L"a\u00e9\u20ac\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a pair in two elements", {wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"a lone surrogate",
         {L'a', wchar_t(0xD800), L'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"halves the wrong way round", {wchar_t(0xDE00), wchar_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"above U+10FFFF", {L'x', wchar_t(0x110000)}, "x\xEF\xBF\xBD"},
        {"empty", L"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wide_to_utf8(c.text), c.utf8) << c.what;
}

TEST(TextEncoding, Utf16SurrogatePairsBothWays)
{
    const std::wstring text = L"a\u00e9\U0001F600z";
    const std::u16string units = platform::wide_to_utf16(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(platform::utf16_to_wide(units), text);
    // An unpaired surrogate is kept as it stands rather than dropped.
    EXPECT_EQ(platform::utf16_to_wide(std::u16string{0xD800, u'x'}), (std::wstring{wchar_t(0xD800), L'x'}));
    // Surrogate pairs reach no further than U+10FFFF, so a larger value becomes one replacement
    // unit.
    EXPECT_EQ(platform::wide_to_utf16(std::wstring{wchar_t(0x110000)}), u"\uFFFD");
}

} // namespace
