/*
 * Draws an unscaled, clipped rectangle by turning the run-time choices (destination format, source
 * kind, tint) into template arguments once per call, so that the pixel loops need not repeat them.
 * normal goes through walk_alpha, additive and multiply through walk_additive; both pick the
 * source table, let for_each_row find the start of each row and hand that row with an op to a run
 * walker. The op carries masks, layout or tint and holds the pixel arithmetic. copy_opaque and
 * blend_argb use no runs and visit the rows from left to right. Nothing is kept between calls.
 */
#include "zest/blit/BlitFamily.h"

#include "zest/blit/BlitDispatch.h"
#include "zest/blit/PixelKernels.h"
#include "zest/blit/PixelOps.h"
#include "zest/blit/RunWalk.h"
#include "zest/blit/Sse2Spans.h"

#include <cstring>
#include <type_traits>

namespace Zest::blit
{
namespace
{
// The source is read forwards in both placements; only the direction of the destination changes.
template <Placement P> constexpr int step = P == Placement::Straight ? 1 : -1;

// Calls fn(p, d) for each row: p the source index of the row's first pixel, d the
// destination pixel it lands on.
template <int Step, class Pixel, class Fn>
void for_each_row(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, Fn&& fn)
{
    // A mirrored row starts at its last column: x = 10 and w = 4 give 13, so four source pixels
    // land on 13, 12, 11 and 10.
    const int x = Step > 0 ? r.x : r.x + r.w - 1;
    // The operands are widened before the multiplication, so the index of a large image does not
    // overflow int. With width 100, sy = 2, sx = 5 and j = 1 the row starts at index 305.
    for (int j = 0; j < r.h; ++j)
        fn(static_cast<size_t>(r.sy + j) * static_cast<size_t>(src.width) + static_cast<size_t>(r.sx),
           dest.at<Pixel>(x, r.y + j));
}

// False sends a grey tint on FormatMasked16 down the per-channel road, and keeps GreyTintOp from
// being instantiated for that format.
template <class F> constexpr bool has_grey = !std::is_same_v<F, FormatMasked16>;

// The C library's copy beats a loop of our own at every length.
inline void copy_span(uint32_t* d, const uint32_t* n, int count)
{
    // The two ranges must not overlap, and count must not be negative: the cast would turn it into
    // a huge size.
    std::memcpy(d, n, static_cast<size_t>(count) * sizeof(uint32_t));
}

// The untinted op. opaque needs only the source value, while partial also reads the destination
// pixel and the surface masks.
template <class F> struct PlainOp
{
    using Pixel = typename F::Pixel;
    Masks masks;
    // Callers initialise only masks, so this default has to stay true for untinted opaque runs to
    // count as copyable.
    bool copy_ok = true;
    Pixel opaque(uint32_t n) const { return F::copy(n); }
    Pixel partial(Pixel d, uint32_t n) const { return F::over(d, n, masks); }
};

// On 32 bits the runs go four pixels at a time.
template <> struct PlainOp<Format32>
{
    using Pixel = uint32_t;
    Masks masks;
    bool copy_ok = true;
    Pixel opaque(uint32_t n) const { return n; }
    Pixel partial(Pixel d, uint32_t n) const { return Format32::over(d, n, masks); }
    // A native value already is the finished 32-bit pixel, so an opaque run needs no arithmetic.
    void opaque_span(Pixel* d, const uint32_t* n, int count) const { copy_span(d, n, count); }
    void partial_span(Pixel* d, const uint32_t* n, int count) const
    {
        // The lambda hands the vector routine the same per-pixel blend that the plain loop uses,
        // so partial stays the one scalar definition.
        if constexpr (sse2::available)
            sse2::over(d, n, count, [this](Pixel dp, uint32_t np) { return partial(dp, np); });
        else
            for (int i = 0; i < count; ++i)
                d[i] = partial(d[i], n[i]);
    }
};

// Tinted 32-bit runs, grey or per channel (on 8-8-8 both are (d · ia + n · t) >> 8 per lane).
template <class Op> struct Tinted32Spans : Op
{
    // Both spans share one body; the flag decides whether the destination takes part in the
    // result.
    void opaque_span(uint32_t* d, const uint32_t* n, int count) const { span(d, n, count, true); }
    void partial_span(uint32_t* d, const uint32_t* n, int count) const { span(d, n, count, false); }

private:
    void span(uint32_t* d, const uint32_t* n, int count, bool opaque) const
    {
        // The parameter opaque hides the member function of that name, so the Op:: qualifier is
        // needed to reach it.
        auto scalar = [this, opaque](uint32_t dp, uint32_t np)
        { return opaque ? Op::opaque(np) : Op::partial(dp, np); };
        if constexpr (sse2::available)
            sse2::tinted(d, n, count, Op::t, opaque, scalar);
        else
            for (int i = 0; i < count; ++i)
                d[i] = scalar(d[i], n[i]);
    }
};

// Serves tints whose three channels are equal, so cr alone stands for all of them. The source
// alpha is read from the top byte of n.
template <class F> struct GreyTintOp
{
    using Pixel = typename F::Pixel;
    TintFactors t;
    // Has no default: whoever builds the op must set it from the tint's alpha.
    bool copy_ok;
    Pixel opaque(uint32_t n) const { return F::grey_opaque(n, t.cr); }
    Pixel partial(Pixel d, uint32_t n) const { return F::grey_partial(d, n, t.alpha(n >> 24), t.cr); }
};

template <class Pixel, class K> struct ChannelTintOp
{
    K masks;
    TintFactors t;
    bool copy_ok;
    Pixel opaque(uint32_t n) const { return tinted_opaque<Pixel>(n, masks, t); }
    Pixel partial(Pixel d, uint32_t n) const
    {
        // An explicit <Pixel> restricts the call to templates taking that argument; leaving it out
        // for 8-8-8 opens overload resolution to other forms.
        if constexpr (std::is_same_v<K, Channels888>)
            return tinted_partial(d, n, t.alpha(n >> 24), masks, t);
        else
            return tinted_partial<Pixel>(d, n, t.alpha(n >> 24), masks, t);
    }
};

// The source kind is settled outside the row loop, so the walker is compiled for one table type
// and no row tests for a palette.
template <int Step, class Pixel, class Op>
void walk_alpha(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, const Op& op)
{
    with_source(src,
                [&](const auto& source)
                {
                    for_each_row<Step, Pixel>(dest, src, r,
                                              [&](size_t p, Pixel* d)
                                              { alpha_run_walk<Step>(source, p, src.rl_alpha, d, r.w, op); });
                });
}

// The same frame as walk_alpha over the black and non-black runs; multiply uses it as well as
// additive.
template <int Step, class Pixel, class Op>
void walk_additive(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, const Op& op)
{
    with_source(src,
                [&](const auto& source)
                {
                    for_each_row<Step, Pixel>(
                        dest, src, r,
                        [&](size_t p, Pixel* d)
                        { additive_run_walk<Step>(source, p, src.rl_additive, d, r.w, op); });
                });
}

template <class Pixel, bool Tinted, class Ch> struct AddOp
{
    // A reference to the layout that with_channels passes in, valid only while that call runs, so
    // an op must not be stored beyond it.
    const Ch& ch;
    TintFactors t;
    Pixel operator()(Pixel d, uint32_t n) const { return add_native<Pixel, Tinted>(d, n, ch, t); }
};

template <bool Tinted> struct AddOp<uint32_t, Tinted, Channels888>
{
    const Channels888& ch;
    TintFactors t;
    uint32_t operator()(uint32_t d, uint32_t n) const { return add_native<uint32_t, Tinted>(d, n, ch, t); }
    void span(uint32_t* d, const uint32_t* n, int count) const
    {
        // The untinted op holds an empty t, so a null pointer is passed in place of factors that
        // mean nothing.
        if constexpr (sse2::available)
            sse2::add(d, n, count, Tinted ? &t : nullptr, *this);
        else
            for (int i = 0; i < count; ++i)
                d[i] = (*this)(d[i], n[i]);
    }
};

template <class Pixel, class Ch> struct MultiplyOp
{
    const Ch& ch;
    Pixel operator()(Pixel d, uint32_t n) const { return multiply_native<Pixel>(d, n, ch); }
};

template <> struct MultiplyOp<uint32_t, Channels888>
{
    const Channels888& ch;
    uint32_t operator()(uint32_t d, uint32_t n) const { return multiply_native<uint32_t>(d, n, ch); }
    // The vector routine is given no channel masks, so the span belongs to the 8-8-8 layout alone;
    // other layouts use the generic op above.
    void span(uint32_t* d, const uint32_t* n, int count) const
    {
        if constexpr (sse2::available)
            sse2::multiply(d, n, count, *this);
        else
            for (int i = 0; i < count; ++i)
                d[i] = (*this)(d[i], n[i]);
    }
};

} // namespace

template <Placement P>
void BlitFamily<P>::normal(const SurfaceView& dest, const BlitSource& src, const BlitRect& r,
                           const TintFactors* tint)
{
    const Masks masks = Masks::of(dest);
    with_format(
        dest,
        [&]<class F>(F)
        {
            using Pixel = typename F::Pixel;
            if (tint == nullptr)
            {
                // The return below leaves only the lambda, which ends the work because with_format
                // calls it at most once.
                walk_alpha<step<P>, Pixel>(dest, src, r, PlainOp<F>{masks});
                return;
            }
            // With a tint alpha of 128, say, even an opaque source pixel must let the destination
            // show through, so its run cannot simply be stored.
            const bool copy_ok = tint->ca == 255;
            if constexpr (has_grey<F>)
            {
                if (tint->grey())
                {
                    // The inner braces initialise the base op, which aggregate initialisation
                    // takes first; the outer ones belong to Tinted32Spans.
                    if constexpr (std::is_same_v<F, Format32>)
                        walk_alpha<step<P>, Pixel>(dest, src, r,
                                                   Tinted32Spans<GreyTintOp<F>>{{*tint, copy_ok}});
                    else
                        walk_alpha<step<P>, Pixel>(dest, src, r, GreyTintOp<F>{*tint, copy_ok});
                    // Without this return the rectangle would be drawn a second time by the
                    // per-channel road.
                    return;
                }
            }
            // Reached by coloured tints, and by every tint on FormatMasked16, grey ones included.
            with_tint_masks(
                dest,
                [&]<class K>(K k)
                {
                    using Op = ChannelTintOp<Pixel, K>;
                    if constexpr (std::is_same_v<K, Channels888>)
                        walk_alpha<step<P>, Pixel>(dest, src, r, Tinted32Spans<Op>{{k, *tint, copy_ok}});
                    else
                        walk_alpha<step<P>, Pixel>(dest, src, r, Op{k, *tint, copy_ok});
                });
        });
}

template <Placement P>
void BlitFamily<P>::additive(const SurfaceView& dest, const DisplayChannels& display, const BlitSource& src,
                             const BlitRect& r, const TintFactors* tint)
{
    // pixel is passed only for its type; its value is not used.
    with_channels(dest, display,
                  [&](auto pixel, const auto& ch)
                  {
                      using Pixel = decltype(pixel);
                      using Ch = std::decay_t<decltype(ch)>;
                      // The null test happens once here and becomes the Tinted argument, so tint
                      // is dereferenced only when present.
                      if (tint == nullptr)
                          walk_additive<step<P>, Pixel>(dest, src, r, AddOp<Pixel, false, Ch>{ch, {}});
                      else
                          walk_additive<step<P>, Pixel>(dest, src, r, AddOp<Pixel, true, Ch>{ch, *tint});
                  });
}

template <Placement P>
void BlitFamily<P>::multiply(const SurfaceView& dest, const DisplayChannels& display, const BlitSource& src,
                             const BlitRect& r)
{
    with_channels(dest, display,
                  [&](auto pixel, const auto& ch)
                  {
                      using Pixel = decltype(pixel);
                      // Walks the additive runs, so black source pixels leave the destination as
                      // it is instead of turning it black.
                      walk_additive<step<P>, Pixel>(dest, src, r,
                                                    MultiplyOp<Pixel, std::decay_t<decltype(ch)>>{ch});
                  });
}

// The member definitions live in this source file, so other files can link only to the placements
// instantiated here. A new Placement needs a line here and its own case in step, which gives -1 to
// everything but Straight.
template class BlitFamily<Placement::Straight>;
template class BlitFamily<Placement::Mirrored>;

void copy_opaque(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, bool keyed)
{
    auto copy = [&](auto pixel)
    {
        using Pixel = decltype(pixel);
        with_source(src,
                    [&](const auto& source)
                    {
                        for_each_row<1, Pixel>(
                            dest, src, r,
                            [&](size_t p, Pixel* __restrict d)
                            {
                                // A whole row can be copied only if source and destination both
                                // hold consecutive 32-bit pixels; palette indices need a lookup
                                // and 16-bit pixels a narrowing.
                                if constexpr (std::is_same_v<Pixel, uint32_t> &&
                                              std::is_same_v<std::decay_t<decltype(source)>, PixelTable>)
                                {
                                    if (!keyed)
                                    {
                                        copy_span(d, source.values + p, r.w);
                                        // Leaves the row's lambda only; the next row follows.
                                        return;
                                    }
                                }
                                for (int i = 0; i < r.w; ++i)
                                {
                                    const uint32_t n = source.at(p + i);
                                    // The key is the top byte, tested before the cast drops it: on
                                    // 16 bits 0x8000F800 stores 0xF800, while 0x0000F800 is
                                    // skipped when keyed. An alpha of 1 already copies the pixel
                                    // whole.
                                    if (!keyed || (n >> 24) != 0)
                                        d[i] = static_cast<Pixel>(n);
                                }
                            });
                    });
    };
    if (dest.bit_count == 16)
        copy(uint16_t{});
    else if (dest.bit_count == 32)
        copy(uint32_t{});
}

namespace
{
// Chooses its own table because with_source would supply native values, whereas these blends
// expect straight ARGB from argb or color_table.
template <class Pixel, class Blend>
void blend_rows(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, Blend&& blend)
{
    auto rows = [&](const auto& source)
    {
        for_each_row<1, Pixel>(dest, src, r,
                               [&](size_t p, Pixel* d)
                               {
                                   for (int i = 0; i < r.w; ++i)
                                       d[i] = blend(d[i], source.at(p + i));
                               });
    };
    if (src.palettised())
        rows(PaletteTable{src.indices, src.color_table});
    else
        rows(PixelTable{src.argb});
}
} // namespace

void blend_argb(const SurfaceView& dest, const BlitSource& src, const BlitRect& r, bool rgb_order)
{
    const Masks masks = Masks::of(dest);
    if (dest.bit_count == 16)
    {
        // Given the channel order, the green mask is enough to tell the layouts apart: 0x07E0 has
        // six bits, 0x03E0 five. Any other 16-bit surface goes through its masks.
        if (rgb_order && dest.green_mask == 0x07E0)
            blend_rows<uint16_t>(dest, src, r, [](uint16_t d, uint32_t s) { return blend_argb_565(d, s); });
        else if (rgb_order && dest.green_mask == 0x03E0)
            blend_rows<uint16_t>(dest, src, r, [](uint16_t d, uint32_t s) { return blend_argb_555(d, s); });
        else
            blend_rows<uint16_t>(
                dest, src, r, [&masks](uint16_t d, uint32_t s) { return blend_argb_masked16(d, s, masks); });
    }
    else if (dest.bit_count == 32)
    {
        if (rgb_order)
        {
            if constexpr (sse2::available)
            {
                // The vector loops read consecutive ARGB values, which a palettised source does
                // not have.
                if (!src.palettised())
                {
                    const PixelKernels& k = pixel_kernels();
                    for_each_row<1, uint32_t>(dest, src, r,
                                              [&](size_t p, uint32_t* d)
                                              {
                                                  const uint32_t* s = src.argb + p;
                                                  // done is the number of pixels finished from the
                                                  // left. If the kernel does blocks of eight, a width
                                                  // of 21 gives 16 and the next call does the last 5;
                                                  // if it returns 0, that call does the whole row.
                                                  const int done = k.blend_paired(d, s, r.w);
                                                  sse2::blend_paired(d + done, s + done, r.w - done,
                                                                     blend_argb_paired);
                                              });
                    // Falling through would blend the rows a second time over their own result.
                    return;
                }
            }
            // Palettised sources, and builds without SSE2, blend pixel by pixel with the same
            // function that the vector road receives.
            blend_rows<uint32_t>(dest, src, r,
                                 [](uint32_t d, uint32_t s) { return blend_argb_paired(d, s); });
        }
        else
            blend_rows<uint32_t>(
                dest, src, r, [&masks](uint32_t d, uint32_t s) { return blend_argb_masked32(d, s, masks); });
    }
}

} // namespace Zest::blit
