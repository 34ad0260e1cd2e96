#pragma once

#include "zest/blit/RotatedKernels.h"
#include "zest/blit/RotatedSampling.h"
#include "zest/blit/SurfaceFormat.h"

#include <cstdint>

namespace Zest::blit
{

// What a rotated blit reads: ARGB bits, or index bytes with their colour table, and where
// the source rectangle starts in the image (width pixels a row).
struct RotatedSource
{
    const uint32_t* bits = nullptr;
    const uint8_t* indices = nullptr;
    const uint32_t* color_table = nullptr;
    int width = 0;
    int sx = 0;
    int sy = 0;
};

// The bilinear rotated blit: the rows of the bounds, each cut to the samples whose 2 x 2
// neighbourhood lies inside the source rectangle, blended by a kernel chosen once per call.
// The geometry's bounds must lie inside the destination and the rectangle inside the source.
class RotatedBlit
{
public:
    // Into a locked 16- or 32-bit surface; draw mode 0 takes the normal kernels, every other
    // mode the additive one. rgb_order is the display's channel order.
    static void surface(const SurfaceView& dest, const DisplayChannels& display, bool rgb_order,
                        const RotatedSource& src, const RotatedGeometry& g, const RotatedTint& tint,
                        int mode);
    // Into 32-bit ARGB memory (pitch in pixels); additive modes saturate through the
    // 512-entry table.
    static void argb(uint32_t* bits, int pitch, const uint8_t* saturate, const RotatedSource& src,
                     const RotatedGeometry& g, const RotatedTint& tint, int mode);

    // The 16.16 steps of the angle's cosine and sine, truncated.
    static int32_t step(double v) { return static_cast<int32_t>(v * 65536.0); }
};

} // namespace Zest::blit
