#pragma once

#include "platform/d3d/Direct3D.h"

#include <cstdint>
#include <vector>

namespace platform::d3d
{

// A texture whose texels live in a CPU copy: locks hand out that copy, so read-back always
// works and a device that lost its textures sends them again from here. Subclasses send
// the copy to the device on unlock.
class MemoryTexture : public Texture
{
public:
    MemoryTexture(uint32_t width, uint32_t height, Format format);

    uint32_t width() const override { return width_; }
    uint32_t height() const override { return height_; }
    Format format() const override { return format_; }
    Result lock_rect(uint32_t level, LockedRect& out, const void* rect, uint32_t flags) override;
    Result unlock_rect(uint32_t level) override;

    int32_t pitch() const { return pitch_; }
    const uint8_t* texels() const { return texels_.data(); }
    bool locked() const { return locked_; }
    // How often the copy was sent to the device.
    int uploads() const { return uploads_; }
    // Sends the copy again, as after a lost device; false when that failed.
    bool resend();

protected:
    // Sends the CPU copy to the device; false when that failed.
    virtual bool upload() { return true; }

private:
    uint32_t width_;
    uint32_t height_;
    Format format_;
    int32_t pitch_;
    std::vector<uint8_t> texels_;
    bool locked_ = false;
    int uploads_ = 0;
};

} // namespace platform::d3d
