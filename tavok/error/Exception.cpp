/*
 * Stores the message inside the exception object, so constructing and copying it allocates
 * nothing. An empty message is replaced by the type name when what() is first called.
 */
#include "tavok/error/Exception.h"

#include "tavok/error/TypeName.h"

#include <cstring>

namespace tavok
{
namespace
{
void copy_message(char* buffer, const char* message) noexcept
{
    std::strncpy(buffer, message ? message : "", Exception::capacity - 1);
    // strncpy writes no terminator when the message fills the whole count.
    buffer[Exception::capacity - 1] = '\0';
}
} // namespace

Exception::Exception() noexcept
{
    message_[0] = '\0';
}

Exception::Exception(const char* message) noexcept
{
    copy_message(message_, message);
}

Exception::Exception(const ErrorInfo& info) noexcept
{
    message_[0] = '\0';
    info.describe(message_, capacity);
}

const char* Exception::what() const noexcept
{
    if (message_[0] == '\0')
        fill_default_message();
    return message_;
}

void Exception::fill_default_message() const noexcept
{
    try
    {
        copy_message(message_, type_name(typeid(*this)).c_str());
    }
    catch (...)
    {
        // Building the type name allocates and may throw, which must not leave a noexcept
        // function.
        copy_message(message_, "tavok::Exception");
    }
}

void throw_exception(const char* message)
{
    throw Exception(message);
}

} // namespace tavok
