/*
 * Holds a setting as text and converts it on demand. Assignments write the text form of a value,
 * and the conversion operators parse it back, throwing a domain error when the whole text does not
 * fit the wanted type. The number conversions share parse_whole, which reports failure by its
 * result and leaves the error message to its caller.
 */
#include "lumo/config/ConfigAttribute.h"

#include "tavok/error/ReportThrow.h"
#include "tavok/error/SourceLocation.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace tavok::lumo
{
namespace
{

[[noreturn]] void conversion_failure(const char* message, SourceLocation at = SourceLocation::here())
{
    throw_domain_error(at, message);
}

// The whole text as a number of type T; a "+" sign is accepted like a stream does, and a "-"
// before an unsigned number negates it modulo 2^32 as the C conversions do ("-1" is the largest).
template <class T> bool parse_whole(const std::string& text, T& out)
{
    std::string_view digits = text;
    // Unsigned from_chars accepts no minus, so the sign is removed here and applied at the end. A
    // lone "-" is left in place and fails to parse.
    const bool negated = std::is_unsigned_v<T> && digits.size() > 1 && digits.front() == '-';
    if (negated || (digits.size() > 1 && digits.front() == '+'))
    {
        // Without this check "+-5" would lose its plus and pass as -5.
        if (digits[1] == '-' || digits[1] == '+')
            return false;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Rejects values out of range and trailing characters, such as "12px"; out is then untouched.
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    // "-2" parses as 2 and becomes 0 - 2, which is 4294967294 in 32 bits.
    if constexpr (std::is_unsigned_v<T>)
        out = negated ? static_cast<T>(T{0} - value) : value;
    else
        out = value;
    return true;
}

} // namespace

std::string config_float_text(float value)
{
    char buffer[32];
    // Nine significant digits are enough to read the same float back: 0.1f becomes "0.100000001".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    if (result.ec != std::errc())
        conversion_failure("Cannot convert value to string");
    return std::string(buffer, result.ptr);
}

ConfigAttribute::operator int() const
{
    int value = 0;
    if (!parse_whole(text_, value))
        conversion_failure("Cannot convert value to Int");
    return value;
}

ConfigAttribute::operator unsigned int() const
{
    unsigned int value = 0;
    if (!parse_whole(text_, value))
        conversion_failure("Cannot convert value to UInt");
    return value;
}

ConfigAttribute::operator float() const
{
    float value = 0;
    if (!parse_whole(text_, value))
        conversion_failure("Cannot convert value to float");
    return value;
}

ConfigAttribute::operator bool() const
{
    // The match is exact, so "True" or " 1" is an error.
    if (text_ == "true" || text_ == "1")
        return true;
    if (text_ == "false" || text_ == "0")
        return false;
    conversion_failure("Cannot convert value to bool");
}

ConfigAttribute& ConfigAttribute::operator=(const std::string& text)
{
    text_ = text;
    return *this;
}

// Without this overload a string literal would pick the bool assignment and store "true".
ConfigAttribute& ConfigAttribute::operator=(const char* text)
{
    text_ = text ? text : "";
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(int value)
{
    text_ = std::to_string(value);
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(unsigned int value)
{
    text_ = std::to_string(value);
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(float value)
{
    text_ = config_float_text(value);
    return *this;
}

ConfigAttribute& ConfigAttribute::operator=(bool value)
{
    // These are words the bool conversion reads back.
    text_ = value ? "true" : "false";
    return *this;
}

} // namespace tavok::lumo
