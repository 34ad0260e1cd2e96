/*
 * Joins argv into one line of text, cuts the program name off such a line, and splits the
 * remaining text into switches. FromArgv puts quotes around the program name in every case, which
 * lets Arguments find its end even when the path holds blanks.
 */
#include "zest/app/CommandLine.h"

namespace Zest
{

void CommandLine::Parse(const std::string& text, const Handler& handler)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool afterEquals = false;
    const auto endSwitch = [&]
    {
        // A switch without a name is not handled and keeps what it has gathered.
        if (name.empty())
            return;
        handler(name, value);
        name.clear();
        value.clear();
        afterEquals = false;
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        bool ends = false;
        if (c == '"')
        {
            inQuotes = !inQuotes;
            // Only the closing quote ends a switch. In -a="x y" -b the second quote hands over -a
            // with the value x y; the blank after it finds an empty name and does nothing.
            ends = !inQuotes;
        }
        else if (c == ' ' && !inQuotes)
            ends = true;
        else if (c == '=')
            afterEquals = true;
        else if (afterEquals)
            value += c;
        else
            name += c;
        if (ends || i + 1 == text.size())
            endSwitch();
    }
}

std::string CommandLine::Arguments(const std::string& processCommandLine)
{
    size_t pos = 0;
    if (!processCommandLine.empty() && processCommandLine[0] == '"')
    {
        pos = processCommandLine.find('"', 1);
        if (pos == std::string::npos)
            return {};
    }
    // The search starts at the closing quote, so blanks inside a quoted program path are passed
    // over: "my game" -a yields -a.
    const size_t blank = processCommandLine.find(' ', pos);
    if (blank == std::string::npos)
        return {};
    return processCommandLine.substr(blank + 1);
}

std::string CommandLine::FromArgv(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i] ? argv[i] : "";
        if (i > 0)
            line += ' ';
        if (i == 0 || arg.find(' ') != std::string::npos)
        {
            // An argument written -name=a b becomes -name="a b", which parses back to the same switch.
            const size_t eq = arg.find('=');
            if (i > 0 && eq != std::string::npos)
                line += arg.substr(0, eq + 1) + '"' + arg.substr(eq + 1) + '"';
            else
                line += '"' + arg + '"';
        }
        else
            line += arg;
    }
    return line;
}

} // namespace Zest
