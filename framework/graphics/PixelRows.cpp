/*
 * Fills, blends and adds rows of 32-bit pixels that have alpha in the top byte and blue in the
 * lowest. With SSE2 each function does whole blocks first, and a scalar loop carries on from the
 * same index for the rest; without SSE2 the scalar loop does the whole row. Both paths have to
 * round alike, or a pixel's colour would depend on its place in the row. A count of zero or less
 * changes nothing.
 */
#include "framework/graphics/PixelRows.h"

#include "framework/graphics/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zest::PixelRows
{

namespace
{

// Keeps the alpha of d and stops each channel at 255, so 200 + 100 gives 255 and does not carry
// into the channel above.
uint32_t AddScalar(uint32_t d, uint32_t r, uint32_t g, uint32_t b)
{
    auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
    return (d & 0xFF000000) | sat(((d >> 16) & 0xFF) + r) << 16 | sat(((d >> 8) & 0xFF) + g) << 8 |
           sat((d & 0xFF) + b);
}

#if defined(__SSE2__)

// The unaligned form is needed because a row may start at any pixel, not just on a 16-byte
// boundary.
inline __m128i Load(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The alpha of pixels 0, 1 (lo) or 2, 3 (hi) repeated over each pixel's four 16-bit lanes.
inline void SpreadAlpha(__m128i pixels, __m128i& lo, __m128i& hi)
{
    const __m128i a32 = _mm_srli_epi32(pixels, 24);
    // The shifted alphas are at most 255, so the signed pack cannot clip them. The unpacks then
    // turn a0 a1 a2 a3 into a0 four times and a1 four times in lo, with a2 and a3 likewise in hi.
    const __m128i a16 = _mm_packs_epi32(a32, a32);
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
    lo = _mm_unpacklo_epi32(pairs, pairs);
    hi = _mm_unpackhi_epi32(pairs, pairs);
}

#endif

} // namespace

void Fill(uint32_t* d, int count, uint32_t color)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(color));
    // With a count of 19, two rounds here fill 16 pixels and the scalar loop fills the last 3.
    for (; i + 8 <= count; i += 8)
    {
        Store(d + i, v);
        Store(d + i + 4, v);
    }
#endif
    for (; i < count; ++i)
        d[i] = color;
}

void FillOver(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    int i = 0;
#if defined(__SSE2__)
    // Over an opaque pixel the weights are a and 256 - a, the same for every channel.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000));
    // The weights add up to 256, so a channel sum is at most 255 * 256 = 65280 and fits an
    // unsigned 16-bit lane. With a = 128, 100 under 200 gives (12800 + 25600) >> 8 = 150.
    const __m128i wd = _mm_set1_epi16(static_cast<short>(256 - a));
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    const __m128i cs = _mm_mullo_epi16(c, _mm_set1_epi16(static_cast<short>(a)));
    for (; i + 4 <= count; i += 4)
    {
        const __m128i px = Load(d + i);
        // The mask is 0xFFFF only when all four pixels have alpha 255; a single other one sends
        // the whole group through OverS, since the fixed weights hold only over opaque pixels.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, alphaMask), alphaMask)) != 0xFFFF)
        {
            for (int k = i; k < i + 4; ++k)
                d[k] = PixelBlend::OverS(d[k], color, a);
            continue;
        }
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), wd), cs), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), wd), cs), 8);
        // The alpha lane was blended along with the colours and may have dropped below 255, so it
        // is set back to opaque.
        Store(d + i, _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
#endif
    for (; i < count; ++i)
        d[i] = PixelBlend::OverS(d[i], color, a);
}

// Unlike FillOver, this does not test the destination's alpha: the caller must pass opaque pixels,
// and the blocks write alpha 255 whatever was there.
void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000));
    const __m128i full = _mm_set1_epi16(256);
    // Blue is shifted before the sum, red and green after it.
    const __m128i blueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    // The order of shift and sum can change the result by one: with both values 1 and alpha 128,
    // each product is 128, so shifting first gives 0 and summing first gives 1. The blue lanes are
    // 0 and 4, the lowest of each pixel.
    auto mix = [&](__m128i dp, __m128i sp, __m128i sa) {
        const __m128i t1 = _mm_mullo_epi16(dp, _mm_sub_epi16(full, sa));
        const __m128i t2 = _mm_mullo_epi16(sp, sa);
        const __m128i sumThenShift = _mm_srli_epi16(_mm_add_epi16(t1, t2), 8);
        const __m128i shiftThenSum = _mm_add_epi16(_mm_srli_epi16(t1, 8), _mm_srli_epi16(t2, 8));
        return _mm_or_si128(_mm_and_si128(blueLanes, shiftThenSum), _mm_andnot_si128(blueLanes, sumThenShift));
    };
    for (; i + 4 <= count; i += 4)
    {
        const __m128i sp = Load(s + i);
        const __m128i dp = Load(d + i);
        __m128i saLo, saHi;
        SpreadAlpha(sp, saLo, saHi);
        const __m128i lo = mix(_mm_unpacklo_epi8(dp, zero), _mm_unpacklo_epi8(sp, zero), saLo);
        const __m128i hi = mix(_mm_unpackhi_epi8(dp, zero), _mm_unpackhi_epi8(sp, zero), saHi);
        Store(d + i, _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
#endif
    for (; i < count; ++i)
        d[i] = PixelBlend::OverOpaque(d[i], s[i], s[i] >> 24);
}

void Add(uint32_t* d, const uint32_t* s, int count)
{
    int i = 0;
#if defined(__SSE2__)
    // Clearing the source alpha makes the saturating add leave the destination's alpha as it was.
    const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= count; i += 4)
        Store(d + i, _mm_adds_epu8(Load(d + i), _mm_and_si128(Load(s + i), colorMask)));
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
        const __m128i sp = Load(s + i);
        __m128i aLo, aHi;
        SpreadAlpha(sp, aLo, aHi);
        // Scales by alpha / 256, rounded down, so even at alpha 255 a channel of 255 adds only
        // 254.
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), aLo), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), aHi), 8);
        // The alpha lane was scaled too and must be cleared before the add.
        const __m128i add = _mm_and_si128(_mm_packus_epi16(lo, hi), colorMask);
        Store(d + i, _mm_adds_epu8(Load(d + i), add));
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t a = s[i] >> 24;
        d[i] = AddScalar(d[i], ((s[i] >> 16) & 0xFF) * a >> 8, ((s[i] >> 8) & 0xFF) * a >> 8, (s[i] & 0xFF) * a >> 8);
    }
}

} // namespace Zest::PixelRows
