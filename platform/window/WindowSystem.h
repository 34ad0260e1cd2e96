#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "platform/window/Message.h"

#include <cstdint>
#include <string>

namespace platform
{

struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct WindowDesc
{
    std::string title;
    int x = 0;
    int y = 0;
    // Client area size.
    int width = 0;
    int height = 0;
    // Full screen on the desktop's own mode; windowed otherwise.
    bool full_screen = false;
    bool maximize_box = false;
    bool visible = false;
};

enum class ShowMode
{
    Hide,
    Show,           // show and activate
    ShowNoActivate, // show without taking the focus
    Restore,        // restore from minimized and show
};

// The cursors the system can show.
enum class SystemCursor
{
    Arrow,
    Hand,
    Dragging,
    IBeam,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait,
    None,
};

// Windows, their messages, the mouse, cursors and the clipboard. One implementation drives SDL,
// the fake records and scripts for tests.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // A visible window; 0 when it cannot be made.
    virtual WindowHandle create_window(const WindowDesc& desc) = 0;
    // A window that is never shown; it only receives messages.
    virtual WindowHandle create_message_window(const std::string& title) = 0;
    // Destroys a window; its timers stop and its queued messages are dropped.
    virtual void destroy_window(WindowHandle window) = 0;
    virtual void show_window(WindowHandle window, ShowMode mode) = 0;
    // Raises the window and gives it the keyboard focus.
    virtual void bring_to_front(WindowHandle window) = 0;
    virtual void move_window(WindowHandle window, int x, int y) = 0;
    virtual void set_title(WindowHandle window, const std::string& title) = 0;
    // The picture the desktop shows for the program's windows, those there and those made later:
    // width x height pixels 0xAARRGGBB, row by row.
    virtual void set_window_icon(int width, int height, const uint32_t* pixels) = 0;
    // Position of the window's outer top-left corner; false for an unknown window.
    virtual bool window_position(WindowHandle window, int& x, int& y) const = 0;
    // Screen position of the client area's origin.
    virtual bool client_origin(WindowHandle window, int& x, int& y) const = 0;
    // Outer size of a window frame around a client area of this size.
    virtual void adjust_window_size(int& width, int& height, bool full_screen) const = 0;
    virtual bool is_minimized(WindowHandle window) const = 0;
    // The window that has the keyboard focus, 0 when none of ours.
    virtual WindowHandle active_window() const = 0;
    // The usable desktop area and the largest client area a full-screen window gets.
    virtual ScreenRect work_area() const = 0;
    virtual ScreenRect full_screen_size() const = 0;

    // Takes the oldest waiting message; false when none waits.
    virtual bool poll_message(Message& message) = 0;
    // Blocks until a message may be waiting or timeout_ms passed, whichever comes first; returns
    // at once when one waits already. Lets an idle loop rest instead of polling. Timers do not
    // end the wait: their messages are made by the next poll, so a timer shares the loop's wake.
    virtual void wait_message(uint32_t timeout_ms) = 0;
    // Queues a message behind the waiting ones.
    virtual void post_message(const Message& message) = 0;
    // What the system does with a message the application does not handle
    // (Alt+F4 turns into a close request).
    virtual int32_t default_procedure(const Message& message) = 0;
    // A WM_TIMER with wParam id every period_ms milliseconds.
    virtual void set_timer(WindowHandle window, uint32_t id, uint32_t period_ms) = 0;
    virtual void kill_timer(WindowHandle window, uint32_t id) = 0;
    // A message id registered under a name: the same name always gives the same id.
    virtual uint32_t register_message(const std::string& name) = 0;

    // Asks for one WM_MOUSEHOVER (TME_HOVER: once the cursor has rested in the window for
    // hover_ms, HOVER_DEFAULT for the system's time) and one WM_MOUSELEAVE (TME_LEAVE: when it
    // leaves the window); each must be asked for again after it came.
    virtual void track_mouse(WindowHandle window, uint32_t flags, uint32_t hover_ms) = 0;
    virtual void capture_mouse(WindowHandle window) = 0;
    virtual void release_mouse_capture() = 0;
    // The mouse position relative to the window's client origin.
    virtual bool cursor_position(WindowHandle window, int& x, int& y) const = 0;
    // The window of ours under the mouse, 0 when none.
    virtual WindowHandle window_under_cursor() const = 0;
    virtual void set_cursor(SystemCursor cursor) = 0;

    // The window as the surface device knows it; null presents nowhere.
    virtual ddraw::WindowHandle native_window(WindowHandle window) const = 0;
    // Surface devices that present into these windows; null keeps the process's own.
    virtual const ddraw::Library* display_library() = 0;

    // Plain text on the clipboard; false when the clipboard is unavailable.
    virtual bool set_clipboard_text(const std::string& utf8) = 0;
    virtual std::string clipboard_text() const = 0;

    // Where typed text goes (a text field's caret, in client pixels of the window), so that the
    // desktop's input method shows its composition there. Typed text keeps arriving as WM_CHAR
    // whether or not a caret is placed.
    virtual void place_text_caret(WindowHandle window, const ScreenRect& caret) = 0;
    // The field let the keyboard go: a composition in progress is dropped and the input method
    // forgets the place.
    virtual void end_text_caret() = 0;
};

} // namespace platform
