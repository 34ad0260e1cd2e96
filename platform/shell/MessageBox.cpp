#include "platform/shell/MessageBox.h"

#include "platform/system/ServiceSlot.h"

#include <algorithm>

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

std::size_t characters(const std::string& text)
{
    std::size_t count = 0;
    for (char c : text)
        count += starts_character(c) ? 1 : 0;
    return count;
}

// The byte where the word is cut so that its first part holds at most columns characters:
// after the last "/" within them, else at the character boundary.
std::size_t cut_point(const std::string& word, std::size_t columns)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < word.size(); ++end)
        if (starts_character(word[end]) && seen++ == columns)
            break;
    const std::size_t slash = word.rfind('/', end - 1);
    return slash != std::string::npos && slash > 0 ? slash + 1 : end;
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
