/*
 * Turns the text of manifest attributes into numbers and lists. The scanners share one pattern:
 * skip blanks, check that a number starts there, and write the result only after that check, so a
 * caller's default survives bad text.
 */
#include "zest/resource/ManifestValues.h"

#include <charconv>
#include <climits>

namespace Zest::manifest
{

namespace
{

// The range from '\t' to '\r' covers codes 9 to 13, which are tab, line feed, vertical tab, form
// feed and carriage return.
size_t SkipBlanks(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    return i;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool ScanInt(const std::string& text, int* value)
{
    size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i]))
        return false;
    int64_t result = 0;
    // Adding stops once the result passes INT_MAX, so the 64-bit value cannot overflow however
    // many digits follow. "99999999999" stops growing at 9999999999 and is then clamped to
    // 2147483647.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (result <= INT_MAX)
            result = result * 10 + (text[i] - '0');
    result = negative ? -result : result;
    *value = static_cast<int>(result < INT_MIN ? INT_MIN : result > INT_MAX ? INT_MAX : result);
    return true;
}

int LeadingInt(const std::string& text)
{
    int value = 0;
    ScanInt(text, &value);
    return value;
}

bool ScanHex(const std::string& text, uint32_t* value)
{
    size_t i = SkipBlanks(text);
    // The prefix is skipped only when a hex digit follows it; "0xg" therefore reads as the single
    // digit 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && HexDigit(text[i + 2]) >= 0)
        i += 2;
    if (i >= text.size() || HexDigit(text[i]) < 0)
        return false;
    uint32_t result = 0;
    // Beyond eight digits the oldest are shifted out: "123456789" gives 0x23456789.
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        result = result << 4 | static_cast<uint32_t>(HexDigit(text[i]));
    *value = result;
    return true;
}

bool ScanDouble(const std::string& text, double* value)
{
    size_t i = SkipBlanks(text);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over here.
    if (i < text.size() && text[i] == '+')
        ++i;
    double result = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), result);
    if (error != std::errc())
        return false;
    *value = result;
    return true;
}

std::vector<std::string> SplitTags(const std::string& text)
{
    std::vector<std::string> tags;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find_first_of(", \r\n\t", start);
        // Neighbouring separators produce no empty piece: "a, b" gives "a" and "b".
        if (end != start)
            tags.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return tags;
}

} // namespace Zest::manifest
