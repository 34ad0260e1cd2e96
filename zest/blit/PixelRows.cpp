#include "zest/blit/PixelRows.h"

#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelKernels.h"
#include "zest/blit/PixelRowKernels.h"

#include <algorithm>

namespace Zest::PixelRows
{

namespace
{

uint32_t AddScalar(uint32_t d, uint32_t r, uint32_t g, uint32_t b)
{
    auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
    return (d & 0xFF000000) | sat(((d >> 16) & 0xFF) + r) << 16 | sat(((d >> 8) & 0xFF) + g) << 8 |
           sat((d & 0xFF) + b);
}

} // namespace

void Fill(uint32_t* d, int count, uint32_t color)
{
    for (int i = blit::pixel_kernels().fill(d, count, color); i < count; ++i)
        d[i] = color;
}

void FillOver(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    const blit::PixelKernels& k = blit::pixel_kernels();
    int i = 0;
    while (i < count)
    {
        // Opaque stretches go by blocks; a block with any other pixel goes one pixel at a time.
        i += k.fill_over_opaque(d + i, count - i, color, a);
        const int stop = std::min(count, i + 8);
        for (; i < stop; ++i)
            d[i] = PixelBlend::OverS(d[i], color, a);
    }
}

void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    blit::pixel_kernels().blend_over_opaque(d, s, count);
}

void BlendOver(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i i255 = _mm_set1_epi32(255);
    const __m128i i1 = _mm_set1_epi32(1);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128i w256 = _mm_set1_epi16(256);
    const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
    // Blue is the pair form's channel: each product shifted before the sum; green and red are not.
    const __m128i blue = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto channels = [&](__m128i d16, __m128i s16, __m128i wd, __m128i ws)
    {
        const __m128i dw = _mm_mullo_epi16(d16, wd);
        const __m128i sw = _mm_mullo_epi16(s16, ws);
        const __m128i pair = _mm_add_epi16(_mm_srli_epi16(dw, 8), _mm_srli_epi16(sw, 8));
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(dw, sw), 8);
        return _mm_or_si128(_mm_and_si128(blue, pair), _mm_andnot_si128(blue, sum));
    };
    auto blend = [&](const uint32_t* dq, const uint32_t* sq, __m128i& out)
    {
        const __m128i sp = Sse2::Load(sq);
        const __m128i sa = _mm_srli_epi32(sp, 24);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            return false;
        const __m128i dp = Sse2::Load(dq);
        const __m128i da = _mm_srli_epi32(dp, 24);
        // (255 - da) · sa fits 16 bits; (t + 1 + (t >> 8)) >> 8 is t / 255 for every such t.
        const __m128i t = _mm_mullo_epi16(_mm_sub_epi32(i255, da), sa);
        const __m128i na =
            _mm_add_epi32(da, _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(t, i1), _mm_srli_epi32(t, 8)), 8));
        // Integer operands below 2^16: the truncated float quotient is the integer one exactly.
        const __m128 fna = _mm_max_ps(_mm_cvtepi32_ps(na), one);
        const __m128i ws = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(sa, i255)), fna));
        // Each pixel's weights in its four 16-bit lanes; the two weights sum to 256.
        const __m128i ws2 = _mm_or_si128(ws, _mm_slli_epi32(ws, 16));
        const __m128i wsLo = _mm_unpacklo_epi32(ws2, ws2), wsHi = _mm_unpackhi_epi32(ws2, ws2);
        const __m128i lo = channels(_mm_unpacklo_epi8(dp, zero), _mm_unpacklo_epi8(sp, zero),
                                    _mm_sub_epi16(w256, wsLo), wsLo);
        const __m128i hi = channels(_mm_unpackhi_epi8(dp, zero), _mm_unpackhi_epi8(sp, zero),
                                    _mm_sub_epi16(w256, wsHi), wsHi);
        const __m128i blended =
            _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colorMask), _mm_slli_epi32(na, 24));
        out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, blended));
        return true;
    };
    if (count >= 4)
    {
        // The last four pixels are blended first, from the destination as it was, and stored
        // last over the overlap, so a row of any width >= 4 needs no per-pixel tail.
        __m128i tail;
        const bool drawTail = blend(d + count - 4, s + count - 4, tail);
        for (; i + 4 <= count; i += 4)
        {
            __m128i v;
            if (blend(d + i, s + i, v))
                Sse2::Store(d + i, v);
        }
        if (drawTail)
            Sse2::Store(d + count - 4, tail);
        return;
    }
#endif
    for (; i < count; ++i)
        if (const uint32_t sa = s[i] >> 24; sa != 0)
            d[i] = PixelBlend::OverP(d[i], s[i], sa);
}

void ModulateOver(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    int i = 0;
    if (m.InByteRange())
    {
        const blit::PixelKernels& k = blit::pixel_kernels();
        while (i < count)
        {
            // Opaque stretches go by blocks; a block with any other pixel goes one pixel at a time.
            i += k.modulate_over_opaque(d + i, s + i, count - i, m);
            const int stop = std::min(count, i + 8);
            for (; i < stop; ++i)
                d[i] = PixelBlend::Modulated(d[i], s[i], m);
        }
    }
    for (; i < count; ++i)
        d[i] = PixelBlend::Modulated(d[i], s[i], m);
}

void Add(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4)
        Sse2::Store(d + i, _mm_adds_epu8(Sse2::Load(d + i), _mm_and_si128(Sse2::Load(s + i), colorMask)));
#endif
    for (; i < count; ++i)
        d[i] = AddScalar(d[i], (s[i] >> 16) & 0xFF, (s[i] >> 8) & 0xFF, s[i] & 0xFF);
}

void AddWeighted(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4)
    {
        const __m128i sp = Sse2::Load(s + i);
        __m128i aLo, aHi;
        SpreadAlpha<Sse2>(sp, aLo, aHi);
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), aLo), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), aHi), 8);
        const __m128i add = _mm_and_si128(_mm_packus_epi16(lo, hi), colorMask);
        Sse2::Store(d + i, _mm_adds_epu8(Sse2::Load(d + i), add));
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t a = s[i] >> 24;
        d[i] = AddScalar(d[i], ((s[i] >> 16) & 0xFF) * a >> 8, ((s[i] >> 8) & 0xFF) * a >> 8,
                         (s[i] & 0xFF) * a >> 8);
    }
}

} // namespace Zest::PixelRows
