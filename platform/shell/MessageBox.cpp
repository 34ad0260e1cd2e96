#include "platform/shell/MessageBox.h"

#include "platform/system/ServiceSlot.h"

#include <algorithm>
#include <utility>

namespace platform
{
namespace
{
ServiceSlot<MessageBoxService> g_slot;
} // namespace

std::vector<MessageAnswer> button_answers(MessageButtons buttons)
{
    using A = MessageAnswer;
    switch (buttons)
    {
    case MessageButtons::retry_cancel:
        return {A::retry, A::cancel};
    case MessageButtons::abort_retry_ignore:
        return {A::abort, A::retry, A::ignore};
    case MessageButtons::ok_cancel:
        return {A::ok, A::cancel};
    case MessageButtons::yes_no:
        return {A::yes, A::no};
    case MessageButtons::yes_no_cancel:
        return {A::yes, A::no, A::cancel};
    case MessageButtons::ok:
        break;
    }
    return {A::ok};
}

MessageAnswer default_answer(MessageButtons buttons)
{
    return buttons == MessageButtons::abort_retry_ignore ? MessageAnswer::retry
                                                         : button_answers(buttons).front();
}

MessageAnswer default_answer(const MessageBoxRequest& request)
{
    const std::vector<MessageAnswer> answers = button_answers(request.buttons);
    if (request.default_button >= 0 && request.default_button < static_cast<int>(answers.size()))
        return answers[static_cast<size_t>(request.default_button)];
    return default_answer(request.buttons);
}

MessageAnswer escape_answer(MessageButtons buttons)
{
    switch (buttons)
    {
    case MessageButtons::ok:
        return MessageAnswer::ok;
    case MessageButtons::yes_no:
        return MessageAnswer::no;
    case MessageButtons::abort_retry_ignore:
        return MessageAnswer::ignore;
    case MessageButtons::retry_cancel:
    case MessageButtons::ok_cancel:
    case MessageButtons::yes_no_cancel:
        break;
    }
    return MessageAnswer::cancel;
}

MessageBoxService& message_box()
{
    static SdlMessageBox sdl;
    return g_slot.get(sdl);
}

void set_message_box(MessageBoxService* service)
{
    g_slot.install(service);
}

namespace
{
bool starts_character(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The code point of the UTF-8 sequence starting at the byte; a stray byte stands for itself.
char32_t code_point(const std::string& text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size())
        return lead;
    char32_t value = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i)
        value = value << 6 | (byte(at + i) & 0x3F);
    return value;
}

// The columns a character takes: the wide characters of East Asian scripts take two.
std::size_t columns_of(char32_t c)
{
    const bool wide =
        (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

std::size_t characters(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (starts_character(text[i]))
            count += columns_of(code_point(text, i));
    return count;
}

// The byte where the text's first part of at most columns columns ends.
std::size_t byte_after_columns(const std::string& text, std::size_t columns)
{
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (starts_character(text[at]))
        {
            seen += columns_of(code_point(text, at));
            if (seen > columns)
                return at;
        }
    return text.size();
}

// The byte where the word is cut so that its first part holds at most columns columns:
// after the last "/" within them, else at the character boundary.
std::size_t cut_point(const std::string& word, std::size_t columns)
{
    const std::size_t end = std::max<std::size_t>(byte_after_columns(word, columns), 1);
    const std::size_t slash = word.rfind('/', end - 1);
    return slash != std::string::npos && slash > 0 ? slash + 1 : end;
}

// The cut mark: the X server's core fonts draw no ellipsis character, and in the C locale it ends
// the line it stands in.
const std::string cut_mark = "...";

// A word too long for a line (a deep path) as its start and its end around the cut mark: the
// file's name stays whole where it fits.
std::string shortened_word(const std::string& word, std::size_t columns)
{
    if (characters(word) <= columns || columns < 8)
        return word;
    const std::size_t room = columns - cut_mark.size();
    const std::size_t half = room / 2;
    std::size_t tail = word.size();
    for (std::size_t taken = 0; tail > 0;)
    {
        std::size_t start = tail - 1;
        while (start > 0 && !starts_character(word[start]))
            --start;
        taken += columns_of(code_point(word, start));
        if (taken > room - half)
            break;
        tail = start;
    }
    return word.substr(0, byte_after_columns(word, half)) + cut_mark + word.substr(tail);
}

// The path with folders of its middle left out for the cut mark, so that it takes at most
// budget columns where it can: its first folder and its file's name always stay.
std::string shortened_path(const std::string& path, std::size_t budget)
{
    if (characters(path) <= budget)
        return path;
    const std::size_t name = path.rfind('/') + 1;
    const std::size_t head = path.find('/', 1) + 1;
    if (head == 0 || head >= name)
        return path;
    std::size_t tail = name;
    while (tail > head + 1)
    {
        const std::size_t folder = path.rfind('/', tail - 2) + 1;
        if (folder <= head ||
            characters(path.substr(0, head)) + cut_mark.size() + characters(path.substr(folder)) > budget)
            break;
        tail = folder;
    }
    return path.substr(0, head) + cut_mark + "/" + path.substr(tail);
}

// Where the text names paths between quotes (spaces, line breaks and all): each as its first
// and last byte.
std::vector<std::pair<std::size_t, std::size_t>> quoted_paths(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> paths;
    for (std::size_t open = text.find_first_of("\"'"); open != std::string::npos;
         open = text.find_first_of("\"'", open + 1))
    {
        const std::size_t close = text.find(text[open], open + 1);
        if (close == std::string::npos)
            break;
        if (close > open + 1 && text[open + 1] == '/')
        {
            paths.emplace_back(open + 1, close);
            open = close;
        }
    }
    return paths;
}

// The path with its control characters written as escapes: a folder whose name holds line
// breaks would otherwise break the box's lines, push the file's name and the fault out of it,
// and read as text of the message.
std::string escaped_path(const std::string& path)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            out += c;
    }
    return out;
}

std::string with_paths_escaped(const std::string& text)
{
    std::string out;
    std::size_t done = 0;
    for (const auto& [first, end] : quoted_paths(text))
    {
        out += text.substr(done, first - done) + escaped_path(text.substr(first, end - first));
        done = end;
    }
    return out + text.substr(done);
}

std::size_t line_count(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void wrap_line(const std::string& line, std::size_t columns, std::string& out)
{
    std::string current;
    std::size_t start = 0;
    while (start <= line.size())
    {
        std::size_t space = line.find(' ', start);
        if (space == std::string::npos)
            space = line.size();
        std::string word = line.substr(start, space - start);
        start = space + 1;
        for (;;)
        {
            const std::size_t room =
                current.empty() ? columns : columns - std::min(columns, characters(current) + 1);
            if (characters(word) <= room)
            {
                current += (current.empty() ? "" : " ") + word;
                break;
            }
            if (!current.empty())
            {
                out += current + "\n";
                current.clear();
                continue;
            }
            const std::size_t cut = cut_point(word, columns);
            out += word.substr(0, cut) + "\n";
            word.erase(0, cut);
        }
    }
    out += current;
}
} // namespace

std::string fit_message_text(const std::string& raw_text, std::size_t columns, std::size_t lines)
{
    const std::string text = with_paths_escaped(raw_text);
    std::string shortened;
    for (std::size_t start = 0; start <= text.size();)
    {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos)
            end = text.size();
        shortened += shortened_word(text.substr(start, end - start), columns);
        if (end < text.size())
            shortened += text[end];
        start = end + 1;
    }
    // The paths give up folders of their middle until the box fits: the sentence around them and
    // the files' names stay whole.
    const auto paths = quoted_paths(shortened);
    std::size_t longest = 0;
    for (const auto& [first, end] : paths)
        longest = std::max(longest, characters(shortened.substr(first, end - first)));
    std::string wrapped = wrap_message_text(shortened, columns);
    for (std::size_t budget = longest; line_count(wrapped) > lines && budget > 0;)
    {
        budget = budget > columns / 2 ? budget - columns / 2 : 0;
        std::string cut;
        std::size_t done = 0;
        for (const auto& [first, end] : paths)
        {
            cut += shortened.substr(done, first - done) +
                   shortened_path(shortened.substr(first, end - first), budget);
            done = end;
        }
        wrapped = wrap_message_text(cut + shortened.substr(done), columns);
    }
    // What still does not fit: the lines past the last that fits become one cut mark.
    std::size_t end = 0;
    for (std::size_t line = 1; line < lines && end != std::string::npos; ++line)
        end = wrapped.find('\n', line == 1 ? 0 : end + 1);
    if (lines < 2 || end == std::string::npos || wrapped.find('\n', end + 1) == std::string::npos)
        return wrapped;
    return wrapped.substr(0, end) + "\n" + cut_mark;
}

std::string wrap_message_text(const std::string& text, std::size_t columns)
{
    if (columns == 0)
        return text;
    std::string out;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\n', start);
        wrap_line(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns,
                  out);
        if (end == std::string::npos)
            return out;
        out += "\n";
        start = end + 1;
    }
}

} // namespace platform
