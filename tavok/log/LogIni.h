#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace tavok
{

// One token of the level file.
struct LogIniToken
{
    enum Type : int
    {
        nothing = 0,
        error_word = 1,
        warning_word = 2,
        info_word = 3,
        channel = 4,
        comment = 6,
        level = 7,
        directive = 8,
        end = 9
    };

    Type type = nothing;
    std::string text;

    // "+*" and "-*" are the extremes; anything else reads as a decimal number ("*" alone is 0).
    int32_t level_value() const;
};

// Applies the level file's text to the channel thresholds. A sign directly followed by "="
// stops the reading with a tavok::Exception "NOT IMPLEMENTED"; what came before it stays.
void parse_log_ini(std::istream& in);

// Reads the level file (the executable's stem and ".log.ini", beside the executable) with
// logging suspended; its fault propagates as an exception naming the file.
void read_log_ini();
// The same for a file of the given name; a name with a folder is looked for there only.
void read_log_ini(const std::string& file_name);

} // namespace tavok
