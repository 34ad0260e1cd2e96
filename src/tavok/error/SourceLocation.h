#pragma once

namespace tavok
{

// Where a throw happened: file, line and qualified function name, all from literals.
struct SourceLocation
{
    const char* file = "";
    int line = 0;
    const char* function = "";

    // The caller's own location, for code that does not spell it out.
    static SourceLocation here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                               const char* function = __builtin_FUNCTION())
    {
        return {file, line, function};
    }
};

} // namespace tavok
