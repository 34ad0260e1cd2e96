#pragma once

#include "zest/demo/DemoInputMessages.h"
#include "zest/demo/DemoInputSink.h"

namespace Zest
{

class WidgetManager;
class ZestAppBase;

// The application as a demo replay drives it: what the live messages would have done.
class AppDemoTarget final : public DemoInputSink
{
public:
    explicit AppDemoTarget(ZestAppBase& app);

    bool DemoStopped() const override;
    void DemoMouseMove(int x, int y) override;
    void DemoMouseButton(int x, int y, bool down, int clickCode) override;
    void DemoMouseWheel(int clicks) override;
    void DemoMouseEntered() override;
    void DemoMouseLeft(int x, int y) override;
    void DemoKeyDown(int key) override;
    void DemoKeyUp(int key) override;
    void DemoKeyChar(wchar_t ch) override;
    void DemoActivation(bool active) override;
    void DemoMinimised(bool minimised) override;
    void DemoClose() override;
    void DemoDisplayState(bool windowed, int refreshRate) override;

private:
    WidgetManager& Widgets();

    ZestAppBase& app_;
    // The same input for the application's DemoInputHook.
    DemoInputMessages messages_;
};

} // namespace Zest
