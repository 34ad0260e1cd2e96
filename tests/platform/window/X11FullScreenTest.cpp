#include "platform/XvfbServer.h"
#include "platform/window/SdlWindowSystem.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

// Last: the X headers' macros (None, Bool) clash with names in the others.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{

// The atoms of the window's "_NET_WM_STATE", read on a connection of the test's own.
std::vector<Atom> window_states(const std::string& display_name, SDL_Window* window, Atom& full_screen)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return {};
    full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> states;
    if (XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &left, &data) == Success &&
        data)
    {
        if (type == XA_ATOM && format == 32)
            states.assign(reinterpret_cast<const Atom*>(data), reinterpret_cast<const Atom*>(data) + count);
        XFree(data);
    }
    XCloseDisplay(display);
    return states;
}

// A full-screen window on X11 covers the desktop without a frame and is full screen for the window
// manager from its first map on, shown at once or later.
TEST(SdlWindowSystemOnX11, FullScreenWindowCoversTheDesktopAndIsMarkedBeforeItMaps)
{
    XvfbServer server("1024x768x24");
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    const X11LeakPause pause;
    platform::SdlWindowSystem system;
    for (const bool visible : {true, false})
    {
        const platform::WindowHandle handle =
            system.create_window(platform::WindowDesc{"full", 0, 0, 800, 600, true, false, visible});
        ASSERT_NE(handle, 0u);
        SDL_Window* window = static_cast<SDL_Window*>(system.native_window(handle));
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(w, 1024);
        EXPECT_EQ(h, 768);
        const Uint32 flags = SDL_GetWindowFlags(window);
        EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
        EXPECT_EQ((flags & SDL_WINDOW_SHOWN) != 0, visible);

        Atom full_screen = 0;
        const std::vector<Atom> states = window_states(server.display(), window, full_screen);
        EXPECT_NE(std::find(states.begin(), states.end(), full_screen), states.end())
            << "visible " << visible;
        system.destroy_window(handle);
    }
}

} // namespace
