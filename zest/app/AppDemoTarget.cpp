/*
 * Feeds replayed input into the application. Mouse buttons, moves, wheel and keys go first to
 * messages_, which passes them to the application's DemoInputHook, and then to the widgets.
 * Entering, leaving, activation, minimising, closing and display state skip the hook and act on
 * the application directly.
 */
#include "zest/app/AppDemoTarget.h"

#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

namespace Zest
{

// The callback and app_ both refer to app, so the application must outlive this object.
AppDemoTarget::AppDemoTarget(ZestAppBase& app)
    : app_(app), messages_([&app](uint32_t message, uint32_t wParam, int32_t lParam)
                           { app.DemoInputHook(message, wParam, lParam); })
{
}

WidgetManager& AppDemoTarget::Widgets()
{
    return *app_.widgetManager;
}

bool AppDemoTarget::DemoStopped() const
{
    return app_.shuttingDown;
}

void AppDemoTarget::DemoMouseMove(int x, int y)
{
    if (app_.hiddenForCrash)
        return;
    app_.displayController.SetCursorPosition(x, y);
    // The hook must get x and y before RemapMouse, which may change them in place for the widgets.
    // The button handler keeps the same order.
    messages_.DemoMouseMove(x, y);
    Widgets().RemapMouse(&x, &y);
    app_.lastInputTick = app_.lastTimerTick;
    Widgets().MouseMove(x, y);
}

void AppDemoTarget::DemoMouseButton(int x, int y, bool down, int clickCode)
{
    messages_.DemoMouseButton(x, y, down, clickCode);
    Widgets().RemapMouse(&x, &y);
    if (down)
        Widgets().MouseDown(x, y, clickCode);
    else
        Widgets().MouseUp(x, y, clickCode);
}

void AppDemoTarget::DemoMouseWheel(int clicks)
{
    messages_.DemoMouseWheel(clicks);
    Widgets().MouseWheel(clicks);
}

void AppDemoTarget::DemoMouseEntered()
{
    app_.mouseInWindow = true;
    app_.ApplyCursor();
}

void AppDemoTarget::DemoMouseLeft(int x, int y)
{
    Widgets().RemapMouse(&x, &y);
    // The widgets hear of the exit while mouseInWindow is still true; ApplyCursor runs after it is
    // cleared.
    Widgets().MouseExit(x, y);
    app_.mouseInWindow = false;
    app_.ApplyCursor();
}

void AppDemoTarget::DemoKeyDown(int key)
{
    messages_.DemoKeyDown(key);
    Widgets().KeyDown(key);
}

void AppDemoTarget::DemoKeyUp(int key)
{
    messages_.DemoKeyUp(key);
    Widgets().KeyUp(key);
}

void AppDemoTarget::DemoKeyChar(wchar_t ch)
{
    messages_.DemoKeyChar(ch);
    Widgets().KeyChar(ch);
}

void AppDemoTarget::DemoActivation(bool active)
{
    app_.active = active;
    app_.OnActivation();
}

void AppDemoTarget::DemoMinimised(bool minimised)
{
    app_.OnMinimised(minimised);
}

void AppDemoTarget::DemoClose()
{
    // Set first, so that Shutdown already runs with the request recorded.
    app_.closeRequested = true;
    app_.Shutdown();
}

void AppDemoTarget::DemoDisplayState(bool windowed, int refreshRate)
{
    // Only stores the two values; nothing here switches the display.
    app_.windowedSetting = windowed;
    app_.frame.refreshRate = refreshRate;
}

} // namespace Zest
