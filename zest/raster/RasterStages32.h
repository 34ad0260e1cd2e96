#pragma once

#include "zest/raster/RasterSampling.h"
#include "zest/raster/RasterTriangleWalk.h"
#include "zest/raster/RasterTypes.h"

#include <cstdint>

namespace Zest::raster
{

template <unsigned Features> constexpr bool Has(unsigned bit)
{
    return (Features & bit) != 0;
}

// The features of a member, and the attributes it interpolates.
template <unsigned Features> struct FeatureSet
{
    static constexpr bool Textured = Has<Features>(RasterTextured);
    static constexpr bool AlphaBlend = Has<Features>(RasterAlpha);
    static constexpr bool VertexColored = Has<Features>(RasterVertexColors);
    static constexpr bool Modulated = Has<Features>(RasterModulate);
    static constexpr bool Bilinear = Has<Features>(RasterBilinear);
    static constexpr unsigned Mask =
        (VertexColored ? ColorAttributes : 0u) | (Textured ? TextureAttributes : 0u);
};

// The interpolated vertex colour's choice: above 240.0 alpha the colour (0x00RRGGBB of the whole
// parts) is stored, above 8.0 it is blended by the whole part of alpha, else the pixel is kept.
template <class Store, class Blend> void ShadeGouraud(const Attributes& at, Store store, Blend blend)
{
    const uint32_t a = at.value[0];
    if (a > 0xF00000u)
        store((at.value[1] & 0xFF0000u) | ((at.value[2] >> 8) & 0xFF00u) | ((at.value[3] >> 16) & 0xFFu));
    else if (a > 0x80000u)
        blend(a >> 16);
}

// floor(channel * w / 256) for each channel of a 0x00RRGGBB word: red and blue in one product.
inline uint32_t Weigh(uint32_t c, uint32_t w)
{
    return ((((c & 0xFF00FFu) * w) >> 8) & 0xFF00FFu) | ((((c & 0xFF00u) * w) >> 8) & 0xFF00u);
}

// 32-bit destinations whose alpha is not kept: the top byte of every written pixel is 0xFF.
struct Rgb888Format
{
    using Pixel = uint32_t;
    static Pixel Store(uint32_t c) { return c | 0xFF000000u; }
    // A source already weighted by w plus the old pixel weighted by 255 - w: no channel can carry.
    static Pixel Mix(uint32_t weighted, uint32_t w, Pixel d)
    {
        return (weighted + Weigh(d, 255 - w)) | 0xFF000000u;
    }
};

// The stages of the Rgb groups: one colour rule, the store chosen by the destination format.
template <unsigned Features, class Format> struct RgbStage : FeatureSet<Features>
{
    using Base = FeatureSet<Features>;
    using Base::AlphaBlend, Base::Bilinear, Base::Modulated, Base::Textured, Base::VertexColored;
    using Pixel = typename Format::Pixel;
    static constexpr bool SetupModulate = VertexColored && Modulated;

    const RasterTexture& texture;
    const RasterColor& color;

    Factors FactorsAt(const Attributes& at) const
    {
        if constexpr (VertexColored)
            return VertexFactors(at);
        else
            return ConstantFactors(color);
    }

    void operator()(Pixel* pixel, const Attributes& at) const
    {
        if constexpr (!Textured)
            Gouraud(pixel, at);
        else if constexpr (Bilinear)
            Filtered(pixel, at);
        else
            Nearest(pixel, at);
    }

    // An untinted opaque texture drawn at its own size and upright (a picture placed on the screen)
    // reads one texel row in order: the span is copied. Where a texel of the span would fall outside
    // the texture or its column would wrap, the pixel walk draws it instead.
    bool CopySpan(Pixel* pixel, const Attributes& at, const uint32_t* gradient, int64_t count) const
    {
        if constexpr (!Textured || Bilinear || AlphaBlend || VertexColored || Modulated)
            return false;
        else
        {
            if (gradient[4] != 0x10000u || gradient[5] != 0)
                return false;
            const uint32_t column = at.value[4] >> 16;
            if (column + static_cast<uint64_t>(count) > 0x10000u)
                return false;
            const uint32_t first = (at.value[5] >> 16) * static_cast<uint32_t>(texture.width) + column;
            if (uint64_t{first} + static_cast<uint64_t>(count) > static_cast<uint32_t>(texture.texelCount))
                return false;
            const uint32_t* texels = texture.bits + first;
            for (int64_t n = 0; n < count; ++n)
                pixel[n] = Format::Store(texels[n] & 0xFFFFFFu);
            return true;
        }
    }

    void Gouraud(Pixel* pixel, const Attributes& at) const
    {
        ShadeGouraud(
            at, [&](uint32_t c) { *pixel = Format::Store(c); },
            [&](uint32_t w)
            {
                const uint32_t r = at.value[1], g = at.value[2], b = at.value[3];
                const uint32_t weighted = (((((r & 0xFF0000u) | (b >> 16)) * w) >> 8) & 0xFF00FFu) |
                                          ((((g & 0xFF0000u) * w) >> 16) & 0xFF00u);
                *pixel = Format::Mix(weighted, w, *pixel);
            });
    }

    void Nearest(Pixel* pixel, const Attributes& at) const
    {
        const uint32_t texel = SampleNearest(texture, at.value[4], at.value[5]);
        const uint32_t ta = texel >> 24;
        if constexpr (AlphaBlend)
            if (ta <= 8)
                return;
        if constexpr (!AlphaBlend && !VertexColored && !Modulated)
        {
            *pixel = Format::Store(texel & 0xFFFFFFu);
            return;
        }
        uint32_t w = ta;
        uint32_t c = texel & 0xFFFFFFu;
        if constexpr (VertexColored || Modulated)
        {
            const Factors k = FactorsAt(at);
            w = ((AlphaBlend ? ta : 255u) * k.a) >> 8;
            c = ScaleChannels(texel, k.r, k.g, k.b);
        }
        *pixel = w >= 240 ? Format::Store(c) : Format::Mix(Weigh(c, w), w, *pixel);
    }

    void Filtered(Pixel* pixel, const Attributes& at) const
    {
        const FilteredTexel sample = SampleBilinear(texture, at.value[4], at.value[5]);
        if constexpr (AlphaBlend)
            if (sample.alpha <= 8)
                return;
        if constexpr (!AlphaBlend && !VertexColored && !Modulated)
        {
            *pixel = Format::Store(sample.color);
            return;
        }
        uint32_t alpha = sample.alpha;
        uint32_t c = sample.color;
        if constexpr (VertexColored || Modulated)
        {
            const Factors k = FactorsAt(at);
            alpha = ((AlphaBlend ? sample.alpha : 255u) * k.a) >> 8;
            c = ScaleChannels(ScaleChannels(c, k.r, k.g, k.b), k.a, k.a, k.a);
        }
        // Premultiplied already: the colour is not weighted again on either path.
        *pixel = alpha >= 240 ? Format::Store(c) : Format::Mix(c, alpha, *pixel);
    }
};

template <unsigned Features> using Rgb888Stage = RgbStage<Features, Rgb888Format>;

// Premultiplied source channels s with alpha over an ARGB pixel whose own alpha is kept meaningful:
// the result is stored straight (not premultiplied) with the combined coverage as its alpha.
inline uint32_t BlendArgb8888(uint32_t sr, uint32_t sg, uint32_t sb, uint32_t alpha, uint32_t d)
{
    const uint32_t da = d >> 24;
    const uint32_t keep = 256 - alpha;
    const uint32_t o = 256 - ((keep * (256 - da)) >> 8);
    if (o == 0)
        return 0;
    auto channel = [&](uint32_t s, int shift)
    {
        const uint32_t pd = (((d >> shift) & 0xFF) * da) >> 8;
        return (((s << 8) + keep * pd) / o) & 0xFF;
    };
    return (o - 1) << 24 | channel(sr, 16) << 16 | channel(sg, 8) << 8 | channel(sb, 0);
}

// Pixel stages for 32-bit ARGB destinations whose alpha is kept.
template <unsigned Features> struct Argb8888Stage : FeatureSet<Features>
{
    using Base = FeatureSet<Features>;
    using Base::AlphaBlend, Base::Bilinear, Base::Modulated, Base::Textured, Base::VertexColored;
    using Pixel = uint32_t;
    // Untextured members modulate the vertex colours once; textured ones per pixel.
    static constexpr bool SetupModulate = !Textured && VertexColored && Modulated;
    static_assert(!Textured || AlphaBlend || VertexColored || Modulated,
                  "the plain textured rows of this group use the Rgb888 members");

    const RasterTexture& texture;
    const RasterColor& color;

    void operator()(uint32_t* pixel, const Attributes& at) const
    {
        if constexpr (Textured)
            Texture(pixel, at);
        else
            Gouraud(pixel, at);
    }

    void Gouraud(uint32_t* pixel, const Attributes& at) const
    {
        ShadeGouraud(
            at, [&](uint32_t c) { *pixel = 0xFF000000u | c; },
            [&](uint32_t alpha)
            {
                const uint32_t r = at.value[1], g = at.value[2], b = at.value[3];
                *pixel = BlendArgb8888(((r * alpha) >> 24) & 0xFF, (((g >> 8) * alpha) >> 16) & 0xFF,
                                       (((b >> 16) * alpha) >> 8) & 0xFF, alpha, *pixel);
            });
    }

    Factors FactorsAt(const Attributes& at) const
    {
        if constexpr (VertexColored && Modulated)
        {
            const Factors c = ConstantFactors(color);
            return {(c.a * at.value[0]) >> 24, (c.r * at.value[1]) >> 24, (c.g * at.value[2]) >> 24,
                    (c.b * at.value[3]) >> 24};
        }
        else if constexpr (VertexColored)
            return VertexFactors(at);
        else
            return ConstantFactors(color);
    }

    void Texture(uint32_t* pixel, const Attributes& at) const
    {
        uint32_t alpha = 255;
        uint32_t texel;
        if constexpr (Bilinear)
        {
            const FilteredTexel sample = SampleBilinear(texture, at.value[4], at.value[5]);
            texel = sample.color;
            if constexpr (AlphaBlend)
                alpha = sample.alpha;
        }
        else
        {
            texel = SampleNearest(texture, at.value[4], at.value[5]);
            if constexpr (AlphaBlend)
                alpha = texel >> 24;
        }
        if constexpr (AlphaBlend)
            if (alpha <= 8)
                return;
        uint32_t r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF;
        if constexpr (VertexColored || Modulated)
        {
            const Factors k = FactorsAt(at);
            alpha = (alpha * k.a) >> 8;
            r = (r * k.r) >> 8;
            g = (g * k.g) >> 8;
            b = (b * k.b) >> 8;
            if constexpr (Bilinear)
            {
                // The filtered colour is premultiplied, so it follows the alpha.
                r = (r * k.a) >> 8;
                g = (g * k.a) >> 8;
                b = (b * k.a) >> 8;
            }
        }
        if (alpha >= 240)
        {
            *pixel = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
            return;
        }
        if constexpr (!Bilinear)
        {
            r = (r * alpha) >> 8;
            g = (g * alpha) >> 8;
            b = (b * alpha) >> 8;
        }
        *pixel = BlendArgb8888(r, g, b, alpha, *pixel);
    }
};

} // namespace Zest::raster
