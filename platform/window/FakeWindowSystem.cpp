/*
 * Simulates a window system in memory: windows are entries in a map, and messages pass through a
 * first-in, first-out queue. Handles count up from 1, so 0 can stand for no window. Calls that
 * look up an unknown handle change nothing, and the queries among them return false. Time does not
 * pass here: timers are only listed, and waiting just runs on_wait, which may post the messages
 * that the next poll returns.
 */
#include "platform/window/FakeWindowSystem.h"

#include "platform/window/MessageIds.h"

#include <algorithm>

namespace platform
{

WindowHandle FakeWindowSystem::create_window(const WindowDesc& desc)
{
    if (fail_create)
        return 0;
    const WindowHandle handle = next_++;
    FakeWindow& w = windows[handle];
    w.desc = desc;
    w.shown = desc.visible;
    w.x = desc.x;
    w.y = desc.y;
    return handle;
}

// fail_create is not consulted here, so a message window can still be made while create_window
// fails.
WindowHandle FakeWindowSystem::create_message_window(const std::string& title)
{
    const WindowHandle handle = next_++;
    FakeWindow& w = windows[handle];
    w.desc.title = title;
    w.message_only = true;
    return handle;
}

void FakeWindowSystem::destroy_window(WindowHandle window)
{
    windows.erase(window);
    // Timers and queued messages go with the window, so a later poll_message cannot deliver one
    // for a handle that no longer exists.
    std::erase_if(timers, [window](const TimerRecord& t) { return t.window == window; });
    std::erase_if(queue, [window](const Message& m) { return m.window == window; });
    if (active == window)
        active = 0;
}

void FakeWindowSystem::show_window(WindowHandle window, ShowMode mode)
{
    const auto it = windows.find(window);
    if (it == windows.end())
        return;
    it->second.shown = mode != ShowMode::Hide;
    if (mode == ShowMode::Restore)
        it->second.minimized = false;
    // Only Show activates the window; Restore clears the minimized flag and leaves active alone.
    if (mode == ShowMode::Show)
        active = window;
}

void FakeWindowSystem::bring_to_front(WindowHandle window)
{
    if (exists(window))
        active = window;
}

void FakeWindowSystem::move_window(WindowHandle window, int x, int y)
{
    const auto it = windows.find(window);
    if (it != windows.end())
    {
        it->second.x = x;
        it->second.y = y;
    }
}

void FakeWindowSystem::set_title(WindowHandle window, const std::string& title)
{
    const auto it = windows.find(window);
    if (it != windows.end())
        it->second.desc.title = title;
}

void FakeWindowSystem::set_window_icon(int width, int height, const uint32_t* pixels)
{
    if (width <= 0 || height <= 0 || !pixels)
        return;
    icon_width = width;
    // pixels must hold width times height values. The height is not stored, but follows from
    // icon.size() / icon_width.
    icon.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
}

bool FakeWindowSystem::window_position(WindowHandle window, int& x, int& y) const
{
    const auto it = windows.find(window);
    if (it == windows.end())
        return false;
    x = it->second.x;
    y = it->second.y;
    return true;
}

bool FakeWindowSystem::client_origin(WindowHandle window, int& x, int& y) const
{
    if (!window_position(window, x, y))
        return false;
    // The lookup with at() cannot throw, because window_position has just found the window.
    if (!windows.at(window).desc.full_screen)
    {
        // The frame width is shared by both sides and the bottom border is as thick as one side.
        // With 6 and 29, that leaves 3 on the left and 26 on top, so a window at 100, 50 has its
        // client area at 103, 76.
        x += frame_width / 2;
        y += frame_height - frame_width / 2;
    }
    return true;
}

void FakeWindowSystem::adjust_window_size(int& width, int& height, bool full_screen) const
{
    if (full_screen)
        return;
    // A client area of 640 by 480 becomes a window of 646 by 509 with the default frame.
    width += frame_width;
    height += frame_height;
}

bool FakeWindowSystem::is_minimized(WindowHandle window) const
{
    const auto it = windows.find(window);
    return it != windows.end() && it->second.minimized;
}

void FakeWindowSystem::wait_message(uint32_t timeout_ms)
{
    // Recorded before the callback runs, so on_wait already sees this wait in the list.
    waits.push_back(timeout_ms);
    if (on_wait)
        on_wait();
}

bool FakeWindowSystem::poll_message(Message& message)
{
    if (queue.empty())
        return false;
    message = queue.front();
    queue.pop_front();
    return true;
}

void FakeWindowSystem::post_message(const Message& message)
{
    queue.push_back(message);
}

int32_t FakeWindowSystem::default_procedure(const Message& message)
{
    default_processed.push_back(message);
    // Alt+F4 arrives as a system key; the close request is queued, not handled at once, so the
    // program meets it at a later poll.
    if (message.message == msg::WM_SYSKEYDOWN && message.wparam == static_cast<uint32_t>(msg::VK_F4))
        post_message(Message{message.window, msg::WM_CLOSE, 0, 0});
    return 0;
}

void FakeWindowSystem::set_timer(WindowHandle window, uint32_t id, uint32_t period_ms)
{
    // Setting the same id again replaces the timer: id 5 at 100 ms and then at 250 ms leaves one
    // record, with 250.
    kill_timer(window, id);
    timers.push_back(TimerRecord{window, id, period_ms});
}

void FakeWindowSystem::kill_timer(WindowHandle window, uint32_t id)
{
    std::erase_if(timers, [&](const TimerRecord& t) { return t.window == window && t.id == id; });
}

uint32_t FakeWindowSystem::register_message(const std::string& name)
{
    // The size is read before the insertion, so the first name gets WM_REGISTERED_FIRST and the
    // second one more. A name already present keeps its number.
    const auto [it, inserted] =
        registered.try_emplace(name, msg::WM_REGISTERED_FIRST + static_cast<uint32_t>(registered.size()));
    return it->second;
}

bool FakeWindowSystem::cursor_position(WindowHandle window, int& x, int& y) const
{
    if (!exists(window))
        return false;
    // The scripted position is returned unchanged for whichever window is asked about, with no
    // conversion to its origin.
    x = cursor_x;
    y = cursor_y;
    return true;
}

bool FakeWindowSystem::set_clipboard_text(const std::string& utf8)
{
    // A refused call leaves the previous clipboard text in place.
    if (!clipboard_available)
        return false;
    clipboard = utf8;
    return true;
}

} // namespace platform
