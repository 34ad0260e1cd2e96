#pragma once

#include "platform/d3d/Direct3D.h"

namespace platform::d3d
{

// The Direct3D service over SDL's renderer on an SDL window (the window system's native
// handle). Devices need an accelerated renderer unless the software one is allowed.
class SdlDirect3D final : public Direct3D
{
public:
    // The desktop's mode of display 0; D3DERR_NOTAVAILABLE without a video system.
    Result get_adapter_display_mode(uint32_t adapter, DisplayMode& mode) override;
    Result create_device(uint32_t adapter, uint32_t device_type, WindowHandle focus_window, uint32_t behavior,
                         PresentParameters& params, std::shared_ptr<Device>& out) override;

    // Lets devices run on SDL's software renderer (tests and comparisons without a GPU).
    static void allow_software_renderer(bool allow);
};

} // namespace platform::d3d
