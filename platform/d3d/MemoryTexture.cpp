/*
 * Keeps a texture's texels in one tightly packed CPU buffer, lends that buffer out between lock
 * and unlock, and pushes it to the device through the virtual upload() on unlock or resend.
 */
#include "platform/d3d/MemoryTexture.h"

namespace platform::d3d
{

int bytes_per_texel(Format format)
{
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    case D3DFMT_P8:
        return 1;
    default:
        return 0;
    }
}

// Rows carry no padding: 64 texels of D3DFMT_R5G6B5 give a pitch of 128 bytes. An unlisted format
// gives pitch 0 and an empty buffer.
MemoryTexture::MemoryTexture(uint32_t width, uint32_t height, Format format)
    : width_(width), height_(height), format_(format),
      pitch_(static_cast<int32_t>(width * static_cast<uint32_t>(bytes_per_texel(format)))),
      texels_(static_cast<size_t>(pitch_) * height)
{
}

Result MemoryTexture::lock_rect(uint32_t level, LockedRect& out, const void* rect, uint32_t)
{
    if (level != 0 || rect || locked_)
        return D3DERR_INVALIDCALL;
    locked_ = true;
    out.pitch = pitch_;
    out.bits = texels_.data();
    return D3D_OK;
}

Result MemoryTexture::unlock_rect(uint32_t level)
{
    if (level != 0 || !locked_)
        return D3DERR_INVALIDCALL;
    // The lock ends before the upload, so a failed upload still leaves the texture unlocked.
    locked_ = false;
    if (!upload())
        return D3DERR_INVALIDCALL;
    ++uploads_;
    return D3D_OK;
}

bool MemoryTexture::resend()
{
    if (!upload())
        return false;
    ++uploads_;
    return true;
}

} // namespace platform::d3d
