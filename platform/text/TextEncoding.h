#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's one converter between UTF-8, UTF-16 and wide text. Narrow text is UTF-8; wide
// text holds one code point per element, or the UTF-16 units of text that came in as UTF-16
// (a surrogate pair in two elements).
namespace platform
{

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// decode_utf8's answer for a sequence that is not UTF-8.
inline constexpr int32_t kMalformedUtf8 = -1;

constexpr bool is_surrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
constexpr bool is_high_surrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool is_low_surrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr char32_t join_surrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
// A Unicode scalar value: a code point that UTF-8 and UTF-16 can carry.
constexpr bool is_scalar_value(char32_t c)
{
    return c <= 0x10FFFF && !is_surrogate(c);
}

// Decodes the UTF-8 sequence that starts with lead; next(uint8_t&) fetches each following byte
// and answers false at the end of the input. Lead bytes up to 0xFB are taken (sequences of up
// to five bytes), so the value may lie above U+10FFFF or be a surrogate: callers decide what
// such values mean. kMalformedUtf8 for a lead byte that starts nothing, a missing or wrong
// following byte, or an overlong form.
template <typename NextByte> int32_t decode_utf8(uint8_t lead, NextByte&& next)
{
    if (lead < 0x80)
        return lead;
    if (lead < 0xC0 || lead >= 0xFC)
        return kMalformedUtf8;
    const int follow = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : 4;
    int32_t value = lead & (0x3F >> follow);
    for (int i = 0; i < follow; ++i)
    {
        uint8_t byte = 0;
        if (!next(byte) || (byte & 0xC0) != 0x80)
            return kMalformedUtf8;
        value = (value << 6) | (byte & 0x3F);
    }
    static constexpr int32_t kSmallest[] = {0, 0x80, 0x800, 0x10000, 0x200000};
    return value < kSmallest[follow] ? kMalformedUtf8 : value;
}

// Well-formed UTF-8 to wide text; false (out unspecified) at the first sequence that is not
// UTF-8 or is no character.
bool utf8_to_wide(std::string_view text, std::wstring& out);
// UTF-8 to UTF-16 units, leaving out what is not UTF-8 (text typed into a window).
std::u16string utf8_to_utf16(std::string_view text);

// Wide text to UTF-8. A surrogate pair held in two elements joins into one character; every
// other value that is no character (a lone surrogate, above U+10FFFF) becomes U+FFFD, so the
// rest of the text is never lost.
std::string wide_to_utf8(std::wstring_view text);

// Wide text to UTF-16 units: surrogate pairs above U+FFFF, surrogates already present kept as
// they stand, values above U+10FFFF as U+FFFD.
std::u16string wide_to_utf16(std::wstring_view text);
// UTF-16 units back to wide text; an unpaired surrogate is kept as its own element.
std::wstring utf16_to_wide(std::u16string_view units);

} // namespace platform
