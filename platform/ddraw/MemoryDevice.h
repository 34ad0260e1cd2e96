#pragma once

#include "platform/ddraw/DirectDraw.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace platform::ddraw
{

class MemorySurface;

// What a device and all of its surfaces share: the display mode, the failure script of a
// fake (null for the real device) and where a primary surface is shown.
struct DeviceCore
{
    PixelFormat display_format = PixelFormat::rgb888();
    uint32_t display_width = 1024;
    uint32_t display_height = 768;
    uint32_t monitor_hz = 60;
    int32_t extra_pitch = 0; // bytes added to every row, so pitch never equals width
    bool exclusive_allowed = false;
    // The device holds the display exclusively: the primary is the whole picture.
    bool exclusive = false;
    WindowHandle window = nullptr;
    // Answers a failure code for the named operation, or DD_OK.
    std::function<Result(std::string_view operation)> fault;
    // Shows the visible part of a primary surface after the part `changed` of it changed.
    std::function<void(const MemorySurface& primary, const Rect& changed)> present;

    Result check(std::string_view operation) const { return fault ? fault(operation) : DD_OK; }
};

// A device whose surfaces live in memory. The real device and the scripted fake differ
// only in their core: how they present and which calls fail.
class MemoryDevice final : public DirectDraw, public std::enable_shared_from_this<MemoryDevice>
{
public:
    explicit MemoryDevice(std::shared_ptr<DeviceCore> core);

    Result query_legacy_interface(std::shared_ptr<DirectDraw>& out) override;
    Result set_cooperative_level(WindowHandle window, uint32_t flags) override;
    Result set_display_mode(uint32_t width, uint32_t height, uint32_t bits) override;
    Result get_display_mode(SurfaceDesc& desc) const override;
    Result create_surface(const SurfaceDesc& desc, std::shared_ptr<Surface>& out) override;
    Result create_clipper(uint32_t flags, std::shared_ptr<Clipper>& out) override;
    Result get_monitor_frequency(uint32_t& hz) override;
    Result get_scan_line(uint32_t& line) override;
    Result wait_for_vertical_blank(uint32_t flags) override;
    Result flip_to_gdi_surface() override;

    bool exclusive() const { return core_->exclusive; }

private:
    std::shared_ptr<DeviceCore> core_;
};

} // namespace platform::ddraw
