/*
 * Stores a surface as rows of packed pixels in memory and carries out locking, blitting and
 * flipping on them. The locked_ flag guards the pixels: while a surface is locked, a second lock,
 * a blit from or to it and a flip answer DDERR_SURFACEBUSY. Blits and flips end in
 * show_if_primary(), which hands the changed rectangle to the core's present hook if the surface
 * is a primary. Scripted failures come in through core_->check(), asked after the busy tests, so a
 * busy call is not counted by a fake.
 */
#include "platform/ddraw/MemorySurface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::ddraw
{
namespace
{
// Widens a masked channel to 8 bits by repeating its top bits.
uint32_t widen(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t v = (value & mask) >> shift;
    if (bits >= 8)
        return v >> (bits - 8);
    uint32_t out = 0;
    // Copies of the channel are appended until at least 8 bits are filled, and the surplus low
    // bits are then shifted off. Five bits 10000 become 1000010000 after two rounds; 10 - 8 = 2
    // bits are dropped, leaving 10000100, or 0x84. Full scale 11111 becomes 0xFF.
    for (int filled = 0; filled < 8; filled += bits)
        out = (out << bits) | v;
    return (out >> ((8 + bits - 1) / bits * bits - 8)) & 0xFF;
}

Rect whole(const MemorySurface& s)
{
    return {0, 0, static_cast<int32_t>(s.width()), static_cast<int32_t>(s.height())};
}

// Opposite edges may coincide, so an empty rectangle within the bounds counts as inside; blt deals
// with empty ones separately.
bool inside(const Rect& r, const MemorySurface& s)
{
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= static_cast<int32_t>(s.width()) && r.bottom <= static_cast<int32_t>(s.height());
}
} // namespace

// Rows are rounded up to 4 bytes before the core's extra is added: 3 pixels of 16 bits take 6
// bytes, rounded to 8, and an extra of 12 gives a pitch of 20. Members initialise in declaration
// order, so core_ and bytes_per_pixel_ must be declared before pitch_, and pitch_ before pixels_.
MemorySurface::MemorySurface(std::shared_ptr<DeviceCore> core, uint32_t width, uint32_t height,
                             const PixelFormat& format, uint32_t caps)
    : core_(std::move(core)), width_(width), height_(height), bytes_per_pixel_(format.bit_count / 8),
      pitch_(static_cast<int32_t>(((width * bytes_per_pixel_ + 3) & ~3u)) + core_->extra_pitch),
      format_(format), caps_(caps), pixels_(static_cast<size_t>(pitch_) * height)
{
}

Result MemorySurface::lock(const Rect* rect, SurfaceDesc& desc, uint32_t /*flags*/)
{
    if (rect != nullptr)
        return DDERR_INVALIDPARAMS; // only whole-surface locks are used
    if (locked_)
        return DDERR_SURFACEBUSY;
    if (const Result r = core_->check("Lock"); failed(r))
        return r;
    // This call overwrites the flags and nulls the surface pointer, so both are set after it.
    get_surface_desc(desc);
    desc.flags |= DDSD_LPSURFACE;
    desc.surface = pixels_.data();
    locked_ = true;
    return DD_OK;
}

Result MemorySurface::unlock(const Rect* /*rect*/)
{
    if (!locked_)
        return DDERR_NOTLOCKED;
    locked_ = false;
    return DD_OK;
}

Result MemorySurface::get_surface_desc(SurfaceDesc& desc) const
{
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.width = width_;
    desc.height = height_;
    desc.pitch = pitch_;
    desc.pixel_format = format_;
    desc.caps = caps_;
    desc.back_buffer_count = back_buffer_ ? 1 : 0;
    desc.surface = nullptr;
    if (src_key_)
    {
        desc.flags |= DDSD_CKSRCBLT;
        desc.src_blt_key = *src_key_;
    }
    return DD_OK;
}

Result MemorySurface::get_pixel_format(PixelFormat& format) const
{
    format = format_;
    return DD_OK;
}

Result MemorySurface::set_color_key(uint32_t flags, const ColorKey& key)
{
    if (flags != DDCKEY_SRCBLT)
        return DDERR_UNSUPPORTED;
    src_key_ = key;
    return DD_OK;
}

Result MemorySurface::get_color_key(uint32_t flags, ColorKey& key) const
{
    if (flags != DDCKEY_SRCBLT)
        return DDERR_UNSUPPORTED;
    // A key is optional, and its absence is reported as an error rather than as a zero key, which
    // would be a valid one.
    if (!src_key_)
        return DDERR_NOTFOUND;
    key = *src_key_;
    return DD_OK;
}

uint32_t MemorySurface::pixel(uint32_t x, uint32_t y) const
{
    uint32_t v = 0;
    // Copies just the pixel's own bytes into a zeroed value, so on a little-endian machine a
    // 24-bit pixel reads with a clear top byte. Nothing checks x and y; the caller keeps them
    // within the surface.
    std::memcpy(&v, row(y) + static_cast<size_t>(x) * bytes_per_pixel_, bytes_per_pixel_);
    return v;
}

uint32_t MemorySurface::pixel_argb(uint32_t x, uint32_t y) const
{
    const uint32_t v = pixel(x, y);
    return 0xFF000000u | widen(v, format_.red_mask) << 16 | widen(v, format_.green_mask) << 8 |
           widen(v, format_.blue_mask);
}

Result MemorySurface::blt(const Rect* dest, Surface* src, const Rect* src_rect, uint32_t flags,
                          const BltFx* /*fx*/)
{
    // The cast yields null both for a null source and for another Surface implementation, whose
    // pixels could not be reached here.
    auto* source = dynamic_cast<MemorySurface*>(src);
    if (source == nullptr)
        return DDERR_INVALIDPARAMS;
    if (locked_ || source->locked_)
        return DDERR_SURFACEBUSY;
    if (const Result r = core_->check("Blt"); failed(r))
        return r;
    if (!(source->format_ == format_))
        return DDERR_INVALIDPIXELFORMAT;
    const Rect d = dest ? *dest : whole(*this);
    const Rect s = src_rect ? *src_rect : whole(*source);
    if (!inside(s, *source) || d.left > d.right || d.top > d.bottom)
        return DDERR_INVALIDRECT;
    // Only a surface with a clipper may be given a destination that reaches outside it.
    if (!clipper_ && !inside(d, *this))
        return DDERR_INVALIDRECT;
    if (d.width() == 0 || d.height() == 0 || s.width() == 0 || s.height() == 0)
        return DD_OK;

    // Asking for keying on a source without a key falls back to a plain copy.
    const bool keyed = (flags & DDBLT_KEYSRC) != 0 && source->src_key_.has_value();
    // Limits the key test to colour bits, so the unused top byte of a 32-bit pixel cannot spoil a
    // match. The key range is compared on the packed value, not channel by channel.
    const uint32_t rgb = format_.red_mask | format_.green_mask | format_.blue_mask;
    const ColorKey key = keyed ? *source->src_key_ : ColorKey{};
    const int32_t x0 = std::max(d.left, 0);
    const int32_t x1 = std::min(d.right, static_cast<int32_t>(width_));
    const int32_t y0 = std::max(d.top, 0);
    const int32_t y1 = std::min(d.bottom, static_cast<int32_t>(height_));
    const bool same_size = d.width() == s.width() && d.height() == s.height();
    const size_t bpp = bytes_per_pixel_;
    for (int32_t y = y0; y < y1; ++y)
    {
        // Maps from the unclipped top edge, so clipping does not shift the picture: with d.top =
        // -2 and equal heights, row 0 reads source row 2. When 2 rows stretch to 4, rows 0 to 3
        // read 0, 0, 1, 1. The product is 64-bit to keep large sizes from overflowing.
        const int32_t sy =
            s.top + static_cast<int32_t>(static_cast<int64_t>(y - d.top) * s.height() / d.height());
        uint8_t* out = row(static_cast<uint32_t>(y));
        const uint8_t* in = source->row(static_cast<uint32_t>(sy));
        if (same_size && !keyed)
        {
            // memmove, because a surface may be blitted onto itself and the two spans can then
            // overlap within a row.
            std::memmove(out + x0 * bpp, in + (s.left + (x0 - d.left)) * bpp, (x1 - x0) * bpp);
            continue;
        }
        for (int32_t x = x0; x < x1; ++x)
        {
            const int32_t sx =
                s.left + static_cast<int32_t>(static_cast<int64_t>(x - d.left) * s.width() / d.width());
            uint32_t v = 0;
            std::memcpy(&v, in + sx * bpp, bpp);
            if (keyed && (v & rgb) >= key.low && (v & rgb) <= key.high)
                continue;
            std::memcpy(out + x * bpp, &v, bpp);
        }
    }
    show_if_primary({x0, y0, x1, y1});
    return DD_OK;
}

Result MemorySurface::flip(Surface* /*target*/, uint32_t /*flags*/)
{
    if (!back_buffer_)
        return DDERR_NOTFLIPPABLE;
    if (locked_ || back_buffer_->locked_)
        return DDERR_SURFACEBUSY;
    if (const Result r = core_->check("Flip"); failed(r))
        return r;
    // Exchanges the buffers without copying pixels, so the back buffer now holds the former front
    // picture. A pointer from an earlier lock follows its storage to the other surface.
    pixels_.swap(back_buffer_->pixels_);
    show_if_primary(whole(*this));
    return DD_OK;
}

Result MemorySurface::get_attached_surface(uint32_t caps, std::shared_ptr<Surface>& out)
{
    if (const Result r = core_->check("GetAttachedSurface"); failed(r))
        return r;
    if ((caps & DDSCAPS_BACKBUFFER) == 0 || !back_buffer_)
        return DDERR_NOTFOUND;
    out = back_buffer_;
    return DD_OK;
}

Result MemorySurface::set_clipper(std::shared_ptr<Clipper> clipper)
{
    // Passing null removes the clipper, after which blt again refuses destinations that reach
    // outside the surface.
    clipper_ = std::move(clipper);
    return DD_OK;
}

void MemorySurface::attach_back_buffer(std::shared_ptr<MemorySurface> back)
{
    back_buffer_ = std::move(back);
}

void MemorySurface::show_if_primary(const Rect& changed) const
{
    // Back buffers lack the primary flag, so drawing into one shows nothing until flip() runs on
    // the front surface. A core without a present hook shows nothing at all.
    if ((caps_ & DDSCAPS_PRIMARYSURFACE) != 0 && core_->present)
        core_->present(*this, changed);
}

} // namespace platform::ddraw
