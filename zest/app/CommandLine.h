#pragma once

#include <functional>
#include <string>

namespace Zest
{

// The program's command line in the form the application parses: switches written as a name, an
// equals sign and a value, separated by blanks, with double quotes around parts that hold blanks.
class CommandLine
{
public:
    using Handler = std::function<void(const std::string& name, const std::string& value)>;

    // Calls the handler for every switch with a non-empty name, in order.
    static void Parse(const std::string& text, const Handler& handler);

    // The arguments of a whole process command line: what follows the first blank after the
    // program name (a quoted program name ends at its closing quote; without one there are none).
    static std::string Arguments(const std::string& processCommandLine);

    // A process command line built from argv, quoting the arguments that hold blanks.
    static std::string FromArgv(int argc, const char* const* argv);
};

} // namespace Zest
