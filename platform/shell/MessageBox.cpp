#include "platform/shell/MessageBox.h"

#include "platform/system/ServiceSlot.h"

namespace platform
{
namespace
{
ServiceSlot<MessageBoxService> g_slot;
} // namespace

MessageAnswer default_answer(MessageButtons buttons)
{
    switch (buttons)
    {
    case MessageButtons::retry_cancel:
    case MessageButtons::abort_retry_ignore:
        return MessageAnswer::retry;
    case MessageButtons::ok:
        break;
    }
    return MessageAnswer::ok;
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
