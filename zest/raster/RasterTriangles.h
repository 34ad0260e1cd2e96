/*
 * Gives names to ready-made triangle functions, each name carrying the destination format and the
 * feature letters. Apart from the empty Flat functions, FeaturesOf turns the letters into a bit
 * mask at compile time, Member takes the address of DrawTriangle for one stage and that mask, and
 * a call through the pointer goes on to WalkTriangle, which shades the covered pixels with the
 * stage. The features are settled by the choice of pointer and are not tested while drawing.
 * DrawTriangle dereferences texture and color whatever the mask, so both must point to objects
 * even for untextured members.
 */
#pragma once

#include "zest/raster/RasterStages16.h"
#include "zest/raster/RasterStages32.h"
#include "zest/raster/RasterTriangleWalk.h"
#include "zest/raster/RasterTypes.h"

#include <string_view>

namespace Zest
{

namespace raster
{
// The feature bits of a member's letters (T textured, A alpha blend, G vertex colours, M
// modulation by the constant colour, L bilinear).
consteval unsigned FeaturesOf(std::string_view letters)
{
    // Bits are joined with OR, so neither the order of the letters nor a repeated one changes the
    // mask: "TAG" gives RasterTextured | RasterAlpha | RasterVertexColors. Another letter reaches
    // the throw, which cannot be part of a constant expression, so a misspelt set stops the build.
    unsigned features = 0;
    for (const char c : letters)
        features |= c == 'T'   ? RasterTextured
                    : c == 'A' ? RasterAlpha
                    : c == 'G' ? RasterVertexColors
                    : c == 'M' ? RasterModulate
                    : c == 'L' ? RasterBilinear
                               : throw "not a feature letter";
    return features;
}

// A member of the draw table: the one triangle walk with a destination format's pixel stage and
// a feature set compiled in.
template <template <unsigned> class Stage, unsigned Features>
inline constexpr RasterTriangleFunc Member = &DrawTriangle<Stage, Features>;
} // namespace raster

// The members of the draw table, named by destination format and the letters of their features.
// Untextured members without vertex colours draw nothing.

inline void RasterTriangleArgb8888_Flat(const RasterVertex*, void*, int, const RasterTexture*,
                                        const RasterColor*)
{
}

// No argument is read, so the pixel layout does not matter and null pointers are never
// dereferenced, unlike in the members built on DrawTriangle.
inline void RasterTriangle16_Flat(const RasterVertex*, void*, int, const RasterTexture*, const RasterColor*)
{
}

// Pixels that are blended go through BlendArgb8888, which reads the old pixel's own alpha. At
// alpha 128 over a pixel of alpha 0, o is 256 - 128 = 128 and the stored alpha is 127; over alpha
// 255, o is 256 and the stored alpha stays 255.
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_G =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("G")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_GM =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("GM")>;
// T and TL are absent from this group because Argb8888Stage rejects them with a static_assert.
// Without A the texel's alpha is ignored: alpha starts at 255 and is scaled by the constant
// factor, so a factor of 128 gives 255 * 128 >> 8 = 127.
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TM =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TM")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TML =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TML")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TG =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TG")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TGL =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TGL")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TGM =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TGM")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TGML =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TGML")>;
// A texel between the alpha limits is weighted first and divided by the coverage afterwards: red
// 200 at alpha 128 becomes 100, and over a pixel of alpha 0 it is stored as (100 << 8) / 128 =
// 200, so the colour stays straight.
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TA =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TA")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAL =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAL")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAM =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAM")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAML =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAML")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAG =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAG")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAGL =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAGL")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAGM =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAGM")>;
inline constexpr RasterTriangleFunc RasterTriangleArgb8888_TAGML =
    raster::Member<raster::Argb8888Stage, raster::FeaturesOf("TAGML")>;

// The old alpha is not read here. Mix weighs only the old colour, so weight 128 over an old
// channel of 200 adds 200 * 127 >> 8 = 99 to the weighted source.
inline constexpr RasterTriangleFunc RasterTriangleRgb888_G =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("G")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_GM =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("GM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_T =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("T")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TL =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TM =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TML =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TG =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TG")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TGL =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TGL")>;
// Unlike Argb8888Stage, RgbStage has the constant colour multiplied into the vertices before the
// walk even with a texture, and its FactorsAt then returns the vertex factors alone.
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TGM =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TGM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TGML =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TGML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TA =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TA")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAL =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAM =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAML =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAG =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAG")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAGL =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAGL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAGM =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAGM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb888_TAGML =
    raster::Member<raster::Rgb888Stage, raster::FeaturesOf("TAGML")>;

// The colour rule is that of the Rgb888 group, with packing at the store: 0xFF8040 becomes 0xFC08,
// keeping five bits of red, six of green and five of blue.
inline constexpr RasterTriangleFunc RasterTriangleRgb565_G =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("G")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_GM =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("GM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_T =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("T")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TL =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TM =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TML =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TG =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TG")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TGL =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TGL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TGM =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TGM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TGML =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TGML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TA =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TA")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAL =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAM =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAML =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAG =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAG")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAGL =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAGL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAGM =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAGM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb565_TAGML =
    raster::Member<raster::Rgb565Stage, raster::FeaturesOf("TAGML")>;

// Green has one bit fewer than in 565, so 0xFF8040 is stored as 0x7E08. The stage is the same
// RgbStage template, so a change there reaches the Rgb888, Rgb565 and Rgb555 groups together.
inline constexpr RasterTriangleFunc RasterTriangleRgb555_G =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("G")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_GM =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("GM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_T =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("T")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TL =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TM =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TML =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TG =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TG")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TGL =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TGL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TGM =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TGM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TGML =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TGML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TA =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TA")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAL =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAM =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAM")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAML =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAML")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAG =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAG")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAGL =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAGL")>;
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAGM =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAGM")>;
// With every feature compiled in, the pixel is still dropped on the filtered alpha alone, before
// any vertex factor is worked out.
inline constexpr RasterTriangleFunc RasterTriangleRgb555_TAGML =
    raster::Member<raster::Rgb555Stage, raster::FeaturesOf("TAGML")>;

} // namespace Zest
