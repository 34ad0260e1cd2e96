#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform
{

enum class MessageButtons
{
    ok,
    retry_cancel,
    abort_retry_ignore, // retry is the default
    ok_cancel,
    yes_no,
    yes_no_cancel,
};

enum class MessageAnswer
{
    ok,
    cancel,
    abort,
    retry,
    ignore,
    yes,
    no,
};

enum class MessageIcon
{
    none,
    error,
    warning,
    information,
    question,
};

struct MessageBoxRequest
{
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::ok;
    MessageIcon icon = MessageIcon::error;
    // The button Enter presses, counted from 0; negative for the button set's own default.
    int default_button = -1;
};

struct MessageBoxResult
{
    MessageAnswer answer = MessageAnswer::ok;
    // False when no box could be shown (headless): the text went to standard error and the
    // answer is the default one; the caller writes the text to its log.
    bool shown = false;
};

// The default answer of a button set: the one Enter would press.
MessageAnswer default_answer(MessageButtons buttons);
// The default answer of a request, its own default button taken into account.
MessageAnswer default_answer(const MessageBoxRequest& request);
// The answers of a button set, in the order the buttons are shown.
std::vector<MessageAnswer> button_answers(MessageButtons buttons);
// The answer of closing the box without a button (Escape).
MessageAnswer escape_answer(MessageButtons buttons);

// The text with its lines broken so that none is wider than columns (of UTF-8; the wide
// characters of East Asian scripts take two): at spaces, and a longer word (a file's path) after
// a "/" or, failing that, anywhere.
std::string wrap_message_text(const std::string& text, std::size_t columns);
// The text of a box that fits the screen whatever it says: a quoted path shows its control
// characters (line breaks of a folder's name) as escapes such as "\n", a word wider than a line
// (a deep path) keeps its start and end around "...", a quoted path gives up folders of its
// middle until the lines fit, and lines past the last one that fits become one "...".
std::string fit_message_text(const std::string& text, std::size_t columns, std::size_t lines);

// Modal error boxes.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Blocks until the box is closed.
    virtual MessageBoxResult show(const MessageBoxRequest& request) = 0;
};

// SDL's message box. Its caption and whole text go to standard error too, so that the program's
// output keeps what a box said; without a display (or with SDL's dummy video driver) no box is
// shown and the default is answered at once.
class SdlMessageBox final : public MessageBoxService
{
public:
    MessageBoxResult show(const MessageBoxRequest& request) override;
};

// Records every request and answers from a script (then the default).
class FakeMessageBox final : public MessageBoxService
{
public:
    std::vector<MessageBoxRequest> shown;
    std::vector<MessageAnswer> answers; // consumed front first

    MessageBoxResult show(const MessageBoxRequest& request) override;
};

// The message box service: SDL unless a test installed another.
MessageBoxService& message_box();
// Installs a service (tests); null restores the real one. The caller keeps it alive.
void set_message_box(MessageBoxService* service);

} // namespace platform
