#include "zest/blit/RotatedBlit.h"

#include <type_traits>

namespace Zest::blit
{

namespace
{
// Kernels that read only a sample's channel sums and total say by which scale.
template <class Kernel>
concept TakesSums = requires(const Kernel& k)
{
    k.weight_scale();
};

// The pixel loop: one kernel call per drawable column, the sample stepping by (du, dv).
template <class Kernel, class Source>
void rotate(uint8_t* first, intptr_t pitch, const Source& src, const RotatedGeometry& g, const Kernel& kernel)
{
    using Pixel = typename Kernel::Pixel;
    const int32_t du = RotatedBlit::step(g.cos);
    const int32_t dv = RotatedBlit::step(g.sin);
    auto sample = [&](int64_t u, int64_t v)
    {
        if constexpr (TakesSums<Kernel>)
            return SampleSums::at(src, u, v, kernel.weight_scale());
        else
            return BilinearSample::at(src, u, v);
    };
    for_each_rotated_span(g, du, dv,
                          [&](const RotatedSpan& span)
                          {
                              Pixel* d = reinterpret_cast<Pixel*>(first + span.y * pitch) + span.x;
                              int64_t u = span.u;
                              int64_t v = span.v;
                              for (int i = 0; i < span.count; ++i, u += du, v += dv)
                                  d[i] = kernel(sample(u, v), d[i]);
                          });
}

template <class Kernel>
void rotate(uint8_t* first, intptr_t pitch, const RotatedSource& src, const RotatedGeometry& g,
            const Kernel& kernel)
{
    const auto stride = static_cast<size_t>(src.width);
    const size_t start = static_cast<size_t>(src.sy) * stride + static_cast<size_t>(src.sx);
    if (src.indices)
        rotate(first, pitch, RotatedPalette{src.indices + start, stride, src.color_table}, g, kernel);
    else
        rotate(first, pitch, RotatedBits{src.bits + start, stride}, g, kernel);
}

template <class Pixel>
void surface_kernels(const SurfaceView& dest, const DisplayChannels& display, bool rgb_order,
                     const RotatedSource& src, const RotatedGeometry& g, const RotatedTint& tint, int mode)
{
    if (mode != 0)
    {
        const AdditiveRotatedKernel<Pixel> k{
            display,
            {dest.red_mask, dest.green_mask, dest.blue_mask},
            TintFactors::of(static_cast<int>(tint.red), static_cast<int>(tint.green),
                            static_cast<int>(tint.blue), static_cast<int>(tint.alpha))};
        rotate(dest.first, dest.pitch, src, g, k);
        return;
    }
    const RotatedChannels channels = RotatedChannels::of(dest, display);
    if (!tint.white())
    {
        rotate(dest.first, dest.pitch, src, g, ColourRotatedKernel<Pixel>{channels, tint});
        return;
    }
    if (rgb_order)
    {
        if constexpr (std::is_same_v<Pixel, uint16_t>)
        {
            switch (classify(dest))
            {
            case DestFormat::Rgb565:
                rotate(dest.first, dest.pitch, src, g, PackedRotatedKernel<Format565>{});
                return;
            case DestFormat::Rgb555:
                rotate(dest.first, dest.pitch, src, g, PackedRotatedKernel<Format555>{});
                return;
            default:
                break;
            }
        }
        else
        {
            rotate(dest.first, dest.pitch, src, g, Rotated32Kernel{});
            return;
        }
    }
    rotate(dest.first, dest.pitch, src, g, GenericRotatedKernel<Pixel>{channels});
}
} // namespace

void RotatedBlit::surface(const SurfaceView& dest, const DisplayChannels& display, bool rgb_order,
                          const RotatedSource& src, const RotatedGeometry& g, const RotatedTint& tint,
                          int mode)
{
    if (dest.bit_count == 16)
        surface_kernels<uint16_t>(dest, display, rgb_order, src, g, tint, mode);
    else if (dest.bit_count == 32)
        surface_kernels<uint32_t>(dest, display, rgb_order, src, g, tint, mode);
}

void RotatedBlit::argb(uint32_t* bits, int pitch, const uint8_t* saturate, const RotatedSource& src,
                       const RotatedGeometry& g, const RotatedTint& tint, int mode)
{
    auto* first = reinterpret_cast<uint8_t*>(bits);
    const intptr_t bytes = static_cast<intptr_t>(pitch) * 4;
    if (mode == 0)
    {
        rotate(first, bytes, src, g, ArgbRotatedKernel{tint, tint.white()});
        return;
    }
    rotate(first, bytes, src, g,
           ArgbAdditiveRotatedKernel{saturate, tint.white(), tint.red * tint.alpha / 255,
                                     tint.green * tint.alpha / 255, tint.blue * tint.alpha / 255});
}

} // namespace Zest::blit
