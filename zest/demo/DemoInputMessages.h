#pragma once

#include "zest/demo/DemoInputSink.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace Zest
{

// Turns the input a demo carries back into the window messages it stands for, as the window
// would have sent them, less what a demo does not keep (key repeat counts, the buttons held
// during a move). Whatever takes its input as window messages gets the same input from a
// recording as from its replay.
class DemoInputMessages final : public DemoInputSink
{
public:
    using Deliver = std::function<void(uint32_t message, uint32_t wParam, int32_t lParam)>;

    explicit DemoInputMessages(Deliver deliver) : deliver_(std::move(deliver)) {}

    bool DemoStopped() const override { return false; }
    void DemoMouseMove(int x, int y) override;
    void DemoMouseButton(int x, int y, bool down, int clickCode) override;
    void DemoMouseWheel(int clicks) override;
    void DemoMouseEntered() override {}
    void DemoMouseLeft(int, int) override {}
    void DemoKeyDown(int key) override;
    void DemoKeyUp(int key) override;
    void DemoKeyChar(wchar_t ch) override;
    void DemoActivation(bool) override {}
    void DemoMinimised(bool) override {}
    void DemoClose() override {}
    void DemoDisplayState(bool, int) override {}

    // The button message of a click code and direction; 0 for none.
    static uint32_t ButtonMessage(int clickCode, bool down);

private:
    Deliver deliver_;
    int x_ = 0;
    int y_ = 0;
};

} // namespace Zest
