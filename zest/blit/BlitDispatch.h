#pragma once

#include "zest/blit/BlitSource.h"
#include "zest/blit/PixelOps.h"
#include "zest/blit/SurfaceFormat.h"

namespace Zest::blit
{

// Calls fn with the source's value table: per pixel, or the palette through the index bytes.
template <class Fn> void with_source(const BlitSource& src, Fn&& fn)
{
    if (src.palettised())
        fn(PaletteTable{src.indices, src.native_table});
    else
        fn(PixelTable{src.native});
}

// Calls fn with the policy type of the destination's native format.
template <class Fn> void with_format(const SurfaceView& dest, Fn&& fn)
{
    switch (classify(dest))
    {
    case DestFormat::Rgb565:
        fn(Format565{});
        break;
    case DestFormat::Rgb555:
        fn(Format555{});
        break;
    case DestFormat::Other16:
        fn(FormatMasked16{});
        break;
    case DestFormat::Bits32:
        fn(Format32{});
        break;
    case DestFormat::None:
        break;
    }
}

// Calls fn(pixel, channels) with the destination's pixel type and its channel layout:
// a compile-time one for the common layouts, else the display's own values.
template <class Fn> void with_channels(const SurfaceView& dest, const DisplayChannels& display, Fn&& fn)
{
    const uint32_t* m = display.mask;
    if (dest.bit_count == 16)
    {
        if (Channels565::matches(m[0], m[1], m[2]))
            fn(uint16_t{}, Channels565{});
        else if (Channels555::matches(m[0], m[1], m[2]))
            fn(uint16_t{}, Channels555{});
        else
            fn(uint16_t{}, display);
    }
    else if (dest.bit_count == 32)
    {
        if (Channels888::matches(m[0], m[1], m[2]))
            fn(uint32_t{}, Channels888{});
        else
            fn(uint32_t{}, display);
    }
}

// Calls fn with the per-channel tint masks of the destination.
template <class Fn> void with_tint_masks(const SurfaceView& dest, Fn&& fn)
{
    if (Channels565::matches(dest.red_mask, dest.green_mask, dest.blue_mask))
        fn(Channels565{});
    else if (Channels555::matches(dest.red_mask, dest.green_mask, dest.blue_mask))
        fn(Channels555{});
    else if (Channels888::matches(dest.red_mask, dest.green_mask, dest.blue_mask))
        fn(Channels888{});
    else
        fn(Masks::of(dest));
}

} // namespace Zest::blit
