/*
 * Reads the screen saver's settings and state over a private X connection, and passes the
 * permission to SDL. settings, idle_ms and running each go through connection(), which opens the
 * display on first need and remembers the outcome, and then through Connection::query for the
 * extension's answer. Without a connection the first two return nullopt and running returns false.
 */
#include "platform/window/DesktopScreenSaver.h"

#include <SDL.h>
#include <cstring>

// Last: the X headers' macros (None, Bool, Status) clash with names in the others.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform
{

struct DesktopScreenSaver::Connection
{
    explicit Connection(Display* d) : display(d)
    {
        int event_base = 0, error_base = 0;
        if (XScreenSaverQueryExtension(display, &event_base, &error_base))
            info = XScreenSaverAllocInfo();
    }
    ~Connection()
    {
        if (info)
            XFree(info);
        XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The extension's answer now; null without the extension.
    const XScreenSaverInfo* query()
    {
        // Each call refills the single block behind info, so a pointer returned earlier shows the
        // newer answer and dies with the Connection.
        if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
            return nullptr;
        return info;
    }

    Display* display;
    XScreenSaverInfo* info = nullptr;
};

// Constructor and destructor are defined here because unique_ptr needs the complete Connection
// type to delete it.
DesktopScreenSaver::DesktopScreenSaver() = default;

DesktopScreenSaver::~DesktopScreenSaver() = default;

DesktopScreenSaver::Connection* DesktopScreenSaver::connection()
{
    if (tried_)
        return connection_.get();
    const char* driver = SDL_GetCurrentVideoDriver();
    // Before SDL's video starts nothing is known yet: asked again later.
    if (!driver)
        return nullptr;
    // Set before the driver check and the opening, so that a driver other than X11 or a failed
    // XOpenDisplay is remembered too and not tried again.
    tried_ = true;
    if (std::strcmp(driver, "x11") != 0)
        return nullptr;
    if (Display* display = XOpenDisplay(nullptr))
        connection_ = std::make_unique<Connection>(display);
    return connection_.get();
}

std::optional<ScreenSaverSettings> DesktopScreenSaver::settings()
{
    Connection* c = connection();
    if (!c)
        return std::nullopt;
    int timeout = 0, interval = 0, prefer_blanking = 0, allow_exposures = 0;
    XGetScreenSaver(c->display, &timeout, &interval, &prefer_blanking, &allow_exposures);
    const XScreenSaverInfo* info = c->query();
    // Without the extension info is null and the timeout alone decides. A timeout of 600 with the
    // state disabled gives 600 and false; a timeout of 0 means the saver is off.
    const bool disabled = info && info->state == ScreenSaverDisabled;
    return ScreenSaverSettings{timeout, timeout > 0 && !disabled};
}

std::optional<uint32_t> DesktopScreenSaver::idle_ms()
{
    Connection* c = connection();
    const XScreenSaverInfo* info = c ? c->query() : nullptr;
    if (!info)
        return std::nullopt;
    // The server's count is an unsigned long; in 32 bits it wraps after about 49.7 days without
    // input.
    return static_cast<uint32_t>(info->idle);
}

bool DesktopScreenSaver::running()
{
    Connection* c = connection();
    const XScreenSaverInfo* info = c ? c->query() : nullptr;
    return info && info->state == ScreenSaverOn;
}

void DesktopScreenSaver::allow(bool allowed)
{
    // Needs no X connection, so the request reaches SDL under other video drivers as well.
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace platform
