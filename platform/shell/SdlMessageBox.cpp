#include "platform/shell/MessageBox.h"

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

MessageBoxResult to_standard_error(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "%s\n%s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    return {default_answer(request.buttons), false};
}
} // namespace

MessageBoxResult SdlMessageBox::show(const MessageBoxRequest& request)
{
    if (headless())
        return to_standard_error(request);

    constexpr Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    std::vector<SDL_MessageBoxButtonData> buttons;
    switch (request.buttons)
    {
    case MessageButtons::ok:
        buttons = {{enter | escape, static_cast<int>(MessageAnswer::ok), "OK"}};
        break;
    case MessageButtons::retry_cancel:
        buttons = {{enter, static_cast<int>(MessageAnswer::retry), "Retry"},
                   {escape, static_cast<int>(MessageAnswer::cancel), "Cancel"}};
        break;
    case MessageButtons::abort_retry_ignore:
        buttons = {{0, static_cast<int>(MessageAnswer::abort), "Abort"},
                   {enter, static_cast<int>(MessageAnswer::retry), "Retry"},
                   {escape, static_cast<int>(MessageAnswer::ignore), "Ignore"}};
        break;
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return to_standard_error(request);
    if (pressed < 0) // closed without a button
        return {request.buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::cancel, true};
    return {static_cast<MessageAnswer>(pressed), true};
}

} // namespace platform
