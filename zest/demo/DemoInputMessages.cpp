/*
 * Maps replayed mouse and keyboard events to window message numbers with their parameters and
 * passes them to the deliver_ callback. Moves and buttons store the pointer position, which wheel
 * messages reuse because they bring none of their own.
 */
#include "zest/demo/DemoInputMessages.h"

#include "platform/window/MessageIds.h"

namespace Zest
{

using namespace platform::msg;

uint32_t DemoInputMessages::ButtonMessage(int clickCode, bool down)
{
    struct Button
    {
        int code;
        bool down;
        uint32_t message;
    };
    static constexpr Button kButtons[] = {
        {1, true, WM_LBUTTONDOWN},  {1, false, WM_LBUTTONUP},  {2, true, WM_LBUTTONDBLCLK},
        {-1, true, WM_RBUTTONDOWN}, {-1, false, WM_RBUTTONUP}, {-2, true, WM_RBUTTONDBLCLK},
        {3, true, WM_MBUTTONDOWN},  {3, false, WM_MBUTTONUP},
    };
    for (const Button& button : kButtons)
        if (button.code == clickCode && button.down == down)
            return button.message;
    return 0;
}

void DemoInputMessages::DemoMouseMove(int x, int y)
{
    x_ = x;
    y_ = y;
    deliver_(WM_MOUSEMOVE, 0, make_lparam(x, y));
}

void DemoInputMessages::DemoMouseButton(int x, int y, bool down, int clickCode)
{
    x_ = x;
    y_ = y;
    // A pair outside the table, such as code 2 with down false, updates the position but sends
    // nothing.
    if (const uint32_t message = ButtonMessage(clickCode, down))
        deliver_(message, 0, make_lparam(x, y));
}

void DemoInputMessages::DemoMouseWheel(int clicks)
{
    // The signed distance goes in the upper 16 bits: with a WHEEL_DELTA of 120, -1 click is 0xFF88
    // and wParam becomes 0xFF880000.
    const auto delta = static_cast<uint16_t>(static_cast<int16_t>(clicks * WHEEL_DELTA));
    deliver_(WM_MOUSEWHEEL, static_cast<uint32_t>(delta) << 16, make_lparam(x_, y_));
}

void DemoInputMessages::DemoKeyDown(int key)
{
    deliver_(WM_KEYDOWN, static_cast<uint32_t>(key), 0);
}

void DemoInputMessages::DemoKeyUp(int key)
{
    deliver_(WM_KEYUP, static_cast<uint32_t>(key), 0);
}

void DemoInputMessages::DemoKeyChar(wchar_t ch)
{
    deliver_(WM_CHAR, static_cast<uint32_t>(ch) & 0xFFFF, 0);
}

} // namespace Zest
