/*
 * Answers the Direct3D entry point with SDL: library() hands out an installed table or the
 * built-in one, whose factory makes an SdlDirect3D, and that object reports the desktop mode and
 * passes device creation on to SdlDevice::create. The installed table and the software-renderer
 * permission are process-wide atomics.
 */
#include "platform/d3d/SdlDirect3D.h"

#include "platform/d3d/SdlDevice.h"

#include <SDL.h>
#include <atomic>

namespace platform::d3d
{
namespace
{
std::atomic<bool> g_software_allowed{false};

const Library& system_library()
{
    static const Library lib{[](uint32_t sdk) -> std::shared_ptr<Direct3D>
                             {
                                 if (sdk != D3D_SDK_VERSION)
                                     return nullptr;
                                 return std::make_shared<SdlDirect3D>();
                             }};
    return lib;
}

std::atomic<const Library*> g_installed{nullptr};
} // namespace

void SdlDirect3D::allow_software_renderer(bool allow)
{
    g_software_allowed = allow;
}

Result SdlDirect3D::get_adapter_display_mode(uint32_t adapter, DisplayMode& mode)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return D3DERR_NOTAVAILABLE;
    SDL_DisplayMode desktop{};
    const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    // SDL counts subsystem initialisations, so this releases just the one taken above; it runs
    // before the result is tested so that both outcomes stay balanced.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!known)
        return D3DERR_NOTAVAILABLE;
    mode.width = static_cast<uint32_t>(desktop.w);
    mode.height = static_cast<uint32_t>(desktop.h);
    mode.refresh_rate = desktop.refresh_rate > 0 ? static_cast<uint32_t>(desktop.refresh_rate) : 0;
    // A 16-bit desktop is reported as R5G6B5 and other depths as X8R8G8B8; SDL's RGB888, for
    // example, counts 24 bits and takes the second branch.
    mode.format = SDL_BITSPERPIXEL(desktop.format) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return D3D_OK;
}

Result SdlDirect3D::create_device(uint32_t adapter, uint32_t device_type, WindowHandle focus_window, uint32_t,
                                  PresentParameters& params, std::shared_ptr<Device>& out)
{
    out.reset();
    if (adapter != 0 || device_type != D3DDEVTYPE_HAL || !focus_window || params.back_buffer_width == 0 ||
        params.back_buffer_height == 0)
        return D3DERR_INVALIDCALL;
    return SdlDevice::create(static_cast<SDL_Window*>(focus_window), params, g_software_allowed, out);
}

const Library& library()
{
    // The pointer is read once, so a concurrent set_library(nullptr) cannot turn it null between
    // test and use.
    const Library* lib = g_installed.load();
    return lib ? *lib : system_library();
}

void set_library(const Library* lib)
{
    g_installed.store(lib);
}

} // namespace platform::d3d
