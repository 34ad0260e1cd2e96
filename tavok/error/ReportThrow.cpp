/*
 * Logs an exception in up to three parts, its type, its place and its message, and offers
 * shortcuts that report and throw standard exceptions.
 */
#include "tavok/error/ReportThrow.h"

#include "tavok/error/TypeName.h"
#include "tavok/log/CoreChannels.h"

#include <ostream>
#include <stdexcept>
#include <typeinfo>

namespace tavok
{

void report_throw(const SourceLocation& location, const std::exception& exception)
{
    const LogLine line = exception_log.line();
    // Without a stream there is nothing to write to, so the type name is not even built.
    if (!line.stream())
        return;
    line << type_name(typeid(exception)) << "\n    ";
    // A null or empty file or function is left out together with its separator.
    if (location.file && *location.file)
        line << location.file << "(" << location.line << ") : ";
    if (location.function && *location.function)
        line << location.function << " : ";
    line << "\n    " << exception.what() << std::endl;
}

void throw_logic_error(const SourceLocation& location, const char* message)
{
    throw_reported(location, std::logic_error(message));
}

void throw_domain_error(const SourceLocation& location, const char* message)
{
    throw_reported(location, std::domain_error(message));
}

void throw_runtime_error(const SourceLocation& location, const char* message)
{
    throw_reported(location, std::runtime_error(message));
}

} // namespace tavok
