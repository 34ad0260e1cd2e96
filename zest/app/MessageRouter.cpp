/*
 * Sorts window messages into those handled at once, those queued for the main loop and those left
 * to the system, and keeps the queue in arrival order. Defer appends at the back and TakeNext
 * removes from the front. The remaining functions decode keys and mouse buttons, and apart from
 * the held modifiers and the queue they depend on nothing but their arguments.
 */
#include "zest/app/MessageRouter.h"

#include "platform/window/MessageIds.h"

#include <algorithm>

namespace Zest
{

using namespace platform::msg;

namespace
{

bool IsColorOrDisplayChange(uint32_t message)
{
    return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE;
}

} // namespace

bool MessageRouter::IsKeyMessage(uint32_t message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool MessageRouter::IsMouseMessage(uint32_t message)
{
    // Relies on the mouse ids being consecutive. In the standard Windows numbering the wheel lies
    // beyond this range, which is why RouteOf lists it separately.
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

MessageRoute MessageRouter::RouteOf(uint32_t message)
{
    switch (message)
    {
    case WM_DESTROY:
    case WM_ENABLE:
    case WM_PAINT:
    case WM_QUERYOPEN:
    case WM_ERASEBKGND:
    case WM_ENDSESSION:
    case WM_ACTIVATEAPP: // notes the activation at once, then defers
    case WM_SETCURSOR:
    case WM_NCLBUTTONDOWN:
    case WM_SYSCHAR:
    case WM_SYSCOMMAND:
        return MessageRoute::Immediate;
    case WM_MOVE:
    case WM_SIZE:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
        return MessageRoute::Defer;
    default:
        return IsMouseMessage(message) ? MessageRoute::Defer : MessageRoute::Default;
    }
}

bool MessageRouter::NoteKey(const platform::Message& m)
{
    if (!IsKeyMessage(m.message))
        return false;
    // The SYS variants count too, because Windows sends those for keys pressed while Alt is held.
    const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (m.wparam == VK_CONTROL)
        ctrlDown = down;
    if (m.wparam == VK_MENU)
        altDown = down;
    return down;
}

void MessageRouter::Defer(const platform::Message& m)
{
    // Looking at the last entry is enough: nothing is appended behind a close request, so it stays
    // last and blocks later messages until it is taken or the queue is cleared.
    const bool afterClose = !queue_.empty() && queue_.back().message == WM_CLOSE;
    // Two timers with another message between them are both kept, so timer, key, timer queues
    // three entries.
    const bool repeatedTimer = m.message == WM_TIMER && !queue_.empty() && queue_.back().message == WM_TIMER;
    // Searches the whole queue, and either kind blocks the other: a waiting colour change also
    // drops a display change.
    const bool repeatedChange =
        IsColorOrDisplayChange(m.message) &&
        std::any_of(queue_.begin(), queue_.end(),
                    [](const DeferredMessage& d) { return IsColorOrDisplayChange(d.message); });
    if (!afterClose && !repeatedTimer && !repeatedChange)
        queue_.push_back(DeferredMessage{m.window, m.message, m.wparam, m.lparam});
}

bool MessageRouter::TakeNext(DeferredMessage& message)
{
    if (queue_.empty())
        return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void MessageRouter::ClearModifiers()
{
    ctrlDown = false;
    altDown = false;
}

int MessageRouter::PressCode(uint32_t message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
        return 1;
    case WM_LBUTTONDBLCLK:
        return 2;
    case WM_RBUTTONDOWN:
        return -1;
    case WM_RBUTTONDBLCLK:
        return -2;
    case WM_MBUTTONDOWN:
        return 3;
    default:
        return 0;
    }
}

// For other messages both outputs keep the caller's values.
bool MessageRouter::Release(uint32_t message, int& clickCode, uint32_t& buttonBit)
{
    switch (message)
    {
    case WM_LBUTTONUP:
        clickCode = 1;
        buttonBit = 1;
        return true;
    case WM_RBUTTONUP:
        clickCode = -1;
        buttonBit = 2;
        return true;
    case WM_MBUTTONUP:
        clickCode = 3;
        buttonBit = 4;
        return true;
    default:
        return false;
    }
}

void MessageRouter::MousePosition(int32_t lParam, int& x, int& y)
{
    // The 16-bit cast restores the sign of positions left of the client area, and the shift keeps
    // that of y: 0x0014FFFB gives x = -5 and y = 20.
    x = static_cast<int16_t>(lParam & 0xFFFF);
    y = lParam >> 16;
}

} // namespace Zest
