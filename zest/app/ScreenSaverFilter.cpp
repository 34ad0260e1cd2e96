/*
 * Turns user activity in screen-saver mode into a single WM_CLOSE posted to the main window.
 * Filter sees a message before the window procedure acts on it: a swallowed message stops there,
 * while CloseCheck lets the triggering message go on even when it posts the close. The last
 * pointer position and the move count carry over from call to call, and once closing is set the
 * filter steps aside.
 */
#include "zest/app/ScreenSaverFilter.h"

#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"

namespace Zest
{
using namespace platform;
using namespace platform::msg;

bool ScreenSaverFilter::Filter(const Message& m, int32_t* result, WindowHandle mainWindow,
                               WindowSystem& windows, uint32_t now)
{
    if (closing)
        return false;
    switch (m.message)
    {
    case WM_SYSCOMMAND:
        switch (m.wparam & 0xFFF0)
        {
        case SC_SCREENSAVE:
        case SC_CLOSE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            *result = 0;
            return true;
        default:
            return false;
        }
    case WM_CREATE:
        if (!started)
        {
            started = true;
            windows.cursor_position(m.window, lastX, lastY);
        }
        return false;
    case WM_MOUSEMOVE:
    {
        // The 16-bit casts keep the sign, so a low word of 0xFFFB is read as -5, a point left of
        // the client area, and not as 65531.
        const int x = static_cast<int16_t>(m.lparam & 0xFFFF);
        const int y = static_cast<int16_t>((m.lparam >> 16) & 0xFFFF);
        // Only a changed position counts, so a move event repeated at the same spot uses up none
        // of the ignored moves. The third change gives moveCount 3 and is swallowed; the fourth
        // gives 4 and goes to CloseCheck.
        if (x != lastX || y != lastY)
        {
            lastX = x;
            lastY = y;
            ++moveCount;
        }
        if (moveCount <= kIgnoredMoves)
        {
            *result = 0;
            return true;
        }
        return CloseCheck(m, mainWindow, windows, now);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CLOSE:
        return CloseCheck(m, mainWindow, windows, now);
    case WM_ACTIVATEAPP:
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        return m.wparam == 0 ? CloseCheck(m, mainWindow, windows, now) : false;
    default:
        return false;
    }
}

bool ScreenSaverFilter::CloseCheck(const Message& m, WindowHandle mainWindow, WindowSystem& windows,
                                   uint32_t now)
{
    if (m.window != mainWindow)
        return false;
    // Unsigned subtraction survives a wrapped tick count: with now at 100 and monitorPowerTick at
    // 0xFFFFFF00 the difference is 356, still inside the quiet time.
    const bool waking = monitorPowerSeen && now - monitorPowerTick < kWakeQuietMs;
    if (waking && (m.message == WM_ACTIVATEAPP || m.message == WM_ACTIVATE || m.message == WM_CLOSE ||
                   m.message == WM_NCACTIVATE || m.message == WM_MOUSEMOVE))
        return false;
    // No system password check here: activity closes the screen saver at once.
    closing = true;
    // closing is already set here, so the posted WM_CLOSE passes through Filter untouched;
    // otherwise it would come back to this check and post another one.
    windows.post_message(Message{m.window, WM_CLOSE, 0, 0});
    return false;
}

} // namespace Zest
