#pragma once

#include "zest/blit/SurfaceFormat.h"

#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Four-pixel forms of the 8-8-8 pixel operations over contiguous spans, exact to the
// scalar ones: every channel product stays below 2^16 because a native channel never
// exceeds its alpha, so 16-bit lanes hold them. The last pixels of a span, and machines
// without SSE2, take the scalar operation passed in.
namespace Zest::blit::sse2
{

#ifdef __SSE2__
namespace detail
{
inline __m128i load(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store(uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Spreads each pixel's alpha lane (3 of 4) over its four 16-bit lanes.
inline __m128i broadcast_alpha(__m128i v)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
}

const __m128i kColour = _mm_set1_epi32(0x00FFFFFF);

// The low 32 bits of x · a for four 32-bit x, as the scalar code wraps them, where a
// (below 2^16) fills both 16-bit halves of each lane: x · a = xh · a · 2^16 + xl · a.
inline __m128i mul_wrapped(__m128i x, __m128i a)
{
    return _mm_add_epi32(_mm_mullo_epi16(x, a), _mm_slli_epi32(_mm_mulhi_epu16(x, a), 16));
}
const __m128i k256 = _mm_set1_epi16(256);

// Calls f(lo, hi) on the two 16-bit halves of four pixels and packs the result.
template <class F> inline __m128i per_half(__m128i a, __m128i b, F f)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(f(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                            f(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
}

template <class Vector, class Scalar>
inline void span(uint32_t* d, const uint32_t* n, int count, Vector vector, Scalar scalar)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        store(d + i, vector(load(d + i), load(n + i)));
    for (; i < count; ++i)
        d[i] = scalar(d[i], n[i]);
}
} // namespace detail

// BlendArgb paired (red and blue as one pair, green alone) on straight ARGB sources,
// with the pair arithmetic wrapping exactly as in 32 bits; top byte 0.
template <class Scalar> inline void blend_paired(uint32_t* d, const uint32_t* s, int count, Scalar scalar)
{
    detail::span(
        d, s, count,
        [](__m128i dv, __m128i sv)
        {
            const __m128i a = _mm_srli_epi32(sv, 24);
            // Four transparent pixels keep their colour: no products needed.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF)
                return _mm_and_si128(dv, detail::kColour);
            const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            auto part = [&](__m128i mask)
            {
                const __m128i dm = _mm_and_si128(dv, mask);
                const __m128i diff = _mm_sub_epi32(_mm_and_si128(sv, mask), dm);
                return _mm_and_si128(_mm_add_epi32(_mm_srli_epi32(detail::mul_wrapped(diff, a2), 8), dm),
                                     mask);
            };
            return _mm_or_si128(part(_mm_set1_epi32(0xFF00FF)), part(_mm_set1_epi32(0xFF00)));
        },
        scalar);
}

// OverNative: d · (256 − a) >> 8 + n per channel, the alpha byte from n.
template <class Scalar> inline void over(uint32_t* d, const uint32_t* n, int count, Scalar scalar)
{
    detail::span(
        d, n, count,
        [](__m128i dv, __m128i nv)
        {
            const __m128i blended =
                detail::per_half(_mm_and_si128(dv, detail::kColour), nv,
                                 [](__m128i d16, __m128i n16)
                                 {
                                     const __m128i ia =
                                         _mm_sub_epi16(detail::k256, detail::broadcast_alpha(n16));
                                     return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d16, ia), 8), n16);
                                 });
            return blended;
        },
        scalar);
}

// OverNative where the source alpha is not 0; under a clear source the pixel stays whole.
template <class Scalar> inline void over_keyed(uint32_t* d, const uint32_t* n, int count, Scalar scalar)
{
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    detail::span(
        d, n, count,
        [alpha](__m128i dv, __m128i nv)
        {
            // Four opaque pixels are the source itself (ia = 1 leaves nothing of d); four clear
            // ones keep the destination.
            const __m128i a = _mm_and_si128(nv, alpha);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF)
                return nv;
            const __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
            if (_mm_movemask_epi8(clear) == 0xFFFF)
                return dv;
            const __m128i blended =
                detail::per_half(_mm_and_si128(dv, detail::kColour), nv,
                                 [](__m128i d16, __m128i n16)
                                 {
                                     const __m128i ia =
                                         _mm_sub_epi16(detail::k256, detail::broadcast_alpha(n16));
                                     return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d16, ia), 8), n16);
                                 });
            return _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, blended));
        },
        scalar);
}

// OverNativeTinted: (d · (256 − a') + n · t) >> 8 per channel, a' = a · ca / 255 (opaque:
// n · t >> 8); top byte 0. Grey tints are the case t red = green = blue.
template <class Scalar>
inline void tinted(uint32_t* d, const uint32_t* n, int count, const TintFactors& t, bool opaque,
                   Scalar scalar)
{
    const __m128i factors =
        _mm_set_epi16(0, static_cast<short>(t.cr), static_cast<short>(t.cg), static_cast<short>(t.cb), 0,
                      static_cast<short>(t.cr), static_cast<short>(t.cg), static_cast<short>(t.cb));
    const __m128i ca = _mm_set1_epi16(static_cast<short>(t.ca));
    const __m128i one = _mm_set1_epi16(1);
    detail::span(
        d, n, count,
        [&](__m128i dv, __m128i nv)
        {
            const __m128i out = detail::per_half(
                dv, nv,
                [&](__m128i d16, __m128i n16)
                {
                    const __m128i source = _mm_mullo_epi16(n16, factors);
                    if (opaque)
                        return _mm_srli_epi16(source, 8);
                    const __m128i x = _mm_mullo_epi16(detail::broadcast_alpha(n16), ca);
                    const __m128i effective =
                        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
                    const __m128i ia = _mm_sub_epi16(detail::k256, effective);
                    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, ia), source), 8);
                });
            return _mm_and_si128(out, detail::kColour);
        },
        scalar);
}

// AddNative on 8-8-8: saturating byte adds, the source scaled by a tint when given; top byte 0.
template <class Scalar>
inline void add(uint32_t* d, const uint32_t* n, int count, const TintFactors* t, Scalar scalar)
{
    const __m128i factors =
        t ? _mm_set_epi16(0, static_cast<short>(t->cr), static_cast<short>(t->cg), static_cast<short>(t->cb),
                          0, static_cast<short>(t->cr), static_cast<short>(t->cg), static_cast<short>(t->cb))
          : _mm_setzero_si128();
    detail::span(
        d, n, count,
        [&](__m128i dv, __m128i nv)
        {
            if (t)
                nv = detail::per_half(nv, nv,
                                      [&](__m128i n16, __m128i)
                                      { return _mm_srli_epi16(_mm_mullo_epi16(n16, factors), 8); });
            return _mm_and_si128(_mm_adds_epu8(dv, nv), detail::kColour);
        },
        scalar);
}

// MultiplyNative on 8-8-8: d · n >> 8 per channel; top byte 0.
template <class Scalar> inline void multiply(uint32_t* d, const uint32_t* n, int count, Scalar scalar)
{
    detail::span(
        d, n, count,
        [](__m128i dv, __m128i nv)
        {
            const __m128i out = detail::per_half(dv, nv,
                                                 [](__m128i d16, __m128i n16)
                                                 { return _mm_srli_epi16(_mm_mullo_epi16(d16, n16), 8); });
            return _mm_and_si128(out, detail::kColour);
        },
        scalar);
}

constexpr bool available = true;
#else
constexpr bool available = false;
#endif

} // namespace Zest::blit::sse2
