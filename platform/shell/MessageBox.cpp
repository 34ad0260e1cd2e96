#include "platform/shell/MessageBox.h"

#include "platform/system/ServiceSlot.h"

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

} // namespace platform
