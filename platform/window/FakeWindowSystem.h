#pragma once

#include "platform/window/WindowSystem.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform
{

// A window system without a screen: windows are records, messages come from a script that the
// test fills, and every call that changes state is recorded for the test to check.
class FakeWindowSystem final : public WindowSystem
{
public:
    struct FakeWindow
    {
        WindowDesc desc;
        bool message_only = false;
        bool shown = false;
        bool minimized = false;
        int x = 0;
        int y = 0;
    };

    struct TimerRecord
    {
        WindowHandle window;
        uint32_t id;
        uint32_t period_ms;
    };

    struct TrackRecord
    {
        WindowHandle window;
        uint32_t flags;
        uint32_t hover_ms;
    };

    WindowHandle create_window(const WindowDesc& desc) override;
    WindowHandle create_message_window(const std::string& title) override;
    void destroy_window(WindowHandle window) override;
    void show_window(WindowHandle window, ShowMode mode) override;
    void bring_to_front(WindowHandle window) override;
    void move_window(WindowHandle window, int x, int y) override;
    void set_title(WindowHandle window, const std::string& title) override;
    void set_window_icon(int width, int height, const uint32_t* pixels) override;
    bool window_position(WindowHandle window, int& x, int& y) const override;
    bool client_origin(WindowHandle window, int& x, int& y) const override;
    void adjust_window_size(int& width, int& height, bool full_screen) const override;
    bool is_minimized(WindowHandle window) const override;
    WindowHandle active_window() const override { return active; }
    ScreenRect work_area() const override { return work; }
    ScreenRect full_screen_size() const override { return screen; }

    bool poll_message(Message& message) override;
    // Records the wait, runs on_wait and returns at once.
    void wait_message(uint32_t timeout_ms) override;
    void post_message(const Message& message) override;
    int32_t default_procedure(const Message& message) override;
    void set_timer(WindowHandle window, uint32_t id, uint32_t period_ms) override;
    void kill_timer(WindowHandle window, uint32_t id) override;
    uint32_t register_message(const std::string& name) override;

    void track_mouse(WindowHandle window, uint32_t flags, uint32_t hover_ms) override
    {
        tracks.push_back(TrackRecord{window, flags, hover_ms});
    }
    void capture_mouse(WindowHandle window) override { captured = window; }
    void release_mouse_capture() override { captured = 0; }
    bool cursor_position(WindowHandle window, int& x, int& y) const override;
    WindowHandle window_under_cursor() const override { return under_cursor; }
    void set_cursor(SystemCursor cursor) override { this->cursor = cursor; }

    ddraw::WindowHandle native_window(WindowHandle) const override { return nullptr; }
    const ddraw::Library* display_library() override { return nullptr; }

    bool set_clipboard_text(const std::string& utf8) override;
    std::string clipboard_text() const override { return clipboard; }
    void place_text_caret(WindowHandle window, const ScreenRect& caret) override
    {
        caret_window = window;
        text_caret = caret;
        caret_placed = true;
    }
    void end_text_caret() override { caret_placed = false; }

    // Whether a window exists (message windows included).
    bool exists(WindowHandle window) const { return windows.count(window) != 0; }

    // Scripted and observable state.
    std::map<WindowHandle, FakeWindow> windows;
    // The windows' icon as last set.
    int icon_width = 0;
    std::vector<uint32_t> icon;
    std::deque<Message> queue;
    std::vector<TimerRecord> timers;
    std::vector<TrackRecord> tracks;
    std::vector<uint32_t> waits;
    // Runs while the program waits for input: the test's user answers what it sees from here.
    std::function<void()> on_wait;
    std::map<std::string, uint32_t> registered;
    std::vector<Message> default_processed;
    WindowHandle active = 0;
    WindowHandle captured = 0;
    WindowHandle under_cursor = 0;
    int cursor_x = 0;
    int cursor_y = 0;
    SystemCursor cursor = SystemCursor::Arrow;
    std::string clipboard;
    // The text caret last placed, while placed.
    bool caret_placed = false;
    WindowHandle caret_window = 0;
    ScreenRect text_caret;
    bool clipboard_available = true;
    bool fail_create = false;
    ScreenRect work{0, 0, 1024, 768};
    ScreenRect screen{0, 0, 1024, 768};
    // Frame size added by adjust_window_size in windowed mode.
    int frame_width = 6;
    int frame_height = 29;

private:
    WindowHandle next_ = 1;
};

} // namespace platform
