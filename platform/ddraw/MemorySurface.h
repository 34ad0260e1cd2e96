#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/MemoryDevice.h"
#include "platform/system/PageBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform::ddraw
{

// One surface in memory: rows of width × bytes per pixel plus padding, so code that
// forgets the pitch shows up at once.
class MemorySurface final : public Surface
{
public:
    MemorySurface(std::shared_ptr<DeviceCore> core, uint32_t width, uint32_t height,
                  const PixelFormat& format, uint32_t caps);

    Result lock(const Rect* rect, SurfaceDesc& desc, uint32_t flags) override;
    Result unlock(const Rect* rect) override;
    Result get_surface_desc(SurfaceDesc& desc) const override;
    Result get_pixel_format(PixelFormat& format) const override;
    Result set_color_key(uint32_t flags, const ColorKey& key) override;
    Result get_color_key(uint32_t flags, ColorKey& key) const override;
    Result blt(const Rect* dest, Surface* src, const Rect* src_rect, uint32_t flags,
               const BltFx* fx) override;
    Result flip(Surface* target, uint32_t flags) override;
    Result get_attached_surface(uint32_t caps, std::shared_ptr<Surface>& out) override;
    Result set_clipper(std::shared_ptr<Clipper> clipper) override;

    // Makes a back buffer of the same size and format part of this flipping chain.
    void attach_back_buffer(std::shared_ptr<MemorySurface> back);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    int32_t pitch() const { return pitch_; }
    const PixelFormat& format() const { return format_; }
    uint32_t caps() const { return caps_; }
    bool locked() const { return locked_; }
    const uint8_t* row(uint32_t y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
    uint8_t* row(uint32_t y) { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
    // One pixel's value (2, 3 or 4 bytes, little-endian), for tests and captures.
    uint32_t pixel(uint32_t x, uint32_t y) const;
    // The pixel converted to 0xFFRRGGBB through the format's masks (channels widened by
    // repeating their top bits), for presenting and captures.
    uint32_t pixel_argb(uint32_t x, uint32_t y) const;
    const std::shared_ptr<Clipper>& clipper() const { return clipper_; }

private:
    void show_if_primary(const Rect& changed) const;

    std::shared_ptr<DeviceCore> core_;
    uint32_t width_;
    uint32_t height_;
    uint32_t bytes_per_pixel_;
    int32_t pitch_;
    PixelFormat format_;
    uint32_t caps_;
    PageBuffer pixels_;
    bool locked_ = false;
    std::optional<ColorKey> src_key_;
    std::shared_ptr<MemorySurface> back_buffer_;
    std::shared_ptr<Clipper> clipper_;
};

} // namespace platform::ddraw
