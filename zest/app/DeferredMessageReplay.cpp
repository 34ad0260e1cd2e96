/*
 * Applies one queued window message to the application: input goes to the widget manager, window
 * changes to the application's own state, and timer messages drive the periodic checks. Timer
 * stamps lastTimerTick, and key and mouse messages copy that stamp into lastInputTick, so input
 * times are only as fine as the timer. Mouse and Timer also share mouseInWindow: a mouse message
 * can only turn it on, while Timer turns it on or off.
 */
#include "zest/app/DeferredMessageReplay.h"

#include "platform/system/Clock.h"
#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

namespace Zest
{

using namespace platform::msg;

void DeferredMessageReplay::Replay(const DeferredMessage& m)
{
    WidgetManager& widgets = *app_.widgetManager;
    switch (m.message)
    {
    // The preferred position follows the window only in windowed mode and while it is not
    // minimised, so the other states leave the last one alone.
    case WM_MOVE:
        if (m.window == app_.mainWindow && app_.windowedSetting &&
            !app_.Windows().is_minimized(app_.mainWindow))
            app_.Windows().window_position(app_.mainWindow, app_.preferredX, app_.preferredY);
        break;
    case WM_SIZE:
        if (m.window != app_.mainWindow || app_.shuttingDown)
            break;
        app_.OnMinimised(m.wParam == SIZE_MINIMIZED);
        if (m.wParam == SIZE_MAXIMIZED)
            app_.SwitchDisplayModeWindowed(false);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
        widgets.SysColorChangedAll();
        widgets.MarkAllDirty();
        break;
    case WM_ACTIVATEAPP:
        if (m.window == app_.mainWindow)
            app_.OnActivation();
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Key(m);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        app_.lastInputTick = app_.lastTimerTick;
        widgets.KeyUp(static_cast<int>(m.wParam));
        break;
    case WM_CHAR:
        app_.lastInputTick = app_.lastTimerTick;
        widgets.KeyChar(static_cast<wchar_t>(static_cast<uint16_t>(m.wParam)));
        break;
    case WM_TIMER:
        Timer(m);
        break;
    case WM_MOUSEWHEEL:
        // The high word is a signed distance, and the cast to 16 bits keeps its sign. With a
        // WHEEL_DELTA of 120, 0xFF88 is -120 and gives -1; less than a full notch gives 0.
        widgets.MouseWheel(static_cast<int8_t>(static_cast<int16_t>(m.wParam >> 16) / WHEEL_DELTA));
        break;
    default:
        if (MessageRouter::IsMouseMessage(m.message))
            Mouse(m);
        break;
    }
}

void DeferredMessageReplay::Key(const DeferredMessage& m)
{
    WidgetManager& widgets = *app_.widgetManager;
    app_.lastInputTick = app_.lastTimerTick;
    // Alt+Enter swaps windowed and full screen unless either mode is forced. It returns early, so
    // the widgets get no key press for this Enter.
    if (m.message == WM_SYSKEYDOWN && m.wParam == static_cast<uint32_t>(VK_RETURN) &&
        !app_.forcedFullScreen && !app_.forcedWindowed)
    {
        app_.SwitchDisplayModeWindowed(!app_.windowedSetting);
        app_.ClearKeyStates();
        return;
    }
    // Ctrl+Alt+D flips the developer keys and then carries on: the same D is still offered below,
    // to the developer keys if they are now on, otherwise to the widgets.
    if (m.wParam == 'D' && widgets.mKeyDown[VK_CONTROL] && widgets.mKeyDown[VK_MENU] &&
        app_.developerKeysAllowed)
        app_.developerKeys = !app_.developerKeys;
    if (!(app_.developerKeys && app_.DeveloperKeyDown(static_cast<int>(m.wParam))))
        widgets.KeyDown(static_cast<int>(m.wParam));
}

void DeferredMessageReplay::Mouse(const DeferredMessage& m)
{
    if (app_.hiddenForCrash)
        return;
    WidgetManager& widgets = *app_.widgetManager;
    int x = 0, y = 0;
    MessageRouter::MousePosition(m.lParam, x, y);
    // The display takes the raw client position; only the widgets get the remapped one, so this
    // call must stay ahead of RemapMouse.
    app_.displayController.SetCursorPosition(x, y);
    widgets.RemapMouse(&x, &y);
    app_.lastInputTick = app_.lastTimerTick;
    widgets.MouseMove(x, y);
    if (!app_.mouseInWindow)
    {
        app_.mouseInWindow = true;
        app_.ApplyCursor();
    }
    int clickCode = MessageRouter::PressCode(m.message);
    uint32_t buttonBit = 0;
    if (clickCode != 0)
    {
        // With the mouse captured, a release outside the window still arrives here and reaches
        // MouseUp.
        app_.Windows().capture_mouse(m.window);
        widgets.MouseDown(x, y, clickCode);
    }
    else if (MessageRouter::Release(m.message, clickCode, buttonBit))
    {
        // The capture ends when no button but the released one is held.
        if ((widgets.mActualDownButtons & ~buttonBit) == 0)
            app_.Windows().release_mouse_capture();
        widgets.MouseUp(x, y, clickCode);
    }
}

void DeferredMessageReplay::Timer(const DeferredMessage& m)
{
    if (app_.hiddenForCrash || !app_.running)
        return;
    const uint32_t now = platform::clock().tick_count();
    // A gap of more than 500 ms between timer messages counts as a stall. The URL checks below
    // then wait until more than 5 seconds have passed since the last stall.
    if (now - app_.lastTimerTick > 500)
        app_.timerResumeTick = now;
    app_.lastTimerTick = now;
    if (app_.openingUrl && now - app_.timerResumeTick > 5000)
    {
        // Losing activation is taken as the sign that the URL opened. After 9 seconds an inactive
        // application reports success, while an active one keeps waiting and reports failure once
        // 12 seconds are exceeded.
        const uint32_t d = now - app_.urlOpenTick;
        if (d > 8000 && !app_.active)
            app_.OnUrlOpened(app_.pendingUrl);
        else if (d > 12000 && app_.active)
            app_.OnUrlOpenFailed(app_.pendingUrl);
    }
    platform::WindowSystem& windows = app_.Windows();
    int cx = 0, cy = 0;
    bool inside = false;
    if (windows.window_under_cursor() == m.window && windows.cursor_position(m.window, cx, cy))
    {
        // The application's own size stands in when there is no display, since PictureSize then
        // leaves both values unchanged.
        int pictureWidth = app_.width, pictureHeight = app_.height;
        app_.displayController.PictureSize(pictureWidth, pictureHeight);
        inside = cx >= 0 && cy >= 0 && cx < pictureWidth && cy < pictureHeight;
    }
    if (inside == app_.mouseInWindow)
        return;
    if (app_.recording && !app_.shuttingDown)
        app_.demo.recorder.MousePresence(app_.frame.updateCount, inside);
    if (!inside)
    {
        // The position is asked for again because the test above skips that call when another
        // window is under the cursor, leaving both coordinates at 0.
        windows.cursor_position(m.window, cx, cy);
        app_.widgetManager->RemapMouse(&cx, &cy);
        app_.widgetManager->MouseExit(cx, cy);
    }
    app_.mouseInWindow = inside;
    app_.ApplyCursor();
}

} // namespace Zest
