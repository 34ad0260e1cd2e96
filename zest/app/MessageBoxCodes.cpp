/*
 * Translates between the integer flags and answer codes of message box callers and the platform's
 * own enums. Request splits the flags into three hex digits: buttons lowest, then icon, then
 * default button. AnswerCode goes the other way once the box has closed. Both are static and keep
 * no state.
 */
#include "zest/app/MessageBoxCodes.h"

namespace Zest
{

platform::MessageBoxRequest MessageBoxCodes::Request(const std::string& text, const std::string& caption,
                                                     int flags)
{
    using platform::MessageButtons;
    using platform::MessageIcon;
    platform::MessageBoxRequest request{text, caption, MessageButtons::ok, MessageIcon::none, 0};
    // For example 0x124 splits into 4 (yes and no), 0x20 (question icon) and 1 (second button as
    // default).
    switch (flags & 0xF)
    {
    case MB_OKCANCEL:
        request.buttons = MessageButtons::ok_cancel;
        break;
    case MB_ABORTRETRYIGNORE:
        request.buttons = MessageButtons::abort_retry_ignore;
        break;
    case MB_YESNOCANCEL:
        request.buttons = MessageButtons::yes_no_cancel;
        break;
    case MB_YESNO:
        request.buttons = MessageButtons::yes_no;
        break;
    case MB_RETRYCANCEL:
        request.buttons = MessageButtons::retry_cancel;
        break;
    default:
        break;
    }
    // An icon value without a case keeps the initial none.
    switch (flags & 0xF0)
    {
    case MB_ICONERROR:
        request.icon = MessageIcon::error;
        break;
    case MB_ICONQUESTION:
        request.icon = MessageIcon::question;
        break;
    case MB_ICONWARNING:
        request.icon = MessageIcon::warning;
        break;
    case MB_ICONINFORMATION:
        request.icon = MessageIcon::information;
        break;
    default:
        break;
    }
    // A default beyond the last button falls back to the first, as the system does.
    const int defaultButton = (flags & 0xF00) >> 8;
    // Must follow the button switch, since the limit is the size of the chosen set. The index
    // counts from 0, so a set of two takes 0 and 1, while 2 leaves the first button as default.
    if (defaultButton < static_cast<int>(platform::button_answers(request.buttons).size()))
        request.default_button = defaultButton;
    return request;
}

int MessageBoxCodes::AnswerCode(platform::MessageAnswer answer)
{
    switch (answer)
    {
    case platform::MessageAnswer::cancel:
        return IDCANCEL;
    case platform::MessageAnswer::abort:
        return IDABORT;
    case platform::MessageAnswer::retry:
        return IDRETRY;
    case platform::MessageAnswer::ignore:
        return IDIGNORE;
    case platform::MessageAnswer::yes:
        return IDYES;
    case platform::MessageAnswer::no:
        return IDNO;
    // Leaves the switch for the shared return, so a value outside the enum also reads as OK.
    case platform::MessageAnswer::ok:
        break;
    }
    return IDOK;
}

} // namespace Zest
