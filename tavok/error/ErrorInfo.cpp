/*
 * Turns a chain of error records into one line of text inside a fixed buffer. Each describe writes
 * its own text first, if it has one, and then lets describe_chain add the cause and the quoted
 * detail. The running length n is passed along and returned, so every step continues at the
 * terminator of the previous one, and text that does not fit is cut off.
 */
#include "tavok/error/ErrorInfo.h"

#include "platform/system/ErrorText.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

namespace tavok
{
namespace
{
// Copies as much of text as fits behind out[n], keeping the terminator; returns the new length.
std::size_t append(char* out, std::size_t size, std::size_t n, const char* text, std::size_t length)
{
    if (n + 1 >= size)
        return n;
    // One character stays reserved for the terminator: with size 8 and n 5, at most 2 characters
    // are copied.
    const std::size_t count = std::min(length, size - 1 - n);
    std::memcpy(out + n, text, count);
    out[n + count] = '\0';
    return n + count;
}

std::size_t append(char* out, std::size_t size, std::size_t n, const std::string& text)
{
    return append(out, size, n, text.data(), text.size());
}
} // namespace

std::size_t ErrorInfo::describe(char* out, std::size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = '\0';
    return describe_chain(out, size, 0);
}

std::size_t ErrorInfo::describe_chain(char* out, std::size_t size, std::size_t n) const
{
    // The cause gets the rest of the buffer as if it were a whole one; it is skipped when only the
    // terminator still fits.
    if (cause && n + 1 < size)
        n += cause->describe(out + n, size - n);
    if (text && *text)
        n = append(out, size, n, " ('" + std::string(text) + "')");
    return n;
}

std::string ErrorInfo::description() const
{
    std::vector<char> buffer(4096);
    const std::size_t n = describe(buffer.data(), buffer.size());
    return std::string(buffer.data(), n);
}

std::size_t TextualErrorInfo::describe(char* out, std::size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = '\0';
    // A literal "i/o error" with the text "a.txt" and no cause gives "i/o error ('a.txt')".
    const std::size_t n = literal ? append(out, size, 0, literal, std::strlen(literal)) : 0;
    return describe_chain(out, size, n);
}

SystemErrorInfo::SystemErrorInfo(uint32_t code, const char* text, const ErrorInfo* cause)
    : ErrorInfo(text, cause)
{
    set_code(code);
}

void SystemErrorInfo::set_code(uint32_t code)
{
    code_ = code != 0 ? code : static_cast<uint32_t>(platform::last_error());
}

std::size_t SystemErrorInfo::describe(char* out, std::size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = '\0';
    const std::size_t n = append(out, size, 0, platform::system_error_text(static_cast<int>(code_)));
    return describe_chain(out, size, n);
}

void write_error_info(std::ostream& out, const ErrorInfo& info)
{
    char buffer[4096];
    const std::size_t n = info.describe(buffer, sizeof buffer);
    out.write(buffer, static_cast<std::streamsize>(n));
}

} // namespace tavok
