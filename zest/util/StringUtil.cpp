/*
 * Converts text between cases, encodings, numbers and printf-style output, building each result in
 * a local or in the caller's output argument. The narrow and wide integer parsers share one
 * template, and the variadic formatters only wrap their va_list forms. Parsers report failure
 * through their return value and leave 0 in the result, so a caller that must tell a real 0 from
 * bad text has to check the bool.
 */
#include "zest/util/StringUtil.h"

#include "platform/text/TextEncoding.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace Zest
{
namespace
{

// Bytes outside a-z pass unchanged. Since the bytes of a multi-byte UTF-8 character all lie
// outside ASCII, changing case cannot break one apart.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads digit by digit and stores the number only after the whole text was accepted, so a bad
// character late in the text still leaves 0. In "0x1F" the leading "0" keeps value at 0, which
// lets the "x" at index 1 switch to base 16; then 1 and F give 1 * 16 + 15 = 31. In "10x" the "x"
// comes at index 2 and is rejected. Negating as unsigned lets "-2147483648" through without signed
// overflow.
template <typename Char> bool ParseInt(const std::basic_string<Char>& text, int* result)
{
    *result = 0;
    if (text.empty())
        return false;
    bool negative = false;
    bool hex = false;
    unsigned value = 0; // unsigned: overflow wraps instead of being undefined
    for (size_t i = 0; i < text.size(); ++i)
    {
        const Char c = text[i];
        if (i == 0 && c == '-')
        {
            negative = true;
        }
        else if (i == 1 && (c == 'x' || c == 'X') && value == 0)
        {
            hex = true;
        }
        else if (c >= '0' && c <= '9')
        {
            value = value * (hex ? 16 : 10) + static_cast<unsigned>(c - '0');
        }
        else if (hex && c >= 'a' && c <= 'f')
        {
            value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
        }
        else if (hex && c >= 'A' && c <= 'F')
        {
            value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
        }
        else
        {
            return false;
        }
    }
    *result = static_cast<int>(negative ? 0u - value : value);
    return true;
}

} // namespace

std::string StringToUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string StringToLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// Maps element by element, so the length stays the same; towupper follows the C locale in force at
// the time of the call.
std::wstring WStringToUpper(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

std::wstring& StringToWString(const std::string& text, std::wstring& out)
{
    if (platform::utf8_to_wide(text, out))
        return out;
    // The assign also discards whatever the failed decoding left in out. Each byte goes through
    // unsigned char because plain char may be signed: byte 0xE9 has to become U+00E9, not a
    // sign-extended value.
    out.assign(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

std::wstring StringToWString(const std::string& text)
{
    std::wstring out;
    return StringToWString(text, out);
}

std::string& WStringToString(const std::wstring& text, std::string& out)
{
    out = platform::wide_to_utf8(text);
    return out;
}

std::string WStringToString(const std::wstring& text)
{
    std::string out;
    return WStringToString(text, out);
}

std::wstring WStringFromChars(const std::wstring& text)
{
    return text;
}

// The two scans stop where they meet, so text made of white space alone gives an empty string.
std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsAsciiSpace(text[first]))
        ++first;
    while (last > first && IsAsciiSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::wstring IntToWString(int value)
{
    if (value == 0)
        return L"0";
    std::wstring reversed;
    // Digits come out lowest first, with a comma before every third one after the start: 1234567
    // builds "765,432,1", which is reversed on return. Zero is answered earlier because this loop
    // would produce no digit for it.
    for (int digits = 0; value > 0; value /= 10, ++digits)
    {
        if (digits > 0 && digits % 3 == 0)
            reversed.push_back(L',');
        reversed.push_back(static_cast<wchar_t>(L'0' + value % 10));
    }
    return std::wstring(reversed.rbegin(), reversed.rend());
}

// Works in one pass and does not scan its own output again, so "&amp;lt;" gives "&lt;" and not
// "<". Everything from "&" to the next ";" counts as the name, spaces included: "a & b; c" gives
// "a & c". An entity shrinks or keeps its length at most, so reserving the input size is enough.
std::wstring DecodeXmlEntities(const std::wstring& text)
{
    struct Entity
    {
        const wchar_t* name;
        wchar_t value;
    };
    static constexpr Entity kEntities[] = {
        {L"lt", L'<'},    {L"amp", L'&'},  {L"gt", L'>'},  {L"quot", L'"'},
        {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
    };

    const size_t first = text.find(L'&');
    if (first == std::wstring::npos)
        return text;
    std::wstring out(text, 0, first);
    out.reserve(text.size());
    for (size_t i = first; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        const size_t semicolon = c == L'&' ? text.find(L';', i + 1) : std::wstring::npos;
        if (c != L'&')
        {
            out.push_back(c);
            continue;
        }
        if (semicolon == std::wstring::npos)
        {
            // No ";" follows, so no later "&" starts an entity either.
            out.append(text, i, std::wstring::npos);
            break;
        }
        const std::wstring_view name(text.data() + i + 1, semicolon - i - 1);
        wchar_t replacement = L'&';
        for (const Entity& entity : kEntities)
        {
            if (name == entity.name)
            {
                replacement = entity.value;
                break;
            }
        }
        out.push_back(replacement);
        // Continues after the ";", as the loop's own increment steps past it.
        i = semicolon;
    }
    return out;
}

bool StringToInt(const std::string& text, int* result)
{
    return ParseInt(text, result);
}

bool WStringToInt(const std::wstring& text, int* result)
{
    return ParseInt(text, result);
}

// For "-12.25" the digits before the point build 12, then the point sets scale to 0.1 and the rest
// adds 0.2 and 0.05 before the sign is applied. A second "." finds scale no longer 0 and is
// rejected.
bool WStringToDouble(const std::wstring& text, double* result)
{
    *result = 0;
    if (text.empty())
        return false;
    double value = 0;
    double scale = 0; // 0 before the ".", then the weight of the next digit
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (i == 0 && c == L'-')
        {
            negative = true;
        }
        else if (c == L'.' && scale == 0)
        {
            scale = 0.1;
        }
        else if (c >= L'0' && c <= L'9')
        {
            if (scale == 0)
            {
                value = value * 10 + (c - L'0');
            }
            else
            {
                value += (c - L'0') * scale;
                scale /= 10;
            }
        }
        else
        {
            return false;
        }
    }
    *result = negative ? -value : value;
    return true;
}

std::string VFormatString(const char* format, va_list args)
{
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the real
    // formatting below.
    va_list probe;
    va_copy(probe, args);
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (length <= 0)
        return {};
    std::string out(static_cast<size_t>(length), '\0');
    // The extra one is for the terminator, which lands on the string's own closing null. An error
    // or an empty result has already returned above, so length is at least 1 here.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = VFormatString(format, args);
    va_end(args);
    return out;
}

std::wstring VFormatWString(const wchar_t* format, va_list args)
{
    // vswprintf does not tell the length it needs, so the buffer doubles until the text fits.
    // A format it cannot render at all (an unconvertible argument) fails at every size: stop
    // at a bound far above any text of the program.
    constexpr size_t kLimit = size_t{1} << 26;
    std::vector<wchar_t> buffer(161);
    for (;;)
    {
        // Every attempt needs its own copy, because a failed one has already consumed its
        // arguments.
        va_list attempt;
        va_copy(attempt, args);
        const int length = std::vswprintf(buffer.data(), buffer.size(), format, attempt);
        va_end(attempt);
        if (length >= 0 && static_cast<size_t>(length) < buffer.size())
            return std::wstring(buffer.data(), static_cast<size_t>(length));
        if (buffer.size() > kLimit)
            return {};
        // One element is kept for the terminator, so the room for text doubles: 160, 320, 640
        // characters.
        buffer.resize((buffer.size() - 1) * 2 + 1);
    }
}

std::wstring FormatWString(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring out = VFormatWString(format, args);
    va_end(args);
    return out;
}

} // namespace Zest
