#pragma once

#include "platform/window/WindowSystem.h"

#include <memory>

namespace platform
{

// The window system over SDL2: windows, the event pump turned into window messages with
// virtual-key codes, timers, mouse capture, cursors and the clipboard. Runs on SDL's dummy
// video driver when there is no display.
class SdlWindowSystem final : public WindowSystem
{
public:
    // Starts SDL's video subsystem; throws std::runtime_error when it cannot.
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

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
    WindowHandle active_window() const override;
    ScreenRect work_area() const override;
    ScreenRect full_screen_size() const override;

    bool poll_message(Message& message) override;
    void wait_message(uint32_t timeout_ms) override;
    void post_message(const Message& message) override;
    int32_t default_procedure(const Message& message) override;
    void set_timer(WindowHandle window, uint32_t id, uint32_t period_ms) override;
    void kill_timer(WindowHandle window, uint32_t id) override;
    uint32_t register_message(const std::string& name) override;

    void track_mouse(WindowHandle window, uint32_t flags, uint32_t hover_ms) override;
    void capture_mouse(WindowHandle window) override;
    void release_mouse_capture() override;
    bool cursor_position(WindowHandle window, int& x, int& y) const override;
    WindowHandle window_under_cursor() const override;
    void set_cursor(SystemCursor cursor) override;

    bool set_clipboard_text(const std::string& utf8) override;
    std::string clipboard_text() const override;
    void place_text_caret(WindowHandle window, const ScreenRect& caret) override;
    void end_text_caret() override;

    // The native SDL_Window of a handle (null for message windows).
    ddraw::WindowHandle native_window(WindowHandle window) const override;
    // The window a device is bound to is the native window of one of ours.
    const ddraw::Library* display_library() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The virtual-key code of an SDL key symbol and scancode; 0 when the key has none.
int virtual_key_from_sdl(int32_t keycode, int scancode);

} // namespace platform
