/*
 * Wraps errno and turns its codes into text. The chosen overloads reduce both forms of strerror_r
 * to a string, empty on failure, which system_error_text replaces with a numbered message.
 */
#include "platform/system/ErrorText.h"

#include <cerrno>
#include <cstring>

namespace platform
{
namespace
{
// strerror_r comes in two flavours; overloads pick whichever this C library declares.
[[maybe_unused]] std::string chosen(int result, const char* buffer)
{
    return result == 0 ? std::string(buffer) : std::string();
}

// This form may return a text of its own and leave the buffer untouched, so only the result
// counts.
[[maybe_unused]] std::string chosen(const char* result, const char*)
{
    return result ? std::string(result) : std::string();
}
} // namespace

int last_error()
{
    return errno;
}

void set_last_error(int code)
{
    errno = code;
}

std::string system_error_text(int code)
{
    char buffer[256] = {};
    std::string text = chosen(::strerror_r(code, buffer, sizeof buffer), buffer);
    if (text.empty())
        text = "Unknown error " + std::to_string(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace platform
