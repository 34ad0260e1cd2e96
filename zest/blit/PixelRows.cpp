/*
 * Applies fill, blend and add arithmetic to rows of 32-bit pixels, with most wide work going
 * through the function table from blit::pixel_kernels(). Fill, FillOver and ModulateOver advance
 * by the count a kernel returns and do the other pixels with the scalar formula, while the
 * BlendOver family hands over whole rows or areas. Add and AddWeighted carry their own SSE2 loops
 * and leave the tail to AddScalar.
 */
#include "zest/blit/PixelRows.h"

#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelKernels.h"
#include "zest/blit/PixelRowKernels.h"

#include <algorithm>

namespace Zest::PixelRows
{

namespace
{

// With r, g and b at most 255 a sum can reach 510, so it is cut before shifting: 0xF0 + 0x20 =
// 0x110 would otherwise carry into the next channel.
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
    // If the kernel returns 0, the scalar step still moves i on by up to eight pixels, so the loop
    // ends: with count 20, i goes 0, 8, 16, 20.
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

namespace
{

using BlendOverKernel = void (*)(uint32_t* d, const uint32_t* s, int count);

// The kernel takes rows of four pixels or more.
inline void BlendOverWith(BlendOverKernel kernel, uint32_t* d, const uint32_t* s, int count)
{
    if (count >= 4)
        return kernel(d, s, count);
    for (int i = 0; i < count; ++i)
        if (const uint32_t sa = s[i] >> 24; sa != 0)
            d[i] = PixelBlend::OverP(d[i], s[i], sa);
}

} // namespace

void BlendOver(uint32_t* d, const uint32_t* s, int count)
{
    BlendOverWith(blit::pixel_kernels().blend_over, d, s, count);
}

void BlendOverRows(uint32_t* d, int dPitch, const uint32_t* s, const uint8_t* runs, int sPitch, int width,
                   int height)
{
    blit::pixel_kernels().blend_over_rows(d, dPitch, s, runs, sPitch, width, height);
}

void ModulateOver(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    int i = 0;
    // Outside the byte range the kernel is not used: i stays 0 and the last loop does the whole
    // row. Otherwise that loop finds i already at count.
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
    // Clearing the source's top byte makes the saturating add put 0 on the destination alpha,
    // which therefore stays.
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
        // A product is at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, hence the
        // logical shift. Channel 200 at alpha 128 adds 25600 >> 8 = 100; at alpha 255 a channel of
        // 255 adds 254, as in the scalar loop.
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
