#include "tavok/io/TextConversion.h"

#include <cwchar>

namespace tavok
{
namespace
{
constexpr char32_t kHighFirst = 0xD800;
constexpr char32_t kLowFirst = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;

bool is_high(char32_t u)
{
    return u >= kHighFirst && u < kLowFirst;
}
bool is_low(char32_t u)
{
    return u >= kLowFirst && u < kSurrogateEnd;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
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

// Decodes one UTF-8 sequence at text[i]; false for a malformed one.
bool next_utf8(const unsigned char* text, std::size_t count, std::size_t& i, char32_t& c)
{
    const unsigned char lead = text[i];
    int extra = 0;
    if (lead < 0x80)
        c = lead;
    else if ((lead & 0xE0) == 0xC0)
        c = lead & 0x1F, extra = 1;
    else if ((lead & 0xF0) == 0xE0)
        c = lead & 0x0F, extra = 2;
    else if ((lead & 0xF8) == 0xF0)
        c = lead & 0x07, extra = 3;
    else
        return false;
    if (count - i <= static_cast<std::size_t>(extra))
        return false;
    for (int k = 1; k <= extra; ++k)
    {
        const unsigned char b = text[i + k];
        if ((b & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= kHighFirst && c < kSurrogateEnd))
        return false;
    i += extra + 1;
    return true;
}
} // namespace

std::u16string to_utf16(std::wstring_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t w : text)
    {
        const auto c = static_cast<char32_t>(w);
        if (c > 0xFFFF && c <= 0x10FFFF)
        {
            units += static_cast<char16_t>(kHighFirst + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(kLowFirst + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            units += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return units;
}

std::wstring from_utf16(std::u16string_view units)
{
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char32_t u = units[i];
        if (is_high(u) && i + 1 < units.size() && is_low(units[i + 1]))
        {
            text += static_cast<wchar_t>(0x10000 + ((u - kHighFirst) << 10) + (units[i + 1] - kLowFirst));
            ++i;
        }
        else
        {
            text += static_cast<wchar_t>(u);
        }
    }
    return text;
}

int narrow_text(const wchar_t* text, std::size_t count, std::string& out, unsigned)
{
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto c = static_cast<char32_t>(text[i]);
        if (c > 0x10FFFF || (c >= kHighFirst && c < kSurrogateEnd))
            return -1;
        append_utf8(result, c);
    }
    if (result.empty())
        return -1;
    out = std::move(result);
    return static_cast<int>(out.size());
}

int narrow_text(const wchar_t* text, std::string& out, unsigned code_page)
{
    return narrow_text(text, text ? std::wcslen(text) : 0, out, code_page);
}

int widen_text(const char* text, std::size_t count, std::wstring& out)
{
    std::wstring result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < count;)
    {
        char32_t c = 0;
        if (!next_utf8(bytes, count, i, c))
            return -1;
        result += static_cast<wchar_t>(c);
    }
    if (result.empty())
        return -1;
    out = std::move(result);
    return static_cast<int>(out.size());
}

} // namespace tavok
