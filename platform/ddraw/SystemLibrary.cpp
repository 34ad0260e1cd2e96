/*
 * Supplies the device-creating functions used by default and lets another set be installed in
 * their place. A created device takes its display size and format from the desktop and shows its
 * primary through the SdlWindow set as its window. library() reads the installed pointer on each
 * call, so a change affects later calls only.
 */
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/MemoryDevice.h"
#include "platform/ddraw/MemorySurface.h"
#include "platform/ddraw/SdlWindow.h"

#include <SDL.h>
#include <atomic>

namespace platform::ddraw
{
namespace
{
// Keeps SDL's video system up while a device lives.
struct VideoGuard
{
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~VideoGuard()
    {
        if (up)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

PixelFormat desktop_format(const SDL_DisplayMode& mode)
{
    switch (mode.format)
    {
    case SDL_PIXELFORMAT_RGB565:
        return PixelFormat::rgb565();
    case SDL_PIXELFORMAT_RGB555:
        return PixelFormat::rgb555();
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24:
        return PixelFormat::rgb24();
    default:
        return PixelFormat::rgb888();
    }
}

Result create_system_device(std::shared_ptr<DirectDraw>& out)
{
    auto guard = std::make_shared<VideoGuard>();
    if (!guard->up)
        return DDERR_NODIRECTDRAWHW;
    auto core = std::make_shared<DeviceCore>();
    SDL_DisplayMode mode{};
    // When SDL cannot tell the mode, the core keeps its own defaults. A refresh rate of 0 means
    // unknown and is passed over too.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        core->display_format = desktop_format(mode);
        core->display_width = static_cast<uint32_t>(mode.w);
        core->display_height = static_cast<uint32_t>(mode.h);
        if (mode.refresh_rate > 0)
            core->monitor_hz = static_cast<uint32_t>(mode.refresh_rate);
    }
    // Exclusive full-screen modes do not exist here: the device refuses them.
    core->exclusive_allowed = false;
    // The callback is stored inside the core, so capturing a shared pointer to the core would form
    // a cycle that is never freed. The guard is captured by value and keeps video up as long as
    // the callback exists.
    DeviceCore* raw = core.get();
    core->present = [guard, raw](const MemorySurface& primary, const Rect&)
    {
        if (raw->window != nullptr)
            static_cast<SdlWindow*>(raw->window)->show(primary);
    };
    out = std::make_shared<MemoryDevice>(std::move(core));
    return DD_OK;
}

const Library& system_library()
{
    static const Library lib{create_system_device, create_system_device};
    return lib;
}

std::atomic<const Library*> g_installed{nullptr};
} // namespace

const Library& library()
{
    const Library* lib = g_installed.load();
    return lib ? *lib : system_library();
}

// The pointer is not owned: lib must outlive its use, and null brings the system library back.
void set_library(const Library* lib)
{
    g_installed.store(lib);
}

} // namespace platform::ddraw
