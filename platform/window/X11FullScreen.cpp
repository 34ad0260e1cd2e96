/*
 * Appends the full-screen atom to an X11 window's state property, over the display connection SDL
 * already holds.
 */
#include "platform/window/X11FullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform
{

bool x11_mark_full_screen_before_map(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version before filling the struct, so it has to be set
    // first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Appended: the states SDL set at creation stay.
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&full_screen), 1);
    // Xlib buffers requests; the flush sends this one out now.
    XFlush(display);
    return true;
}

} // namespace platform
