#include "zest/font/TextLineCache.h"

#include <gtest/gtest.h>
#include <string>

using Zest::Color;
using Zest::TextLine;
using Zest::TextLineCache;
using Zest::TextLineKey;

namespace
{

std::unique_ptr<TextLine> LineOf(size_t areas)
{
    auto line = std::make_unique<TextLine>();
    line->areas.resize(areas);
    return line;
}

} // namespace

// Lines are found by their codes (narrow or wide alike) and every part of the key.
TEST(TextLineCacheTest, FindsALineByItsCodesAndKey)
{
    TextLineCache cache;
    const TextLineKey key{Color(255, 255, 255), 0, false};
    TextLine* kept = cache.Insert(std::wstring(L"caf\u00e9"), key, LineOf(1));
    EXPECT_EQ(cache.Find(std::wstring(L"caf\u00e9"), key), kept);
    EXPECT_EQ(cache.Find(std::string("caf\xe9"), key), kept);
    const TextLineKey others[] = {
        {Color(255, 255, 254), 0, false}, {key.color, 1, false}, {key.color, 0, true}};
    for (const TextLineKey& other : others)
        EXPECT_EQ(cache.Find(std::wstring(L"caf\u00e9"), other), nullptr);
    EXPECT_EQ(cache.Find(std::wstring(L"cafe"), key), nullptr);
    EXPECT_EQ(cache.Find(std::wstring(L"caf"), key), nullptr);
    cache.Remove(kept);
    EXPECT_EQ(cache.Find(std::wstring(L"caf\u00e9"), key), nullptr);
}

// Long lines too: narrow and wide find the same line, and one code changed anywhere (in a step of
// four codes, in the tail, the last) or a code more finds none.
TEST(TextLineCacheTest, FindsALongLineOnlyByAllItsCodes)
{
    TextLineCache cache;
    const TextLineKey key{Color(255, 255, 255), 0, false};
    const std::string narrow = "The farmer waters 12 carrots\xe9";
    std::wstring wide;
    for (const char c : narrow)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    TextLine* kept = cache.Insert(wide, key, LineOf(1));
    EXPECT_EQ(cache.Find(narrow, key), kept);
    for (size_t at : {size_t(0), size_t(3), size_t(5), size_t(27), wide.size() - 1})
    {
        std::wstring changed = wide;
        changed[at] = L'\x263A';
        EXPECT_EQ(cache.Find(changed, key), nullptr) << "code " << at;
    }
    EXPECT_EQ(cache.Find(wide + L"!", key), nullptr);
}

// The cache never holds more lines or bytes than its bounds: the least recently drawn go first,
// while a line just found stays.
TEST(TextLineCacheTest, DropsTheLeastRecentlyDrawnLinesOverItsBounds)
{
    TextLineCache cache;
    const TextLineKey key;
    TextLine* first = cache.Insert(std::wstring(L"first"), key, LineOf(1));
    for (int i = 0; i < 200; ++i)
    {
        cache.Insert(std::to_wstring(i), key, LineOf(1));
        ASSERT_EQ(cache.Find(std::wstring(L"first"), key), first) << "drawn every time, kept";
        ASSERT_LE(cache.Lines(), TextLineCache::kMaxLines);
    }
    EXPECT_EQ(cache.Find(std::wstring(L"0"), key), nullptr);
    EXPECT_NE(cache.Find(std::wstring(L"199"), key), nullptr);

    // Lines of a quarter of the byte bound each: at most four fit, the newest among them.
    const size_t quarter = TextLineCache::kMaxBytes / 4 / sizeof(Zest::Rect);
    for (int i = 0; i < 6; ++i)
        cache.Insert(L"big" + std::to_wstring(i), key, LineOf(quarter));
    EXPECT_LE(cache.Lines(), 4u);
    EXPECT_NE(cache.Find(std::wstring(L"big5"), key), nullptr);
    EXPECT_EQ(cache.Find(std::wstring(L"big0"), key), nullptr);

    cache.Clear();
    EXPECT_EQ(cache.Lines(), 0u);
}
