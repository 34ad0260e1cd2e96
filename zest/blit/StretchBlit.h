#pragma once

#include "zest/blit/BlitFamily.h"
#include "zest/blit/BlitSource.h"
#include "zest/blit/SurfaceFormat.h"

#include <cstdint>

namespace Zest::blit
{

// A clipped destination rectangle (dx, dy, dw, dh) and the part of the source it shows,
// in the source image's own pixel grid.
struct StretchRect
{
    int dx = 0;
    int dy = 0;
    int dw = 0;
    int dh = 0;
    double sx = 0;
    double sy = 0;
    double sw = 0;
    double sh = 0;
};

// The 16.16 stepping of a nearest-neighbour stretch, each value truncated toward zero. The
// positions are 64-bit: a source coordinate shifted left by 16 leaves 32 bits past 32767.
struct StretchSteps
{
    int64_t x0 = 0;
    int64_t y0 = 0;
    int64_t x_step = 0;
    int64_t y_step = 0;

    static StretchSteps of(const StretchRect& r);
};

// The nearest-neighbour stretch loops into a locked surface, straight or mirrored, from the
// native data. Every destination pixel of the rectangle takes the source pixel its position
// falls in; the caller makes sure those lie inside the source image.
template <Placement P> class StretchFamily
{
public:
    // Draw mode 0: the masked over blend, or under a tint (non-null) the per-channel tinted one.
    static void normal(const SurfaceView& dest, const BlitSource& src, const StretchRect& r,
                       const TintFactors* tint);
    // Draw mode 1: saturating addition of every non-zero native value, scaled by a tint when given.
    static void additive(const SurfaceView& dest, const DisplayChannels& display, const BlitSource& src,
                         const StretchRect& r, const TintFactors* tint);
};

using StretchBlit = StretchFamily<Placement::Straight>;
using MirroredStretchBlit = StretchFamily<Placement::Mirrored>;

} // namespace Zest::blit
