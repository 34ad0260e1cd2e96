#pragma once

#include "platform/window/Message.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace platform
{

// The hover and leave notifications that windows asked for, made from plain motion and
// enter/leave events. Each notification comes once and must be asked for again.
class MouseTracker
{
public:
    // The system's hover time.
    static constexpr uint32_t default_hover_ms = 400;

    // Flags TME_HOVER and TME_LEAVE; the hover time counts from now or the next motion.
    void track(WindowHandle window, uint32_t flags, uint32_t hover_ms, uint32_t now_ms);
    // The cursor moved inside the window; the hover time starts again.
    void moved(WindowHandle window, uint32_t key_state, int32_t lparam, uint32_t now_ms);
    // The cursor left the window: WM_MOUSELEAVE when it was asked for. A waiting hover ends.
    std::optional<Message> left(WindowHandle window);
    // A WM_MOUSEHOVER whose time has come, if any.
    std::optional<Message> due(uint32_t now_ms);
    // Milliseconds until the next hover is due; nullopt when none waits.
    std::optional<uint32_t> next_due(uint32_t now_ms) const;
    void forget(WindowHandle window) { windows_.erase(window); }

private:
    struct State
    {
        bool inside = false;
        bool hover = false;
        bool leave = false;
        uint32_t hover_ms = default_hover_ms;
        uint32_t rest_since = 0;
        uint32_t key_state = 0;
        int32_t lparam = 0;
    };
    std::map<WindowHandle, State> windows_;
};

} // namespace platform
