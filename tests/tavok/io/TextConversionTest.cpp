#include "tavok/io/TextConversion.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextConversion, Utf16SurrogatePairsBothWays)
{
    const std::wstring text = L"a\u00e9\U0001F600z";
    const std::u16string units = tavok::to_utf16(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(tavok::from_utf16(units), text);
    // An unpaired surrogate is kept as it stands rather than dropped.
    EXPECT_EQ(tavok::from_utf16(std::u16string{0xD800, u'x'}), (std::wstring{wchar_t(0xD800), L'x'}));
}

TEST(TextConversion, NarrowAndWidenAsUtf8)
{
    std::string narrow = "untouched";
    EXPECT_EQ(tavok::narrow_text(L"\u00e9t\u00e9", narrow), 5);
    EXPECT_EQ(narrow, "\xC3\xA9t\xC3\xA9");
    std::wstring wide;
    EXPECT_EQ(tavok::widen_text(narrow.data(), narrow.size(), wide), 3);
    EXPECT_EQ(wide, L"\u00e9t\u00e9");

    // Invalid or empty input answers -1 and leaves the output alone.
    EXPECT_EQ(tavok::widen_text("\xC3", 1, wide), -1);
    EXPECT_EQ(tavok::widen_text("\xED\xA0\x80", 3, wide), -1) << "an encoded surrogate is not UTF-8";
    EXPECT_EQ(tavok::narrow_text(L"", narrow), -1);
    EXPECT_EQ(wide, L"\u00e9t\u00e9");
    EXPECT_EQ(narrow, "\xC3\xA9t\xC3\xA9");
}

} // namespace
