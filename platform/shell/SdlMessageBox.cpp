#include "platform/shell/MessageBox.h"
#include "platform/shell/TerminationClosesBox.h"
#include "platform/system/ForkedChildren.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
bool headless()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

void write_to_standard_error(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "%s\n%s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
}

MessageBoxResult to_standard_error(const MessageBoxRequest& request)
{
    write_to_standard_error(request);
    return {default_answer(request), false};
}
const char* label(MessageAnswer answer)
{
    switch (answer)
    {
    case MessageAnswer::cancel:
        return "Cancel";
    case MessageAnswer::abort:
        return "Abort";
    case MessageAnswer::retry:
        return "Retry";
    case MessageAnswer::ignore:
        return "Ignore";
    case MessageAnswer::yes:
        return "Yes";
    case MessageAnswer::no:
        return "No";
    case MessageAnswer::ok:
        break;
    }
    return "OK";
}

// Lines of the boxes' font are about 7 pixels a column and 23 pixels high, and the frame and
// buttons take 130 more: 60 columns and 18 lines keep the box within an 800 by 600 screen with
// room for a window manager's title bar.
constexpr std::size_t message_columns = 60;
constexpr std::size_t message_lines = 18;

Uint32 icon_flags(MessageIcon icon)
{
    switch (icon)
    {
    case MessageIcon::error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::information:
    case MessageIcon::question: // SDL has no question sign
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::none:
        break;
    }
    return 0;
}
} // namespace

MessageBoxResult SdlMessageBox::show(const MessageBoxRequest& request)
{
    // Headless, or on the way out after a termination signal: no box waits for an answer.
    if (headless() || TerminationClosesBox::requested())
        return to_standard_error(request);

    const std::vector<MessageAnswer> answers = button_answers(request.buttons);
    const MessageAnswer enter = default_answer(request);
    const MessageAnswer escape = escape_answer(request.buttons);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (MessageAnswer answer : answers)
    {
        Uint32 flags = 0;
        if (answer == enter)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (answer == escape)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(answer), label(answer)});
    }
    // What a box said stays in the program's output after the box has gone, whole: the box
    // shows it fitted to the screen.
    write_to_standard_error(request);
    // SDL's boxes break lines only where the text does: they would run off the screen.
    const std::string text = fit_message_text(request.text, message_columns, message_lines);
    SDL_MessageBoxData data{};
    data.flags = icon_flags(request.icon);
    data.title = request.caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    int shown = 0;
    {
        // SDL turns a termination signal into a quit event, which would wait in the queue while
        // the box runs a loop of its own.
        const TerminationClosesBox termination;
        // SDL shows the box from a child of its own, which would stay on screen after the game.
        const ForkedChildrenEndWithThisProcess box_child;
        shown = SDL_ShowMessageBox(&data, &pressed);
    }
    if (shown != 0) // written above already
        return {default_answer(request), false};
    if (pressed < 0) // closed without a button
        return {escape, true};
    return {static_cast<MessageAnswer>(pressed), true};
}

} // namespace platform
