#pragma once

#include "tavok/error/SourceLocation.h"

#include <exception>

namespace tavok
{

// Writes the exception's type, where it is thrown and its message on the "exception" error
// channel. Every engine throw calls it immediately before throwing.
void report_throw(const SourceLocation& location, const std::exception& exception);

// Reports the exception at the location, then throws it.
template <class E> [[noreturn]] void throw_reported(const SourceLocation& location, const E& exception)
{
    report_throw(location, exception);
    throw exception;
}

// Report, then throw the standard exception with the message.
[[noreturn]] void throw_logic_error(const SourceLocation& location, const char* message);
[[noreturn]] void throw_domain_error(const SourceLocation& location, const char* message);
[[noreturn]] void throw_runtime_error(const SourceLocation& location, const char* message);

} // namespace tavok
