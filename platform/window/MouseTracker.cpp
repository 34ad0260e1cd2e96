/*
 * Keeps one record per window of when the cursor last moved and which notifications are still
 * wanted, and turns it into hover and leave messages. Requests and motion write the record;
 * leaving, or a hover time that has passed, clears the request and returns the message for the
 * caller to queue.
 */
#include "platform/window/MouseTracker.h"

#include "platform/window/MessageIds.h"

namespace platform
{

using namespace msg;

void MouseTracker::track(WindowHandle window, uint32_t flags, uint32_t hover_ms, uint32_t now_ms)
{
    State& s = windows_[window];
    if (flags & TME_HOVER)
    {
        s.hover = true;
        s.hover_ms = hover_ms == HOVER_DEFAULT ? default_hover_ms : hover_ms;
        s.rest_since = now_ms;
    }
    if (flags & TME_LEAVE)
        s.leave = true;
}

void MouseTracker::moved(WindowHandle window, uint32_t key_state, int32_t lparam, uint32_t now_ms)
{
    State& s = windows_[window];
    s.inside = true;
    s.rest_since = now_ms;
    s.key_state = key_state;
    s.lparam = lparam;
}

std::optional<Message> MouseTracker::left(WindowHandle window)
{
    const auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.inside)
        return std::nullopt;
    State& s = it->second;
    s.inside = false;
    s.hover = false;
    if (!std::exchange(s.leave, false))
        return std::nullopt;
    return Message{window, WM_MOUSELEAVE, 0, 0};
}

std::optional<Message> MouseTracker::due(uint32_t now_ms)
{
    // One message a call, the lowest window handle first; other hovers that are due wait for later
    // calls.
    for (auto& [window, s] : windows_)
        if (s.hover && s.inside && now_ms - s.rest_since >= s.hover_ms)
        {
            s.hover = false;
            return Message{window, WM_MOUSEHOVER, s.key_state, s.lparam};
        }
    return std::nullopt;
}

std::optional<uint32_t> MouseTracker::next_due(uint32_t now_ms) const
{
    std::optional<uint32_t> soonest;
    for (const auto& [window, s] : windows_)
        if (s.hover && s.inside)
        {
            // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32
            // ms.
            const uint32_t rested = now_ms - s.rest_since;
            const uint32_t wait = rested >= s.hover_ms ? 0 : s.hover_ms - rested;
            if (!soonest || wait < *soonest)
                soonest = wait;
        }
    return soonest;
}

} // namespace platform
