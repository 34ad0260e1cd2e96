/*
 * Decides whether a version text is within a limit. parse_version() splits the trimmed text into
 * numbers, and version_within() parses both sides, brings them to one length and compares them. A
 * limit that does not parse lets nothing pass.
 */
#include "sunvale/language/VersionText.h"

#include <algorithm>
#include <charconv>

namespace tavok::sunvale
{
namespace
{

std::string trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

} // namespace

std::optional<std::vector<unsigned>> parse_version(const std::string& text)
{
    const std::string version = trimmed(text);
    std::vector<unsigned> numbers;
    const char* at = version.data();
    const char* const end = at + version.size();
    while (true)
    {
        // A number is required after each dot: "1." leaves an empty range and from_chars fails, as
        // it does for a sign or a value too big for unsigned.
        unsigned value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || next == at)
            return std::nullopt;
        numbers.push_back(value);
        if (next == end)
            return numbers;
        if (*next != '.')
            return std::nullopt;
        at = next + 1;
    }
}

bool version_within(const std::string& text, const std::string& limit)
{
    // A version file without its number was made for no version in particular: it reads as 0.
    std::optional<std::vector<unsigned>> version =
        trimmed(text).empty() ? std::vector<unsigned>{0} : parse_version(text);
    auto top = parse_version(limit);
    if (!version || !top)
        return false;
    // Missing numbers count as 0, so "1.76" and "1.76.0" are one version.
    const size_t length = std::max(version->size(), top->size());
    version->resize(length, 0);
    top->resize(length, 0);
    // Vectors compare number by number from the left: "2" becomes {2, 0} and exceeds {1, 76}, and
    // "1.100" exceeds "1.76" although it is smaller as a decimal.
    return *version <= *top;
}

} // namespace tavok::sunvale
