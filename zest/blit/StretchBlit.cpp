/*
 * Scales a rectangle of source pixels onto a locked surface by nearest neighbour, blended over
 * what is there or added to it. The rectangle becomes 16.16 start positions and steps, from which
 * the source columns are listed once and the source rows are stepped line by line. The public
 * methods settle format, source type and tint outside the loops and pass the pixel work down as a
 * lambda; untinted 8-8-8 blending feeds whole rows to a kernel instead. Nothing here clips, so the
 * rectangle must already fit both images.
 */
#include "zest/blit/StretchBlit.h"

#include "zest/blit/BlitDispatch.h"
#include "zest/blit/PixelKernels.h"
#include "zest/blit/PixelOps.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Zest::blit
{

// The steps divide by dw and dh, so neither may be zero. With sx = 0, sw = 3 and dw = 2, x_step is
// 196608 / 2 = 98304, that is 1.5, and the columns read are 0 and 1. For a positive sw, truncation
// can only make the step a fraction too small, not too large.
StretchSteps StretchSteps::of(const StretchRect& r)
{
    constexpr double one = 65536.0;
    return {static_cast<int64_t>(r.sx * one), static_cast<int64_t>(r.sy * one),
            static_cast<int64_t>(r.sw * one / r.dw), static_cast<int64_t>(r.sh * one / r.dh)};
}

namespace
{
// The source column of every destination column, worked out once per call so that the
// pixel loop only reads and blends.
std::vector<int> source_columns(const StretchSteps& s, int count)
{
    std::vector<int> columns(static_cast<size_t>(count));
    int64_t position = s.x0;
    for (int& c : columns)
    {
        // The shift drops the 16 fraction bits: from x0 = 0 with a step of 32768, four positions
        // give the columns 0, 0, 1 and 1.
        c = static_cast<int>(position >> 16);
        position += s.x_step;
    }
    return columns;
}

// Calls op(d, n) for every destination pixel with the native value of its source pixel.
template <Placement P, class Pixel, class Source, class Op>
void stretch_rows(const SurfaceView& dest, const BlitSource& src, const Source& source, const StretchRect& r,
                  const Op& op)
{
    const StretchSteps steps = StretchSteps::of(r);
    const std::vector<int> columns = source_columns(steps, r.dw);
    const int* column = columns.data();
    // Mirroring changes the side written first, not the order of reading: with dx = 10 and dw = 4
    // the pixels land at x = 13, 12, 11, 10.
    constexpr int step = P == Placement::Straight ? 1 : -1;
    const int first_x = P == Placement::Straight ? r.dx : r.dx + r.dw - 1;
    int64_t row_position = steps.y0;
    for (int j = 0; j < r.dh; ++j, row_position += steps.y_step)
    {
        // The source is indexed as one run of rows src.width long, without padding; widening first
        // forms the product in size_t.
        const size_t row = static_cast<size_t>(row_position >> 16) * static_cast<size_t>(src.width);
        Pixel* d = dest.at<Pixel>(first_x, r.dy + j);
        for (int i = 0; i < r.dw; ++i, d += step)
            *d = op(*d, source.at(row + static_cast<size_t>(column[i])));
    }
}

// OverNative in its masked form, formed in 64 bits so that no layout can make it wrap.
template <class Pixel> Pixel masked_over(Pixel d, uint32_t n, const Masks& k)
{
    // The colour in n is added unscaled, so it must already be multiplied by its alpha, the top
    // byte. Alpha 128 gives ia = 128, and a field of 255 under the mask 0xFF keeps 255 * 128 >> 8
    // = 127.
    const uint64_t ia = 256 - (n >> 24);
    uint64_t sum = 0;
    for (uint32_t m : k.m)
        sum += ((static_cast<uint64_t>(d & m) * ia) >> 8) & m;
    return static_cast<Pixel>(sum + n);
}

// The plain 8-8-8 stretch, blended by the processor's widest kernel. Source rows that repeat (an
// enlargement) are gathered once into the order they land in and kept; others are picked as
// they are blended.
template <Placement P, class Source>
void stretch_over_888(const SurfaceView& dest, const BlitSource& src, const Source& source,
                      const StretchRect& r)
{
    const StretchSteps steps = StretchSteps::of(r);
    std::vector<int> columns = source_columns(steps, r.dw);
    // The kernels get the leftmost pixel of the row, so here the column list is turned round
    // instead of the destination step.
    if constexpr (P == Placement::Mirrored)
        std::reverse(columns.begin(), columns.end());
    const PixelKernels& kernels = pixel_kernels();
    int64_t row_position = steps.y0;
    // PixelTable exposes its values as an array the picking kernel can index. A step of a whole
    // row or more repeats no source row, so keeping a gathered one would gain nothing.
    if constexpr (std::is_same_v<Source, PixelTable>)
        if (steps.y_step >= 0x10000)
        {
            for (int j = 0; j < r.dh; ++j, row_position += steps.y_step)
                kernels.over_native_keyed_picked(dest.at<uint32_t>(r.dx, r.dy + j),
                                                 source.values + static_cast<size_t>(row_position >> 16) *
                                                                     static_cast<size_t>(src.width),
                                                 columns.data(), r.dw);
            return;
        }
    std::vector<uint32_t> gathered(static_cast<size_t>(r.dw));
    // No source row is numbered -1, so the first pass gathers. With y0 = 0 and a step of 32768 the
    // rows are 0, 0, 1, 1, gathered at j = 0 and 2.
    int64_t gathered_row = -1;
    for (int j = 0; j < r.dh; ++j, row_position += steps.y_step)
    {
        if ((row_position >> 16) != gathered_row)
        {
            gathered_row = row_position >> 16;
            const size_t row = static_cast<size_t>(gathered_row) * static_cast<size_t>(src.width);
            for (int i = 0; i < r.dw; ++i)
                gathered[i] = source.at(row + static_cast<size_t>(columns[i]));
        }
        kernels.over_native_keyed(dest.at<uint32_t>(r.dx, r.dy + j), gathered.data(), r.dw);
    }
}

template <Placement P, class Pixel, class Op>
void stretch(const SurfaceView& dest, const BlitSource& src, const StretchRect& r, const Op& op)
{
    with_source(src, [&](const auto& source) { stretch_rows<P, Pixel>(dest, src, source, r, op); });
}
} // namespace

template <Placement P>
void StretchFamily<P>::normal(const SurfaceView& dest, const BlitSource& src, const StretchRect& r,
                              const TintFactors* tint)
{
    const Masks masks = Masks::of(dest);
    with_format(dest,
                [&]<class F>(F)
                {
                    using Pixel = typename F::Pixel;
                    if (tint != nullptr)
                    {
                        with_tint_masks(dest,
                                        [&](const auto& k)
                                        {
                                            const TintFactors t = *tint;
                                            stretch<P, Pixel>(dest, src, r,
                                                              [&k, t](Pixel d, uint32_t n) -> Pixel
                                                              {
                                                                  const uint32_t a = t.alpha(n >> 24);
                                                                  // The tinted alpha decides: a source alpha of 1
                                                                  // under ca = 128 gives (128 + 1 + 0) >> 8 = 0, and
                                                                  // the pixel stays as it was.
                                                                  if (a == 0)
                                                                      return d;
                                                                  return tinted_partial(d, n, a, k, t);
                                                              });
                                        });
                        return;
                    }
                    // The masked over blend on every format (the packed 16-bit forms round
                    // otherwise); on 8-8-8 the paired form gives the same bits.
                    if constexpr (std::is_same_v<F, Format32>)
                    {
                        if (Channels888::matches(dest.red_mask, dest.green_mask, dest.blue_mask))
                        {
                            with_source(src, [&](const auto& source)
                                        { stretch_over_888<P>(dest, src, source, r); });
                            return;
                        }
                    }
                    // Returning d at zero alpha also keeps its bits outside the three masks, which
                    // masked_over would drop since it sums masked fields.
                    stretch<P, Pixel>(dest, src, r,
                                      [&masks](Pixel d, uint32_t n) -> Pixel
                                      { return (n >> 24) == 0 ? d : masked_over<Pixel>(d, n, masks); });
                });
}

template <Placement P>
void StretchFamily<P>::additive(const SurfaceView& dest, const DisplayChannels& display,
                                const BlitSource& src, const StretchRect& r, const TintFactors* tint)
{
    const TintFactors t = tint ? *tint : TintFactors{};
    with_channels(dest, display,
                  [&](auto pixel, const auto& ch)
                  {
                      using Pixel = decltype(pixel);
                      // As a template argument, Tinted is settled once per call and not per pixel.
                      // The test is on the whole of n, so a value with zero alpha but some colour
                      // is still added, unlike in normal.
                      auto draw = [&]<bool Tinted>()
                      {
                          stretch<P, Pixel>(dest, src, r,
                                            [&ch, t](Pixel d, uint32_t n) -> Pixel
                                            { return n == 0 ? d : add_native<Pixel, Tinted>(d, n, ch, t); });
                      };
                      if (tint)
                          draw.template operator()<true>();
                      else
                          draw.template operator()<false>();
                  });
}

// The member bodies are in this source file, so a further Placement would need its own
// instantiation here to link elsewhere.
template class StretchFamily<Placement::Straight>;
template class StretchFamily<Placement::Mirrored>;

} // namespace Zest::blit
