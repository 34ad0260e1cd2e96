/*
 * Turns the text of the level file into changes of the channel thresholds. LogIniTokenizer cuts
 * the characters into tokens, parse_log_ini remembers the current channel and the type of the
 * token before, and apply_level acts as soon as a level arrives, so the order in the file matters.
 * For example, "[net] error=5" gives a channel, an error word and a level, and raises the error
 * threshold of "net" to at least 5. read_log_ini finds the file and keeps logging suspended while
 * it is read.
 */
#include "tavok/log/LogIni.h"

#include "tavok/error/Exception.h"
#include "tavok/fs/FileBuf.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogFileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tavok
{
namespace
{
using Traits = std::char_traits<char>;

// End of input is tested first, since the cast would turn it into an ordinary character value; the
// cast keeps the argument in the range isspace accepts.
bool is_space(int c)
{
    return c != Traits::eof() && std::isspace(static_cast<unsigned char>(c));
}

bool is_letter(int c)
{
    return c != Traits::eof() && std::isalpha(static_cast<unsigned char>(c));
}

bool is_digit(int c)
{
    return c != Traits::eof() && std::isdigit(static_cast<unsigned char>(c));
}

// Splits the level file's text into tokens.
class LogIniTokenizer
{
public:
    explicit LogIniTokenizer(std::istream& in) : in_(*in.rdbuf()) {}

    LogIniToken next()
    {
        skip_space();
        const int c = in_.sbumpc();
        switch (c)
        {
        case Traits::eof():
            return {LogIniToken::end, {}};
        case '#':
            return directive();
        case '*':
            return {LogIniToken::level, "+*"};
        case '+':
        case '-':
            return signed_level(static_cast<char>(c));
        case '/':
            if (in_.sbumpc() == '/')
                return {LogIniToken::comment, rest_of_line()};
            // A single slash is dropped together with the character after it.
            return {};
        case ';':
            return {LogIniToken::comment, rest_of_line()};
        case '=':
            // The equals sign and its level form one token, so in "error=5" the token before the
            // level is still the error word.
            return level_after_equals();
        case '[':
            return {LogIniToken::channel, channel_name()};
        case 'e':
            // Only the first letter, in lower case, decides the kind: "e", "err" and "error" are
            // the same word.
            skip_letters();
            return {LogIniToken::error_word, {}};
        case 'w':
            skip_letters();
            return {LogIniToken::warning_word, {}};
        case 'i':
            skip_letters();
            return {LogIniToken::info_word, {}};
        default:
            // An unknown character is consumed alone. Its empty token still counts as the previous
            // one, so a level after it applies to all kinds.
            return {};
        }
    }

private:
    void skip_space()
    {
        while (is_space(in_.sgetc()))
            in_.sbumpc();
    }

    void skip_letters()
    {
        while (is_letter(in_.sgetc()))
            in_.sbumpc();
    }

    std::string rest_of_line()
    {
        std::string text;
        // The newline is consumed too but left out of the text.
        for (int c = in_.sbumpc(); c != Traits::eof() && c != '\n'; c = in_.sbumpc())
            text += static_cast<char>(c);
        return text;
    }

    LogIniToken directive()
    {
        skip_letters();
        skip_space();
        return {LogIniToken::directive, rest_of_line()};
    }

    // After a sign or an equals sign: "*", digits, or anything else meaning "*".
    LogIniToken level_text(std::string text)
    {
        skip_space();
        const int c = in_.sgetc();
        if (c == '*')
        {
            in_.sbumpc();
            return {LogIniToken::level, text == "-" ? "-*" : "+*"};
        }
        if (!is_digit(c))
            return {LogIniToken::level, text + "*"};
        // The digits are appended to the sign, so "- 12" gives "-12".
        while (is_digit(in_.sgetc()))
            text += static_cast<char>(in_.sbumpc());
        return {LogIniToken::level, text};
    }

    // A sign may follow the equals sign: "=-3" reads as "-3", while "-=3" ends in the exception of
    // signed_level.
    LogIniToken level_after_equals()
    {
        skip_space();
        std::string sign;
        if (const int c = in_.sgetc(); c == '+' || c == '-')
            sign = static_cast<char>(in_.sbumpc());
        return level_text(sign);
    }

    LogIniToken signed_level(char sign)
    {
        skip_space();
        const int b = in_.sgetc();
        // A sign with nothing after it gives an empty token, which changes no threshold.
        if (b == Traits::eof())
            return {};
        // A sign combined with "=" has no meaning: the reading stops here, keeping what came before.
        if (b == '=')
            throw_exception("NOT IMPLEMENTED");
        return level_text(std::string(1, sign));
    }

    // Reads up to the terminator; a backslash escapes the next character.
    void read_escaped(std::string& name, auto stops)
    {
        for (int c = in_.sbumpc(); c != Traits::eof(); c = in_.sbumpc())
        {
            // The terminator is tested before escapes are resolved, so an escaped one becomes part
            // of the name.
            if (stops(c))
                return;
            if (c == '\\')
            {
                c = in_.sbumpc();
                if (c == Traits::eof())
                    return;
                c = escaped(static_cast<char>(c));
            }
            name += static_cast<char>(c);
        }
    }

    // A character that is not in the list stands for itself, so "\]" puts a bracket into a name
    // and a doubled backslash gives one.
    static char escaped(char c)
    {
        static constexpr char from[] = "abfnrtv";
        static constexpr char to[] = {7, 8, 12, 10, 13, 9, 11};
        const char* found = std::find(from, from + 7, c);
        return found == from + 7 ? c : to[found - from];
    }

    std::string channel_name()
    {
        skip_space();
        const int b = in_.sbumpc();
        std::string name;
        if (b == Traits::eof())
            return name;
        if (b == '"' || b == '\'')
        {
            // A quoted name runs to its closing quote, so it may hold "]".
            read_escaped(name, [b](int c) { return c == b; });
            // Spaces may stand before the closing bracket, which is consumed without being tested.
            skip_space();
            in_.sbumpc();
            return name;
        }
        name += static_cast<char>(b);
        read_escaped(name, [](int c) { return c == ']'; });
        return name;
    }

    std::streambuf& in_;
};

// A kind word covers just the level right after it: in "error +5 +6" the 5 goes to errors and the
// 6 to all kinds.
unsigned kind_mask_after(LogIniToken::Type previous)
{
    switch (previous)
    {
    case LogIniToken::error_word:
        return log_error_bit;
    case LogIniToken::warning_word:
        return log_warning_bit;
    case LogIniToken::info_word:
        return log_info_bit;
    default:
        return log_all_kinds;
    }
}

// A positive n raises the thresholds to at least n, and a negative one lowers them: -3 calls
// lower(mask, 3), which leaves at most 2. The extreme "-*" lowers them to at most -1, so lines at
// level 0 no longer pass.
void apply_level(const std::string& channel, unsigned mask, int32_t n)
{
    // Levels before the first heading go to the record of the empty name.
    LogChannelFlags& flags = get_log_channel_flags(channel);
    if (n > 0)
        flags.raise(mask, n);
    else if (n == -log_level_max)
        flags.lower(mask, 0);
    else if (n < 0)
        flags.lower(mask, -n);
    else
    {
        // Together the two calls set exactly 0: the first brings the threshold to -1 or less, the
        // second lifts it to 0.
        flags.lower(mask, 0);
        flags.raise(mask, 0);
    }
    // Names already in the table follow the new defaults, which overwrites levels set for them
    // earlier. A "*" section therefore belongs before the named ones.
    if (channel == "*")
        copy_log_defaults_to_table();
}

// Keeps logging suspended for a scope, also when it ends with an exception.
struct SuspendLog
{
    // A count rather than a flag, so with overlapping scopes logging resumes when the last one
    // ends.
    SuspendLog() { log_global_filter().suspend_count.fetch_add(1); }
    ~SuspendLog() { log_global_filter().suspend_count.fetch_sub(1); }
};
} // namespace

int32_t LogIniToken::level_value() const
{
    if (text.size() == 2 && text[1] == '*')
        return text[0] == '-' ? -log_level_max : log_level_max;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // The bounds are symmetric and leave out INT32_MIN, so apply_level can negate the result
    // without overflow.
    return static_cast<int32_t>(std::clamp<long>(value, -log_level_max, log_level_max));
}

void parse_log_ini(std::istream& in)
{
    // The tokenizer dereferences the stream's buffer, so a stream without one is turned away here.
    if (!in.rdbuf())
        return;
    LogIniTokenizer tokens(in);
    std::string channel;
    LogIniToken::Type previous = LogIniToken::nothing;
    for (LogIniToken token = tokens.next(); token.type != LogIniToken::end; token = tokens.next())
    {
        if (token.type == LogIniToken::channel)
        {
            channel = token.text;
            // A heading alone already creates the record, as a copy of the defaults at this point.
            get_log_channel_flags(channel);
        }
        else if (token.type == LogIniToken::level)
            apply_level(channel, kind_mask_after(previous), token.level_value());
        // A comment may stand between a kind word and its level without separating them.
        if (token.type != LogIniToken::comment)
            previous = token.type;
    }
}

void read_log_ini()
{
    read_log_ini(log_ini_file_name());
}

void read_log_ini(const std::string& file_name)
{
    // Set before the file is opened, so lines logged while opening and reading it are filtered
    // out.
    const SuspendLog suspended;
    File file;
    // A file that cannot be opened is no error: the thresholds stay as they are.
    if (!open_in_folders(file, file_name, open_mode::in))
        return;
    io::FileBuf buffer(file.handle(), file.mode());
    std::istream in(&buffer);
    try
    {
        parse_log_ini(in);
    }
    catch (const Exception& fault)
    {
        // Whoever shows the fault is told which file holds it.
        throw Exception(("'" + file_name + "': a sign directly followed by \"=\": " + fault.what()).c_str());
    }
}

} // namespace tavok
