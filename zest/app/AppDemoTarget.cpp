#include "zest/app/AppDemoTarget.h"

#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

namespace Zest
{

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
    Widgets().RemapMouse(&x, &y);
    app_.lastInputTick = app_.lastTimerTick;
    Widgets().MouseMove(x, y);
}

void AppDemoTarget::DemoMouseButton(int x, int y, bool down, int clickCode)
{
    Widgets().RemapMouse(&x, &y);
    if (down)
        Widgets().MouseDown(x, y, clickCode);
    else
        Widgets().MouseUp(x, y, clickCode);
}

void AppDemoTarget::DemoMouseWheel(int clicks)
{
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
    Widgets().MouseExit(x, y);
    app_.mouseInWindow = false;
    app_.ApplyCursor();
}

void AppDemoTarget::DemoKeyDown(int key)
{
    Widgets().KeyDown(key);
}

void AppDemoTarget::DemoKeyUp(int key)
{
    Widgets().KeyUp(key);
}

void AppDemoTarget::DemoKeyChar(wchar_t ch)
{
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
    app_.closeRequested = true;
    app_.Shutdown();
}

void AppDemoTarget::DemoDisplayState(bool windowed, int refreshRate)
{
    app_.windowedSetting = windowed;
    app_.frame.refreshRate = refreshRate;
}

} // namespace Zest
