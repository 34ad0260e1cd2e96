/*
 * Draws a rotated, bilinearly filtered image into a locked surface or ARGB memory. The two public
 * entry points choose a pixel kernel from depth, mode, tint and channel order, and rotate then
 * turns the source into a bits or palette view and walks the spans of the geometry. For the two
 * ARGB memory kernels, wide_blocks first gives the span to the processor's block kernel, and the
 * pixel loop resumes at the count it returns, so both must step the same positions.
 */
#include "zest/blit/RotatedBlit.h"

#include "zest/blit/PixelKernels.h"

#include <algorithm>
#include <array>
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

// Whether the saturation table is min(i, 255): then the wide kernels add bytes with saturation
// instead of looking each channel up. Checked once a draw, it costs less than one row.
bool clamps(const uint8_t* saturate)
{
    // A destination byte plus an added byte reaches at most 510, so 512 entries cover the sums.
    static constexpr std::array<uint8_t, 512> clamp = []
    {
        std::array<uint8_t, 512> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<uint8_t>(i < 256 ? i : 255);
        return t;
    }();
    // Reads up to 512 entries of saturate; one differing entry makes the result false, and the
    // span then carries saturate_clamps as false.
    return std::equal(clamp.begin(), clamp.end(), saturate);
}

// A span's source: ARGB bits, or index bytes through a colour table.
RotatedOverSpan over_span(const RotatedBits& src)
{
    return {src.first, nullptr, nullptr, static_cast<int32_t>(src.stride)};
}

RotatedOverSpan over_span(const RotatedPalette& src)
{
    return {nullptr, src.first, src.table, static_cast<int32_t>(src.stride)};
}

// The span's blend as each memory-image kernel has it, and the processor's kernel for it.
auto take_blend(RotatedOverSpan& s, const ArgbRotatedKernel& kernel)
{
    s.scale = kernel.weight_scale();
    s.white = kernel.white;
    s.red = kernel.tint.red;
    s.green = kernel.tint.green;
    s.blue = kernel.tint.blue;
    // Lets the block kernel divide by the result alpha with a multiply. The table has static
    // storage, so the pointer stays valid after this returns.
    s.reciprocals = SmallDivision::reciprocals().data();
    return pixel_kernels().rotated_over_blocks;
}

auto take_blend(RotatedOverSpan& s, const ArgbAdditiveRotatedKernel& kernel)
{
    s.white = kernel.white;
    s.red = kernel.mr;
    s.green = kernel.mg;
    s.blue = kernel.mb;
    s.saturate = kernel.saturate;
    s.saturate_clamps = kernel.saturate_clamps;
    return pixel_kernels().rotated_add_blocks;
}

// A memory-image blend's span through the processor's kernels, where the positions fit 32 bits;
// returns how many pixels they did.
template <class Kernel, class Source>
int wide_blocks(uint32_t* d, const RotatedSpan& span, const Source& src, const RotatedGeometry& g, int32_t du,
                int32_t dv, const Kernel& kernel)
{
    // Positions are 16.16: 0x8000 becomes 2^31, one past the int32_t maximum, while 0x7FFF still
    // fits. Returning 0 leaves the whole span to the 64-bit pixel loop.
    if (g.w >= 0x8000 || g.h >= 0x8000)
        return 0;
    RotatedOverSpan s = over_span(src);
    s.u = static_cast<int32_t>(span.u);
    s.v = static_cast<int32_t>(span.v);
    s.du = du;
    s.dv = dv;
    // take_blend completes s before the kernel it returns reads it, since the called expression is
    // evaluated ahead of the arguments.
    return take_blend(s, kernel)(d, span.count, s);
}

// The pixel loop: one kernel call per drawable column, the sample stepping by (du, dv).
template <class Kernel, class Source>
void rotate(uint8_t* first, intptr_t pitch, const Source& src, const RotatedGeometry& g, const Kernel& kernel)
{
    using Pixel = typename Kernel::Pixel;
    // One column to the right moves the sample by (cos, sin): at 45 degrees both steps are 46340,
    // from 46340.95 truncated.
    const int32_t du = RotatedBlit::step(g.cos);
    const int32_t dv = RotatedBlit::step(g.sin);
    auto sample = [&](int64_t u, int64_t v)
    {
        // The branches return different types, so the choice has to be made at compile time.
        if constexpr (TakesSums<Kernel>)
            return SampleSums::at(src, u, v, kernel.weight_scale());
        else
            return BilinearSample::at(src, u, v);
    };
    for_each_rotated_span(g, du, dv,
                          [&](const RotatedSpan& span)
                          {
                              // The pitch is in bytes, so the row offset is applied before the
                              // cast; span.x counts pixels.
                              Pixel* d = reinterpret_cast<Pixel*>(first + span.y * pitch) + span.x;
                              int64_t u = span.u;
                              int64_t v = span.v;
                              int i = 0;
                              // Has to be if constexpr: take_blend has overloads for these two
                              // kernels alone, so the call would not compile with a surface
                              // kernel.
                              if constexpr (std::is_same_v<Kernel, ArgbRotatedKernel> ||
                                            std::is_same_v<Kernel, ArgbAdditiveRotatedKernel>)
                                  i = wide_blocks(d, span, src, g, du, dv, kernel);
                              // Catches up with the pixels already done: 16 of them at du 46340
                              // move u by 741440. The product is taken in 64 bits.
                              u += i * static_cast<int64_t>(du);
                              v += i * static_cast<int64_t>(dv);
                              for (; i < span.count; ++i, u += du, v += dv)
                                  d[i] = kernel(sample(u, v), d[i]);
                          });
}

// A RotatedSource matches both rotate templates and this more specialised one wins; the calls
// below pass a view type and so reach the pixel loop.
template <class Kernel>
void rotate(uint8_t* first, intptr_t pitch, const RotatedSource& src, const RotatedGeometry& g,
            const Kernel& kernel)
{
    const auto stride = static_cast<size_t>(src.width);
    // Row 2, column 5 of an image 100 wide starts at 205. The stride stays the image's width, not
    // the rectangle's.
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
        // The masks go in as red, green, blue here, the reverse of RotatedChannels.
        const AdditiveRotatedKernel<Pixel> k{
            display,
            {dest.red_mask, dest.green_mask, dest.blue_mask},
            TintFactors::of(static_cast<int>(tint.red), static_cast<int>(tint.green),
                            static_cast<int>(tint.blue), static_cast<int>(tint.alpha))};
        rotate(dest.first, dest.pitch, src, g, k);
        return;
    }
    const RotatedChannels channels = RotatedChannels::of(dest, display);
    // Has to come before the faster kernels below, which take no tint. An alpha under 255 also
    // counts as not white, so plain white at alpha 128 is drawn here.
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
            // Leaves the switch for the generic kernel at the end, which works from the surface's
            // masks.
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
    // The colour's alpha is folded into its channels once per draw: red 200 at alpha 128 gives
    // 25600 / 255 = 100.
    rotate(first, bytes, src, g,
           ArgbAdditiveRotatedKernel{saturate, tint.white(), tint.red * tint.alpha / 255,
                                     tint.green * tint.alpha / 255, tint.blue * tint.alpha / 255,
                                     clamps(saturate)});
}

} // namespace Zest::blit
