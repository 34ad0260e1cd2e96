#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The geometry and sampling that every rotated blit shares: the rows of the destination
// bounds, each cut analytically to the span whose 2 x 2 samples lie inside the source
// rectangle, and the alpha-weighted bilinear sample of one position.
namespace Zest::blit
{

// One rotated draw: the destination bounds (already cut by the clip), the placement of the
// source rectangle's top-left at (x, y), the centre relative to it, the angle's cosine and
// sine, and the source rectangle's size.
struct RotatedGeometry
{
    double bx = 0;
    double by = 0;
    double bw = 0;
    double bh = 0;
    float x = 0;
    float y = 0;
    float cx = 0;
    float cy = 0;
    double cos = 1;
    double sin = 0;
    int w = 0;
    int h = 0;
};

// The drawable columns of one row: destination (x, y) for the first, count of them, and the
// first sample (u, v) in 16.16, relative to the source rectangle's top-left, stepping by
// (du, dv). Positions are 64-bit: far placements shift coordinates past 32 bits.
struct RotatedSpan
{
    int x;
    int y;
    int count;
    int64_t u;
    int64_t v;
};

namespace rotated_detail
{
// Narrows first..last on one axis (start p, step d, size s) so that every sample k has
// 0 <= (p + k·d) >> 16 <= s − 2; false when the row has none. Divisions truncate toward zero.
inline bool clip_axis(int64_t p, int64_t d, int64_t s, bool u_axis, int64_t& first, int64_t& last)
{
    const int64_t size = s << 16;
    if (d < 0)
    {
        if (p < 0)
            return false;
        first = std::max(first, (size - 0x27fff - p) / d);
        last = std::min(last, ((u_axis ? 0x7fff : 0) - p) / d);
    }
    else if (d > 0)
    {
        if ((p >> 16) >= s - 1)
            return false;
        first = std::max(first, (0x10000 - p) / d);
        last = std::min(last, (size - 0x17fff - p) / d);
    }
    else if (p < 0 || p >= ((s - 1) << 16))
        return false;
    return true;
}

// A double in 16.16, truncated; false when it is not a finite value 32-bit positions could hold.
inline bool to_fixed(double v, int64_t& out)
{
    const double f = v * 65536.0;
    if (!(std::fabs(f) < 0x1p46))
        return false;
    out = static_cast<int64_t>(f);
    return true;
}
} // namespace rotated_detail

// Calls fn(span) for every destination row of the bounds that has drawable columns; du and
// dv are the truncated 16.16 steps of the cosine and sine.
template <class Fn> void for_each_rotated_span(const RotatedGeometry& g, int32_t du, int32_t dv, Fn&& fn)
{
    using std::max;
    using std::min;
    const int x0 = static_cast<int>(g.bx);
    // Pixels are sampled at their centres, texel centres lying half a pixel in, as on the 3D road:
    // the rotated half-pixel offset less the unrotated one, exactly 0 at angle 0.
    const double half_u = (g.cos - g.sin - 1.0) * 0.5;
    const double half_v = (g.cos + g.sin - 1.0) * 0.5;
    // Rows are set up a batch at a time before any is drawn: each row's setup is a long chain of
    // dependent steps, and with no drawing between them the processor overlaps the rows' chains.
    constexpr int kBatch = 16;
    RotatedSpan batch[kBatch];
    int n = 0;
    auto flush = [&]
    {
        for (int i = 0; i < n; ++i)
            fn(batch[i]);
        n = 0;
    };
    for (int row = 0; row < g.bh; ++row)
    {
        const int y = static_cast<int>(g.by) + row;
        const float ox = static_cast<float>(x0) - g.cx - g.x;
        const float oy = static_cast<float>(y) - g.cy - g.y;
        int64_t u = 0;
        int64_t v = 0;
        if (!rotated_detail::to_fixed(ox * g.cos - oy * g.sin + g.cx + half_u, u) ||
            !rotated_detail::to_fixed(oy * g.cos + ox * g.sin + g.cy + half_v, v))
            continue;
        int64_t first = 0;
        int64_t last = static_cast<int64_t>(g.bw - 1.0);
        if (!rotated_detail::clip_axis(u, du, g.w, true, first, last) ||
            !rotated_detail::clip_axis(v, dv, g.h, false, first, last) || first > last)
            continue;
        batch[n++] = RotatedSpan{x0 + static_cast<int>(first), y, static_cast<int>(last - first + 1),
                                 u + first * du, v + first * dv};
        if (n == kBatch)
            flush();
    }
    flush();
}

// The four source pixels around a sample and their alpha-weighted bilinear weights, each
// 0 .. 254: c00 at the sample's pixel, c10 right of it, c01 below, c11 below-right.
struct BilinearSample
{
    uint32_t c00, c10, c01, c11;
    uint32_t w00, w10, w01, w11;

    // Source reads pixel (x, y) of the source rectangle.
    template <class Source> static BilinearSample at(const Source& src, int64_t u, int64_t v)
    {
        const int ui = static_cast<int>(u >> 16);
        const int vi = static_cast<int>(v >> 16);
        BilinearSample s;
        src.quad(ui, vi, s.c00, s.c10, s.c01, s.c11);
        const uint32_t fu = (static_cast<uint32_t>(u) & 0xfffe) + 1;
        const uint32_t fv = (static_cast<uint32_t>(v) & 0xfffe) + 1;
        s.w00 = ((s.c00 >> 24) * (((0x10000 - fu) * (0x10000 - fv)) >> 16)) >> 16;
        s.w10 = ((s.c10 >> 24) * ((fu * (0x10000 - fv)) >> 16)) >> 16;
        s.w01 = ((s.c01 >> 24) * (((0x10000 - fu) * fv) >> 16)) >> 16;
        s.w11 = ((s.c11 >> 24) * ((fu * fv) >> 16)) >> 16;
        return s;
    }

    uint32_t total() const { return w00 + w10 + w01 + w11; }
    // Sum over the four pixels of (pixel & mask) × weight.
    uint32_t sum(uint32_t mask) const
    {
        return (c00 & mask) * w00 + (c10 & mask) * w10 + (c01 & mask) * w01 + (c11 & mask) * w11;
    }
    // Each weight scaled by a colour's alpha: w · ca >> 8.
    void scale(uint32_t ca)
    {
        w00 = (w00 * ca) >> 8;
        w10 = (w10 * ca) >> 8;
        w01 = (w01 * ca) >> 8;
        w11 = (w11 * ca) >> 8;
    }
};

// Source pixels of the rectangle as ARGB bits; stride is the image's width.
struct RotatedBits
{
    const uint32_t* first; // the rectangle's top-left pixel
    size_t stride;

    void quad(int x, int y, uint32_t& c00, uint32_t& c10, uint32_t& c01, uint32_t& c11) const
    {
        const uint32_t* p = first + static_cast<size_t>(y) * stride + static_cast<size_t>(x);
        c00 = p[0];
        c10 = p[1];
        c01 = p[stride];
        c11 = p[stride + 1];
    }
};

// The same through index bytes and a 256-entry colour table.
struct RotatedPalette
{
    const uint8_t* first;
    size_t stride;
    const uint32_t* table;

    void quad(int x, int y, uint32_t& c00, uint32_t& c10, uint32_t& c01, uint32_t& c11) const
    {
        const uint8_t* p = first + static_cast<size_t>(y) * stride + static_cast<size_t>(x);
        c00 = table[p[0]];
        c10 = table[p[1]];
        c01 = table[p[stride]];
        c11 = table[p[stride + 1]];
    }
};

// What the memory-image kernels read of a sample: sum(0xff0000), sum(0xff00), sum(0xff) and
// total(), after the weights are scaled by a colour's alpha (256: not scaled).
struct SampleSums
{
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t total;

    static SampleSums of(BilinearSample s, uint32_t scale)
    {
        if (scale != 256)
            s.scale(scale);
        return {s.sum(0xff0000), s.sum(0xff00), s.sum(0xff), s.total()};
    }

    template <class Source> static SampleSums at(const Source& src, int64_t u, int64_t v, uint32_t scale)
    {
        return of(BilinearSample::at(src, u, v), scale);
    }

#if defined(__SSE2__)
    // The same from ARGB bits, the four pixels at once in 16-bit lanes. Every lane stays below
    // 2^16: the fractions and weights are multiply-high halves, a weight times a channel is at
    // most 254 · 255, and the weights of a sample total at most 255, so no channel sum passes
    // 255 · 255. The alpha bytes are replaced by 1 so that their sum is the total weight.
    static SampleSums at(const RotatedBits& src, int64_t u, int64_t v, uint32_t scale)
    {
        const uint32_t* p =
            src.first + static_cast<size_t>(v >> 16) * src.stride + static_cast<size_t>(u >> 16);
        const __m128i quad =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + src.stride)));
        const uint32_t fu = (static_cast<uint32_t>(u) & 0xfffe) + 1;
        const uint32_t fv = (static_cast<uint32_t>(v) & 0xfffe) + 1;
        const uint32_t gu = 0x10000 - fu;
        const uint32_t gv = 0x10000 - fv;
        auto word = [](uint32_t low, uint32_t high)
        { return _mm_cvtsi32_si128(static_cast<int>(low | high << 16)); };
        const __m128i x = _mm_shuffle_epi32(word(gu, fu), 0);             // gu fu gu fu
        const __m128i y = _mm_unpacklo_epi32(word(gv, gv), word(fv, fv)); // gv gv fv fv
        const __m128i zero = _mm_setzero_si128();
        const __m128i alpha = _mm_packs_epi32(_mm_srli_epi32(quad, 24), zero); // a00 a10 a01 a11
        __m128i w = _mm_mulhi_epu16(alpha, _mm_mulhi_epu16(x, y));
        if (scale != 256)
            w = _mm_srli_epi16(_mm_mullo_epi16(w, _mm_set1_epi16(static_cast<short>(scale))), 8);
        const __m128i pairs = _mm_unpacklo_epi16(w, w);
        const __m128i ones =
            _mm_or_si128(_mm_and_si128(quad, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(0x01000000));
        const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(ones, zero), _mm_unpacklo_epi32(pairs, pairs));
        const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(ones, zero), _mm_unpackhi_epi32(pairs, pairs));
        const __m128i sum = _mm_add_epi16(lo, hi);
        const auto packed =
            static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_add_epi16(sum, _mm_unpackhi_epi64(sum, sum))));
        return {static_cast<uint32_t>((packed >> 32) & 0xffff) << 16,
                static_cast<uint32_t>((packed >> 16) & 0xffff) << 8, static_cast<uint32_t>(packed & 0xffff),
                static_cast<uint32_t>(packed >> 48)};
    }
#endif
};

} // namespace Zest::blit
