#include "tavok/properties/TextValue.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace tavok::properties
{
namespace
{

// White space as the "C" locale classifies it.
bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skip_space(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && is_c_space(text[i]))
        ++i;
    return text.substr(i);
}

// Reads a signed decimal integer at the start of text (after white space); sets used to the
// characters consumed. No value when no digit follows the optional sign.
std::optional<int> read_int(std::string_view text, size_t& used)
{
    const std::string_view rest = skip_space(text);
    size_t i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
        negative = rest[i++] == '-';
    const size_t digits_begin = i;
    int64_t value = 0;
    bool saturated = false;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i)
    {
        if (!saturated)
        {
            value = value * 10 + (rest[i] - '0');
            saturated = value > int64_t{std::numeric_limits<int>::max()} + 1;
        }
    }
    if (i == digits_begin)
        return std::nullopt;
    used = (text.size() - rest.size()) + i;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

int text_to_int(std::string_view text)
{
    size_t used = 0;
    return read_int(text, used).value_or(0);
}

double text_to_double(std::string_view text)
{
    std::string_view rest = skip_space(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
    {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
        // from_chars takes no sign of its own after ours.
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
            return 0.0;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (end == rest.data())
        return 0.0;
    if (error == std::errc::result_out_of_range)
    {
        // Too small rounds to zero, too large to infinity, as strtod does.
        const std::string_view digits(rest.data(), static_cast<size_t>(end - rest.data()));
        const size_t e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::string int_to_text(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string float_to_text(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    // Exponents carry at least three digits in this format.
    const size_t e = text.find('e');
    if (e != std::string::npos)
    {
        const size_t digits = text.size() - (e + 2);
        if (digits < 3)
            text.insert(e + 2, 3 - digits, '0');
    }
    return text;
}

std::vector<int> read_number_list(std::string_view text)
{
    std::vector<int> numbers;
    for (;;)
    {
        size_t used = 0;
        const std::optional<int> number = read_int(text, used);
        if (!number)
            break;
        numbers.push_back(*number);
        // The one character after the blanks is the separator, whatever it is, a digit too.
        text = skip_space(text.substr(used));
        if (text.empty())
            break;
        text.remove_prefix(1);
    }
    return numbers;
}

} // namespace tavok::properties
