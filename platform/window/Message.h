#pragma once

#include <cstdint>

namespace platform
{

// A window as the window system names it; 0 is no window.
using WindowHandle = uint32_t;

// One window message: the window it is for, its numeric id and its two parameters
// (ids and codes from platform/window/MessageIds.h).
struct Message
{
    WindowHandle window = 0;
    uint32_t message = 0;
    uint32_t wparam = 0;
    int32_t lparam = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace platform
