/*
 * Runs windows, input, timers, cursors and the clipboard on SDL and presents them as numbered
 * window messages. SDL events, timers that are due, hovers and posted messages meet in one queue:
 * each poll translates what SDL has waiting, adds timer and hover messages, and hands out the
 * front entry. A window handle is the SDL window id, while message-only windows get handles from a
 * separate range and have no SDL window, so window operations pass over them. Drawing goes the
 * other way: the display library made here creates memory devices whose finished pictures reach
 * the window through a presenter kept per window.
 */
#include "platform/window/SdlWindowSystem.h"

#include "platform/ddraw/MemoryDevice.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/system/Clock.h"
#include "platform/system/Thread.h"
#include "platform/text/TextEncoding.h"
#include "platform/window/MessageIds.h"
#include "platform/window/MouseTracker.h"
#include "platform/window/WindowPresenter.h"
#include "platform/window/X11FullScreen.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform
{
namespace
{

using namespace platform::msg;

// Handles of message-only windows lie above every SDL window id.
constexpr WindowHandle kFirstMessageWindow = 0x40000000u;

// A repeating timer, known by window and id together. It stays in the list, with next_ms moved on
// at each firing, until it is killed or its window is destroyed.
struct Timer
{
    WindowHandle window;
    uint32_t id;
    uint32_t period_ms;
    uint32_t next_ms;
};

// Built-in cursor pictures: 'X' black, '.' white, anything else transparent.
constexpr const char* kHandArt[] = {
    "",
    "",
    "",
    "",
    "           XX",
    "          X..X",
    "          X..X",
    "          X..X",
    "          X..X",
    "          X..XXX",
    "          X..X..XXX",
    "          X..X..X..XX",
    "       XX X..X..X..X.X",
    "      X..XX........X.X",
    "      X...X..........X",
    "       X..X..........X",
    "        X............X",
    "        X...........X",
    "         X..........X",
    "         X.........X",
    "          X........X",
    "          XXXXXXXXXX",
};

constexpr const char* kDraggingArt[] = {
    "",
    "",
    "",
    "",
    "            XX",
    "        XX X..XXX",
    "       X..XX..X..X",
    "       X..XX..X..X X",
    "        X..X..X..XX.X",
    "        X..X..X..X..X",
    "      XX X..........X",
    "     X..XX..........X",
    "     X...X.........X",
    "      X.............X",
    "       X............X",
    "        X..........X",
    "         X.........X",
    "          X.......X",
    "          XXXXXXXXX",
};

// Builds a 32 by 32 cursor from text rows. SDL takes two one-bit planes: both bits set give black,
// the mask bit alone gives white, and neither gives transparent. Short rows and absent rows stay
// transparent and columns past 32 are dropped, but the art itself must have no more than 32 rows.
template <size_t N> SDL_Cursor* cursor_from_art(const char* const (&art)[N], int hot_x, int hot_y)
{
    constexpr int kSize = 32;
    std::array<Uint8, kSize * kSize / 8> data{};
    std::array<Uint8, kSize * kSize / 8> mask{};
    for (size_t row = 0; row < N; ++row)
    {
        const std::string line = art[row];
        for (size_t col = 0; col < line.size() && col < kSize; ++col)
        {
            // Four bytes make a row, the leftmost pixel in the highest bit. Row 4, column 11 is
            // byte 4 * 4 + 1 = 17, bit 0x80 >> 3 = 0x10.
            const size_t byte = row * kSize / 8 + col / 8;
            const Uint8 bit = static_cast<Uint8>(0x80 >> (col % 8));
            if (line[col] == 'X')
            {
                data[byte] |= bit;
                mask[byte] |= bit;
            }
            else if (line[col] == '.')
            {
                mask[byte] |= bit;
            }
        }
    }
    return SDL_CreateCursor(data.data(), mask.data(), kSize, kSize, hot_x, hot_y);
}

uint32_t mouse_key_state(uint32_t buttons, SDL_Keymod mods)
{
    uint32_t state = 0;
    if (buttons & SDL_BUTTON_LMASK)
        state |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        state |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        state |= MK_MBUTTON;
    if (mods & KMOD_SHIFT)
        state |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        state |= MK_CONTROL;
    return state;
}

} // namespace

// Letters and digits go by keycode, so they follow the keyboard layout; the other keys go by
// scancode, that is by their place on the keyboard. A key with no entry gives 0, which
// translate_key takes as a key to ignore.
int virtual_key_from_sdl(int32_t keycode, int scancode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return '0' + (keycode - SDLK_0);
    // SDL numbers F1 to F12 in one run, as the virtual keys do: F5 is 0x70 + 4 = 0x74.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    // SDL places keypad 0 after keypad 9, so only 1 to 9 can be computed and 0 stands in the
    // table. Keypad 3 is 0x60 + 1 + 2 = 0x63.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    static const std::map<int, int> table = {
        {SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDL_SCANCODE_TAB, VK_TAB},
        {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDL_SCANCODE_LALT, VK_MENU},
        {SDL_SCANCODE_RALT, VK_MENU},
        {SDL_SCANCODE_PAUSE, VK_PAUSE},
        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDL_SCANCODE_END, VK_END},
        {SDL_SCANCODE_HOME, VK_HOME},
        {SDL_SCANCODE_LEFT, VK_LEFT},
        {SDL_SCANCODE_UP, VK_UP},
        {SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
        {SDL_SCANCODE_INSERT, VK_INSERT},
        {SDL_SCANCODE_DELETE, VK_DELETE},
        {SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
        {SDL_SCANCODE_KP_PLUS, VK_ADD},
        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
        {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
        {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
        {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
        {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
        {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
        {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
        {SDL_SCANCODE_SLASH, VK_OEM_2},
        {SDL_SCANCODE_GRAVE, VK_OEM_3},
        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
        {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
        {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
        {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    };
    const auto it = table.find(scancode);
    return it == table.end() ? 0 : it->second;
}

namespace
{

// Every desktop format other than the two 16-bit ones is reported as rgb888.
ddraw::PixelFormat desktop_format(Uint32 format)
{
    switch (format)
    {
    case SDL_PIXELFORMAT_RGB565:
        return ddraw::PixelFormat::rgb565();
    case SDL_PIXELFORMAT_RGB555:
        return ddraw::PixelFormat::rgb555();
    default:
        return ddraw::PixelFormat::rgb888();
    }
}

// On X11 a full-screen window is made borderless over the first display and hidden, told to the
// window manager as full screen, and only then shown: no wait for the window manager (SDL's own
// full screen takes 100 ms of the start). Null elsewhere, where SDL's full screen serves.
SDL_Window* create_full_screen_window(const WindowDesc& desc)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_Rect bounds{};
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GetDisplayBounds(0, &bounds) != 0)
        return nullptr;
    SDL_Window* window =
        SDL_CreateWindow(desc.title.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window)
        return nullptr;
    // A window that could not be marked is destroyed again, so that the null result lets
    // create_window start afresh with SDL's own full screen.
    if (!x11_mark_full_screen_before_map(window))
    {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    if (desc.visible)
        SDL_ShowWindow(window);
    return window;
}

} // namespace

// The state behind the window system. Messages from all sources are appended to the one queue and
// leave from its front, so their order of arrival is their order of delivery. The presenters are
// keyed by the SDL window pointer, so an entry has to go before its window does.
struct SdlWindowSystem::Impl
{
    std::deque<Message> queue;
    std::map<SDL_Window*, std::unique_ptr<WindowPresenter>> presenters;
    std::vector<WindowHandle> windows; // the visible windows made here
    // The icon of every window, when one was set: icon_width pixels a row.
    int icon_width = 0;
    std::vector<uint32_t> icon;
    ddraw::Library library;
    std::vector<Timer> timers;
    MouseTracker mouse;
    std::map<std::string, uint32_t> registered;
    std::map<WindowHandle, std::string> message_windows;
    WindowHandle next_message_window = kFirstMessageWindow;
    // One slot per SystemCursor value, filled when that cursor is first asked for and freed in the
    // destructor.
    std::array<SDL_Cursor*, 12> cursors{};
    SDL_Cursor* current_cursor = nullptr;
    bool captured = false;
    // The text caret the input method was last told of, while one is placed.
    bool caret_placed = false;
    ScreenRect caret;

    // Null for handle 0, for message-only windows and for ids SDL does not know. Callers rely on
    // this to do nothing for such handles.
    SDL_Window* window(WindowHandle handle) const
    {
        return handle == 0 || handle >= kFirstMessageWindow ? nullptr : SDL_GetWindowFromID(handle);
    }

    // Called for a new window and again for the existing windows when the icon changes. With no
    // icon set, icon_width is 0, so the early return also keeps the height from being divided by
    // zero.
    void apply_icon(SDL_Window* window)
    {
        if (icon.empty())
            return;
        // SDL copies the pixels: the surface only lends them.
        const int height = static_cast<int>(icon.size()) / icon_width;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), icon_width, height, 32,
                                                                  icon_width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface)
            return;
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }

    void push(WindowHandle window, uint32_t message, uint32_t wparam, int32_t lparam)
    {
        queue.push_back(Message{window, message, wparam, lparam});
    }

    // Events without a case here make no message. Focus changes become WM_ACTIVATEAPP, with 1 for
    // gained and 0 for lost.
    void translate_window_event(const SDL_WindowEvent& e)
    {
        switch (e.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            push(e.windowID, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            push(e.windowID, WM_MOVE, 0, make_lparam(e.data1, e.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            push(e.windowID, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            push(e.windowID, WM_SIZE, SIZE_MAXIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            push(e.windowID, WM_SIZE, SIZE_RESTORED, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            push(e.windowID, WM_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            push(e.windowID, WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            push(e.windowID, WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_ENTER:
            push(e.windowID, WM_SETCURSOR, e.windowID, 1);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The tracker returns a message only if a leave was asked for, but it has to hear of
            // every leave so that a waiting hover is ended.
            if (const std::optional<Message> leave = mouse.left(e.windowID))
                queue.push_back(*leave);
            break;
        default:
            break;
        }
    }

    // Makes the key message and, on a press, the character message that belongs to it, in that
    // order. Held keys repeat both, as SDL reports each repeat as another press.
    void translate_key(const SDL_KeyboardEvent& e)
    {
        const int vk = virtual_key_from_sdl(e.keysym.sym, e.keysym.scancode);
        if (vk == 0)
            return;
        const bool down = e.type == SDL_KEYDOWN;
        // When Alt itself is released the modifier may already be gone from the event, so the key
        // is checked too; its release then still comes as WM_SYSKEYUP.
        const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
        // lParam as the system gives it: repeat count, scan code, previous state, transition.
        int32_t lparam = 1 | ((e.keysym.scancode & 0xFF) << 16);
        if (alt)
            lparam |= 1 << 29;
        // Bit 30 says that the key was down before: true for a repeat and for any release.
        // Pressing A, scancode 4, gives 0x00040001 and releasing it gives 0xC0040001; with Alt
        // held the press is 0x20040001.
        if (!down || e.repeat)
            lparam |= 1 << 30;
        if (!down)
            lparam = static_cast<int32_t>(static_cast<uint32_t>(lparam) | 0x80000000u);
        const uint32_t id = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        push(e.windowID, id, static_cast<uint32_t>(vk), lparam);
        if (!down)
            return;
        // Characters that text input never reports: control characters and Alt combinations.
        const bool ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
        // Ctrl+C gives 3 and Alt+F gives a lower-case 'f' in a WM_SYSCHAR. The four editing keys
        // are tested first, so they keep their own code whatever modifier is held, and Ctrl is
        // tested before Alt when both are down. A result of 0 means that no character is sent from
        // here.
        uint32_t ch = 0;
        if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
            ch = static_cast<uint32_t>(vk);
        else if (ctrl && vk >= 'A' && vk <= 'Z')
            ch = static_cast<uint32_t>(vk - 'A' + 1);
        else if (alt && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
            ch = static_cast<uint32_t>(vk >= 'A' ? vk - 'A' + 'a' : vk);
        if (ch != 0)
            push(e.windowID, alt ? WM_SYSCHAR : WM_CHAR, ch, lparam);
    }

    // Sends one WM_CHAR per UTF-16 unit, so a character beyond the 16-bit range arrives as two
    // messages, its surrogates in order.
    void translate_text(const SDL_TextInputEvent& e)
    {
        // Without this check a combination could be reported twice, once by translate_key and once
        // as text.
        if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL))
            return; // reported with the key above
        for (const char16_t unit : utf8_to_utf16(e.text))
            push(e.windowID, WM_CHAR, unit, 1);
    }

    void translate_button(const SDL_MouseButtonEvent& e)
    {
        // SDL also makes mouse events out of touches; those are dropped here and in the motion
        // case of translate.
        if (e.which == SDL_TOUCH_MOUSEID)
            return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // SDL counts clicks in a row, and each even one is a double click: four fast clicks give
        // down, double, down, double. The double click takes the place of the down message, and
        // each still has its own up message.
        const bool double_click = down && e.clicks >= 2 && e.clicks % 2 == 0;
        uint32_t id = 0;
        switch (e.button)
        {
        case SDL_BUTTON_LEFT:
            id = down ? (double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            id = down ? (double_click ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            id = down ? (double_click ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
            break;
        default:
            return;
        }
        // The event names only its own button, so the other buttons and the modifiers are asked of
        // SDL at the time of translation.
        const uint32_t state = mouse_key_state(SDL_GetMouseState(nullptr, nullptr), SDL_GetModState());
        push(e.windowID, id, state, make_lparam(e.x, e.y));
    }

    // Turns one SDL event into no message, one or several, appended to the queue. Event types
    // without a case are dropped.
    void translate(const SDL_Event& e)
    {
        switch (e.type)
        {
        case SDL_QUIT:
            // The session is ending (or a termination signal came): a close request for every window.
            for (WindowHandle window : windows)
                push(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            translate_window_event(e.window);
            break;
        case SDL_DISPLAYEVENT:
            // A display change belongs to no single window, so it goes out with window 0.
            push(0, WM_DISPLAYCHANGE, 0, 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translate_key(e.key);
            break;
        case SDL_TEXTINPUT:
            translate_text(e.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
            {
                const uint32_t keys = mouse_key_state(e.motion.state, SDL_GetModState());
                const int32_t at = make_lparam(e.motion.x, e.motion.y);
                push(e.motion.windowID, WM_MOUSEMOVE, keys, at);
                // Each motion restarts the hover time, measured on the same clock that
                // poll_message and wait_message pass to the tracker.
                mouse.moved(e.motion.windowID, keys, at, clock().milliseconds());
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translate_button(e.button);
            break;
        case SDL_MOUSEWHEEL:
        {
            int dy = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                dy = -dy;
            // The signed distance travels in the high word of wParam. One notch towards the user
            // is -120, which is 0xFF88 as 16 bits, so with no button or modifier held wParam is
            // 0xFF880000.
            const uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(dy * WHEEL_DELTA));
            int mx = 0, my = 0;
            // The wheel message carries screen coordinates, unlike the motion and button messages,
            // whose coordinates are relative to the window.
            SDL_GetGlobalMouseState(&mx, &my);
            push(e.wheel.windowID, WM_MOUSEWHEEL,
                 (delta << 16) | mouse_key_state(SDL_GetMouseState(nullptr, nullptr), SDL_GetModState()),
                 make_lparam(mx, my));
            break;
        }
        default:
            break;
        }
    }

    // Queues a WM_TIMER for each timer whose time has come. It runs only from poll_message, so a
    // timer fires no sooner than the first poll after its time.
    void fire_timers()
    {
        const uint32_t now = clock().milliseconds();
        for (Timer& t : timers)
        {
            // The signed difference keeps the order right when the clock wraps: with next_ms at
            // 0xFFFFFFFB and now at 5 it is 10, so the timer is due.
            if (static_cast<int32_t>(now - t.next_ms) < 0)
                continue;
            // Like the system, one pending timer message at most per timer.
            bool queued = false;
            for (const Message& m : queue)
                queued = queued || (m.message == WM_TIMER && m.window == t.window && m.wparam == t.id);
            if (!queued)
                push(t.window, WM_TIMER, t.id, 0);
            // The next time counts from now and not from the missed one, so a late poll brings no
            // burst. A 100 ms timer due at 1000 and polled at 1350 sends one message and is next
            // due at 1450. It moves on even if its earlier message is still queued.
            t.next_ms = now + t.period_ms;
        }
    }
};

// Throws when SDL's video cannot start; nothing else in this class can work without it.
SdlWindowSystem::SdlWindowSystem() : impl_(std::make_unique<Impl>())
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // No message stands for a drop, and SDL hands over dropped names as memory that the receiver
    // must free, so these events are turned off at the source.
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    // SDL sends text events only while text input is on, and WM_CHAR for ordinary typing is made
    // from them.
    SDL_StartTextInput();
}

// Presenters and cursors depend on SDL's video system, so they are released before it is shut
// down.
SdlWindowSystem::~SdlWindowSystem()
{
    impl_->presenters.clear();
    SDL_CaptureMouse(SDL_FALSE);
    for (SDL_Cursor* cursor : impl_->cursors)
        if (cursor)
            SDL_FreeCursor(cursor);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns 0 when no window could be made. Full screen tries the X11 way first and falls back to
// SDL's desktop full screen if that gives null.
WindowHandle SdlWindowSystem::create_window(const WindowDesc& desc)
{
    SDL_Window* window = desc.full_screen ? create_full_screen_window(desc) : nullptr;
    if (!window)
    {
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (desc.full_screen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (!desc.visible)
            flags |= SDL_WINDOW_HIDDEN;
        window = SDL_CreateWindow(desc.title.c_str(), desc.full_screen ? 0 : desc.x,
                                  desc.full_screen ? 0 : desc.y, desc.width, desc.height, flags);
    }
    if (!window)
        return 0;
    // The window is recorded before the icon is applied, and from then on set_window_icon and the
    // close requests of SDL_QUIT reach it.
    impl_->windows.push_back(SDL_GetWindowID(window));
    impl_->apply_icon(window);
    return impl_->windows.back();
}

// Makes only a handle and a stored title. Such a window receives what is posted to it and its
// timers. Handles count up from 0x40000000 and are not reused after a window is destroyed.
WindowHandle SdlWindowSystem::create_message_window(const std::string& title)
{
    const WindowHandle handle = impl_->next_message_window++;
    impl_->message_windows[handle] = title;
    return handle;
}

// Drops the window's timers, queued messages and mouse tracking first, for both kinds of window,
// so that nothing already pending here is delivered for a handle that is gone.
void SdlWindowSystem::destroy_window(WindowHandle handle)
{
    std::erase_if(impl_->timers, [handle](const Timer& t) { return t.window == handle; });
    std::erase_if(impl_->queue, [handle](const Message& m) { return m.window == handle; });
    impl_->mouse.forget(handle);
    if (impl_->message_windows.erase(handle) != 0)
        return;
    std::erase(impl_->windows, handle);
    if (SDL_Window* window = impl_->window(handle))
    {
        // The presenter was made for this window, so it is destroyed while the window still
        // exists.
        impl_->presenters.erase(window);
        SDL_DestroyWindow(window);
    }
}

void SdlWindowSystem::show_window(WindowHandle handle, ShowMode mode)
{
    SDL_Window* window = impl_->window(handle);
    if (!window)
        return;
    switch (mode)
    {
    case ShowMode::Hide:
        SDL_HideWindow(window);
        break;
    case ShowMode::Show:
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        break;
    case ShowMode::ShowNoActivate:
        SDL_ShowWindow(window);
        break;
    // Restoring undoes a minimized or maximized state; showing is still needed for a window that
    // was hidden.
    case ShowMode::Restore:
        SDL_RestoreWindow(window);
        SDL_ShowWindow(window);
        break;
    }
}

void SdlWindowSystem::bring_to_front(WindowHandle handle)
{
    if (SDL_Window* window = impl_->window(handle))
        SDL_RaiseWindow(window);
}

// Takes the corner of the outer frame, while SDL places the client area, so the border is added.
// With a border of 3 on the left and 26 on top, moving to 100, 100 puts the client area at 103,
// 126. window_position subtracts the same border, so both speak of the same corner.
void SdlWindowSystem::move_window(WindowHandle handle, int x, int y)
{
    if (SDL_Window* window = impl_->window(handle))
    {
        int top = 0, left = 0;
        SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
        SDL_SetWindowPosition(window, x + left, y + top);
    }
}

void SdlWindowSystem::set_title(WindowHandle handle, const std::string& title)
{
    if (SDL_Window* window = impl_->window(handle))
        SDL_SetWindowTitle(window, title.c_str());
}

// Keeps its own copy of the pixels, so the caller's array is free after the call and windows made
// later get the icon too. An empty size or null pixels leave the current icon as it is.
void SdlWindowSystem::set_window_icon(int width, int height, const uint32_t* pixels)
{
    if (width <= 0 || height <= 0 || !pixels)
        return;
    impl_->icon_width = width;
    impl_->icon.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (const WindowHandle handle : impl_->windows)
        if (SDL_Window* window = impl_->window(handle))
            impl_->apply_icon(window);
}

// Gives the corner of the frame, where client_origin gives that of the drawing area. Both return
// false and leave x and y alone when the handle has no SDL window.
bool SdlWindowSystem::window_position(WindowHandle handle, int& x, int& y) const
{
    SDL_Window* window = impl_->window(handle);
    if (!window)
        return false;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
    SDL_GetWindowPosition(window, &x, &y);
    x -= left;
    y -= top;
    return true;
}

bool SdlWindowSystem::client_origin(WindowHandle handle, int& x, int& y) const
{
    SDL_Window* window = impl_->window(handle);
    if (!window)
        return false;
    SDL_GetWindowPosition(window, &x, &y);
    return true;
}

// Grows a client size to the size with its frame: 640 by 480 becomes 646 by 509. Full screen has
// no frame and stays unchanged.
void SdlWindowSystem::adjust_window_size(int& width, int& height, bool full_screen) const
{
    if (full_screen)
        return;
    // The frame is drawn by the desktop's window manager; its usual size.
    width += 6;
    height += 29;
}

bool SdlWindowSystem::is_minimized(WindowHandle handle) const
{
    SDL_Window* window = impl_->window(handle);
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

// SDL knows only this program's windows, so 0 also means that another program has the keyboard.
WindowHandle SdlWindowSystem::active_window() const
{
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus ? SDL_GetWindowID(focus) : 0;
}

ScreenRect SdlWindowSystem::work_area() const
{
    SDL_Rect r{};
    // The full bounds are asked for only when the usable ones fail, and the fixed size serves only
    // when both fail.
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0)
        return ScreenRect{0, 0, 1024, 768};
    return ScreenRect{r.x, r.y, r.w, r.h};
}

ScreenRect SdlWindowSystem::full_screen_size() const
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return ScreenRect{0, 0, 1024, 768};
    return ScreenRect{0, 0, mode.w, mode.h};
}

// Takes in all waiting SDL events before looking at timers and hovers, so input that has already
// arrived is queued ahead of them. At most one hover is added and one message handed out a call;
// when it returns false, message is untouched.
bool SdlWindowSystem::poll_message(Message& message)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        impl_->translate(event);
    impl_->fire_timers();
    if (const std::optional<Message> hover = impl_->mouse.due(clock().milliseconds()))
        impl_->queue.push_back(*hover);
    if (impl_->queue.empty())
        return false;
    message = impl_->queue.front();
    impl_->queue.pop_front();
    return true;
}

// Returns at once if a message or an SDL event is already waiting. Of what the next poll makes
// itself, only a hover shortens the wait: with a timeout of 50 and a hover due in 12 it waits 12
// ms, and at least 1 for one already due. A timer can therefore be late by as much as the timeout.
void SdlWindowSystem::wait_message(uint32_t timeout_ms)
{
    if (timeout_ms == 0 || !impl_->queue.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    // A hover is made by the next poll: the wait ends when it is due.
    if (const std::optional<uint32_t> hover = impl_->mouse.next_due(clock().milliseconds()))
        timeout_ms = std::max<uint32_t>(1, std::min(timeout_ms, *hover));
    // Drivers without a real event wait (the dummy one) would poll every millisecond instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    // With a null event SDL leaves what ended the wait in its own queue, where the next poll finds
    // it. The sleep in the other branch runs its full time.
    if (driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout_ms));
    else
        sleep_ms(timeout_ms);
}

void SdlWindowSystem::post_message(const Message& message)
{
    impl_->queue.push_back(message);
}

// What a window does with a message it does not handle itself. Alt+F4 becomes a close request,
// posted behind the messages already queued; F4 alone arrives as WM_KEYDOWN and does nothing here.
int32_t SdlWindowSystem::default_procedure(const Message& message)
{
    if (message.message == WM_SYSKEYDOWN && message.wparam == static_cast<uint32_t>(VK_F4))
        post_message(Message{message.window, WM_CLOSE, 0, 0});
    return 0;
}

// Setting a timer that already exists replaces it, so a window and id never have two entries. The
// first message comes after one full period.
void SdlWindowSystem::set_timer(WindowHandle window, uint32_t id, uint32_t period_ms)
{
    kill_timer(window, id);
    impl_->timers.push_back(Timer{window, id, period_ms, clock().milliseconds() + period_ms});
}

// Stops further firings only: a WM_TIMER already in the queue stays there. An unknown timer is
// ignored.
void SdlWindowSystem::kill_timer(WindowHandle window, uint32_t id)
{
    std::erase_if(impl_->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
}

// The id comes from the number of names already held: the first name gets 0xC000, the second
// 0xC001, and a name seen before keeps its id. This holds because names are never removed;
// removing one could give the same id out twice.
uint32_t SdlWindowSystem::register_message(const std::string& name)
{
    const auto [it, inserted] = impl_->registered.try_emplace(
        name, WM_REGISTERED_FIRST + static_cast<uint32_t>(impl_->registered.size()));
    return it->second;
}

void SdlWindowSystem::track_mouse(WindowHandle window, uint32_t flags, uint32_t hover_ms)
{
    impl_->mouse.track(window, flags, hover_ms, clock().milliseconds());
}

// The window is not used, as SDL's capture takes no window. Success is remembered so that
// release_mouse_capture ends only a capture that was really made.
void SdlWindowSystem::capture_mouse(WindowHandle)
{
    impl_->captured = SDL_CaptureMouse(SDL_TRUE) == 0;
}

void SdlWindowSystem::release_mouse_capture()
{
    if (impl_->captured)
        SDL_CaptureMouse(SDL_FALSE);
    impl_->captured = false;
}

// Gives the cursor relative to the client area, also when it lies outside the window, where the
// values can be negative or too large. Returns false for a handle without an SDL window.
bool SdlWindowSystem::cursor_position(WindowHandle handle, int& x, int& y) const
{
    int gx = 0, gy = 0, ox = 0, oy = 0;
    if (!client_origin(handle, ox, oy))
        return false;
    SDL_GetGlobalMouseState(&gx, &gy);
    x = gx - ox;
    y = gy - oy;
    // Where the picture is scaled into the window, as SDL maps the mouse events.
    SDL_Renderer* renderer = SDL_GetRenderer(impl_->window(handle));
    int lw = 0, lh = 0;
    if (renderer)
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    // A logical size of 0 means that the renderer does not scale, and window coordinates are then
    // the answer.
    if (lw > 0 && lh > 0)
    {
        float fx = 0, fy = 0;
        SDL_RenderWindowToLogical(renderer, x, y, &fx, &fy);
        // Rounding down keeps a cursor just outside the left or top edge outside: -0.5 becomes -1,
        // where a plain cast would give 0, a point inside.
        x = static_cast<int>(std::floor(fx));
        y = static_cast<int>(std::floor(fy));
    }
    return true;
}

WindowHandle SdlWindowSystem::window_under_cursor() const
{
    SDL_Window* focus = SDL_GetMouseFocus();
    return focus ? SDL_GetWindowID(focus) : 0;
}

void SdlWindowSystem::set_cursor(SystemCursor cursor)
{
    // Hiding leaves current_cursor as it was, so showing the same cursor again needs no new
    // SDL_SetCursor.
    if (cursor == SystemCursor::None)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // The enum value indexes both the slots and kSystem, so a new SystemCursor has to be added at
    // the matching place in the table.
    const auto index = static_cast<size_t>(cursor);
    SDL_Cursor*& slot = impl_->cursors[index];
    if (!slot)
    {
        static constexpr SDL_SystemCursor kSystem[] = {
            SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_HAND,
            SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_NO,     SDL_SYSTEM_CURSOR_SIZEALL,
            SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZENWSE,
            SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_WAIT,
        };
        if (cursor == SystemCursor::Hand)
            slot = cursor_from_art(kHandArt, 11, 4);
        else if (cursor == SystemCursor::Dragging)
            slot = cursor_from_art(kDraggingArt, 15, 10);
        // Reached for cursors without a built-in picture, and also when making the picture failed;
        // the system's cursor then stands in.
        if (!slot)
            slot = SDL_CreateSystemCursor(kSystem[index]);
    }
    // If no cursor could be made at all, the previous picture stays and is shown.
    if (slot && slot != impl_->current_cursor)
    {
        SDL_SetCursor(slot);
        impl_->current_cursor = slot;
    }
    SDL_ShowCursor(SDL_ENABLE);
}

bool SdlWindowSystem::set_clipboard_text(const std::string& utf8)
{
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string SdlWindowSystem::clipboard_text() const
{
    if (!SDL_HasClipboardText())
        return {};
    // SDL allocates the text and the caller must free it, so it is copied out first.
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlWindowSystem::place_text_caret(WindowHandle, const ScreenRect& caret)
{
    // SDL places the input method beside the window that has the keyboard focus.
    if (impl_->caret_placed && impl_->caret == caret)
        return;
    SDL_Rect rect{caret.x, caret.y, caret.width, caret.height};
    SDL_SetTextInputRect(&rect);
    impl_->caret = caret;
    impl_->caret_placed = true;
}

// Clearing the flag also makes the next place_text_caret tell SDL its rectangle, even if it equals
// the last one.
void SdlWindowSystem::end_text_caret()
{
    if (!impl_->caret_placed)
        return;
    impl_->caret_placed = false;
    // Restarting text input drops a composition that belonged to the field; typing goes on.
    SDL_StopTextInput();
    SDL_StartTextInput();
}

// The pointer given here is what the display library's present function expects to find as its
// window.
ddraw::WindowHandle SdlWindowSystem::native_window(WindowHandle handle) const
{
    return impl_->window(handle);
}

// Built on the first call and kept, so later calls return the same pointer, which is valid as long
// as this object. The functions in it hold a plain pointer to impl_, so devices made by them must
// not present after this object is gone.
const ddraw::Library* SdlWindowSystem::display_library()
{
    if (impl_->library.create)
        return &impl_->library;
    Impl* impl = impl_.get();
    const auto create = [impl](std::shared_ptr<ddraw::DirectDraw>& out) -> ddraw::Result
    {
        auto core = std::make_shared<ddraw::DeviceCore>();
        SDL_DisplayMode mode{};
        // If the desktop mode cannot be read, the core keeps its default display values. A refresh
        // rate of 0 is SDL's way of saying unknown, so it does not replace the default either.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        {
            core->display_format = desktop_format(mode.format);
            core->display_width = static_cast<uint32_t>(mode.w);
            core->display_height = static_cast<uint32_t>(mode.h);
            if (mode.refresh_rate > 0)
                core->monitor_hz = static_cast<uint32_t>(mode.refresh_rate);
        }
        // Full screen is a desktop-sized window here; the picture is scaled into it.
        core->exclusive_allowed = true;
        // The present function is stored in the core itself. Holding the shared pointer there
        // would make the core own itself and never be freed, so it holds a plain pointer, valid as
        // long as the core that stores it.
        ddraw::DeviceCore* raw = core.get();
        core->present = [impl, raw](const ddraw::MemorySurface& primary, const ddraw::Rect& changed)
        {
            auto* window = static_cast<SDL_Window*>(raw->window);
            if (!window)
                return;
            // The presenter is made at the first picture for a window and shared by every device
            // that presents to it, until destroy_window removes it.
            auto& presenter = impl->presenters[window];
            if (!presenter)
                presenter = std::make_unique<WindowPresenter>(window);
            presenter->show(primary, raw->exclusive, changed);
        };
        out = std::make_shared<ddraw::MemoryDevice>(std::move(core));
        return ddraw::DD_OK;
    };
    impl_->library = ddraw::Library{create, create};
    return &impl_->library;
}

} // namespace platform
