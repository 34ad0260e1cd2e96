#pragma once

#include "zest/graphics/Color.h"
#include "zest/graphics/GlyphLine.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Rect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

// A string laid out by a font, relative to its origin: its glyphs as runs of blits of one
// picture, mode and colour in drawing order, the area of each glyph and the advance.
struct TextLine
{
    struct Run
    {
        Image* image = nullptr;
        int drawMode = -1; // -1: the context's own
        Color color;
        std::vector<ImageBlit> blits;
        // The run's glyphs as one prepared line, built on first use when every glyph is prepared.
        std::unique_ptr<GlyphLine> line;
        bool lineTried = false;
        int draws = 0;
    };
    std::vector<Run> runs;
    std::vector<Rect> areas;
    int width = 0;
    // What the prepared glyphs were made from (ActiveFontLayer::InkVersion of each layer).
    std::vector<int64_t> inkVersions;

    size_t Bytes() const;
};

// The character code of a narrow byte or a wide character.
inline uint32_t TextCode(char c)
{
    return static_cast<unsigned char>(c);
}
inline uint32_t TextCode(wchar_t c)
{
    return static_cast<uint32_t>(c);
}

// What else a layout depends on beside the font: the drawing colour, the context's draw mode and
// whether it draws through Direct3D.
struct TextLineKey
{
    Color color;
    int drawMode = 0;
    bool is3D = false;
    bool operator==(const TextLineKey&) const = default;
};

// The lines a font drew lately, so that drawing one again skips the layout: bounded in lines and
// bytes, the least recently drawn dropped first. The owner clears it when its layout changes.
class TextLineCache
{
public:
    static constexpr size_t kMaxLines = 64;
    static constexpr size_t kMaxBytes = size_t(4) << 20;

    // The line for the codes and key, or null.
    template <class Codes> TextLine* Find(const Codes& codes, const TextLineKey& key)
    {
        const uint64_t hash = Hash(codes);
        for (Entry& e : mEntries)
            if (e.hash == hash && e.key == key && Same(e.codes, codes))
            {
                e.lastUse = ++mClock;
                return e.line.get();
            }
        return nullptr;
    }
    // Keeps the line, dropping the least recently drawn ones over the bounds; the line stays valid
    // until the next Insert, Remove or Clear.
    template <class Codes>
    TextLine* Insert(const Codes& codes, const TextLineKey& key, std::unique_ptr<TextLine> line)
    {
        std::u32string kept;
        kept.reserve(codes.size());
        for (const auto c : codes)
            kept.push_back(TextCode(c));
        return Keep(Hash(codes), std::move(kept), key, std::move(line));
    }
    void Remove(const TextLine* line);
    // Counts a prepared line built into a kept line against the bounds.
    void Grew(const TextLine* line);
    void Clear();
    size_t Lines() const { return mEntries.size(); }

private:
    struct Entry
    {
        uint64_t hash = 0;
        std::u32string codes;
        TextLineKey key;
        std::unique_ptr<TextLine> line;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    // Every line drawn is hashed, so four codes a step in two lanes whose multiplies overlap; the
    // same codes hash alike from narrow and wide text.
    template <class Codes> static uint64_t Hash(const Codes& codes)
    {
        constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
        const auto pair = [&](size_t i)
        { return TextCode(codes[i]) | static_cast<uint64_t>(TextCode(codes[i + 1])) << 32; };
        uint64_t a = codes.size(), b = ~a;
        size_t i = 0;
        for (; i + 4 <= codes.size(); i += 4)
        {
            a = (a ^ pair(i)) * kMix;
            b = (b ^ pair(i + 2)) * kMix;
        }
        for (; i < codes.size(); ++i)
            a = (a ^ TextCode(codes[i])) * kMix;
        return a ^ (b >> 7 | b << 57);
    }
    template <class Codes> static bool Same(const std::u32string& kept, const Codes& codes)
    {
        if (kept.size() != codes.size())
            return false;
        if constexpr (sizeof(typename Codes::value_type) == sizeof(char32_t))
            return std::memcmp(kept.data(), codes.data(), kept.size() * sizeof(char32_t)) == 0;
        else
            return std::equal(kept.begin(), kept.end(), codes.begin(),
                              [](char32_t a, auto b) { return a == TextCode(b); });
    }
    TextLine* Keep(uint64_t hash, std::u32string codes, const TextLineKey& key,
                   std::unique_ptr<TextLine> line);
    void Trim(const TextLine* keep);

    std::vector<Entry> mEntries;
    size_t mBytes = 0;
    uint64_t mClock = 0;
};

} // namespace Zest
