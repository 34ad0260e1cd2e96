/*
 * Builds the text of registry errors on demand: describe() gets the record's own words from the
 * subclass through own_text(), then describe_chain() continues behind them in the same buffer.
 */
#include "tavok/io/RegistryErrors.h"

#include <algorithm>
#include <cstring>

namespace tavok::io
{

std::size_t FormattedErrorInfo::describe(char* out, std::size_t size) const
{
    if (!out || size == 0)
        return 0;
    const std::string own = own_text();
    // One byte is kept for the terminator: with size 8, at most 7 characters are copied.
    const std::size_t n = std::min(own.size(), size - 1);
    std::memcpy(out, own.data(), n);
    out[n] = '\0';
    return describe_chain(out, size, n);
}

std::string InvalidFactoryNameLengthError::own_text() const
{
    return "Invalid factory name length (" + std::to_string(length) + ").";
}

std::string InvalidFactoryIdError::own_text() const
{
    return "Invalid factory id (" + std::to_string(id) + ") while loading object. There are " +
           std::to_string(loaded) + " factories loaded at this time.";
}

} // namespace tavok::io
