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
    const Library* lib = g_installed.load();
    return lib ? *lib : system_library();
}

void set_library(const Library* lib)
{
    g_installed.store(lib);
}

} // namespace platform::d3d
