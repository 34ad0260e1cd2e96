/*
 * Implements the DirectDraw device over one shared DeviceCore, which the surfaces it makes hold
 * too. Every operation but get_display_mode asks core_->check(), so a scripted failure returns
 * before the core changes. set_cooperative_level records exclusivity in the core, and
 * set_display_mode and flipping primaries then require it. The display mode kept there gives a
 * primary surface its size and format.
 */
#include "platform/ddraw/MemoryDevice.h"

#include "platform/ddraw/MemorySurface.h"

namespace platform::ddraw
{
namespace
{
// Only stores the window. MemorySurface::blt looks at whether a clipper is set and clips to the
// surface's own bounds, without reading this window.
class WindowClipper final : public Clipper
{
public:
    Result set_window(WindowHandle window) override
    {
        window_ = window;
        return DD_OK;
    }
    WindowHandle window() const override { return window_; }

private:
    WindowHandle window_ = nullptr;
};
} // namespace

MemoryDevice::MemoryDevice(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}

Result MemoryDevice::query_legacy_interface(std::shared_ptr<DirectDraw>& out)
{
    if (const Result r = core_->check("QueryInterface"); failed(r))
        return r;
    // shared_from_this needs a device already owned by a shared_ptr; otherwise it throws
    // std::bad_weak_ptr.
    out = shared_from_this();
    return DD_OK;
}

Result MemoryDevice::set_cooperative_level(WindowHandle window, uint32_t flags)
{
    if (const Result r = core_->check("SetCooperativeLevel"); failed(r))
        return r;
    if ((flags & DDSCL_EXCLUSIVE) != 0 && !core_->exclusive_allowed)
        return DDERR_UNSUPPORTED;
    // A later call without the exclusive flag gives exclusivity up again, after which
    // set_display_mode is refused.
    core_->exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    core_->window = window;
    return DD_OK;
}

Result MemoryDevice::set_display_mode(uint32_t width, uint32_t height, uint32_t bits)
{
    if (const Result r = core_->check("SetDisplayMode"); failed(r))
        return r;
    if (!core_->exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0)
        return DDERR_INVALIDMODE;
    core_->display_width = width;
    core_->display_height = height;
    switch (bits)
    {
    case 16:
        core_->display_format = PixelFormat::rgb565();
        break;
    case 24:
        core_->display_format = PixelFormat::rgb24();
        break;
    case 32:
        core_->display_format = PixelFormat::rgb888();
        break;
    default:
        return DDERR_UNSUPPORTEDMODE;
    }
    return DD_OK;
}

Result MemoryDevice::get_display_mode(SurfaceDesc& desc) const
{
    desc.flags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.width = core_->display_width;
    desc.height = core_->display_height;
    desc.pixel_format = core_->display_format;
    return DD_OK;
}

Result MemoryDevice::create_surface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out)
{
    // Cleared first, so each failure return leaves the caller with null instead of an older
    // surface.
    out.reset();
    const bool primary = (desc.caps & DDSCAPS_PRIMARYSURFACE) != 0;
    if (const Result r = core_->check(primary ? "CreateSurface Primary" : "CreateSurface"); failed(r))
        return r;
    // A primary takes the display's format even when the description names another; an offscreen
    // surface does so only when DDSD_PIXELFORMAT is absent.
    const PixelFormat& format =
        (desc.flags & DDSD_PIXELFORMAT) && !primary ? desc.pixel_format : core_->display_format;
    if (format.bit_count != 16 && format.bit_count != 24 && format.bit_count != 32)
        return DDERR_INVALIDPIXELFORMAT;
    uint32_t width = core_->display_width;
    uint32_t height = core_->display_height;
    if (!primary)
    {
        if ((desc.flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || desc.width == 0 ||
            desc.height == 0)
            return DDERR_INVALIDPARAMS;
        // The limit counts pixels, not bytes: 8192 x 8192 is exactly 2^26 and passes, one row more
        // fails. The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32.
        if (static_cast<uint64_t>(desc.width) * desc.height > (1u << 26))
            return DDERR_OUTOFMEMORY;
        width = desc.width;
        height = desc.height;
    }
    auto surface = std::make_shared<MemorySurface>(core_, width, height, format, desc.caps);
    if (primary && (desc.caps & DDSCAPS_FLIP) != 0)
    {
        if (!core_->exclusive || (desc.flags & DDSD_BACKBUFFERCOUNT) == 0 || desc.back_buffer_count == 0)
            return DDERR_NOEXCLUSIVEMODE;
        // One back buffer is made whatever positive count was asked for. It gets the front's size
        // and format because flip() swaps the pixel storage of the two.
        surface->attach_back_buffer(std::make_shared<MemorySurface>(
            core_, width, height, format, DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX));
    }
    out = std::move(surface);
    return DD_OK;
}

Result MemoryDevice::create_clipper(uint32_t /*flags*/, std::shared_ptr<Clipper>& out)
{
    if (const Result r = core_->check("CreateClipper"); failed(r))
        return r;
    out = std::make_shared<WindowClipper>();
    return DD_OK;
}

Result MemoryDevice::get_monitor_frequency(uint32_t& hz)
{
    if (const Result r = core_->check("GetMonitorFrequency"); failed(r))
        return r;
    hz = core_->monitor_hz;
    return DD_OK;
}

Result MemoryDevice::get_scan_line(uint32_t& line)
{
    if (const Result r = core_->check("GetScanLine"); failed(r))
        return r;
    // No beam to follow: answer as a driver that cannot tell.
    line = 0;
    return DDERR_UNSUPPORTED;
}

Result MemoryDevice::wait_for_vertical_blank(uint32_t /*flags*/)
{
    return core_->check("WaitForVerticalBlank");
}

Result MemoryDevice::flip_to_gdi_surface()
{
    return core_->check("FlipToGDISurface");
}

} // namespace platform::ddraw
