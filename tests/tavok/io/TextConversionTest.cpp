#include "tavok/io/TextConversion.h"

#include <gtest/gtest.h>

namespace
{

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

    // One character that has no UTF-8 form no longer costs the whole text.
    const wchar_t lone[] = {L'a', wchar_t(0xDC00), L'b', wchar_t(0x110000), 0};
    EXPECT_EQ(tavok::narrow_text(lone, narrow), 8);
    EXPECT_EQ(narrow, "a\xEF\xBF\xBD"
                      "b\xEF\xBF\xBD");
}

} // namespace
