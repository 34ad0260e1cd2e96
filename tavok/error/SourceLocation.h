#pragma once

#include <source_location>

namespace tavok
{

// Where a throw happened: file, line and qualified function name, all from literals.
struct SourceLocation
{
    const char* file = "";
    int line = 0;
    const char* function = "";

    // The caller's own location, for code that does not spell it out.
#if defined(__cpp_lib_source_location)
    static SourceLocation here(const std::source_location& at = std::source_location::current())
    {
        return {at.file_name(), static_cast<int>(at.line()), at.function_name()};
    }
#else
    // Compilers whose library lacks std::source_location still offer the builtins.
    static SourceLocation here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                               const char* function = __builtin_FUNCTION())
    {
        return {file, line, function};
    }
#endif
};

} // namespace tavok
