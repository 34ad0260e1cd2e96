#pragma once

namespace Zest
{

// What a demo replay drives: the recorded input and display changes, carried out as the live
// messages would have been.
class DemoInputSink
{
public:
    virtual ~DemoInputSink() = default;

    // True once the program shuts down: no further command is carried out.
    virtual bool DemoStopped() const = 0;
    virtual void DemoMouseMove(int x, int y) = 0;
    virtual void DemoMouseButton(int x, int y, bool down, int clickCode) = 0;
    virtual void DemoMouseWheel(int clicks) = 0;
    virtual void DemoMouseEntered() = 0;
    virtual void DemoMouseLeft(int x, int y) = 0;
    virtual void DemoKeyDown(int key) = 0;
    virtual void DemoKeyUp(int key) = 0;
    virtual void DemoKeyChar(wchar_t ch) = 0;
    virtual void DemoActivation(bool active) = 0;
    virtual void DemoMinimised(bool minimised) = 0;
    virtual void DemoClose() = 0;
    virtual void DemoDisplayState(bool windowed, int refreshRate) = 0;
};

} // namespace Zest
