/*
 * Converts text between UTF-8, UTF-16 and wide strings by way of single code points. Utf8Reader
 * feeds the two conversions from UTF-8, and append_utf8 and append_utf16 write the narrow and
 * 16-bit results. The functions differ in how they treat bad input: utf8_to_wide stops,
 * utf8_to_utf16 drops it, the conversions from wide text substitute U+FFFD, and utf16_to_wide
 * keeps lone surrogates.
 */
#include "platform/text/TextEncoding.h"

namespace platform
{
namespace
{

// The lead byte tells the sequence length and each later byte carries six bits: U+20AC becomes E2
// 82 AC. Nothing is checked here, so the caller must pass a scalar value.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A value below 0x10000 is written as it stands, even a surrogate, which wide_to_utf16 relies on.
// Above that, U+1F600 leaves 0xF600 after the subtraction and splits into D83D and DE00. The
// caller keeps c at or below 0x10FFFF, or the first unit would leave the high surrogate range.
void append_utf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000)
    {
        out += static_cast<char16_t>(c);
        return;
    }
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// Walks a UTF-8 text one sequence at a time.
class Utf8Reader
{
public:
    explicit Utf8Reader(std::string_view text) : text_(text) {}

    bool done() const { return pos_ >= text_.size(); }
    // The next code point, or kMalformedUtf8 having stepped over the lead byte only.
    int32_t next()
    {
        const size_t start = pos_;
        const auto lead = static_cast<uint8_t>(text_[pos_++]);
        const int32_t c = decode_utf8(lead,
                                      [this](uint8_t& byte)
                                      {
                                          if (done())
                                              return false;
                                          byte = static_cast<uint8_t>(text_[pos_++]);
                                          return true;
                                      });
        // The decoder may have consumed bytes that belong to the next character. In E2 41 the 41
        // is no following byte, so going back to just after E2 lets it be read as "A".
        if (c == kMalformedUtf8)
            pos_ = start + 1;
        return c;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

bool utf8_to_wide(std::string_view text, std::wstring& out)
{
    out.clear();
    // Each code point takes at least one byte, so this is enough for the whole result.
    out.reserve(text.size());
    for (Utf8Reader reader(text); !reader.done();)
    {
        const int32_t c = reader.next();
        if (c == kMalformedUtf8 || !is_scalar_value(static_cast<char32_t>(c)))
            return false;
        out += static_cast<wchar_t>(c);
    }
    return true;
}

std::u16string utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (Utf8Reader reader(text); !reader.done();)
    {
        const int32_t c = reader.next();
        // A malformed sequence loses its lead byte and is tried again from the next one, whereas a
        // well-formed sequence for a surrogate or a value above U+10FFFF is skipped whole.
        if (c != kMalformedUtf8 && is_scalar_value(static_cast<char32_t>(c)))
            append_utf16(out, static_cast<char32_t>(c));
    }
    return out;
}

std::string wide_to_utf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        auto c = static_cast<char32_t>(text[i]);
        // The bound on i + 1 keeps a high surrogate at the very end from reading past the text; it
        // stays alone and becomes U+FFFD. The pair D83D DE00 joins into U+1F600, and the ++i
        // consumes its second half.
        if (is_high_surrogate(c) && i + 1 < text.size() &&
            is_low_surrogate(static_cast<char32_t>(text[i + 1])))
            c = join_surrogates(c, static_cast<char32_t>(text[++i]));
        append_utf8(out, is_scalar_value(c) ? c : kReplacementCharacter);
    }
    return out;
}

std::u16string wide_to_utf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t w : text)
    {
        const auto c = static_cast<char32_t>(w);
        append_utf16(out, c <= 0x10FFFF ? c : kReplacementCharacter);
    }
    return out;
}

std::wstring utf16_to_wide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        char32_t c = units[i];
        // Joining pairs here means that a character above U+FFFF that arrived as two units takes
        // one element.
        if (is_high_surrogate(c) && i + 1 < units.size() && is_low_surrogate(units[i + 1]))
            c = join_surrogates(c, units[++i]);
        out += static_cast<wchar_t>(c);
    }
    return out;
}

} // namespace platform
