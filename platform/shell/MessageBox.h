#pragma once

#include <string>
#include <vector>

namespace platform
{

enum class MessageButtons
{
    ok,
    retry_cancel,
    abort_retry_ignore // retry is the default
};

enum class MessageAnswer
{
    ok,
    cancel,
    abort,
    retry,
    ignore
};

struct MessageBoxRequest
{
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::ok;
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

// Modal error boxes.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Blocks until the box is closed.
    virtual MessageBoxResult show(const MessageBoxRequest& request) = 0;
};

// SDL's message box; without a display (or with SDL's dummy video driver) it writes the box to
// standard error and answers the default at once.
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
