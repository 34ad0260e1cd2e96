// Built with AVX2 enabled and run only where the processor has it. Everything this file
// compiles from headers has internal linkage, so no wide copy of a shared function can be
// lent to code that runs on processors without AVX2.
#include "zest/blit/PixelKernels.h"

#if defined(__AVX2__)
#include "zest/blit/PixelRowKernels.h"
#include "zest/blit/SmoothRowKernels.h"

#include <algorithm>
#include <immintrin.h>
#endif

namespace Zest::blit
{
#if defined(__AVX2__)
namespace
{
using PixelRows::Avx2;
using PixelRows::Sse2;

int Fill(uint32_t* d, int count, uint32_t color)
{
    const int i = PixelRows::FillBlocks<Avx2>(d, count, color);
    return i + PixelRows::FillBlocks<Sse2>(d + i, count - i, color);
}

int FillOverOpaque(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    const int i = PixelRows::FillOverOpaqueBlocks<Avx2>(d, count, color, a);
    return i + PixelRows::FillOverOpaqueBlocks<Sse2>(d + i, count - i, color, a);
}

void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count)
{
    PixelRows::BlendOverOpaqueRow<Avx2>(d, s, count);
}

void BlendOver(uint32_t* d, const uint32_t* s, int count)
{
    if (count >= Avx2::PIXELS)
        PixelRows::BlendOverRow<Avx2>(d, s, count);
    else
        PixelRows::BlendOverRow<Sse2>(d, s, count);
}

// Text draws a glyph at a time, a few pixels a row: no call is made per row, and a row narrower
// than the narrow block is one masked wide block rather than pixels one at a time.
void BlendOverRows(uint32_t* d, int dPitch, const uint32_t* s, const uint8_t* runs, int sPitch, int width,
                   int height)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int j = 0; j < height; ++j, d += dPitch, s += sPitch, runs += sPitch)
    {
        const int skip = s[0] >> 24 == 0 ? std::min<int>(runs[0], width) : 0;
        const int count = width - skip;
        uint32_t* dr = d + skip;
        const uint32_t* sr = s + skip;
        if (count > Avx2::PIXELS)
            PixelRows::BlendOverRow<Avx2>(dr, sr, count);
        else if (count > 0)
        {
            // Lanes past the row load as clear pixels and are never stored.
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
            const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(sr), mask);
            const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(dr), mask);
            __m256i v;
            if (PixelRows::BlendOverValues<Avx2>(dp, sp, v))
                _mm256_maskstore_epi32(reinterpret_cast<int*>(dr), mask, v);
        }
    }
}

int ModulateOverOpaque(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m)
{
    const int i = PixelRows::ModulateOverOpaqueBlocks<Avx2>(d, s, count, m);
    return i + PixelRows::ModulateOverOpaqueBlocks<Sse2>(d + i, s + i, count - i, m);
}

void OverNativeKeyed(uint32_t* d, const uint32_t* n, int count)
{
    int i = PixelRows::OverNativeKeyedBlocks<Avx2>(d, n, count);
    i += PixelRows::OverNativeKeyedBlocks<Sse2>(d + i, n + i, count - i);
    for (; i < count; ++i)
        d[i] = PixelRows::OverNativeKeyedPixel(d[i], n[i]);
}

void OverNativeKeyedPicked(uint32_t* d, const uint32_t* row, const int* columns, int count)
{
    int i = PixelRows::OverNativeKeyedBlocks<Avx2>(d, row, columns, count);
    i += PixelRows::OverNativeKeyedBlocks<Sse2>(d + i, row, columns + i, count - i);
    for (; i < count; ++i)
        d[i] = PixelRows::OverNativeKeyedPixel(d[i], row[columns[i]]);
}

int BlendPaired(uint32_t* d, const uint32_t* s, int count)
{
    const __m256i rb_mask = _mm256_set1_epi32(0xFF00FF);
    const __m256i g_mask = _mm256_set1_epi32(0xFF00);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        const __m256i dv = _mm256_loadu_si256(dp);
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i a = _mm256_srli_epi32(sv, 24);
        // Eight transparent pixels keep their colour: no products needed.
        if (_mm256_testz_si256(sv, _mm256_set1_epi32(static_cast<int>(0xFF000000u))))
        {
            _mm256_storeu_si256(dp, _mm256_and_si256(dv, colour));
            continue;
        }
        // a in both 16-bit halves: x · a wraps in 32 bits as xh · a · 2^16 + xl · a.
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        auto part = [&](__m256i mask)
        {
            const __m256i dm = _mm256_and_si256(dv, mask);
            const __m256i diff = _mm256_sub_epi32(_mm256_and_si256(sv, mask), dm);
            const __m256i product = _mm256_add_epi32(_mm256_mullo_epi16(diff, a2),
                                                     _mm256_slli_epi32(_mm256_mulhi_epu16(diff, a2), 16));
            return _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(product, 8), dm), mask);
        };
        _mm256_storeu_si256(dp, _mm256_or_si256(part(rb_mask), part(g_mask)));
    }
    return i;
}

constexpr PixelKernels kAvx2{"avx2",
                             Fill,
                             FillOverOpaque,
                             BlendOverOpaque,
                             BlendOver,
                             BlendOverRows,
                             BlendPaired,
                             ModulateOverOpaque,
                             OverNativeKeyed,
                             OverNativeKeyedPicked,
                             SmoothRows::EnlargeRowAvx2,
                             SmoothRows::LayRowAvx2};
} // namespace

const PixelKernels* avx2_kernels()
{
    return &kAvx2;
}
#else
const PixelKernels* avx2_kernels()
{
    return nullptr;
}
#endif

} // namespace Zest::blit
