/*
 * Scans C++ source text for marked constants, M( or M1( to M9(, and reads the literal behind each
 * into its record. Parse walks the characters with a small state machine, so that markers inside
 * strings and comments are passed over, and asks markerAt for the record by line number.
 * ParseLiteral then tries a string, an integer and a real in turn; each helper demands the closing
 * parenthesis right after the literal. ParseFileLine stands apart and splits a text of path, line
 * and number.
 */
#include "zest/devtools/ModValParser.h"

#include "zest/util/StringUtil.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace Zest
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    // The cast is needed because isalpha is undefined for negative values other than EOF, which a
    // plain char may hold.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool ParseString(const char* p, std::string* out)
{
    if (*p != '"')
        return false;
    std::string text;
    for (++p; *p != '"'; ++p)
    {
        if (*p == '\0')
            return false;
        if (*p != '\\')
        {
            text += *p;
            continue;
        }
        // Steps onto the escaped character. A backslash at the very end meets the terminator here
        // and fails, so the scan does not run past the text.
        switch (*++p)
        {
        case '"':
            text += '"';
            break;
        case '\\':
            text += '\\';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        default:
            return false;
        }
    }
    // p stands on the closing quote, so p[1] is at worst the terminator. Spaces before the
    // parenthesis are not accepted.
    if (p[1] != ')')
        return false;
    *out = text;
    return true;
}

bool ParseInteger(const char* p, int32_t* out)
{
    const bool negative = *p == '-';
    if (negative)
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        base = 16;
        p += 2;
    }
    int64_t value = 0;
    const char* start = p;
    // The terminator is no digit, so a literal without a closing parenthesis fails instead of
    // running on.
    for (; *p != ')'; ++p)
    {
        int digit;
        if (IsDigit(*p))
            digit = *p - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(*p)))
            digit = std::tolower(static_cast<unsigned char>(*p)) - 'a' + 10;
        else
            return false;
        // The limit is tested after each digit, so the value is at most 32 bits wide before the
        // next multiplication and cannot overflow 64 bits.
        value = value * base + digit;
        // Hexadecimal constants may fill all 32 bits.
        if (value > (base == 16 ? int64_t{UINT32_MAX} : int64_t{INT32_MAX} + 1))
            return false;
    }
    // Rejects a literal without digits, such as "-" or "0x" alone.
    if (p == start)
        return false;
    // The limit above lets 2147483648 through for the sake of its negative, which fits; the
    // positive one is rejected next. Hexadecimal wraps instead: 0xFFFFFFFF is stored as -1.
    value = negative ? -value : value;
    if (base == 10 && (value > INT32_MAX || value < INT32_MIN))
        return false;
    *out = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

bool ParseReal(const char* p, double* out)
{
    const char* start = p;
    if (*p == '-')
        ++p;
    const char* digits = p;
    while (IsDigit(*p))
        ++p;
    // Digits are required on both sides of a point: "0.5" passes, ".5" and "5." do not. Exponents
    // are not accepted either.
    if (p == digits)
        return false;
    if (*p == '.')
    {
        ++p;
        const char* fraction = p;
        while (IsDigit(*p))
            ++p;
        if (p == fraction)
            return false;
    }
    // Marks the end of the number before an optional f, so the suffix is not handed to strtod.
    const char* end = p;
    if (*p == 'f')
        ++p;
    if (*p != ')')
        return false;
    *out = std::strtod(std::string(start, end).c_str(), nullptr);
    return true;
}
} // namespace

bool ModValParser::ParseLiteral(const char* text, ModValRecord* record)
{
    std::string textValue;
    int32_t intValue = 0;
    double realValue = 0;
    // The order matters: ParseReal would accept whole numbers too. One too large for ParseInteger
    // does reach it: 3000000000 keeps its real value, while intValue is held at 2147483647.
    if (ParseString(text, &textValue))
        record->textValue = textValue;
    else if (ParseInteger(text, &intValue))
    {
        record->intValue = intValue;
        record->realValue = intValue;
    }
    else if (ParseReal(text, &realValue))
    {
        // The integer drops the fraction: 2.75 gives 2 and -2.75 gives -2. Clamping comes before
        // the cast, which is undefined for values out of range.
        record->realValue = realValue;
        record->intValue =
            static_cast<int32_t>(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, realValue)));
    }
    else
        return false;
    record->valid = 1;
    return true;
}

bool ModValParser::Parse(std::istream& in, const std::string& path, const MarkerAt& markerAt,
                         std::string* error)
{
    enum class Inside
    {
        Code,
        String,
        LineComment,
        BlockComment,
    };
    // Kept across lines, because block comments and lines continued with a backslash reach into
    // the next one.
    Inside inside = Inside::Code;
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        // Removed before the test for a trailing backslash, which a carriage return would
        // otherwise hide.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool continued = !line.empty() && line.back() == '\\';
        for (size_t i = 0; i < line.size(); ++i)
        {
            const char c = line[i];
            switch (inside)
            {
            case Inside::String:
                // The escaped character is skipped, so \" does not end the string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inside = Inside::Code;
                continue;
            case Inside::BlockComment:
                if (c == '*' && i + 1 < line.size() && line[i + 1] == '/')
                {
                    inside = Inside::Code;
                    ++i;
                }
                continue;
            case Inside::LineComment:
                i = line.size();
                continue;
            case Inside::Code:
                break;
            }
            if (c == '"')
                inside = Inside::String;
            else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
                inside = Inside::LineComment;
            else if (c == '/' && i + 1 < line.size() && line[i + 1] == '*')
            {
                inside = Inside::BlockComment;
                ++i;
            }
            else if (c == 'M' && (i == 0 || !IsLetter(line[i - 1])))
            {
                // At most one digit from 1 to 9 may follow the M: "M(" and "M3(" count, "M0(" and
                // "M12(" do not. A letter before the M, as in "FROM(", rules it out as well.
                size_t open = i + 1;
                if (open < line.size() && line[open] >= '1' && line[open] <= '9')
                    ++open;
                if (open >= line.size() || line[open] != '(')
                    continue;
                // Without a record the marker is ignored and its literal is not checked. The first
                // bad literal ends the scan, but records filled before it keep their new values.
                if (ModValRecord* record = markerAt(number))
                    if (!ParseLiteral(line.c_str() + open + 1, record))
                    {
                        *error =
                            FormatString("ERROR in %s on line %d.  Parsing Error.", path.c_str(), number);
                        return false;
                    }
                // Resumes just after the parenthesis, so a quote there enters the String state and
                // the literal's text is not searched for markers.
                i = open;
            }
        }
        if (inside == Inside::String && !continued)
        {
            *error = FormatString("ERROR in %s on line %d: Error parsing quotes", path.c_str(), number);
            return false;
        }
        if (inside == Inside::LineComment && !continued)
            inside = Inside::Code;
    }
    // The input may still end inside a block comment, or after a last line whose backslash
    // continued a string or line comment.
    if (inside == Inside::Code)
        return true;
    const char* what = inside == Inside::String        ? "Error parsing quotes"
                       : inside == Inside::LineComment ? "Error parsing c++ comment"
                                                       : "Error parsing c comment";
    *error = FormatString("ERROR in %s on line %d: %s", path.c_str(), number, what);
    return false;
}

bool ModValParser::ParseFileLine(std::string& text, int* line, int* number)
{
    const size_t second = text.rfind(',');
    if (second == std::string::npos || second == 0)
        return false;
    const size_t first = text.rfind(',', second - 1);
    if (first == std::string::npos || first == 0)
        return false;
    const std::string lineText = text.substr(first + 1, second - first - 1);
    const std::string numberText = text.substr(second + 1);
    const auto allDigits = [](const std::string& s)
    {
        if (s.empty())
            return false;
        for (const char c : s)
            if (!IsDigit(c))
                return false;
        return true;
    };
    // Nine digits at most keep atoi within int. Up to here nothing was written, so a rejected text
    // is left as it was.
    if (!allDigits(lineText) || !allDigits(numberText) || lineText.size() > 9 || numberText.size() > 9)
        return false;
    *line = std::atoi(lineText.c_str());
    *number = std::atoi(numberText.c_str());
    text.resize(first);
    return true;
}

} // namespace Zest
