/*
 * Builds an error message from the caller's text, the tail of the info log and an extra text,
 * shows it in a message box and maps the answer to the report_answer codes. If the box cannot be
 * shown, the message goes to the error log instead. Exceptions raised on the way are caught and
 * logged, and the caller then gets the cancel answer.
 */
#include "tavok/error/ReportError.h"

#include "platform/shell/MessageBox.h"
#include "tavok/error/TypeName.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

#include <array>
#include <fstream>
#include <sstream>
#include <typeinfo>

namespace tavok
{
namespace
{
// The last lines of the log, read as ten slots of at most 258 characters.
void append_recent_log(std::ostream& message, const LogFileBuf& log)
{
    message << "Recent log entries (\"" << log.file_name() << "\"):\n";
    // The name is relative to the folder the log went to, not to the current folder.
    std::ifstream in(log.opened_path());
    if (!in)
        return;
    constexpr std::size_t slots = 10;
    constexpr std::streamsize slot_size = 259;
    std::array<std::string, slots> ring;
    std::size_t next = 0;
    for (;;)
    {
        char line[slot_size] = {};
        in.getline(line, slot_size);
        // The ring overwrites its oldest slot, so memory stays fixed however long the log is. The
        // read that meets the end of the file also takes a slot, an empty one if the log ends in a
        // newline.
        ring[next] = line;
        next = (next + 1) % slots;
        // A line too long for its slot, or the end of the file, ends the reading.
        if (!in)
            break;
    }
    for (std::size_t i = 0; i < slots; ++i)
    {
        // next is the slot that would be overwritten next, hence the oldest: after 12 reads it is
        // 2, and the output runs from slot 2 round to slot 1. Slots never filled are empty and are
        // skipped.
        const std::string& slot = ring[(next + i) % slots];
        if (!slot.empty())
            message << slot << '\n';
    }
    message << '\n';
}

platform::MessageButtons buttons_of(int buttons)
{
    switch (buttons)
    {
    case 3:
        return platform::MessageButtons::retry_cancel;
    case 7:
        return platform::MessageButtons::abort_retry_ignore;
    default:
        return platform::MessageButtons::ok;
    }
}

int answer_code(platform::MessageAnswer answer)
{
    switch (answer)
    {
    // Abort and No have no code of their own; callers see them as cancel.
    case platform::MessageAnswer::cancel:
    case platform::MessageAnswer::abort:
    case platform::MessageAnswer::no:
        return report_answer_cancel;
    case platform::MessageAnswer::retry:
        return report_answer_retry;
    case platform::MessageAnswer::ignore:
        return report_answer_ignore;
    case platform::MessageAnswer::ok:
    case platform::MessageAnswer::yes:
        break;
    }
    return report_answer_ok;
}
} // namespace

int report_error(const char* text, const char* caption, int buttons, void*, const char* extra)
{
    try
    {
        std::ostringstream message;
        if (text)
            message << text << "\n\n";
        // Without an open info log the message simply lacks this section.
        if (LogStream* log = default_info_log.stream())
            append_recent_log(message, log->buffer());
        if (extra)
            message << extra;
        platform::MessageBoxRequest request{message.str(), caption ? caption : "", buttons_of(buttons)};
        const platform::MessageBoxResult result = platform::message_box().show(request);
        if (!result.shown)
            default_error_log.line_named("report_error") << request.caption << "\n"
                                                         << request.text << std::endl;
        return answer_code(result.answer);
    }
    catch (const std::exception& e)
    {
        default_error_log.line_named("report_error")
            << "t::report_error() failed with std::exception: " << e.what() << std::endl;
    }
    catch (...)
    {
        default_error_log.line_named("report_error") << "t::report_error() failed" << std::endl;
    }
    return report_answer_cancel;
}

int report_exception(const std::exception& exception, int buttons, void* owner, const char* extra)
{
    try
    {
        // The type name is built inside the try because it allocates; report_error's own handlers
        // would not cover it.
        const std::string caption = type_name(typeid(exception));
        return report_error(exception.what(), caption.c_str(), buttons, owner, extra);
    }
    catch (...)
    {
        return report_answer_cancel;
    }
}

} // namespace tavok
