/*
 * Moves strings and container counts to and from a format that puts the count first. Both string
 * types share write_units() and read_units(), wide text by way of UTF-16, while the container
 * templates rely on write_count() and read_count(). Readers ask can_hold() about a count before
 * memory is sized by it.
 */
#include "tavok/io/ValueOperators.h"

#include "platform/text/TextEncoding.h"

#include <limits>

namespace tavok::io
{
namespace
{
constexpr uint32_t kEmptyString = 0xFFFFFFFF;

// Counts at or above the two markers cannot be written: a reader would take them for markers.
constexpr std::size_t kMaxCount = detail::sequence_marker - 1;

template <typename Unit> OStream& write_units(OStream& out, const Unit* data, std::size_t count)
{
    if (detail::write_count(out, count) && out.good())
        out.write(data, count * sizeof(Unit));
    return out;
}

// Reads count units after the count, refusing counts longer than the input.
template <typename Text> bool read_units(IStream& in, Text& text)
{
    // Clearing first leaves the text empty when the count is missing, 0, 0xFFFFFFFF or refused.
    text.clear();
    uint32_t count = 0;
    if (!in.read_value(count) || count == kEmptyString || count == 0)
        return false;
    // Widened before multiplying: 0x80000000 two-byte units make 0x100000000 bytes, which would
    // wrap to 0 in 32 bits.
    const uint64_t bytes = uint64_t{count} * sizeof(typename Text::value_type);
    if (!in.can_hold(bytes))
    {
        in.fail_format("String length " + std::to_string(count) + " exceeds the data.");
        return false;
    }
    text.resize(count);
    return in.input_sentry() && in.read(text.data(), bytes);
}
} // namespace

namespace detail
{
bool write_count(OStream& out, std::size_t count)
{
    // The largest count accepted is 0xFFFFFFFD, so the cast below cannot truncate a 64-bit size.
    if (count > kMaxCount)
    {
        out.setstate(Stream::fail_bit);
        return false;
    }
    return out.write_value(static_cast<uint32_t>(count));
}

bool read_count(IStream& in, uint32_t& count, bool allow_marker)
{
    if (!in.read_value(count))
        return false;
    // With a marker allowed, the values 0xFFFFFFFE and 3 give a count of 3.
    if (allow_marker && count == sequence_marker && !in.read_value(count))
        return false;
    if (count != 0 && !in.can_hold(count))
    {
        in.fail_format("Element count " + std::to_string(count) + " exceeds the data.");
        return false;
    }
    // A count of 0 also answers false but does not fail the stream; callers then keep their
    // cleared container.
    return count != 0;
}
} // namespace detail

OStream& operator<<(OStream& out, const std::string& text)
{
    return write_units(out, text.data(), text.size());
}

IStream& operator>>(IStream& in, std::string& text)
{
    read_units(in, text);
    return in;
}

OStream& operator<<(OStream& out, const std::wstring& text)
{
    // Converted first because the count is in UTF-16 units: a character beyond U+FFFF counts as
    // two.
    const std::u16string units = platform::wide_to_utf16(text);
    return write_units(out, units.data(), units.size());
}

IStream& operator>>(IStream& in, std::wstring& text)
{
    std::u16string units;
    read_units(in, units);
    text = platform::utf16_to_wide(units);
    return in;
}

} // namespace tavok::io
