/*
 * Checks the command line in both directions: splitting text into name and value switches, cutting
 * the program name off a full line, and joining an argv array into a line that those two steps can
 * take apart again. The tables pin down odd input as well, such as repeated equals signs and
 * unclosed quotes.
 */
#include "zest/app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Switches = std::vector<std::pair<std::string, std::string>>;

// Collects the switches in the order the parser reports them, so the comparisons check order too.
Switches parse(const std::string& text)
{
    Switches out;
    Zest::CommandLine::Parse(text,
                             [&](const std::string& n, const std::string& v) { out.emplace_back(n, v); });
    return out;
}

TEST(CommandLine, SplitsIntoNameValueSwitches)
{
    struct Case
    {
        std::string text;
        Switches expected;
    };
    // Quotes keep a space inside a value, and a second equals sign is dropped: "-x=a=b" gives
    // "ab".
    const Case cases[] = {
        {"", {}},
        {"-play", {{"-play", ""}}},
        {"-screensaver -changedir=C:\\Data", {{"-screensaver", ""}, {"-changedir", "C:\\Data"}}},
        {"-changedir C:\\Data", {{"-changedir", ""}, {"C:\\Data", ""}}},
        {"-demofile=\"my demo.dmo\" -play", {{"-demofile", "my demo.dmo"}, {"-play", ""}}},
        // The closing quote ends the switch; "=c" then gathers a value for an empty name, never handled.
        {"\"-a b\"=c", {{"-a b", ""}}},
        {"-x=a=b", {{"-x", "ab"}}},
        {"-bogus=", {{"-bogus", ""}}},
        {"  -a   -b ", {{"-a", ""}, {"-b", ""}}},
        // A switch without a name keeps its after-equals state, so "-n" lands in the value.
        {"=v -n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text), c.expected) << c.text;
}

TEST(CommandLine, ArgumentsFollowTheProgramName)
{
    struct Case
    {
        std::string line;
        std::string arguments;
    };
    // A quoted program name ends at its closing quote, not at a space; without that quote nothing
    // counts as arguments.
    const Case cases[] = {
        {"game.exe -play", "-play"},
        {"\"C:\\My Games\\game.exe\" -play -record", "-play -record"},
        {"\"C:\\My Games\\game.exe\"", ""},
        {"\"unterminated -play", ""},
        {"game.exe", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zest::CommandLine::Arguments(c.line), c.arguments) << c.line;
}

TEST(CommandLine, ArgvRoundTripsThroughTheParser)
{
    const char* argv[] = {"/opt/my games/sunvale", "-screensaver", "-changedir=/home/a b/data", "-play"};
    // Two entries contain spaces, so the joined line must keep "/home/a b/data" in one piece and
    // still let Arguments find where the program name ends.
    const std::string line = Zest::CommandLine::FromArgv(4, argv);
    EXPECT_EQ(parse(Zest::CommandLine::Arguments(line)),
              (Switches{{"-screensaver", ""}, {"-changedir", "/home/a b/data"}, {"-play", ""}}));
}

} // namespace
