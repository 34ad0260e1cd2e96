#pragma once

#include "zest/blit/BlitSource.h"
#include "zest/blit/SurfaceFormat.h"

namespace Zest::blit
{

enum class Placement
{
    Straight, // source column sx + i lands in column x + i
    Mirrored, // source column sx + i lands in column x + w − 1 − i
};

// The unscaled blit loops into a locked surface, one instantiation per destination
// format, source kind and colour modulation, chosen once per call. Rectangles arrive
// clipped; a surface of neither 16 nor 32 bits is left alone.
template <Placement P> class BlitFamily
{
public:
    // Normal mode over the alpha runs: opaque runs copied, partial runs blended; under a
    // tint (non-null) the tinted members, opaque runs copied only when the tint's alpha is 255.
    static void normal(const SurfaceView& dest, const BlitSource& src, const BlitRect& r,
                       const TintFactors* tint);
    // Saturating addition over the non-black runs, the source scaled by a tint when given.
    static void additive(const SurfaceView& dest, const DisplayChannels& display, const BlitSource& src,
                         const BlitRect& r, const TintFactors* tint);
    // Channel multiplication over the non-black runs; no colour takes part.
    static void multiply(const SurfaceView& dest, const DisplayChannels& display, const BlitSource& src,
                         const BlitRect& r);
};

using StraightBlit = BlitFamily<Placement::Straight>;
using MirroredBlit = BlitFamily<Placement::Mirrored>;

// The straight opaque road: every pixel copied from the native data, pixels of alpha 0
// skipped when keyed.
void copy_opaque(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, bool keyed);

// The straight road of a source whose pixels change often: every pixel blended from the
// straight ARGB values, no native data or runs. rgb_order is the display's channel order.
void blend_argb(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, bool rgb_order);

} // namespace Zest::blit
